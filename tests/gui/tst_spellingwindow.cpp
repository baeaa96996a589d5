/*
 * Drives the spelling search, its window and its support object against small fake dictionaries,
 * with text fields in real windows. A search is asked of a field and answered later through
 * searchFinished, so the tests wait for that signal before they look at the selection; the window
 * then works on its target, the field that last took the focus or was set. A SpellingSupport is
 * made afresh for each test and must exist before a field is searched. The last test also saves a
 * picture of the field and the window together.
 */
#include "gui/text/SpellCheckEditField.h"
#include "gui/text/SpellingDialog.h"
#include "gui/text/SpellingSupport.h"
#include "gui/text/TextInserts.h"
#include "gui/text/WebAddressStyling.h"
#include "platform/spelling/FakeSpellChecker.h"
#include "support/GatedSpellChecker.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Whatever is missing here counts as misspelled, so "xx", "yy", "zz" and "teh" must stay out;
// adding one of them would turn its search into a clean one.
const QStringList knownWords { "the", "cat", "sat", "on", "a", "mat", "note", "see", "and", "ok" };

std::unique_ptr<SpellChecker> tinyDictionary()
{
    auto checker = std::make_unique<FakeSpellChecker>(knownWords);
    // Two suggestions, in this order: correctReplacesAndFindsNext waits for a count of 2 and takes
    // row 0, "the".
    checker->suggested.insert(QStringLiteral("teh"), { QStringLiteral("the"), QStringLiteral("ten") });
    return checker;
}

// A note text in a window of its own.
struct NoteText
{
    explicit NoteText(const QString& text)
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(field);
        window.resize(420, 300);
        field->setPlainText(text);
        window.show();
    }
    QWidget window;
    // Made without a parent, then given to the window by the layout; the window deletes it, so
    // destroying a NoteText is the same as closing that text.
    SpellCheckEditField* field = new SpellCheckEditField;
};

// Puts the anchor at start and the caret at end. Equal values give a bare caret, and a start
// beyond the end gives a backward selection, as the 5 to 2 row of findNext_data needs.
void select(QTextEdit& field, int start, int end)
{
    QTextCursor cursor = field.textCursor();
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    field.setTextCursor(cursor);
}

// Gives field the keyboard focus in its active window, as a click would.
void focus(QWidget& field)
{
    field.window()->activateWindow();
    // A widget gets the keyboard focus only in an active window, and activation comes from the
    // window system some time after the request, hence the wait before setFocus.
    QVERIFY(QTest::qWaitForWindowActive(field.window()));
    field.setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(field.hasFocus());
}

// Runs one search to its end; returns whether it found a word.
bool search(SpellCheckEditField& field,
            SpellCheckEditField::AfterSearch then = SpellCheckEditField::AfterSearch::Nothing)
{
    // The spy stands before the search starts, so an answer cannot slip by before the wait begins.
    QSignalSpy finished(&field, &SpellCheckEditField::searchFinished);
    field.FindNextMisspelling(then);
    if (!finished.wait(10000)) {
        // A search that times out returns false just as a clean text does; this warning is what
        // tells the two apart in the test log.
        qWarning("the search never finished");
        return false;
    }
    return finished.first().first().toBool();
}

} // namespace

class tst_SpellingWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void findNext_data();
    void findNext();
    void farLineScrollsToTop();
    void cleanTextStillShowsTheWindow();
    void ignoreBelongsToItsText();
    void correctReplacesAndFindsNext();
    void correctNeedsWordAndEditableText();
    void focusMovesTheTarget();
    void closedTargetIsNeverTouched();
    void typingBeforeTheAnswerAsksAgain();
    void missingDictionaryOnlyTells();
    void screenshot();

private:
    void clickButton(const char* name);
    // Asked of m_support each time, so it follows along when a test puts another support object in
    // place.
    SpellingDialog& dialog() { return m_support->dialog(); }

    std::unique_ptr<SpellingSupport> m_support;
    // Filled by the message callback handed to SpellingSupport, and emptied by init so that one
    // test's messages do not count in the next.
    QStringList m_messages;
};

// Qt Test runs this before each test function and before each row of findNext, so ignored words,
// target and window state do not carry over.
void tst_SpellingWindow::init()
{
    m_messages.clear();
    m_support = std::make_unique<SpellingSupport>([](QString*) { return tinyDictionary(); },
                                                  [this](const QString& message) { m_messages << message; });
}

void tst_SpellingWindow::cleanup()
{
    // The test function has returned by now and its local texts are destroyed, so the support goes
    // after the fields that used it.
    m_support.reset();
}

void tst_SpellingWindow::clickButton(const char* name)
{
    auto* button = dialog().findChild<QPushButton*>(QLatin1String(name));
    QVERIFY(button);
    // A search that merely updates the panel can leave the window hidden, so it is shown before
    // the mouse event is sent. The button must be enabled as well: a disabled one takes no click,
    // and the caller's wait would run out.
    dialog().showPanel();
    QTest::mouseClick(button, Qt::LeftButton);
}

void tst_SpellingWindow::findNext_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("foundStart");
    QTest::addColumn<int>("foundEnd");

    // Offsets: "xx" covers 4 to 6, "yy" 11 to 13, and "on" starts at 14. From the caret at 14
    // nothing misspelled follows, so the search goes round to the start and stops at 4.
    const QString text = QStringLiteral("the xx cat yy on");
    QTest::newRow("after a selected misspelling, the next one") << text << 4 << 6 << 11 << 13;
    QTest::newRow("from a caret") << text << 6 << 6 << 11 << 13;
    QTest::newRow("wraps round to a word before the caret") << text << 14 << 14 << 4 << 6;
    // The anchor lies behind the caret here, so the row also shows that a fruitless search does
    // not turn the selection round.
    QTest::newRow("clean text keeps the selection") << QStringLiteral("the cat sat") << 5 << 2 << 5 << 2;
    QTest::newRow("empty field") << QString() << 0 << 0 << 0 << 0;
}

void tst_SpellingWindow::findNext()
{
    QFETCH(QString, text);
    QFETCH(int, anchor);
    QFETCH(int, position);
    QFETCH(int, foundStart);
    QFETCH(int, foundEnd);
    NoteText note(text);
    select(*note.field, anchor, position);
    // The expected answer is worked out from the row: a word was found if the selection is to
    // change. Row one goes from 4, 6 to 11, 13 and expects true; the clean row stays at 5, 2 and
    // expects false. A row whose found word is already selected would therefore be judged wrongly.
    QCOMPARE(search(*note.field), foundStart != anchor || foundEnd != position);
    QCOMPARE(note.field->textCursor().anchor(), foundStart);
    QCOMPARE(note.field->textCursor().position(), foundEnd);
    // These searches ask for nothing afterwards, so the window must stay out of sight.
    QVERIFY(!dialog().isVisible());
}

void tst_SpellingWindow::farLineScrollsToTop()
{
    QString text;
    for (int i = 0; i < 300; ++i) {
        // The one misspelling sits 250 lines down, far below what a window 300 pixels high can
        // show.
        text += i == 250 ? QStringLiteral("the xx cat\n") : QStringLiteral("the cat sat\n");
    }
    NoteText note(text);
    // The scroll range is known only after the text has been laid out, so it is polled rather than
    // read once.
    QTRY_VERIFY(note.field->verticalScrollBar()->maximum() > 0);
    QVERIFY(search(*note.field));
    QCOMPARE(note.field->textCursor().selectedText(), QStringLiteral("xx"));
    // textCursor() hands out a copy; moving it to the start of the word leaves the field's own
    // selection alone.
    QTextCursor start = note.field->textCursor();
    start.setPosition(start.selectionStart());
    const QRect line = note.field->cursorRect(start);
    QVERIFY(note.field->verticalScrollBar()->value() > 0);
    // cursorRect counts from the top of the visible area, so a top between 0 and one line height
    // means the word's line is the first one shown.
    QVERIFY2(line.top() >= 0 && line.top() < note.field->fontMetrics().height(),
             qPrintable(QString::number(line.top())));

    // A clean text neither moves the selection nor scrolls.
    NoteText clean(QString(text).replace(QStringLiteral("xx"), QStringLiteral("on")));
    // A scroll bar clamps what it is given to its range, so the range has to reach past 40 before
    // 40 can be set and compared later.
    QTRY_VERIFY(clean.field->verticalScrollBar()->maximum() > 40);
    select(*clean.field, 3, 3);
    clean.field->verticalScrollBar()->setValue(40);
    QVERIFY(!search(*clean.field));
    QCOMPARE(clean.field->verticalScrollBar()->value(), 40);
    QCOMPARE(clean.field->textCursor().position(), 3);
}

// Unlike FindNextMisspelling, SpellingSpelling brings up the window even when nothing is wrong.
// The search finds no word here, so the selection from 4 to 7 stays and its "cat" is what the word
// field shows.
void tst_SpellingWindow::cleanTextStillShowsTheWindow()
{
    NoteText note(QStringLiteral("the cat sat"));
    select(*note.field, 4, 7);
    QSignalSpy finished(note.field, &SpellCheckEditField::searchFinished);
    note.field->SpellingSpelling();
    QVERIFY(finished.wait(10000));
    QVERIFY(dialog().isVisible());
    QCOMPARE(dialog().windowTitle(), QStringLiteral("Spelling"));
    QCOMPARE(dialog().findChild<QLineEdit*>("wordField")->text(), QStringLiteral("cat"));
    QCOMPARE(dialog().target(), note.field);
    QCOMPARE(note.field->textCursor().selectedText(), QStringLiteral("cat"));
}

// Two texts with the same content show that the list of ignored words belongs to a field. "xx" is
// ignored in the first, yet the second still stops at it, and so does a text opened later.
void tst_SpellingWindow::ignoreBelongsToItsText()
{
    auto first = std::make_unique<NoteText>(QStringLiteral("xx the"));
    NoteText second(QStringLiteral("xx the"));
    QVERIFY(first->field->IgnoreList().isEmpty());

    // Ignore takes the word selected in the text, not what the word field holds.
    focus(*first->field);
    QVERIFY(search(*first->field, SpellCheckEditField::AfterSearch::UpdatePanel));
    dialog().findChild<QLineEdit*>("wordField")->setText(QStringLiteral("typed"));
    QSignalSpy finished(first->field, &SpellCheckEditField::searchFinished);
    clickButton("Ignore");
    QVERIFY(finished.wait(10000));
    // Ignore starts the next search itself. With "xx" now skipped and "the" in the dictionary,
    // that search ends with false.
    QCOMPARE(finished.first().first().toBool(), false);
    QCOMPARE(first->field->IgnoreList(), QStringList { "xx" });

    select(*second.field, 0, 0);
    QVERIFY(search(*second.field));
    QCOMPARE(second.field->textCursor().selectedText(), QStringLiteral("xx"));

    // Closing the text forgets its ignored words.
    first.reset();
    NoteText reopened(QStringLiteral("xx the"));
    QVERIFY(reopened.field->IgnoreList().isEmpty());
    QVERIFY(search(*reopened.field));
}

// Follows one correction through: the search selects "teh" at 4 to 7, the chosen suggestion fills
// the word field, Correct puts it into the text, and the search it then starts selects "xx" at 12
// to 14.
void tst_SpellingWindow::correctReplacesAndFindsNext()
{
    NoteText note(QStringLiteral("the teh cat xx"));
    QStringList undoSteps;
    // The field calls this hook with a label when an edit needs an undo step; collecting the
    // labels shows that the correction made exactly one.
    note.field->newUndoEntry = [&](const QString& label) { undoSteps << label; };
    QSignalSpy edited(note.field, &QTextEdit::textChanged);
    focus(*note.field);
    QVERIFY(search(*note.field, SpellCheckEditField::AfterSearch::UpdateAndShowPanel));
    auto* suggestions = dialog().findChild<QListWidget*>("suggestions");
    // Suggestions come separately from the end of the search, so the list has to be waited for.
    QTRY_COMPARE(suggestions->count(), 2);
    suggestions->setCurrentRow(0);
    QCOMPARE(dialog().findChild<QLineEdit*>("wordField")->text(), QStringLiteral("the"));

    QSignalSpy finished(note.field, &SpellCheckEditField::searchFinished);
    clickButton("Correct");
    QVERIFY(finished.wait(10000));
    QCOMPARE(note.field->toPlainText(), QStringLiteral("the the cat xx"));
    QCOMPARE(note.field->textCursor().selectedText(), QStringLiteral("xx"));
    QCOMPARE(dialog().findChild<QLineEdit*>("wordField")->text(), QStringLiteral("xx"));
    QCOMPARE(undoSteps, QStringList { "Typing" });
    // The replacement must raise textChanged as typing does, or listeners to that signal would
    // miss the change.
    QVERIFY(!edited.isEmpty());
}

// Correct has two conditions, a word to put in and a text that may be edited. Each is broken in
// turn, and each time both the button and a direct call are tried.
void tst_SpellingWindow::correctNeedsWordAndEditableText()
{
    NoteText note(QStringLiteral("the teh cat xx"));
    focus(*note.field);
    QVERIFY(search(*note.field, SpellCheckEditField::AfterSearch::UpdatePanel));
    auto* correct = dialog().findChild<QPushButton*>("Correct");
    auto* wordField = dialog().findChild<QLineEdit*>("wordField");
    QVERIFY(correct->isEnabled());

    // An empty word field would only delete the word.
    wordField->clear();
    QVERIFY(!correct->isEnabled());
    // Called directly because the disabled button would swallow a click; the method has to refuse
    // by itself.
    dialog().Correct();
    QCOMPARE(note.field->toPlainText(), QStringLiteral("the teh cat xx"));

    // A text that may not be edited: Find Next still selects there.
    note.field->setReadOnly(true);
    // Set again so that the window looks at the field in its new read-only state.
    dialog().setTarget(note.field);
    // With a word back in the field, being read-only is the one reason left for the button to stay
    // disabled.
    wordField->setText(QStringLiteral("the"));
    QVERIFY(!correct->isEnabled());
    dialog().Correct();
    QCOMPARE(note.field->toPlainText(), QStringLiteral("the teh cat xx"));
    QSignalSpy finished(note.field, &SpellCheckEditField::searchFinished);
    clickButton("FindNext");
    QVERIFY(finished.wait(10000));
    QCOMPARE(note.field->textCursor().selectedText(), QStringLiteral("xx"));
}

void tst_SpellingWindow::focusMovesTheTarget()
{
    auto first = std::make_unique<NoteText>(QStringLiteral("aa"));
    auto second = std::make_unique<NoteText>(QStringLiteral("bb"));
    // No text has had the focus yet, so there is no target.
    QCOMPARE(dialog().target(), nullptr);
    focus(*first->field);
    QCOMPARE(dialog().target(), first->field);
    focus(*second->field);
    QCOMPARE(dialog().target(), second->field);
    first.reset();
    // Destroying a text that is not the target must leave the target as it is; destroying the
    // target itself, as below, must reset it to null.
    QCOMPARE(dialog().target(), second->field);
    second.reset();
    QCOMPARE(dialog().target(), nullptr);
}

void tst_SpellingWindow::closedTargetIsNeverTouched()
{
    NoteText other(QStringLiteral("xx yy"));
    // The other text is full of misspellings and has a bare caret at 1, so an action that strayed
    // to it would show up as a changed text, a moved caret or a selection.
    select(*other.field, 1, 1);
    auto gone = std::make_unique<NoteText>(QStringLiteral("zz"));
    focus(*gone->field);
    gone->field->SpellingSpelling();
    QTRY_VERIFY(dialog().isVisible());
    gone.reset();
    for (const char* name : { "Correct", "FindNext", "Ignore" }) {
        QVERIFY(!dialog().findChild<QPushButton*>(name)->isEnabled());
    }
    // Direct calls get past the disabled buttons and reach the methods with no target at all.
    dialog().Correct();
    dialog().FindNext();
    dialog().Ignore();
    // Gives anything the calls may have queued a chance to run before the other text is examined.
    QCoreApplication::processEvents();
    QCOMPARE(other.field->toPlainText(), QStringLiteral("xx yy"));
    QCOMPARE(other.field->textCursor().position(), 1);
    QVERIFY(!other.field->textCursor().hasSelection());
}

// Holds the checker at a gate while the text changes. An answer worked out for the old text must
// not be applied; the field has to ask once more about the new one.
void tst_SpellingWindow::typingBeforeTheAnswerAsksAgain()
{
    // Held by the test and by the factory, which passes it on to the checker, so both sides meet
    // at the same semaphores.
    auto state = std::make_shared<SpellGate>();
    // Assigning alone would build the new support before the old one is destroyed; the reset keeps
    // the two from existing together.
    m_support.reset();
    m_support = std::make_unique<SpellingSupport>(
        [state](QString*) { return std::make_unique<GatedSpellChecker>(state, knownWords); },
        [this](const QString& message) { m_messages << message; });
    // A failed check must not leave the worker waiting at the gate.
    const auto open = qScopeGuard([state] { state->gate.release(10); });
    NoteText note(QStringLiteral("cat teh"));
    select(*note.field, 0, 0);
    QSignalSpy finished(note.field, &SpellCheckEditField::searchFinished);
    note.field->FindNextMisspelling();
    // Wait until the checker has really started on the old text; typing sooner would change the
    // text before the question was put, and no stale answer would arise.
    QVERIFY(state->entered.tryAcquire(1, 10000));
    // The answer under way is for "cat teh" from 0: "teh" at 4.
    QTest::keyClicks(note.field, QStringLiteral("xx "));
    // Three characters went in before the old text, which moves "teh" from 4 to 7. The caret now
    // stands at 3, behind the new "xx", so the repeated search goes on to "teh".
    QCOMPARE(note.field->toPlainText(), QStringLiteral("xx cat teh"));
    state->gate.release();
    QVERIFY(finished.wait(10000));
    // The outdated answer is dropped silently: one signal for the whole search, although the
    // checker was asked again.
    QCOMPARE(finished.count(), 1);
    QCOMPARE(note.field->textCursor().selectionStart(), 7);
    QCOMPARE(note.field->textCursor().selectedText(), QStringLiteral("teh"));
}

// A factory that returns null and fills in the error stands for a dictionary that cannot be
// loaded. The error text must reach the message callback unchanged, while window, caret and
// selection stay as they were.
void tst_SpellingWindow::missingDictionaryOnlyTells()
{
    m_support.reset();
    m_support = std::make_unique<SpellingSupport>(
        [](QString* error) -> std::unique_ptr<SpellChecker> {
            *error = QStringLiteral("Looked for: /x/en_US.aff, /x/en_US.dic.");
            return nullptr;
        },
        [this](const QString& message) { m_messages << message; });
    NoteText note(QStringLiteral("the xx"));
    select(*note.field, 1, 1);
    note.field->SpellingSpelling();
    QTRY_COMPARE(m_messages, QStringList { "Looked for: /x/en_US.aff, /x/en_US.dic." });
    QVERIFY(!dialog().isVisible());
    QCOMPARE(note.field->textCursor().position(), 1);
    QVERIFY(!note.field->textCursor().hasSelection());
}

void tst_SpellingWindow::screenshot()
{
    NoteText note(QStringLiteral("Shopping list\n"));
    note.window.resize(560, 300);
    TextInsertSettings settings;
    settings.installedFonts = { note.field->font().family() };
    // A fixed clock and locale make the inserted time stamp the same on each run, whatever the
    // machine's settings.
    settings.now = [] { return QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9)); };
    settings.locale = QLocale(QLocale::English, QLocale::UnitedStates);
    QTextCursor end = note.field->textCursor();
    end.movePosition(QTextCursor::End);
    note.field->setTextCursor(end);
    QVERIFY(InsertTimeDateStamp(*note.field, true, settings));
    // Remembered so that the search can begin here. "Shopping" and "list" are not in the tiny
    // dictionary, so a search from the top would stop at them instead of at "teh".
    const int firstBullet = note.field->textCursor().position();
    QVERIFY(InsertBullet(*note.field, settings));
    note.field->insertPlainText(QStringLiteral("teh good bread from http://bakery.example/menu\n"));
    QVERIFY(InsertBullet(*note.field, settings));
    note.field->insertPlainText(QStringLiteral("a note on cheese"));
    FormatURLs(WebAddressMode::Format, *note.field);
    select(*note.field, firstBullet, firstBullet);
    focus(*note.field);

    QSignalSpy suggested(&dialog(), &SpellingDialog::suggestionsShown);
    QSignalSpy finished(note.field, &SpellCheckEditField::searchFinished);
    note.field->SpellingSpelling();
    QVERIFY(finished.wait(10000));
    // The picture should show the suggestions, which may come after the search has ended.
    QTRY_VERIFY(suggested.count() > 0);
    QCOMPARE(note.field->textCursor().selectedText(), QStringLiteral("teh"));
    QVERIFY(dialog().isVisible());

    QPixmap shot = note.window.grab();
    const QPixmap panel = dialog().grab();
    // Room for the window lying half over the text's right edge and 80 pixels down. With a text
    // 560 wide and a panel 300 wide, the canvas is 710 wide and the panel covers 410 to 710.
    QPixmap composed(shot.width() + panel.width() / 2, qMax(shot.height(), panel.height() + 80));
    composed.fill(Qt::darkGray);
    QPainter painter(&composed);
    painter.drawPixmap(0, 0, shot);
    painter.drawPixmap(shot.width() - panel.width() / 2, 80, panel);
    // Painting has to end before the pixmap is saved.
    painter.end();
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("spelling-window.png"));
    QVERIFY(composed.save(path));
}

QTEST_MAIN(tst_SpellingWindow)
#include "tst_spellingwindow.moc"
