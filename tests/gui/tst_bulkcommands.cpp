/*
 * Tests the dialog that changes a category and title across notes, and the bulk flag, status and
 * rename commands. Dialog tests fill an IndexObject, work the widgets through DialogParts and read
 * the result from the Replace button, the changesConfirmed signal and the recorded questions. Main
 * window tests use Started, whose start() must succeed before its other helpers are called. They
 * select rows, trigger a menu item, wait for jobFinished and then compare index entries.
 * ScriptedDialogs answers the questions, so an answer is queued before the click that asks.
 */
#include "core/browser/DetailsColumn.h"
#include "core/notewin_base/RenameTargets.h"
#include "core/index/IndexObject.h"
#include "core/model/NoteNameLength.h"
#include "core/mainwin/BrowserRestore.h"
#include "gui/app/App.h"
#include "gui/browser/DetailsTableModel.h"
#include "gui/mainwin/BrowserPane.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowBulk.h"
#include "gui/mainwin/MainWindowLoading.h"
#include "gui/menus/MenuBar1.h"
#include "gui/ui/dialogs/GlobalCatTitleChange.h"
#include "gui/ui/dialogs/ProgressBarWindow.h"
#include "support/BrowserClicks.h"
#include "support/IndexTestNotes.h"
#include "support/MainWindowStart.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFiles.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

namespace {

// Work with two titles, a category and title with ampersands, and Home.
void fillIndex(IndexObject& index)
{
    using IndexTestNotes::note;
    index.Initialize();
    QStringList errors;
    // Names and paths are given separately: the category "R&D" sits under the folder RD, so a
    // lookup by name can't be satisfied from the path.
    index.IndexNotes({ note(0, QStringLiteral("Work"), QStringLiteral("Plans"), QStringLiteral(":Work:Plans:a")),
                       note(1, QStringLiteral("Work"), QStringLiteral("Budget"), QStringLiteral(":Work:Budget:a")),
                       note(0, QStringLiteral("R&D"), QStringLiteral("Lab & Bench"), QStringLiteral(":RD:Lab:a")),
                       note(2, QStringLiteral("Home"), QStringLiteral("Garden"), QStringLiteral(":Home:Garden:a")) },
                     &errors);
}

// Finds the dialog's widgets by object name and drives them. The pointers belong to the dialog, so
// an instance must not outlive it.
struct DialogParts
{
    explicit DialogParts(GlobalCatTitleChange& dialog)
        : existingCategory(dialog.findChild<QComboBox*>(QStringLiteral("ExistingCategory")))
        , existingTitle(dialog.findChild<QComboBox*>(QStringLiteral("ExistingTitle")))
        , newCategory(dialog.findChild<QComboBox*>(QStringLiteral("NewCategory")))
        , newTitle(dialog.findChild<QComboBox*>(QStringLiteral("NewTitle")))
        , replace(dialog.findChild<QPushButton*>(QStringLiteral("ReplaceBtn")))
        , cancel(dialog.findChild<QPushButton*>(QStringLiteral("CancelBtn")))
    {
    }

    // findChild gives null for a name that does not exist, so this is checked once before the
    // pointers are relied on.
    bool complete() const { return existingCategory && existingTitle && newCategory && newTitle && replace && cancel; }

    // "cat:<name>", "title:<name>" choose an entry as a user does;
    // "newcat:<text>", "newtitle:<text>" retype a field.
    void apply(const QString& step) const
    {
        const QString what = step.section(QLatin1Char(':'), 0, 0);
        // Takes everything after the first colon, further colons included. "newtitle:Tools & Dies"
        // splits into "newtitle" and "Tools & Dies", while "newcat:" gives an empty text.
        const QString text = step.section(QLatin1Char(':'), 1);
        if (what == QLatin1String("cat") || what == QLatin1String("title")) {
            QComboBox* box = what == QLatin1String("cat") ? existingCategory : existingTitle;
            // The match is exact and case sensitive. A text that is not listed gives -1, which
            // clears the choice instead of keeping the old one.
            const int at = box->findText(text);
            box->setCurrentIndex(at);
            // Setting the index from code does not emit activated, which Qt reserves for a user's
            // choice, so it is emitted by hand.
            Q_EMIT box->activated(at);
            return;
        }
        // Every prefix other than "cat", "title" and "newcat" ends up at the new title field.
        QComboBox* box = what == QLatin1String("newcat") ? newCategory : newTitle;
        // Typing key by key sends the text through the field's key handling, which setText would
        // bypass. An empty text leaves the field cleared.
        box->lineEdit()->clear();
        QTest::keyClicks(box->lineEdit(), text);
    }

    QComboBox* existingCategory;
    QComboBox* existingTitle;
    // Both new-name boxes have to be editable, because lineEdit() is null on a box that is not.
    QComboBox* newCategory;
    QComboBox* newTitle;
    QPushButton* replace;
    QPushButton* cancel;
};

// A new user's start with two Open, unflagged Work notes, Alpha and Beta,
// brought in from files, and the strip on All.
struct Started : MainWindowStart
{
    QTemporaryDir outside;
    // Borrowed from scratch and null until openWindow() has succeeded in start().
    ScriptedDialogs* dialogs = nullptr;

    // Opens the window, waits for loading to end, then writes two variants of one fixture note and
    // opens each as a document. Returns false as soon as the window or the loading fails, or if
    // the table does not end up with exactly two rows.
    bool start()
    {
        if (!openWindow()) {
            return false;
        }
        dialogs = scratch.dialogs;
        if (!QTest::qWaitFor([this] { return main->state().MainWindowOpen && !main->loading().isLoading(); })) {
            return false;
        }
        for (const QString& title : { QStringLiteral("Alpha"), QStringLiteral("Beta") }) {
            QByteArray bytes = TestFiles::fixture(QStringLiteral("notes/plain-note.Quillmo"));
            // These are plain byte replacements that change nothing when the text is not found, so
            // the fixture must contain the three tags exactly as spelled here. Title Plans becomes
            // Alpha or Beta, status 1 becomes 0, and the flag goes from true to false.
            bytes.replace("<Title>Plans</Title>", "<Title>" + title.toUtf8() + "</Title>");
            bytes.replace("<Status>1</Status>", "<Status>0</Status>");
            bytes.replace("<Flag>true</Flag>", "<Flag>false</Flag>");
            const QString path = outside.filePath(title + QStringLiteral(".Quillmo"));
            TestFiles::write(path, bytes);
            app().Event_OpenDocument(path);
        }
        showAll();
        main->activateWindow();
        return QTest::qWaitForWindowActive(main) && details()->model()->rowCount() == 2;
    }

    void showAll() const
    {
        // Only the status is set; the other members keep their defaults, so a state left by an
        // earlier step is not carried over.
        BrowserTableState all;
        all.status = 3;
        main->browser().SetTableState(all);
    }

    QTreeView* details() const { return main->browserPane()->detailsTable(); }
    DetailsTableModel* model() const { return main->browserPane()->detailsModel(); }
    // The row as currently shown, or -1 when the title is not in the table. Rows can move after a
    // job, so look them up again rather than keep them.
    int rowOf(const QString& title) const
    {
        return int(BrowserClicks::rowsOf(details(), DetailsColumn::Title).indexOf(title));
    }
    // Reads the index rather than the table, and asks for the current index on each call. The
    // first entry with the title wins, which is enough while Alpha and Beta are unique; null means
    // there is none.
    dObjectPtr entryOf(const QString& title) const
    {
        const IndexObject* index = main->loading().thisIndex();
        for (const dObjectPtr& entry : index->dList()) {
            if (entry->tName == title) {
                return entry;
            }
        }
        return nullptr;
    }
    void select(const QStringList& titles) const
    {
        for (int i = 0; i < titles.size(); ++i) {
            // The plain first click replaces an earlier selection and the Control clicks extend
            // it. A title listed twice would be toggled off again.
            BrowserClicks::clickRow(details(), rowOf(titles.at(i)), i == 0 ? Qt::NoModifier : Qt::ControlModifier);
        }
    }
    QAction* item(const QString& name) const
    {
        // Refreshed first so that the item's text and enabled state fit the current selection, as
        // with "Toggle Flag" against "Toggle Flags".
        app().menuBar()->refreshEnabling();
        return app().menuBar()->findItem(name);
    }
    // Runs an enabled command and waits for its job to end.
    bool runJob(const QString& name) const
    {
        QAction* action = item(name);
        if (!action || !action->isEnabled()) {
            return false;
        }
        // The spy must exist before the trigger, since a short job may finish inside it.
        QSignalSpy done(&main->bulk(), &MainWindowBulk::jobFinished);
        action->trigger();
        // wait() only notices signals that arrive after it is called, so one already counted has
        // to be accepted first. The limit is 20 seconds.
        return done.count() > 0 || done.wait(20000);
    }
};

// Puts screenshots beside the test executable, whatever the working directory is.
QString screenshotPath(const QString& name)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

} // namespace

class TestBulkCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replaceFollowsTheRule_data();
    void replaceFollowsTheRule();
    void longNames();
    void returnPressesCancel();
    void confirmation_data();
    void confirmation();
    void dialogScreenshot();
    void flagsAndStatus();
    void renameFromTheMenu();
};

// Each row gives a preselection, the steps applied to the dialog in order, and the expected state
// of Replace and of the new title field.
void TestBulkCommands::replaceFollowsTheRule_data()
{
    QTest::addColumn<QString>("category"); // the main window's selection
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("replace");
    QTest::addColumn<QString>("newTitle");
    QTest::addColumn<bool>("newTitleEnabled");

    const QString all = RenameTargets::allTitlesEntry();
    QTest::newRow("nothing selected") << ""
                                      << "" << QStringList {} << false << "" << true;
    // The new title starts as a copy of the existing one, so without a new category there is
    // nothing to change and Replace stays off.
    QTest::newRow("preselected, no new category") << "Work"
                                                  << "Plans" << QStringList {} << false << "Plans" << true;
    QTest::newRow("preselected, new category typed")
        << "Work"
        << "Plans" << QStringList { "newcat:Office" } << true << "Plans" << true;
    // With all titles chosen the new title is empty and disabled, and the new category alone is
    // enough to allow Replace.
    QTest::newRow("all titles and a new category, empty new title")
        << ""
        << "" << QStringList { "cat:Work", "title:" + all, "newcat:Office" } << true << "" << false;
    // Choosing another existing category after typing Office turns Replace off again, though the
    // new title still reads Plans.
    QTest::newRow("another category chosen afterwards")
        << "Work"
        << "Plans" << QStringList { "newcat:Office", "cat:Home" } << false << "Plans" << true;
    QTest::newRow("new category emptied again")
        << "Work"
        << "Plans" << QStringList { "newcat:Office", "newcat:" } << false << "Plans" << true;
    // An empty new title blocks Replace when a single title is chosen, unlike the row for all
    // titles, where it is expected to be empty.
    QTest::newRow("new title emptied") << "Work"
                                       << "Plans" << QStringList { "newcat:Office", "newtitle:" } << false << ""
                                       << true;
    // The preselection ignores case, and the new title takes the spelling from the index: "lab &
    // bench" comes back as "Lab & Bench".
    QTest::newRow("ampersands, preselected in other case")
        << "r&d"
        << "lab & bench" << QStringList { "newcat:Q&A" } << true << "Lab & Bench" << true;
    // The category is not in the index, so typing Office can't enable Replace. The title passed in
    // still shows up in the new title field.
    QTest::newRow("unknown selection chooses nothing")
        << "Nowhere"
        << "Plans" << QStringList { "newcat:Office" } << false << "Plans" << true;
}

void TestBulkCommands::replaceFollowsTheRule()
{
    QFETCH(QString, category);
    QFETCH(QString, title);
    QFETCH(QStringList, steps);
    QFETCH(bool, replace);
    QFETCH(QString, newTitle);
    QFETCH(bool, newTitleEnabled);
    IndexObject index;
    fillIndex(index);
    ScriptedDialogs dialogs;
    GlobalCatTitleChange dialog({ &index, category, title, false }, dialogs);
    const DialogParts parts(dialog);
    QVERIFY(parts.complete());
    QCOMPARE(dialog.size(), QSize(372, 265));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Global Change"));
    for (const QString& step : steps) {
        parts.apply(step);
    }
    QCOMPARE(parts.replace->isEnabled(), replace);
    // The button and replaceAllowed() have to agree in every row.
    QCOMPARE(dialog.replaceAllowed(), replace);
    QCOMPARE(parts.newTitle->currentText(), newTitle);
    QCOMPARE(parts.newTitle->isEnabled(), newTitleEnabled);
    // Rows that leave no category chosen have no title list to check; otherwise the entry for all
    // titles comes first.
    if (parts.existingCategory->currentIndex() >= 0) {
        QCOMPARE(parts.existingTitle->itemText(0), RenameTargets::allTitlesEntry());
    }
}

// Typed keys stop at 99 characters while Backspace still works. Text set as a whole is not cut, so
// the limit can't be the line edit's own maxLength, which would also shorten the 120 characters
// set at the end.
void TestBulkCommands::longNames()
{
    IndexObject index;
    fillIndex(index);
    ScriptedDialogs dialogs;
    GlobalCatTitleChange dialog({ &index, QStringLiteral("Work"), QStringLiteral("Plans"), false }, dialogs);
    const DialogParts parts(dialog);
    for (QComboBox* box : { parts.newCategory, parts.newTitle }) {
        QLineEdit* field = box->lineEdit();
        field->setText(QString(NoteNameLength::s_max - 1, QLatin1Char('a')));
        // Moves the cursor to the end without selecting, so that the next key adds a character
        // instead of replacing text.
        field->end(false);
        QTest::keyClick(field, Qt::Key_B);
        QCOMPARE(field->text().size(), 99);
        QTest::keyClick(field, Qt::Key_C);
        QTest::keyClick(field, Qt::Key_Space);
        QCOMPARE(field->text().size(), 99);
        QTest::keyClick(field, Qt::Key_Backspace);
        QCOMPARE(field->text().size(), 98);
        const QString pasted(120, QLatin1Char('p'));
        field->setText(pasted);
        QCOMPARE(field->text(), pasted);
    }
}

// Return in a field acts as Cancel even while Replace is enabled: the dialog is rejected, with no
// signal and no question asked.
void TestBulkCommands::returnPressesCancel()
{
    IndexObject index;
    fillIndex(index);
    ScriptedDialogs dialogs;
    GlobalCatTitleChange dialog({ &index, QStringLiteral("Work"), QStringLiteral("Plans"), false }, dialogs);
    const DialogParts parts(dialog);
    QSignalSpy confirmed(&dialog, &GlobalCatTitleChange::changesConfirmed);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    parts.apply(QStringLiteral("newcat:Office"));
    QVERIFY(parts.replace->isEnabled());
    QTest::keyClick(parts.newCategory->lineEdit(), Qt::Key_Return);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(confirmed.count(), 0);
    QVERIFY(dialogs.asked.isEmpty());
}

void TestBulkCommands::confirmation_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("hidden");
    QTest::newRow("Continue") << Answer::Continue << false;
    QTest::newRow("Cancel keeps every choice") << Answer::Cancel << false;
    QTest::newRow("Continue while encrypted notes are hidden") << Answer::Continue << true;
}

void TestBulkCommands::confirmation()
{
    QFETCH(Answer, answer);
    QFETCH(bool, hidden);
    IndexObject index;
    fillIndex(index);
    ScriptedDialogs dialogs;
    // The last value says whether encrypted notes are hidden; the expected message is the same
    // either way.
    GlobalCatTitleChange dialog({ &index, QStringLiteral("R&D"), QStringLiteral("Lab & Bench"), hidden }, dialogs);
    const DialogParts parts(dialog);
    QSignalSpy confirmed(&dialog, &GlobalCatTitleChange::changesConfirmed);
    dialog.show();
    parts.apply(QStringLiteral("newcat:Q&A"));
    parts.apply(QStringLiteral("newtitle:Tools & Dies"));
    // Queued before the click, because the question is asked and answered before click() returns.
    dialogs.answerChoice(answer);
    parts.replace->click();
    QCOMPARE(dialogs.asked.size(), 1);
    QCOMPARE(dialogs.asked.first().message, GlobalCatTitleChange::confirmMessage());
    // After Cancel the dialog stays open with its entries intact, so the user can correct them and
    // try again.
    if (answer == Answer::Cancel) {
        QCOMPARE(confirmed.count(), 0);
        QVERIFY(dialog.isVisible());
        QCOMPARE(parts.existingCategory->currentText(), QStringLiteral("R&D"));
        QCOMPARE(parts.newTitle->currentText(), QStringLiteral("Tools & Dies"));
        return;
    }
    QVERIFY(!dialog.isVisible());
    QCOMPARE(confirmed.count(), 1);
    // The arguments are old category, old title, new category and new title, with each ampersand
    // single and not doubled as in a widget label.
    QCOMPARE(confirmed.first(),
             (QVariantList { QStringLiteral("R&D"),
                             QStringLiteral("Lab & Bench"),
                             QStringLiteral("Q&A"),
                             QStringLiteral("Tools & Dies") }));
}

void TestBulkCommands::dialogScreenshot()
{
    IndexObject index;
    fillIndex(index);
    ScriptedDialogs dialogs;
    GlobalCatTitleChange dialog({ &index, QStringLiteral("R&D"), QStringLiteral("Lab & Bench"), false }, dialogs);
    const DialogParts parts(dialog);
    parts.apply(QStringLiteral("newcat:Q&A"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(dialog.grab().save(screenshotPath(QStringLiteral("bulk-global-change.png"))));
}

// Toggle Flag(s) inverts each selected note's flag; a status change sets the
// status of every selected note and takes its flag off.
void TestBulkCommands::flagsAndStatus()
{
    Started s;
    QVERIFY(s.start());
    s.select({ QStringLiteral("Alpha"), QStringLiteral("Beta") });
    QCOMPARE(s.item(QStringLiteral("EditToggleFlag"))->text(), QStringLiteral("Toggle Flags"));
    QVERIFY(s.runJob(QStringLiteral("EditToggleFlag")));
    // Both notes began unflagged, so toggling sets both flags.
    QVERIFY(s.entryOf(QStringLiteral("Alpha"))->Flag);
    QVERIFY(s.entryOf(QStringLiteral("Beta"))->Flag);

    s.showAll();
    s.select({ QStringLiteral("Alpha") });
    QCOMPARE(s.item(QStringLiteral("EditToggleFlag"))->text(), QStringLiteral("Toggle Flag"));
    // Toggling Alpha alone leaves the two notes with different flags, which the status change
    // below relies on.
    QVERIFY(s.runJob(QStringLiteral("EditToggleFlag")));
    QVERIFY(!s.entryOf(QStringLiteral("Alpha"))->Flag);
    QVERIFY(s.entryOf(QStringLiteral("Beta"))->Flag);
    // The table's model must show the same flag as the index entry.
    QCOMPARE(s.model()->entryAt(s.rowOf(QStringLiteral("Beta")))->Flag, true);

    s.showAll();
    s.select({ QStringLiteral("Alpha"), QStringLiteral("Beta") });
    QVERIFY(s.runJob(QStringLiteral("ChangeStatusToClosed")));
    for (const QString& title : { QStringLiteral("Alpha"), QStringLiteral("Beta") }) {
        QCOMPARE(s.entryOf(title)->Status, 1);
        // Beta was still flagged before the status change, so it is the note that shows the flag
        // being removed.
        QVERIFY(!s.entryOf(title)->Flag);
    }
    QVERIFY(s.dialogs->notices.isEmpty());
}

void TestBulkCommands::renameFromTheMenu()
{
    Started s;
    QVERIFY(s.start());
    BrowserClicks::clickName(s.main->browserPane()->categoryTable(), QStringLiteral("Work"));
    QAction* command = s.item(QStringLiteral("EditCategoryTitleChange"));
    QVERIFY(command && command->isEnabled());
    command->trigger();
    // The dialog is already open when trigger() returns, and is found as a child of the main
    // window.
    auto* dialog = s.main->findChild<GlobalCatTitleChange*>();
    QVERIFY(dialog);
    QVERIFY(dialog->isModal() || dialog->windowModality() == Qt::WindowModal);
    const DialogParts parts(*dialog);
    QCOMPARE(parts.existingCategory->currentText(), QStringLiteral("Work"));
    parts.apply(QStringLiteral("title:") + RenameTargets::allTitlesEntry());
    parts.apply(QStringLiteral("newcat:Office"));
    QVERIFY(parts.replace->isEnabled());

    // Created before the click that starts the job, so its end can't be missed.
    QSignalSpy done(&s.main->bulk(), &MainWindowBulk::jobFinished);
    QStringList messages;
    bool shot = false;
    // Context object for the connection below. It is declared after messages and shot and so
    // destroyed before them, which ends the connection while what the lambda writes to still
    // exists.
    QObject watcher;
    s.dialogs->answerChoice(Answer::Continue);
    parts.replace->click();
    // The job has to be running still when click() returns, so that the window's opening text can
    // be read and the progress signal connected.
    BulkJob* job = s.main->bulk().currentJob();
    QVERIFY(job);
    ProgressBarWindow* progress = s.main->CurrentProgressBarWindow;
    QVERIFY(progress && progress->isVisible());
    QCOMPARE(progress->windowModality(), Qt::WindowModal);
    QCOMPARE(progress->MessageText()->text(), QStringLiteral("Beginning conversion..."));
    // Two notes are in Work, so the bar runs to 2.
    QCOMPARE(progress->ProgressBar()->maximum(), 2);
    QObject::connect(job, &BulkJob::progress, &watcher, [&](int, int) {
        messages.append(progress->MessageText()->text());
        if (!shot) {
            shot = progress->grab().save(screenshotPath(QStringLiteral("bulk-progress.png")));
        }
    });
    QVERIFY(done.wait(20000));
    // Also proves that the lambda ran, so messages is not empty when its last entry is read.
    QVERIFY(shot);
    QCOMPARE(messages.last(), QStringLiteral("Converting 2 out of 2"));
    QVERIFY(!progress->isVisible());
    QCOMPARE(s.entryOf(QStringLiteral("Alpha"))->cName, QStringLiteral("Office"));
    QCOMPARE(s.entryOf(QStringLiteral("Beta"))->cName, QStringLiteral("Office"));
    QVERIFY(BrowserClicks::rowsOf(s.main->browserPane()->categoryTable()).contains(QStringLiteral("Office")));
    // Both notes moved to Office, so the emptied category Work must leave the table.
    QVERIFY(!BrowserClicks::rowsOf(s.main->browserPane()->categoryTable()).contains(QStringLiteral("Work")));
    QVERIFY(s.dialogs->notices.isEmpty());
}

QTEST_MAIN(TestBulkCommands)
#include "tst_bulkcommands.moc"
