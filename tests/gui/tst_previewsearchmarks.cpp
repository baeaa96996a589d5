/*
 * Checks how search hits show in the preview pane of a real main window: ranges marked in the note
 * text, ranges drawn over the category and title fields, and section labels turned green. A
 * typical test sets the search through the fixture, shows a note made in code, and reads the marks
 * back as "start+length" strings and palette colours. The search text reaches the pane through
 * hooks, while a flag in the window state says whether the text itself is to be marked. One test
 * types into the actual search field instead, over a browser pane.
 */
#include "core/mainwin/MainWindowState.h"
#include "core/preview/SearchHitRanges.h"
#include "core/text/StyleRunString.h"
#include "core/app/WindowThemeObject.h"
#include "gui/app/App.h"
#include "gui/browser/DetailsTableModel.h"
#include "gui/mainwin/BrowserPane.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/PreviewPane.h"
#include "gui/mainwin/PreviewSearchMarks.h"
#include "gui/menus/MenuBar1.h"
#include "gui/text/SpellCheckEditField.h"
#include "gui/ui/controls/QuillmarControls.h"
#include "support/BrowserPaneFixture.h"
#include "support/IndexTestNotes.h"
#include "support/ScriptedDialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>

namespace {

using Range = SearchHitRanges::Range;

// 207 is CF in hex, so this is the colour that savedStyleStringHoldsNoHit looks for as #00CF00.
const QColor s_green(0, 207, 0);
const QColor s_red(255, 0, 0);
const QColor s_black(0, 0, 0);

// Turns ranges into text so that a failed QCOMPARE prints them readably. Ranges at 0 and 14, each
// five long, give "0+5 14+5". The order is kept, so it is tested too, and an empty list gives an
// empty string, which equals the QString() used as "no marks".
QString written(const QList<Range>& ranges)
{
    QStringList parts;
    for (const Range& range : ranges) {
        parts << QStringLiteral("%1+%2").arg(range.start).arg(range.length);
    }
    return parts.join(QLatin1Char(' '));
}

// Pixels drawn in the hit green (text antialiasing keeps the hue).
int greenPixels(QWidget* widget)
{
    // The grab is in device pixels and depends on font and style, so compare counts taken from the
    // same widget in the same run, not with fixed numbers.
    const QImage image = widget->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Black text fails the green test and a white background fails the red and blue ones.
            // Hit green blended at 70% over white is about (77, 221, 77) and counts; at half it is
            // about (128, 231, 128) and does not.
            count += c.green() > 120 && c.red() < 90 && c.blue() < 90 ? 1 : 0;
        }
    }
    return count;
}

// A note made in code: no file behind it, so nothing can read it again.
NoteItem note(const QString& category, const QString& title, const QString& text)
{
    // The title goes in twice: category "Food" and title "Dessert" give
    // ":Food:Dessert:Dessert.Quillmo".
    NoteItem item = IndexTestNotes::note(0, category, title, QStringLiteral(":%1:%2:%2.Quillmo").arg(category, title));
    item.Note = text;
    // One run over the whole text. Its last two numbers are start and length, so a text of 20
    // characters ends in "0,20".
    item.StyleString = QStringLiteral("#000000,Helvetica,12,0,0,0,0,%1").arg(text.size());
    return item;
}

// Two attachments whose files are missing (outside a search the label is red).
void attach(NoteItem& item, const QString& names)
{
    // The names are one string joined by colons, while the paths, kinds and flags are lists of
    // two. Pass two names, as in "apple.txt:b", and set item.Path before, because the attachment
    // paths are built from it.
    item.AttachmentNames = names;
    item.AttachmentPaths
        = { item.Path + QStringLiteral(":Attachments:one"), item.Path + QStringLiteral(":Attachments:two") };
    item.AttachmentPathKinds = { QStringLiteral("0"), QStringLiteral("0") };
    item.AttachmentFlags = { QStringLiteral("false"), QStringLiteral("false") };
}

// The main window's real preview pane, with the strip's search given by the test.
struct Fixture
{
    // Members are destroyed in reverse order: the window goes before the App it was given by
    // reference, and the folder is removed last.
    QTemporaryDir root;
    App app;
    std::unique_ptr<MainWindow> main;
    // Borrowed from main and valid as long as main is.
    PreviewPane* pane = nullptr;
    QString search; // the field text; empty: no search

    Fixture()
    {
        app.setMenuBar(std::make_unique<MenuBar1>());
        WindowThemeObject::SetDefaultThemes(app);
        app.WindowTheme = QStringLiteral("Built-in Standard");
        app.setDialogs(std::make_unique<ScriptedDialogs>());
        // Both paths lie in the temporary folder, so the tests keep away from the user's own
        // notes. This one ends in a slash, the documents path does not.
        app.QuillmarFolderPath = root.filePath(QStringLiteral("Quillmar")) + QLatin1Char('/');
        app.QuillmarDocsPath = root.filePath(QStringLiteral("Quillmar/Quillmar Documents"));
        main = std::make_unique<MainWindow>(app);
        pane = main->previewPane();
        PreviewPane::Hooks hooks;
        hooks.clock = [] { return QDateTime(QDate(2024, 5, 10), QTime(9, 0)); };
        // The hooks read the member each time they are called, so a new search needs no new hooks.
        // They hold this, so the fixture must stay where it was built.
        hooks.inSearchMode = [this] { return !search.isEmpty(); };
        hooks.searchText = [this] { return search; };
        pane->setHooks(hooks);
        pane->Open();
        pane->setPaneRect(QRect(0, 0, 304, 483));
    }

    // Types a search as the strip would hold it; the search runs over the note.
    void searchFor(const QString& text)
    {
        // This does not refresh the pane; call ShowNote afterwards to see the new marks.
        search = text;
        // The flag goes up for any search that is not empty, even one with no hit in the note.
        // Whether a hit exists is thus left for the marking code to find out, as in the "pear"
        // row.
        main->state().SearchStringFoundInCurrentNote = !text.isEmpty();
    }

    // Looks a control up by type and object name. A missing one ends the whole test program
    // through qFatal, so callers can use the result without testing for null.
    template <class W> W* find(const char* name) const
    {
        auto* w = main->findChild<W*>(QString::fromLatin1(name));
        if (!w) {
            qFatal("no control %s", name);
        }
        return w;
    }
    QLineEdit* category() const { return find<QLineEdit>("theCategoryDisplay"); }
    QLineEdit* title() const { return find<QLineEdit>("theTitleDisplay"); }
    SpellCheckEditField* notes() const { return find<SpellCheckEditField>("theNotes"); }
    QColor labelColor(const char* name) const { return find<QLabel>(name)->palette().color(QPalette::WindowText); }
    PreviewSearchMarks& marks() const { return pane->searchMarks(); }
    QString textMarks() const { return written(marks().textMarks()); }
    QString fieldMarks(QLineEdit* field) const { return written(marks().fieldMarks(field)); }
    // Reads the styles out of the live document, so a hit colour written into the text's own
    // formatting would turn up here.
    QString styleString() const { return StyleRunString::GetStyleString(*notes()->document()); }
};

} // namespace

// Each test that shows a note builds a fixture of its own, so no search or mark carries over from
// one test to the next. The default locale is the one setting shared by them.
class TestPreviewSearchMarks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void marksTheNoteText_data();
    void marksTheNoteText();
    void scopeWordsChooseTheMarkedPlaces_data();
    void scopeWordsChooseTheMarkedPlaces();
    void everyOccurrenceInAField();
    void fieldMarksAreDrawnOverTheText();
    void savedStyleStringHoldsNoHit();
    void markingTwiceIsMarkingOnce();
    void clickIntoTheTextEndsTheMarks();
    void outsideASearchNothingIsMarked();
    void anotherNoteOrNoNoteDropsTheMarks();
    void typingASearchMarksTheFirstHit();
    void screenshot();
};

void TestPreviewSearchMarks::initTestCase()
{
    // Qt Test calls initTestCase before the first test, so the locale is in place before a window
    // is built.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestPreviewSearchMarks::marksTheNoteText_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("text");
    // Given in the form written() makes: "apple" stands at 0 and at 14 in "Apple pie and apples",
    // hence "0+5 14+5".
    QTest::addColumn<QString>("marked");
    QTest::addColumn<bool>("labelGreen");
    // clang-format off
    QTest::newRow("both apples, any case") << "apple" << "Apple pie and apples" << "0+5 14+5" << true;
    // The text holds "apple" twice, but the scope word keeps the search to the title, so neither
    // the text nor its label may react.
    QTest::newRow("title scope")           << "apple kind:title" << "Apple pie and apples" << "" << false;
    QTest::newRow("notes scope")           << "pie kind:notes" << "Apple pie" << "6+3" << true;
    QTest::newRow("note scope")            << "pie kind:note" << "Apple pie" << "6+3" << true;
    QTest::newRow("no term in the text")   << "pear" << "Apple pie" << "" << false;
    // The return takes one position in the document, just as a space would, so "pie" still starts
    // at 6.
    QTest::newRow("across a line end")     << "pie" << "Apple\rpie" << "6+3" << true;
    // clang-format on
}

void TestPreviewSearchMarks::marksTheNoteText()
{
    QFETCH(QString, search);
    QFETCH(QString, text);
    QFETCH(QString, marked);
    QFETCH(bool, labelGreen);
    Fixture f;
    f.searchFor(search);
    // Neither "Food" nor "Dessert" contains a term of the rows, so a green label can come only
    // from the text.
    QVERIFY(f.pane->ShowNote(note(QStringLiteral("Food"), QStringLiteral("Dessert"), text)));
    QCOMPARE(f.textMarks(), marked);
    QCOMPARE(f.labelColor("NotesLabelBlack"), labelGreen ? s_green : s_black);
    // The caret waits at the start, nothing selected.
    QCOMPARE(f.notes()->textCursor().position(), 0);
    QVERIFY(!f.notes()->textCursor().hasSelection());
}

void TestPreviewSearchMarks::scopeWordsChooseTheMarkedPlaces_data()
{
    QTest::addColumn<QString>("scope");
    // These follow from the note in the test: "Apple Farm" has its hit at 0, "Fresh Apple" at 6
    // and "Apple crumble" at 0, each five long.
    QTest::addColumn<QString>("categoryMarks");
    QTest::addColumn<QString>("titleMarks");
    QTest::addColumn<QString>("textMarks");
    QTest::addColumn<bool>("attachmentsGreen");
    QTest::addColumn<bool>("toDosGreen");
    // clang-format off
    QTest::newRow("none")             << ""                 << "0+5" << "6+5" << "0+5" << true  << true;
    QTest::newRow("kind:category")    << "kind:category"    << "0+5" << ""    << ""    << false << false;
    QTest::newRow("kind:title")       << "kind:title"       << ""    << "6+5" << ""    << false << false;
    QTest::newRow("kind:att")         << "kind:att"         << ""    << ""    << ""    << true  << false;
    QTest::newRow("kind:attachments") << "kind:attachments" << ""    << ""    << ""    << true  << false;
    QTest::newRow("kind:todos")       << "kind:todos"       << ""    << ""    << ""    << false << true;
    QTest::newRow("kind:notes")       << "kind:notes"       << ""    << ""    << "0+5" << false << false;
    // This scope names none of the places checked here, so all of them stay unmarked although they
    // contain the word.
    QTest::newRow("kind:keyword")     << "kind:keyword"     << ""    << ""    << ""    << false << false;
    // An unknown scope word marks nothing; it does not fall back to searching everywhere.
    QTest::newRow("kind:xyz")         << "kind:xyz"         << ""    << ""    << ""    << false << false;
    // clang-format on
}

void TestPreviewSearchMarks::scopeWordsChooseTheMarkedPlaces()
{
    QFETCH(QString, scope);
    QFETCH(QString, categoryMarks);
    QFETCH(QString, titleMarks);
    QFETCH(QString, textMarks);
    QFETCH(bool, attachmentsGreen);
    QFETCH(bool, toDosGreen);
    Fixture f;
    // Each place checked below holds the word, so the scope alone decides which of them is marked.
    NoteItem item = note(QStringLiteral("Apple Farm"), QStringLiteral("Fresh Apple"), QStringLiteral("Apple crumble"));
    attach(item, QStringLiteral("apple.txt:pear.txt"));
    // Only the second to-do holds the word, and in capitals. The label turns green only if the
    // search goes past the first entry and ignores case.
    item.ToDos = { IndexTestNotes::toDo(QStringLiteral("buy"), false),
                   IndexTestNotes::toDo(QStringLiteral("an APPLE"), false) };
    // With no scope word the trailing space is trimmed away, leaving plain "apple".
    f.searchFor((QStringLiteral("apple ") + scope).trimmed());
    QVERIFY(f.pane->ShowNote(item));

    QCOMPARE(f.fieldMarks(f.category()), categoryMarks);
    QCOMPARE(f.fieldMarks(f.title()), titleMarks);
    QCOMPARE(f.textMarks(), textMarks);
    // Black and not red is expected for the unmarked rows, although both files are missing,
    // because a search is on.
    QCOMPARE(f.labelColor("AttLabelBlack"), attachmentsGreen ? s_green : s_black);
    QCOMPARE(f.labelColor("ToDoLabelBlack"), toDosGreen ? s_green : s_black);
    // The label of the text has no column of its own: it is green exactly when the row expects
    // marks in the text.
    QCOMPARE(f.labelColor("NotesLabelBlack"), textMarks.isEmpty() ? s_black : s_green);
    // Marks never change what the fields hold.
    QCOMPARE(f.category()->text(), QStringLiteral("Apple Farm"));
    QCOMPARE(f.title()->text(), QStringLiteral("Fresh Apple"));
}

void TestPreviewSearchMarks::everyOccurrenceInAField()
{
    Fixture f;
    f.searchFor(QStringLiteral("a"));
    QVERIFY(f.pane->ShowNote(note(QStringLiteral("Home and home"), QStringLiteral("aa"), QString())));
    // Neighbouring hits stay two ranges and are not merged into "0+2".
    QCOMPARE(f.fieldMarks(f.title()), QStringLiteral("0+1 1+1"));
    f.searchFor(QStringLiteral("home"));
    // The same note is shown again under another search. The category now has hits at 0 and 9, and
    // the title must lose the marks it had for "a".
    QVERIFY(f.pane->ShowNote(note(QStringLiteral("Home and home"), QStringLiteral("aa"), QString())));
    QCOMPARE(f.fieldMarks(f.category()), QStringLiteral("0+4 9+4"));
    QCOMPARE(f.fieldMarks(f.title()), QString());
}

void TestPreviewSearchMarks::fieldMarksAreDrawnOverTheText()
{
    Fixture f;
    f.main->show();
    // The fields have to be laid out and visible before their pixels mean anything.
    QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
    const NoteItem item = note(QStringLiteral("Food"), QStringLiteral("aa"), QString());
    QVERIFY(f.pane->ShowNote(item));
    // With no search the count must be zero, which rules out green coming from the theme or the
    // field's frame.
    QCOMPARE(greenPixels(f.title()), 0);
    // "a" marks each of the two characters, so the field looks as when "aa" marks both.
    f.searchFor(QStringLiteral("aa"));
    QVERIFY(f.pane->ShowNote(item));
    const int whole = greenPixels(f.title());
    // Without this check, two fields drawn with no green at all would pass the comparison below.
    QVERIFY(whole > 0);
    f.searchFor(QStringLiteral("a"));
    QVERIFY(f.pane->ShowNote(item));
    QCOMPARE(greenPixels(f.title()), whole);
    // A field emptied by code keeps no colour for the text it gets next.
    QSignalSpy changes(f.title(), &QLineEdit::textChanged);
    f.searchFor(QString());
    QVERIFY(f.pane->ShowNote(item));
    QCOMPARE(greenPixels(f.title()), 0);
    // The title was "aa" before and after, so taking the colour away must not look like a change
    // of text to whoever listens to textChanged.
    QCOMPARE(changes.count(), 0);
}

void TestPreviewSearchMarks::savedStyleStringHoldsNoHit()
{
    Fixture f;
    const NoteItem item
        = note(QStringLiteral("Food"), QStringLiteral("Dessert"), QStringLiteral("Apple pie and apples"));
    QVERIFY(f.pane->ShowNote(item));
    // Taken from the document and not from item.StyleString, so that both sides of the comparison
    // below are read in the same way.
    const QString unmarked = f.styleString();
    f.searchFor(QStringLiteral("apple"));
    QVERIFY(f.pane->ShowNote(item));
    // Makes sure hits are on show at this point; otherwise the checks that follow would hold
    // without proving anything.
    QCOMPARE(f.textMarks(), QStringLiteral("0+5 14+5"));
    QCOMPARE(f.styleString(), unmarked);
    QVERIFY(!f.styleString().contains(QStringLiteral("#00CF00"), Qt::CaseInsensitive));
    // The window's own reading of the style has to agree with the document's.
    QCOMPARE(f.main->styleStringOfText(), unmarked);
    QCOMPARE(f.notes()->document()->toPlainText(), QStringLiteral("Apple pie and apples"));
}

void TestPreviewSearchMarks::markingTwiceIsMarkingOnce()
{
    Fixture f;
    NoteItem item = note(QStringLiteral("Apple Farm"), QStringLiteral("Apple"), QStringLiteral("Apple pie and apples"));
    attach(item, QStringLiteral("apple.txt:b"));
    f.searchFor(QStringLiteral("apple"));
    QVERIFY(f.pane->ShowNote(item));
    const QString style = f.styleString();
    const int selections = f.notes()->extraSelections().size();
    // The bar keeps the two fields apart, so a mark that moved from one field to the other would
    // change the string.
    const QString fields = f.fieldMarks(f.category()) + QLatin1Char('|') + f.fieldMarks(f.title());

    // Both entry points are called directly on a pane that is already marked, with no ShowNote
    // between them to start it afresh.
    f.marks().TextChangedEventForSearchText();
    f.marks().noteShown();
    QCOMPARE(f.textMarks(), QStringLiteral("0+5 14+5"));
    // A second pass that added to the list instead of replacing it would make this number grow.
    QCOMPARE(f.notes()->extraSelections().size(), selections);
    QCOMPARE(f.styleString(), style);
    QCOMPARE(f.fieldMarks(f.category()) + QLatin1Char('|') + f.fieldMarks(f.title()), fields);
    QCOMPARE(f.labelColor("NotesLabelBlack"), s_green);
    QCOMPARE(f.labelColor("AttLabelBlack"), s_green);
}

void TestPreviewSearchMarks::clickIntoTheTextEndsTheMarks()
{
    Fixture f;
    f.main->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
    const NoteItem item = note(QStringLiteral("Food"), QStringLiteral("Apple"), QStringLiteral("Apple pie and apples"));
    f.searchFor(QStringLiteral("apple"));
    QVERIFY(f.pane->ShowNote(item));
    QCOMPARE(f.textMarks(), QStringLiteral("0+5 14+5"));

    // A text edit gets its mouse events through its viewport, so the click is sent there and not
    // to the edit.
    QTest::mouseClick(f.notes()->viewport(), Qt::LeftButton, {}, QPoint(20, 5));
    QVERIFY(!f.main->state().SearchStringFoundInCurrentNote);
    QCOMPARE(f.textMarks(), QString());
    QCOMPARE(f.labelColor("NotesLabelBlack"), s_black);
    // Nothing was read again: the note has no file, yet it is still shown whole.
    QCOMPARE(f.notes()->document()->toPlainText(), QStringLiteral("Apple pie and apples"));
    QCOMPARE(f.find<QLabel>("previewPanePath")->text(), item.Path);
    // The header keeps its marks while the search stands.
    QCOMPARE(f.fieldMarks(f.title()), QStringLiteral("0+5"));

    // Until the search shows in the note again, showing it marks no text.
    QVERIFY(f.pane->ShowNote(item));
    // searchFor was not called again, so the flag lowered by the click is still down. The search
    // text alone is not enough to mark the text.
    QCOMPARE(f.textMarks(), QString());
}

void TestPreviewSearchMarks::outsideASearchNothingIsMarked()
{
    Fixture f;
    // The word stands in each place that could be marked, so a pane that ignored the missing
    // search would show it.
    NoteItem item = note(QStringLiteral("Apple"), QStringLiteral("Apple"), QStringLiteral("Apple"));
    attach(item, QStringLiteral("apple.txt:b"));
    item.ToDos = { IndexTestNotes::toDo(QStringLiteral("apple"), false) };
    QVERIFY(f.pane->ShowNote(item));
    QCOMPARE(f.textMarks(), QString());
    QCOMPARE(f.fieldMarks(f.title()), QString());
    // A missing attachment's red stays outside a search ...
    QCOMPARE(f.labelColor("AttLabelBlack"), s_red);
    QCOMPARE(f.labelColor("ToDoLabelBlack"), s_black);
    // ... and gives way to the search's black or green within one.
    f.searchFor(QStringLiteral("pear"));
    QVERIFY(f.pane->ShowNote(item));
    QCOMPARE(f.labelColor("AttLabelBlack"), s_black);
    f.searchFor(QStringLiteral("apple"));
    QVERIFY(f.pane->ShowNote(item));
    QCOMPARE(f.labelColor("AttLabelBlack"), s_green);
    // A click outside a search is a plain click.
    f.searchFor(QString());
    // searchFor has just lowered the flag, so it is raised by hand to show that the click leaves
    // it alone. The false result tells that the handler had no search to end.
    f.main->state().SearchStringFoundInCurrentNote = true;
    QVERIFY(!f.marks().theNotes_MouseDown());
    QVERIFY(f.main->state().SearchStringFoundInCurrentNote);
}

void TestPreviewSearchMarks::anotherNoteOrNoNoteDropsTheMarks()
{
    Fixture f;
    NoteItem item = note(QStringLiteral("Apple"), QStringLiteral("Apple"), QStringLiteral("Apple"));
    attach(item, QStringLiteral("apple.txt:b"));
    item.ToDos = { IndexTestNotes::toDo(QStringLiteral("apple"), false) };
    f.searchFor(QStringLiteral("apple"));
    QVERIFY(f.pane->ShowNote(item));
    QCOMPARE(f.labelColor("ToDoLabelBlack"), s_green);

    // The search stays on, but this note has no hit, no attachments and no to-dos, so each green
    // left by the note before must be reset.
    QVERIFY(f.pane->ShowNote(note(QStringLiteral("Pear"), QStringLiteral("Pear"), QStringLiteral("Pear"))));
    QCOMPARE(f.textMarks(), QString());
    QCOMPARE(f.fieldMarks(f.title()), QString());
    QCOMPARE(f.labelColor("AttLabelBlack"), s_black);
    QCOMPARE(f.labelColor("ToDoLabelBlack"), s_black);
    QCOMPARE(f.labelColor("NotesLabelBlack"), s_black);

    // The first round empties the pane with ClearPreviewPane, the second with NewNote. The marks
    // come back in the second round without another searchFor, so emptying the pane does not end
    // the search.
    for (int clearing = 0; clearing < 2; ++clearing) {
        QVERIFY(f.pane->ShowNote(item));
        QCOMPARE(f.textMarks(), QStringLiteral("0+5"));
        QVERIFY(clearing == 0 ? f.pane->ClearPreviewPane() : f.pane->NewNote());
        QCOMPARE(f.textMarks(), QString());
        QCOMPARE(f.fieldMarks(f.category()), QString());
        QCOMPARE(f.fieldMarks(f.title()), QString());
        QCOMPARE(f.labelColor("AttLabelBlack"), s_black);
        QCOMPARE(f.labelColor("ToDoLabelBlack"), s_black);
        QCOMPARE(f.labelColor("NotesLabelBlack"), s_black);
    }
}

void TestPreviewSearchMarks::typingASearchMarksTheFirstHit()
{
    BrowserPaneFixture f;
    QuillmarControls* strip = f.main->controls().TopControls;
    f.app.DefaultAlwaysSearchAllStatuses = true;
    f.app.DefaultSearchCatAndTitle = false;
    f.main->setPreview(f.main->previewPane());
    f.main->previewPane()->Open();
    f.pane()->setStrip(strip);
    strip->SetStatusSliderState(true);
    f.main->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
    f.pane()->PopulateInitialState(true);

    auto* field = f.main->findChild<QLineEdit*>(QStringLiteral("SearchField"));
    auto* timer = f.main->findChild<QTimer*>(QStringLiteral("SearchTimer"));
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("garden"));
    // Typing only starts the timer; the search itself waits for the timeout.
    QVERIFY(timer->isActive());
    // Sending the signal by hand runs the search at once. The timer is then stopped so that it
    // does not run a second time during the checks.
    QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
    timer->stop();

    auto* title = f.main->findChild<QLineEdit*>(QStringLiteral("theTitleDisplay"));
    PreviewSearchMarks& marks = f.main->previewPane()->searchMarks();
    // The first hit has been selected in the browser and shown in the preview; the typed word is
    // in small letters and the title is not.
    QCOMPARE(title->text(), QStringLiteral("Garden"));
    QCOMPARE(written(marks.fieldMarks(title)), QStringLiteral("0+6"));

    // Emptying the field shows the note again without marks.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    // No timeout is sent by hand this time: emptying the field has to take the marks away by
    // itself.
    QTest::keyClick(field, Qt::Key_Backspace);
    QCOMPARE(title->text(), QStringLiteral("Garden"));
    QCOMPARE(written(marks.fieldMarks(title)), QString());
    QVERIFY(!f.main->state().SearchStringFoundInCurrentNote);
}

void TestPreviewSearchMarks::screenshot()
{
    Fixture f;
    f.main->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
    NoteItem item = note(QStringLiteral("Kitchen"),
                         QStringLiteral("Apple Pie Recipe"),
                         QStringLiteral("Apple pie and apples\rPeel the apples, then bake the pie."));
    // The first run covers positions 0 to 19, "Apple pie and apples". The second starts at 20 with
    // the return and takes the other 36 characters, so together they cover all 56.
    item.StyleString = QStringLiteral("#000000,Helvetica,14,1,0,0,0,20;#0000FF,Helvetica,12,0,1,0,20,36");
    attach(item, QStringLiteral("apple-photo.jpg:shopping.txt"));
    f.searchFor(QStringLiteral("apple"));
    QVERIFY(f.pane->ShowNote(item));
    f.find<QToolButton>("AttDisclosure")->click();
    QCOMPARE(f.labelColor("AttLabelBlack"), s_green);
    // The title shows its start, where its first hit is.
    QCOMPARE(f.title()->cursorPosition(), 0);
    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/previewsearchmarks.png");
    // The picture is written beside the test program, over the one of the run before. The test
    // checks that it could be saved, not what it looks like.
    QVERIFY(f.main->grab().save(path));
}

// Supplies main() with a QApplication, which widgets need. The class is declared in a source file,
// so its moc output is included below.
QTEST_MAIN(TestPreviewSearchMarks)
#include "tst_previewsearchmarks.moc"
