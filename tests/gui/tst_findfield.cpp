/*
 * Drives the find field, the note search and the keyword combo as real Qt widgets, and checks the
 * signals, text, selection and scrolling that result. FieldEvents flattens a field's signals into
 * strings, so a test can compare their order as well as their presence. FindHost wires a text
 * edit, a find field and a FindInNote together, so a Return in the field ends as a selection in
 * the text. The field finishes its layout only after its window is shown, so the tests that click
 * at coordinates first wait for its positions to be filled in.
 */
#include "gui/notewin/ComboContainer.h"
#include "gui/notewin/FindInNote.h"
#include "gui/ui/controls/SearchFieldContainer.h"

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

#include <memory>

namespace {

// Every signal of the find field, in the order raised: "HitReturn:tea".
struct FieldEvents
{
    QStringList raised;

    // The lambdas capture this, while the field is the context object, so the connections end with
    // the field and not with the recorder. Don't copy a recorder, and raise nothing once it is
    // gone. Signals raised before construction are missing from the list, which tests use to leave
    // out their own setup.
    explicit FieldEvents(SearchFieldContainer& field)
    {
        QObject::connect(&field, &SearchFieldContainer::SearchFieldCleared, &field, [this] { raised << "Cleared"; });
        QObject::connect(&field, &SearchFieldContainer::SearchFieldFocus, &field, [this] { raised << "Focus"; });
        QObject::connect(&field, &SearchFieldContainer::SearchFieldHitReturn, &field, [this](const QString& text) {
            raised << QStringLiteral("HitReturn:") + text;
        });
        // The key text is dropped, so expected lists hold a bare "KeyDown" whichever key was
        // pressed.
        QObject::connect(
            &field, &SearchFieldContainer::SearchFieldKeyDown, &field, [this](const QString&) { raised << "KeyDown"; });
        QObject::connect(&field, &SearchFieldContainer::SearchFieldTextChanged, &field, [this](const QString& text) {
            raised << QStringLiteral("TextChanged:") + text;
        });
        QObject::connect(
            &field, &SearchFieldContainer::SearchFieldMenuMouseDown, &field, [this] { raised << "MenuMouseDown"; });
    }
};

// A note text with the find field under it, as a note window holds them.
struct FindHost
{
    // Member order matters here. The two children need the window as parent, and find needs notes
    // to exist. Destruction runs backwards, so find goes first and the window then deletes notes
    // and field, which is why nothing here deletes them.
    QWidget window;
    QTextEdit* notes = new QTextEdit(&window);
    SearchFieldContainer* field = new SearchFieldContainer(&window);
    FindInNote find { *notes };
    bool beeped = false;

    FindHost()
    {
        window.resize(300, 240);
        notes->setObjectName(QStringLiteral("theNotes"));
        notes->setGeometry(0, 0, 300, 190);
        // Without wrapping, each text block takes one screen line, so the block number from
        // topBlock() can be read as a line number.
        notes->setLineWrapMode(QTextEdit::NoWrap);
        field->setObjectName(QStringLiteral("SearchFieldContainer1"));
        field->setGeometry(5, 180, 172, 21);
        // A failed find sets a flag that a test can check. Nothing here lowers it again, so a test
        // running several finds must reset it before each one.
        find.setBeeper([this] { beeped = true; });
        find.attach(*field);
        window.show();
    }
    // Gives the lower position first, whichever way the cursor was dragged. With nothing selected
    // both numbers are the cursor position, as in "8-8".
    QString selection() const
    {
        const QTextCursor cursor = notes->textCursor();
        return QStringLiteral("%1-%2").arg(cursor.selectionStart()).arg(cursor.selectionEnd());
    }
    QColor background() const { return notes->palette().color(QPalette::Base); }
    // The block shown on the text's top line.
    int topBlock() const { return notes->cursorForPosition(QPoint(1, 1)).blockNumber(); }
};

// Puts pictures in the program's own folder, so the result doesn't depend on the directory the
// test is started from.
QString screenshotPath(const QString& name)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data is not a test itself: it fills
// the table for the slot of the same name, which then runs once per row with fresh local widgets.
class TestFindField : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void grownAndPlaced();
    void focusRing();
    void fieldEvents_data();
    void fieldEvents();
    void keywordCompletion_data();
    void keywordCompletion();
    void keywordList();
    void keywordPlaceholder();
    void findSteps_data();
    void findSteps();
    void clearingEndsTheSearch();
    void matchShowsOnThirdLine_data();
    void matchShowsOnThirdLine();
    void searchScreenshot();
};

// Checks that showing the field changes its layout: the height goes from 21 to 47, the width stays
// 172, and the position strings, empty until then, get their values. The first two numbers of each
// string are the points that fieldEvents() clicks, 120,15 and 15,15.
void TestFindField::grownAndPlaced()
{
    QWidget host;
    host.resize(300, 100);
    auto* field = new SearchFieldContainer(&host);
    field->setGeometry(2, 10, 172, 21);
    QVERIFY(field->SearchFieldXLoc().isEmpty());
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));

    // Polled, because the growth may come from events handled after the window is exposed. The
    // plain comparisons below rely on this wait.
    QTRY_COMPARE(field->height(), 47);
    QCOMPARE(field->width(), 172);
    QCOMPARE(field->SearchFieldXLoc(), QStringLiteral("120|15|37|144"));
    QCOMPARE(field->SearchFieldDropDownRect(), QStringLiteral("15|15|37|39"));
    QCOMPARE(field->field()->geometry(), QRect(43, 19, 78, 15));
    QCOMPARE(field->GetFldWidth(), 78);
    QCOMPARE(field->field()->objectName(), QStringLiteral("SearchField"));
}

void TestFindField::focusRing()
{
    QWidget host;
    host.resize(300, 100);
    auto* other = new QLineEdit(&host);
    other->setGeometry(200, 60, 80, 20);
    auto* field = new SearchFieldContainer(&host);
    field->setGeometry(2, 10, 172, 21);
    // Attached before the window is shown, so a focus signal raised too early would add an entry
    // and fail the exact comparison with one "Focus".
    FieldEvents events(*field);
    host.show();
    QVERIFY(QTest::qWaitForWindowActive(&host));

    field->field()->setFocus();
    QTRY_VERIFY(field->GetFocus());
    QCOMPARE(field->HasFocus(), QStringLiteral("SearchField"));
    QCOMPARE(events.raised, QStringList { "Focus" });
    // update() only queues a repaint, so the rectangle is polled to let the event loop deliver it.
    field->update();
    QTRY_COMPARE(field->SearchFieldRect(), QStringLiteral("12|12|135|28"));

    other->setFocus();
    QTRY_VERIFY(!field->GetFocus());
    QCOMPARE(field->HasFocus(), QString());
}

// Each row gives the starting text, one action, the exact signals in order, the text left over and
// whether the field still counts as searching.
void TestFindField::fieldEvents_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("raised");
    QTest::addColumn<QString>("textAfter");
    QTest::addColumn<bool>("searching");

    // clang-format off
    QTest::newRow("Return in an empty field raises only the key")
        << "" << "return" << QStringList{ "KeyDown" } << "" << false;
    // HitReturn comes before KeyDown, so a listener on KeyDown finds the search already done.
    QTest::newRow("Return with text finds and selects it")
        << "tea" << "return" << QStringList{ "HitReturn:tea", "KeyDown" } << "tea" << true;
    // The text change is reported with the empty text before Cleared.
    QTest::newRow("clear button with text empties the field")
        << "tea" << "clear" << QStringList{ "TextChanged:", "Cleared" } << "" << false;
    QTest::newRow("clear button of an empty field does nothing")
        << "" << "clear" << QStringList{} << "" << false;
    QTest::newRow("menu glyph of a filled field")
        << "tea" << "menu" << QStringList{ "MenuMouseDown" } << "tea" << true;
    // A direct call skips the check that keeps a Return key in an empty field from raising
    // HitReturn, so listeners must cope with an empty text.
    QTest::newRow("Return raised by call on an empty field")
        << "" << "call" << QStringList{ "HitReturn:" } << "" << false;
    // Here the key is reported before the text it changes.
    QTest::newRow("typing")
        << "" << "type" << QStringList{ "KeyDown", "TextChanged:t" } << "t" << true;
    // clang-format on
}

void TestFindField::fieldEvents()
{
    QFETCH(QString, text);
    QFETCH(QString, action);
    QFETCH(QStringList, raised);
    QFETCH(QString, textAfter);
    QFETCH(bool, searching);

    QWidget host;
    host.resize(300, 100);
    auto* field = new SearchFieldContainer(&host);
    field->setGeometry(2, 10, 172, 21);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    // The clicks below use fixed points, which mean something only once the field has placed its
    // parts.
    QTRY_VERIFY(!field->SearchFieldXLoc().isEmpty());
    field->SetText(text);
    QCOMPARE(field->GetState(), !text.isEmpty());
    // Created after SetText(), so signals caused by filling the field stay out of the expected
    // lists.
    FieldEvents events(*field);

    if (action == QLatin1String("return")) {
        QTest::keyClick(field->field(), Qt::Key_Return);
    } else if (action == QLatin1String("clear")) {
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(120, 15));
    } else if (action == QLatin1String("menu")) {
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(15, 15));
    } else if (action == QLatin1String("call")) {
        field->CallEvent_HitReturn();
    } else if (action == QLatin1String("type")) {
        QTest::keyClick(field->field(), Qt::Key_T);
    }

    QCOMPARE(events.raised, raised);
    QCOMPARE(field->GetText(), textAfter);
    QCOMPARE(field->GetState(), searching);
    // Applies to the row that presses Return on "tea": the field selects its whole text, so the
    // next typing replaces it.
    if (raised.contains(QStringLiteral("HitReturn:tea"))) {
        QCOMPARE(field->field()->selectedText(), QStringLiteral("tea"));
    }
}

// The selected column is the tail added by completion. It stays selected so that the next key
// overwrites it.
void TestFindField::keywordCompletion_data()
{
    QTest::addColumn<QStringList>("keywords");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("backspace");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("selected");

    const QStringList three = { "Workshop", "Home", "Work" };
    QTest::newRow("wo gives Work") << three << "wo" << false << "Work"
                                   << "rk";
    // Each key replaces the selected tail. After "WORK" the shorter keyword fits completely, and
    // the S then moves the match on to "Workshop", leaving "hop" selected.
    QTest::newRow("capitals keep the keyword's case") << three << "WORKS" << false << "Workshop"
                                                      << "hop";
    // Typing gives "Work" with "rk" selected, and Backspace removes just that tail. The capital W
    // remains from the keyword. Completing again here would bring the tail straight back, and the
    // user could never delete it.
    QTest::newRow("Backspace does not complete") << three << "wo" << true << "Wo"
                                                 << "";
    QTest::newRow("no keywords completes nothing") << QStringList() << "wo" << false << "wo"
                                                   << "";
    QTest::newRow("no match leaves the typing") << three << "x" << false << "x"
                                                << "";
}

void TestFindField::keywordCompletion()
{
    QFETCH(QStringList, keywords);
    QFETCH(QString, typed);
    QFETCH(bool, backspace);
    QFETCH(QString, text);
    QFETCH(QString, selected);

    ComboContainer combo;
    combo.SetMenuItems(keywords);
    QStringList changes;
    connect(&combo, &ComboContainer::TextChanged, &combo, [&changes](const QString& t) { changes << t; });
    combo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&combo));

    QTest::keyClicks(combo.textField(), typed);
    if (backspace) {
        QTest::keyClick(combo.textField(), Qt::Key_Backspace);
    }
    QCOMPARE(combo.GetText(), text);
    QCOMPARE(combo.textField()->selectedText(), selected);
    // The last report must carry the completed text, not the bare typing. last() needs a non-empty
    // list, so every row has to type at least one key.
    QCOMPARE(changes.last(), text);
}

void TestFindField::keywordList()
{
    QStringList keywords = { "Workshop", "Home", "Work" };
    ComboContainer combo;
    combo.SetMenuItems(keywords);
    // SetMenuItems() sorts the caller's own list in place, which is why this local variable has
    // changed order too.
    QCOMPARE(keywords, QStringList({ "Home", "Work", "Workshop" }));
    QCOMPARE(combo.MenuItems(), keywords);

    // Assigned text is not completed, and still reported.
    QStringList raised;
    connect(&combo, &ComboContainer::TextChanged, &combo, [&raised](const QString& t) { raised << "Text:" + t; });
    connect(
        &combo, &ComboContainer::MenuItemSelected, &combo, [&raised](const QString& t) { raised << "Picked:" + t; });
    combo.SetText(QStringLiteral("Wo"));
    QCOMPARE(combo.GetText(), QStringLiteral("Wo"));

    // A field emptied other than by Backspace stays empty.
    combo.textField()->selectAll();
    QTest::keyClick(combo.textField(), Qt::Key_Delete);
    QCOMPARE(combo.GetText(), QString());

    // A pick selects the whole text and raises two signals, the text change first and then the
    // selection, so a MenuItemSelected listener already sees the new text.
    combo.pickFromMenu(QStringLiteral("Work"));
    QCOMPARE(combo.GetText(), QStringLiteral("Work"));
    QCOMPARE(combo.textField()->selectedText(), QStringLiteral("Work"));
    QCOMPARE(raised, QStringList({ "Text:Wo", "Text:", "Text:Work", "Picked:Work" }));

    // The caller owns the returned menu, hence the unique_ptr. An empty list still gives one
    // entry, disabled so that it can't be picked.
    std::unique_ptr<QMenu> empty(combo.BuildDropDown({}));
    QCOMPARE(empty->actions().size(), 1);
    QCOMPARE(empty->actions().first()->text(), QStringLiteral("No Keywords"));
    QVERIFY(!empty->actions().first()->isEnabled());
    std::unique_ptr<QMenu> full(combo.BuildDropDown(combo.MenuItems()));
    QStringList texts;
    for (const QAction* action : full->actions()) {
        texts << action->text();
    }
    QCOMPARE(texts, keywords);
}

void TestFindField::keywordPlaceholder()
{
    // The placeholder shows only while the field is empty and unfocused.
    QWidget host;
    host.resize(200, 80);
    auto* first = new QLineEdit(&host);
    first->setGeometry(0, 40, 100, 20);
    auto* combo = new ComboContainer(&host);
    combo->move(0, 0);
    host.show();
    first->setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&host));
    // Focus must really be on the other field before the placeholder is checked, as the combo
    // could otherwise hold it and hide the label.
    QTRY_VERIFY(first->hasFocus());
    QVERIFY(combo->labelCanvas()->isVisible());

    combo->textField()->setFocus();
    QTRY_VERIFY(!combo->labelCanvas()->isVisible());
    first->setFocus();
    QTRY_VERIFY(combo->labelCanvas()->isVisible());

    // Focus is still elsewhere at this point, so it is the text alone that hides the placeholder.
    combo->SetText(QStringLiteral("Home"));
    QTRY_VERIFY(!combo->labelCanvas()->isVisible());
    QVERIFY(host.grab().save(screenshotPath(QStringLiteral("keyword-combo.png"))));
}

void TestFindField::findSteps_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("what");
    // Each find's selection "start-end", "!" in front when it beeped.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("selected");

    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
    // clang-format off
    QTest::newRow("aaa finding aa: a hit, a beep, the hit again")
        << "aaa" << "aa" << QStringList{ "0-2", "!0-2", "0-2" } << "aa";
    QTest::newRow("APPLE finds apple")
        << "An apple a day" << "APPLE" << QStringList{ "3-8" } << "apple";
    // The second match ends at 11, the length of the text, so the next find starts over at once.
    // In "aaa" the match ends at 2 with one letter left, so that remainder is searched first and
    // the miss beeps.
    QTest::newRow("a last match ending the text wraps without a beep")
        << "cat hat cat" << "cat" << QStringList{ "0-3", "8-11", "0-3" } << "cat";
    // Cursor positions count UTF-16 units: the emoji takes two and the space one, so "tea" starts
    // at 3.
    QTest::newRow("a match after an emoji is selected exactly")
        << smile + " tea" << "tea" << QStringList{ "3-6" } << "tea";
    QTest::newRow("an empty note beeps")
        << "" << "tea" << QStringList{ "!0-0" } << "";
    // clang-format on
}

// Repeats the same find on one host, so each step starts from where the previous one left the
// search. A miss keeps the old selection and puts the next find back at the start.
void TestFindField::findSteps()
{
    QFETCH(QString, text);
    QFETCH(QString, what);
    QFETCH(QStringList, steps);
    QFETCH(QString, selected);

    FindHost host;
    host.notes->setPlainText(text);
    QCOMPARE(host.find.FindInNote_TextStartLoc(), 0);
    QStringList got;
    for (int i = 0; i < steps.size(); ++i) {
        host.beeped = false;
        host.find.find(what);
        got << (host.beeped ? QStringLiteral("!") : QString()) + host.selection();
        // A miss locks and greys the note just as a hit does, so both are checked after every
        // step.
        QVERIFY(host.notes->isReadOnly());
        QCOMPARE(host.background(), QColor(222, 222, 222));
    }
    QCOMPARE(got, steps);
    QCOMPARE(host.notes->textCursor().selectedText(), selected);
}

// Follows one search from the first Return through a change of the find text to the clear button,
// then checks that all search state is undone.
void TestFindField::clearingEndsTheSearch()
{
    FindHost host;
    QVERIFY(QTest::qWaitForWindowExposed(&host.window));
    host.notes->setPlainText(QStringLiteral("one tea\ntwo tea"));
    host.field->SetText(QStringLiteral("TEA"));
    QTest::keyClick(host.field->field(), Qt::Key_Return);
    QCOMPARE(host.selection(), QStringLiteral("4-7"));
    QVERIFY(host.find.mayFindNext());
    QVERIFY(host.notes->isReadOnly());

    // Editing the find text mid-search goes on from where the last find stopped.
    host.field->SetText(QStringLiteral("two"));
    QVERIFY(host.notes->isReadOnly());
    host.field->CallEvent_HitReturn();
    QCOMPARE(host.selection(), QStringLiteral("8-11"));

    QTRY_VERIFY(!host.field->SearchFieldXLoc().isEmpty());
    // The button sits at a fixed distance from the right edge: 172 - 52 gives the 120 used in
    // fieldEvents().
    QTest::mouseClick(host.field, Qt::LeftButton, {}, QPoint(host.field->width() - 52, 15));
    QCOMPARE(host.field->GetText(), QString());
    QCOMPARE(host.find.FindInNote_TextStartLoc(), 0);
    QVERIFY(!host.find.mayFindNext());
    QVERIFY(!host.notes->isReadOnly());
    QCOMPARE(host.background(), QColor(Qt::white));
    // The note is editable again with the cursor at the start of the last match, so "8-11"
    // collapses to "8-8" and doesn't jump to the top.
    QCOMPARE(host.selection(), QStringLiteral("8-8"));
}

void TestFindField::matchShowsOnThirdLine_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("top");

    QTest::newRow("far down: two lines above it") << 50 << 48;
    QTest::newRow("third line: the text stays on top") << 2 << 0;
    QTest::newRow("first line") << 0 << 0;
}

void TestFindField::matchShowsOnThirdLine()
{
    QFETCH(int, line);
    QFETCH(int, top);

    FindHost host;
    QVERIFY(QTest::qWaitForWindowExposed(&host.window));
    QStringList lines;
    for (int i = 0; i < 100; ++i) {
        lines << QStringLiteral("line %1 end").arg(i, 3, 10, QLatin1Char('0'));
    }
    host.notes->setPlainText(lines.join(QLatin1Char('\n')));
    // Start from the bottom, so a match near the top must scroll back.
    host.notes->verticalScrollBar()->setValue(host.notes->verticalScrollBar()->maximum());
    host.find.find(QStringLiteral("line %1").arg(line, 3, 10, QLatin1Char('0')));
    QCOMPARE(host.notes->textCursor().block().blockNumber(), line);
    QCOMPARE(host.topBlock(), top);
}

void TestFindField::searchScreenshot()
{
    FindHost host;
    host.window.setWindowTitle(QStringLiteral("Find in note"));
    host.notes->setPlainText(QStringLiteral("Shopping\nGreen tea, black tea\nMilk\nBread\nTea cups for the office"));
    QVERIFY(QTest::qWaitForWindowActive(&host.window));
    host.field->field()->setFocus();
    QTest::keyClicks(host.field->field(), QStringLiteral("tea"));
    QTest::keyClick(host.field->field(), Qt::Key_Return);
    // The second Return moves from "Green tea" to "black tea" on the same line, so the picture
    // shows a repeated find.
    QTest::keyClick(host.field->field(), Qt::Key_Return);
    QCOMPARE(host.notes->textCursor().selectedText(), QStringLiteral("tea"));
    QVERIFY(host.notes->isReadOnly());
    QVERIFY(host.window.grab().save(screenshotPath(QStringLiteral("find-in-note.png"))));
}

// Supplies main() with a QApplication, which widgets need. The moc include after it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestFindField)
#include "tst_findfield.moc"
