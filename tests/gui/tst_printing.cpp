/*
 * Drives the print command from the main window, its menu and a note window, and checks what
 * reaches the paper. A test starts the fixture with its notes, selects rows, queues answers for
 * the options dialog and the printer dialog, and only then issues the command, since the queued
 * callbacks run while it is being carried out. Afterwards it compares the record of the last run
 * with the pages of the PDF that was written. A callback returning true accepts the options and
 * false cancels them, and a closing check on unused answers shows that the expected dialogs really
 * appeared.
 */
#include "core/browser/DetailsColumn.h"
#include "core/output/PrintSettings.h"
#include "core/security/EncryptedFields.h"
#include "core/security/NoteCipher.h"
#include "gui/app/App.h"
#include "gui/app/QtPageSetupDialogs.h"
#include "gui/browser/DetailsRows.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowControls.h"
#include "gui/mainwin/MainWindowPrint.h"
#include "gui/mainwin/MainWindowTextCommands.h"
#include "gui/mainwin/NoteWindowOpener.h"
#include "gui/menus/MenuBar1.h"
#include "gui/notewin/NoteWindow.h"
#include "gui/output/PrintOptions.h"
#include "gui/text/SpellCheckEditField.h"
#include "gui/ui/controls/QuillmarControls.h"
#include "support/IndexTestNotes.h"
#include "support/NoteWindowsStart.h"
#include "support/RowSelection.h"
#include "support/ScriptedPrint.h"
#include "support/ToDoNotesStart.h"

#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QTreeView>

namespace {

using IndexTestNotes::toDo;

NoteItem noteWith(const QString& title, const QString& text, const QList<ToDoObject>& toDos = {})
{
    NoteItem note = IndexTestNotes::note(0, QStringLiteral("Work"), title, QStringLiteral(":Work:x.Quillmo"));
    note.Note = text;
    note.ToDos = toDos;
    note.ToDoState = toDos.isEmpty() ? QStringLiteral("0") : QStringLiteral("1");
    return note;
}

// A note long enough to fill about two pages of the report.
QString longText()
{
    QStringList lines;
    for (int i = 0; i < 90; ++i) {
        lines.append(QStringLiteral("Line %1 of a long note").arg(i));
    }
    // Lines are parted by a carriage return alone, with none after the last: 90 lines, 89
    // separators.
    return lines.join(QLatin1Char('\r'));
}

// Adds scripted print dialogs and a folder for the PDFs to the started program. Nothing but
// startWith() may be used before that has returned true.
struct Printing : ToDoNotesStart
{
    // Not owned: the app holds the object once startWith() has handed it over. Null until then.
    ScriptedPrint* print = nullptr;
    // Deleted with the fixture, so a test has to read its PDFs before it ends.
    QTemporaryDir pdfs;

    bool startWith(const QList<NoteItem>& notes)
    {
        if (!start(notes)) {
            return false;
        }
        // The raw pointer is taken before the move, because the unique_ptr is null afterwards.
        auto scripted = std::make_unique<ScriptedPrint>();
        print = scripted.get();
        app().setPrintDialogs(std::move(scripted));
        return true;
    }
    void selectRows(const QList<int>& rows) const { selectRowsOf(details(), rows); }
    QString pdf(const QString& name) const { return pdfs.filePath(name); }
    const MainWindowPrint::LastRun& last() const { return main->print().lastRun(); }
};

// Finds a dialog control by object name and type at any depth, so controls inside the tabs are
// reached too. A wrong name or type is recorded as a failure that carries the name.
template <typename T> T* child(PrintOptions& options, const char* name)
{
    T* found = options.findChild<T*>(QString::fromLatin1(name));
    if (!found) {
        QTest::qFail(name, __FILE__, __LINE__);
    }
    return found;
}

} // namespace

// Qt Test calls the private slots as tests, in the order declared. A slot ending in _data fills
// the table for the test of the same name, which then runs once per row.
class TestPrinting : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dialogLayout();
    void optionsForTwoRows();
    void oneRowWritesNoBreak();
    void toDoViewOpensTheToDoList();
    void fontStoredEvenOnCancel();
    void reportToPdf();
    void rangeEndingInTheSecondNote();
    void anUnsavedPreviewEditIsAskedAbout_data();
    void anUnsavedPreviewEditIsAskedAbout();
    void toDoListToPdf();
    void lockedEncryptedNoteIsLeftOut();
    void encryptedNoteReadFromItsFile_data();
    void encryptedNoteReadFromItsFile();
    void menuItemsAnswered();
    void noteWindowPrintsItsNoteOnItsPageSetup();
};

void TestPrinting::dialogLayout()
{
    AppSettings settings;
    PrintOptions options(PrintSettings(), settings, { QStringLiteral("Sans") }, false);
    // Measured before show(), so the size comes from building the dialog and not from the window
    // system.
    QCOMPARE(options.size(), QSize(430, 280));
    QCOMPARE(options.windowTitle(), QStringLiteral("Quillmar Print Options"));
    QTabWidget* tabs = child<QTabWidget>(options, "PrintTabPanel");
    // A doubled ampersand is how Qt writes a literal one in a tab label; tabText() returns it
    // still doubled.
    QCOMPARE(tabs->tabText(0), QStringLiteral("Notes && To-Dos"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("To-Do List"));
    QCOMPARE(child<QComboBox>(options, "ToDoOptions")->count(), 3);
    QCOMPARE(child<QComboBox>(options, "ToDoGroupBy")->currentText(), QStringLiteral("Due Date"));
    // The close box is Cancel.
    options.show();
    options.close();
    QVERIFY(options.HitCancel);
}

void TestPrinting::optionsForTwoRows()
{
    Printing f;
    QVERIFY(f.startWith({ noteWith("A", "a"), noteWith("B", "b"), noteWith("C", "c") }));
    f.selectRows({ 0, 1 });
    // The callback only collects values; comparing them in one map afterwards shows every
    // difference in a single failure.
    QVariantMap seen;
    f.print->options([&seen](PrintOptions& o) {
        seen["break enabled"] = child<QCheckBox>(o, "BreakForMulti")->isEnabled();
        seen["break ticked"] = child<QCheckBox>(o, "BreakForMulti")->isChecked();
        seen["attachments"] = child<QCheckBox>(o, "IncludeAttachments")->isChecked();
        seen["to-dos"] = child<QComboBox>(o, "ToDoOptions")->currentText();
        seen["all"] = child<QRadioButton>(o, "PrintAllToDos")->isChecked();
        seen["closed"] = child<QCheckBox>(o, "InclClosedToDos")->isChecked();
        seen["group"] = child<QComboBox>(o, "ToDoGroupBy")->currentText();
        seen["tab"] = child<QTabWidget>(o, "PrintTabPanel")->currentIndex();
        // isHidden() tells whether the control itself was hidden. isVisible() would also be false
        // for a control that merely sits on the tab at the back.
        seen["selected hidden"] = child<QRadioButton>(o, "PrintSelectedToDos")->isHidden();
        return false;
    });
    // Without a note the command takes the selected rows; lockedEncryptedNoteIsLeftOut passes a
    // note instead.
    f.main->PrintNote(std::nullopt);
    QVERIFY(f.print->allAnswersUsed());
    // Cancelling the options ends the command before the printer dialog comes up.
    QCOMPARE(f.print->printerShown, 0);
    QCOMPARE(seen,
             (QVariantMap { { "break enabled", true },
                            { "break ticked", true },
                            { "attachments", false },
                            { "to-dos", "Include Open To-Do Items" },
                            { "all", true },
                            { "closed", false },
                            { "group", "Due Date" },
                            { "tab", 0 },
                            { "selected hidden", true } }));
    // Cancel leaves the remembered options.
    QCOMPARE(f.main->state().PrintNote_LastSettings, PrintSettings());
}

void TestPrinting::oneRowWritesNoBreak()
{
    Printing f;
    QVERIFY(f.startWith({ noteWith("A", "a"), noteWith("B", "b") }));
    f.selectRows({ 1 });
    // Starts as true so that the check below also fails if the callback never runs.
    bool breakOffered = true;
    f.print->options([&breakOffered](PrintOptions& o) {
        breakOffered
            = child<QCheckBox>(o, "BreakForMulti")->isEnabled() || child<QCheckBox>(o, "BreakForMulti")->isChecked();
        return true;
    });
    f.print->printTo({ f.pdf("one.pdf") });
    f.main->PrintNote(std::nullopt);
    QVERIFY(f.print->allAnswersUsed());
    QVERIFY(!breakOffered);
    // With one note the accepted options are remembered without the break, although the box comes
    // up ticked for two rows.
    QVERIFY(!f.main->state().PrintNote_LastSettings.breakForMulti);
    // Row 1 is the second row, so printing the first note by mistake would show here.
    QCOMPARE(f.last().printedPaths,
             QStringList({ f.main->browserPane()->detailsRows().cellText(1, int(DetailsColumn::Path)) }));
    QCOMPARE(ScriptedPrint::pdfPages(f.pdf("one.pdf")), 1);
}

void TestPrinting::toDoViewOpensTheToDoList()
{
    Printing f;
    QVERIFY(f.startWith({ noteWith("A", "a", { toDo("call", false) }) }));
    // Must come before the command, because the dialog takes its opening tab and choices from this
    // state.
    f.main->controls().TopControls->SetToDoState(true);
    QVariantMap seen;
    f.print->options([&seen](PrintOptions& o) {
        seen["tab"] = child<QTabWidget>(o, "PrintTabPanel")->currentIndex();
        seen["selected shown"] = !child<QRadioButton>(o, "PrintSelectedToDos")->isHidden();
        seen["to-do rows"] = child<QComboBox>(o, "ToDoOptions")->count();
        return false;
    });
    f.main->PrintNote(std::nullopt);
    QVERIFY(f.print->allAnswersUsed());
    QCOMPARE(seen, (QVariantMap { { "tab", 1 }, { "selected shown", true }, { "to-do rows", 2 } }));
}

// The stored font name "beta" matches the listed "Beta" regardless of case, and the listed
// spelling is written back although the dialog is cancelled. The empty size falls back to the note
// font size, 14.
void TestPrinting::fontStoredEvenOnCancel()
{
    Printing f;
    QVERIFY(f.startWith({ noteWith("A", "a") }));
    f.app().FontList = { QStringLiteral("Alpha"), QStringLiteral("Beta") };
    f.app().DefaultToDoPrintFont = QStringLiteral("beta");
    f.app().DefaultToDoPrintFontSize = QString();
    f.app().DefaultNoteFontSize = 14;
    QString font;
    QString size;
    f.print->options([&](PrintOptions& o) {
        font = child<QComboBox>(o, "ToDoFont")->currentText();
        size = child<QLineEdit>(o, "ToDoSize")->text();
        return false;
    });
    f.main->PrintNote(std::nullopt);
    QCOMPARE(font, QStringLiteral("Beta"));
    QCOMPARE(size, QStringLiteral("14"));
    QCOMPARE(f.app().DefaultToDoPrintFont, QStringLiteral("Beta"));
}

void TestPrinting::reportToPdf()
{
    Printing f;
    QVERIFY(f.startWith({ noteWith("A", longText()), noteWith("B", "b"), noteWith("C", "c") }));
    f.selectRows({ 0, 1, 2 });
    // Index 0 holds the sheets with each note on its own, index 1 those with the notes run
    // together.
    int sheets[2] = {};
    for (const bool breakForMulti : { true, false }) {
        f.print->options([breakForMulti](PrintOptions& o) {
            // Set explicitly in both rounds, so neither depends on what the dialog opens with.
            child<QCheckBox>(o, "BreakForMulti")->setChecked(breakForMulti);
            return true;
        });
        const QString file = f.pdf(breakForMulti ? "apart.pdf" : "together.pdf");
        f.print->printTo({ file });
        f.main->PrintNote(std::nullopt);
        QVERIFY(f.print->allAnswersUsed());
        QCOMPARE(f.last().printedPaths.size(), 3);
        QCOMPARE(ScriptedPrint::pdfPages(file), f.last().sheets);
        sheets[breakForMulti ? 0 : 1] = f.last().sheets;
    }
    // The long note fills more than a sheet; apart, the two short notes take a sheet each,
    // together they share the long note's last sheet or need one more.
    QVERIFY(sheets[1] >= 2);
    // Say the long note takes 2 sheets, so apart makes 4. If the short notes fit on its last
    // sheet, together makes 2 and the difference is 2; if they need another sheet, together makes
    // 3 and the difference is 1.
    QVERIFY(sheets[0] == sheets[1] + 1 || sheets[0] == sheets[1] + 2);
}

void TestPrinting::anUnsavedPreviewEditIsAskedAbout_data()
{
    QTest::addColumn<std::optional<Answer>>("answer"); // none: Cancel
    QTest::addColumn<QString>("printed"); // none: nothing printed
    QTest::addColumn<QString>("shownAfter");
    // The optional is spelled out because a row's value must have exactly the type its column was
    // declared with.
    QTest::newRow("Save") << std::optional(Answer::Save) << "a edited"
                          << "a edited";
    QTest::newRow("Don't Save") << std::optional(Answer::DontSave) << "a"
                                << "a";
    QTest::newRow("Cancel") << std::optional<Answer>() << ""
                            << "a edited";
}

// What prints is what the preview shows: an edit it holds is asked about
// first, as leaving the note asks.
void TestPrinting::anUnsavedPreviewEditIsAskedAbout()
{
    QFETCH(std::optional<Answer>, answer);
    QFETCH(QString, printed);
    QFETCH(QString, shownAfter);
    Printing f;
    QVERIFY(f.startWith({ noteWith("A", "a") }));
    f.selectRows({ 0 });
    QTextEdit* notes = f.main->controls().theNotes;
    notes->setFocus();
    // With the cursor at the end, typing turns "a" into "a edited".
    notes->moveCursor(QTextCursor::End);
    QTest::keyClicks(notes, QStringLiteral(" edited"));
    QVERIFY(f.main->shownNote()->isNoteDirty);
    f.dialogs->answerChoice(answer);
    // An empty "printed" marks the Cancel row. No print answers are queued for it, since unused
    // ones would fail the check below.
    if (!printed.isEmpty()) {
        f.print->options([](PrintOptions&) { return true; });
        f.print->printTo({ f.pdf("asked.pdf") });
    }
    // A disabled action ignores trigger(), so the menu has to be brought up to date with the
    // selection first.
    f.app().menuBar()->refreshEnabling();
    f.app().menuBar()->findItem(QStringLiteral("FilePrint"))->trigger();
    QCOMPARE(f.dialogs->choices.size(), 1);
    QVERIFY(f.print->allAnswersUsed());
    QCOMPARE(f.last().printedTexts, printed.isEmpty() ? QStringList() : QStringList { printed });
    QCOMPARE(notes->toPlainText(), shownAfter);
    // Saving and discarding both leave the note clean; only Cancel keeps the edit pending.
    QCOMPARE(f.main->shownNote()->isNoteDirty, printed.isEmpty());
}

void TestPrinting::rangeEndingInTheSecondNote()
{
    Printing f;
    QVERIFY(f.startWith({ noteWith("A", "a"), noteWith("B", "b"), noteWith("C", "c") }));
    f.selectRows({ 0, 1, 2 });
    f.print->options([](PrintOptions&) { return true; });
    // Prints from page 2 to page 2. With the break left ticked each short note has its own page,
    // so page 2 is note B: A and B are composed, C is not, and one sheet comes out.
    f.print->printTo({ f.pdf("range.pdf"), 2, 2 });
    f.main->PrintNote(std::nullopt);
    QCOMPARE(f.last().notesComposed, 2);
    QCOMPARE(f.last().sheets, 1);
    QCOMPARE(ScriptedPrint::pdfPages(f.pdf("range.pdf")), 1);
}

void TestPrinting::toDoListToPdf()
{
    QList<ToDoObject> toDos;
    for (int i = 0; i < 120; ++i) {
        // The flag is true for 0, 3, 6 up to 117, which is 40 of the 120, so the list mixes both
        // states.
        toDos.append(toDo(QStringLiteral("to-do %1").arg(i), i % 3 == 0));
    }
    Printing f;
    QVERIFY(f.startWith({ noteWith("A", "a", toDos), noteWith("B", "b", { toDo("call", false) }) }));
    f.print->options([](PrintOptions& o) {
        child<QTabWidget>(o, "PrintTabPanel")->setCurrentIndex(1);
        child<QCheckBox>(o, "InclClosedToDos")->setChecked(true);
        // Entry 0 is grouping by note, not the "Due Date" the dialog starts with; the remembered
        // settings are checked for it below.
        child<QComboBox>(o, "ToDoGroupBy")->setCurrentIndex(0);
        return true;
    });
    f.print->printTo({ f.pdf("todos.pdf") });
    f.main->PrintNote(std::nullopt);
    QVERIFY(f.print->allAnswersUsed());
    QVERIFY(f.last().sheets > 1);
    // No page range was given, so every page laid out is also printed.
    QCOMPARE(f.last().sheets, f.last().pagesLaidOut);
    QCOMPARE(ScriptedPrint::pdfPages(f.pdf("todos.pdf")), f.last().sheets);
    QCOMPARE(f.main->state().PrintNote_LastSettings.groupBy, int(PrintSettings::ByNote));
}

void TestPrinting::lockedEncryptedNoteIsLeftOut()
{
    Printing f;
    QVERIFY(f.startWith({ noteWith("A", "a") }));
    NoteItem sealed = noteWith("Secret", "sealed text");
    // Both flags are set by hand, and no cipher is unlocked in this test, so the note counts as
    // still sealed.
    sealed.Encryption = true;
    sealed.isEncoded = true;
    f.print->options([](PrintOptions&) { return true; });
    // Drops whatever starting up reported, so the count below covers the print command alone.
    f.dialogs->notices.clear();
    f.main->PrintNote(sealed);
    QVERIFY(f.print->allAnswersUsed());
    QCOMPARE(f.print->printerShown, 0);
    // First the number of locked notes left out, then that nothing remains to print. The options
    // are still asked, but the printer dialog is not reached.
    QCOMPARE(f.dialogs->notices.size(), 2);
    QCOMPARE(f.dialogs->notices.at(0).message, MainWindowPrint::lockedNotesMessage(1));
    QCOMPARE(f.dialogs->notices.at(1).message, MainWindowPrint::nothingToPrintMessage());
}

void TestPrinting::encryptedNoteReadFromItsFile_data()
{
    QTest::addColumn<bool>("unlocked");
    QTest::newRow("unlocked: printed opened") << true;
    QTest::newRow("locked: left out") << false;
}

// A selected row's note is read from its file, where an encrypted note's
// fields are still sealed: they print opened or not at all, never sealed.
void TestPrinting::encryptedNoteReadFromItsFile()
{
    QFETCH(bool, unlocked);
    Printing f;
    QVERIFY(f.startWith({ noteWith("A", "plain words") }));
    NoteCipher& cipher = f.app().noteCipher();
    cipher.setNewSaltLimits({ 1, 8 });
    cipher.setSaltFilePath(f.outside.filePath(QStringLiteral("salt")));
    SecurityError error;
    QVERIFY(cipher.unlock(QStringLiteral("pass word"), &error));
    std::optional<NoteItem> sealed = f.stored(QStringLiteral("A"));
    QVERIFY(sealed);
    sealed->Encryption = true;
    // Seals the stored copy, which is then written straight over the note's file, so the print
    // command finds sealed fields on disk.
    QVERIFY(EncryptedFields::EncodeEncryptedFields(*sealed, cipher, &error));
    TestFiles::write(f.nativePathOf(QStringLiteral("A")), NoteFileWriter::document(*sealed, {}));
    // Locking has to wait until the fields are sealed, as that step uses the unlocked cipher.
    if (!unlocked) {
        cipher.lock();
    }
    f.selectRows({ 0 });
    f.print->options([](PrintOptions&) { return true; });
    // Queued for both rows, though a locked note ends the command before the printer dialog. That
    // is why this test makes no check for unused answers.
    f.print->printTo({ f.pdf("sealed.pdf") });
    f.dialogs->notices.clear();
    f.main->PrintNote(std::nullopt);
    if (unlocked) {
        QCOMPARE(f.last().printedTexts, QStringList({ QStringLiteral("plain words") }));
    } else {
        QVERIFY(f.last().printedTexts.isEmpty());
        // Guards the at(0) below, which must not be called on an empty list.
        QVERIFY(!f.dialogs->notices.isEmpty());
        QCOMPARE(f.dialogs->notices.at(0).message, MainWindowPrint::lockedNotesMessage(1));
    }
}

void TestPrinting::menuItemsAnswered()
{
    Printing f;
    QVERIFY(f.startWith({ noteWith("A", "a") }));
    QVERIFY(f.main->answersMenuCommand(MenuCommand::FilePrint));
    QVERIFY(f.main->answersMenuCommand(MenuCommand::FilePageSetup));
    // The preview's "Print this Note" asks for the options of the selected notes too.
    f.selectRows({ 0 });
    QVERIFY(f.main->textCommands().isAvailable(NoteTextCommand::Print));
    bool asked = false;
    f.print->options([&asked](PrintOptions&) {
        asked = true;
        return false;
    });
    f.main->textCommands().HandleCMForNotes(NoteTextCommand::Print);
    QVERIFY(asked);
    QVERIFY(f.print->allAnswersUsed());
}

void TestPrinting::noteWindowPrintsItsNoteOnItsPageSetup()
{
    Printing f;
    QVERIFY(f.startWith({ noteWith("A", "a"), noteWith("B", "b") }));
    f.selectRows({ 0, 1 });
    const std::optional<NoteItem> stored = f.stored(QStringLiteral("B"));
    QVERIFY(stored);
    f.main->noteWindows().EditNote(*stored, QString(), true);
    // Keeps the event loop running until the window is there, or fails after the time limit.
    QTRY_COMPARE(openNoteWindows().size(), 1);
    NoteWindow* window = openNoteWindows().first();
    // Put directly into the window's own state, so its page setup differs from the main window's
    // without going through a dialog.
    window->state().PageSetup = QtPageSetupDialogs::describe(QPageLayout(
        QPageSize(QPageSize::A5), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
    QVERIFY(window->answersMenuCommand(MenuCommand::FilePrint));
    QVERIFY(window->answersMenuCommand(MenuCommand::FilePageSetup));
    f.print->options([](PrintOptions& o) {
        child<QCheckBox>(o, "BreakForMulti")->setChecked(true);
        return true;
    });
    f.print->printTo({ f.pdf("window.pdf") });
    QVERIFY(window->handleMenuCommand(MenuCommand::FilePrint));
    QVERIFY(f.print->allAnswersUsed());
    // Only the window's note, though two rows are selected, on the window's A5 landscape.
    QCOMPARE(f.last().printedPaths, QStringList({ f.pathOf("B") }));
    QFile pdf(f.pdf("window.pdf"));
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    const qsizetype box = bytes.indexOf("/MediaBox");
    // indexOf() gives -1 when the text is missing, and a PDF begins with its header, so a real
    // match lies above 0.
    QVERIFY(box > 0);
    // PDF sizes are in points, 72 to the inch. A5 on its side is 210 mm wide, and 210 / 25.4 * 72
    // is about 595; upright it would be 148 mm, about 420.
    QVERIFY2(bytes.mid(box, 40).startsWith("/MediaBox [0 0 595"), bytes.mid(box, 40).constData());
    // Closes the note window while the fixture it was opened from still exists.
    dropNoteWindows();
}

// Supplies main() with the application object that widgets need. The moc file is included because
// the Q_OBJECT class is declared in a .cpp.
QTEST_MAIN(TestPrinting)
#include "tst_printing.moc"
