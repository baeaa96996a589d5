/*
 * Drives the main window's File and Edit menu commands over two stored notes and checks what they
 * leave behind: note windows, note files, index entries, notices and the text of the search field.
 * Each test function builds its own Started and calls start() before anything else, then selects
 * rows or sets state and sends the command. Answers to dialogs are queued before the command,
 * because the question comes up while it runs. Note paths have two forms: pathOf() gives the one
 * the index stores, and nativePathOf() turns it into a path on disk.
 */
#include "core/attachments/AttachmentColumns.h"
#include "core/browser/DetailsColumn.h"
#include "core/deletion/DeleteNotesCommand.h"
#include "core/index/IndexObject.h"
#include "core/mainwin/BrowserRestore.h"
#include "core/notewin_base/SaveInteraction.h"
#include "gui/app/App.h"
#include "gui/attachments/AttachmentListModel.h"
#include "gui/attachments/AttachmentListView.h"
#include "gui/mainwin/BrowserPane.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowLoading.h"
#include "gui/mainwin/MainWindowLock.h"
#include "gui/mainwin/SearchPart.h"
#include "gui/menus/MenuBar1.h"
#include "gui/notewin/NoteWindow.h"
#include "gui/ui/controls/QuillmarControls.h"
#include "support/BrowserClicks.h"
#include "support/MainWindowStart.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFiles.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDirIterator>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

namespace {

// A new user's start with two Open notes, Alpha and Beta, brought in from
// files, and the strip on All.
struct Started : MainWindowStart
{
    // Holds the files the user brings in, apart from the notes folder, and is removed together
    // with the fixture.
    QTemporaryDir outside;

    bool start()
    {
        if (!openWindow()) {
            return false;
        }
        // The window opens and the index loads while the event loop runs, so this waits for both.
        // The notes are brought in only after that.
        if (!QTest::qWaitFor([this] { return main->state().MainWindowOpen && !main->loading().isLoading(); })) {
            return false;
        }
        for (const QString& title : { QStringLiteral("Alpha"), QStringLiteral("Beta") }) {
            QByteArray bytes = TestFiles::fixture(QStringLiteral("notes/plain-note.Quillmo"));
            // One fixture file serves for both notes, with the title swapped in. replace() changes
            // nothing when the text isn't found, so the fixture must keep these exact tags or the
            // lookups by title would fail.
            bytes.replace("<Title>Plans</Title>", "<Title>" + title.toUtf8() + "</Title>");
            bytes.replace("<Status>1</Status>", "<Status>0</Status>");
            const QString path = outside.filePath(title + QStringLiteral(".Quillmo"));
            TestFiles::write(path, bytes);
            app().Event_OpenDocument(path);
        }
        BrowserTableState all;
        all.status = 3;
        main->browser().SetTableState(all);
        main->activateWindow();
        // Two rows and no notice prove that both notes came in; the tests count rows, files and
        // notices from here.
        return QTest::qWaitForWindowActive(main) && details()->model()->rowCount() == 2
            && scratch.dialogs->notices.isEmpty();
    }
    ScriptedDialogs& dialogs() const { return *scratch.dialogs; }
    QTreeView* details() const { return main->browserPane()->detailsTable(); }
    // The last title given is the current row.
    void select(const QStringList& titles) const
    {
        // The first click is plain and replaces the selection; later ones hold Ctrl and add to it.
        // For Alpha, Beta both rows end up selected and Beta is current. The titles are read again
        // before each click, so the row number fits the table as it then stands.
        for (int i = 0; i < titles.size(); ++i) {
            const QStringList rows = BrowserClicks::rowsOf(details(), DetailsColumn::Title);
            BrowserClicks::clickRow(
                details(), int(rows.indexOf(titles.at(i))), i == 0 ? Qt::NoModifier : Qt::ControlModifier);
        }
    }
    QAction* item(const QString& name) const
    {
        // Brings the items' enabling up to date with the selection and focus, which trigger()
        // relies on. The result may be null for an unknown name.
        app().menuBar()->refreshEnabling();
        return app().menuBar()->findItem(name);
    }
    // Triggers an item the user can choose now.
    bool trigger(const QString& name) const
    {
        QAction* action = item(name);
        // A missing or disabled item gives false. True says only that the action was triggered,
        // not that the command did its work.
        if (!action || !action->isEnabled()) {
            return false;
        }
        action->trigger();
        return true;
    }
    QString pathOf(const QString& title) const
    {
        // The first entry with the title wins, so the result is ambiguous once two notes share
        // one, as after a saved copy. An unknown title gives an empty path.
        for (const dObjectPtr& entry : main->loading().thisIndex()->dList()) {
            if (entry->tName == title) {
                return entry->Path;
            }
        }
        return QString();
    }
    QString nativePathOf(const QString& stored) const
    {
        // replace() changes the string in place, so it works on a copy. A stored path such as
        // "A:B" becomes the notes folder followed by "A/B".
        QString relative = stored;
        return app().QuillmarDocsPath + relative.replace(QLatin1Char(':'), QLatin1Char('/'));
    }
    QStringList noteFiles() const
    {
        QStringList files;
        // Goes through all subfolders and promises no order, so callers compare the number of
        // files or take names out of the list.
        QDirIterator it(
            app().QuillmarDocsPath, { QStringLiteral("*.Quillmo") }, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            files.append(it.next());
        }
        return files;
    }
};

QList<NoteWindow*> noteWindows()
{
    QList<NoteWindow*> found;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // Hidden windows are left out, so a window that was put away but not yet destroyed is not
        // counted.
        if (auto* window = qobject_cast<NoteWindow*>(widget); window && window->isVisible()) {
            found.append(window);
        }
    }
    return found;
}

void dropNoteWindows()
{
    for (NoteWindow* window : noteWindows()) {
        // hide() sends no close event, so putting a window away starts none of its close handling.
        window->hide();
        window->deleteLater();
    }
    // deleteLater() only posts an event. Delivering it here destroys the windows now, while the
    // test's Started still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class TestMainFileEdit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newAndEditOpenNoteWindows_data();
    void newAndEditOpenNoteWindows();
    void saveCopyAsNewNote_data();
    void saveCopyAsNewNote();
    void lockRefusedWhileLoading_data();
    void lockRefusedWhileLoading();
    void attachFileHonoursTheSetting_data();
    void attachFileHonoursTheSetting();
    void deleteAsksAndRemovesFiles_data();
    void deleteAsksAndRemovesFiles();
    void findSelectsTheSearchText();
    void standardEditsActOnTheFocusedField();
};

void TestMainFileEdit::newAndEditOpenNoteWindows_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("selected");
    // The number of entries is also the number of note windows expected.
    QTest::addColumn<QStringList>("opened"); // titles of stored notes now in windows; "" a new note

    // clang-format off
    QTest::newRow("New Note")               << "FileNew"      << QStringList { "Alpha" }          << QStringList { "" };
    QTest::newRow("Edit Note, one row")     << "EditEditNote" << QStringList { "Alpha" }          << QStringList { "Alpha" };
    // Both notes are selected, but only Beta, clicked last and so the current row, opens.
    QTest::newRow("Edit Note, current row") << "EditEditNote" << QStringList { "Alpha", "Beta" }  << QStringList { "Beta" };
    // clang-format on
}

void TestMainFileEdit::newAndEditOpenNoteWindows()
{
    QFETCH(QString, command);
    QFETCH(QStringList, selected);
    QFETCH(QStringList, opened);
    Started s;
    QVERIFY(s.start());
    s.select(selected);
    QVERIFY(s.trigger(command));
    QTRY_COMPARE(noteWindows().size(), opened.size());
    for (const QString& title : { QStringLiteral("Alpha"), QStringLiteral("Beta") }) {
        // Checked for both notes, so a window opened on the wrong note fails as well as a missing
        // one.
        QCOMPARE(s.app().CheckForThisNoteWindow(s.pathOf(title)) != nullptr, opened.contains(title));
    }
    if (opened.contains(QString())) {
        // A new note has not been saved, so its window has no file path yet.
        QVERIFY(noteWindows().first()->CurrentFilePath().isEmpty());
    }
    QVERIFY(s.dialogs().notices.isEmpty());
    dropNoteWindows();
}

void TestMainFileEdit::saveCopyAsNewNote_data()
{
    // The state name chooses what the test sets up before the command; "plain" sets up nothing.
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("newFiles");
    QTest::addColumn<QString>("notice");

    // clang-format off
    QTest::newRow("shown note")             << "plain"     << 1 << "";
    QTest::newRow("index loading")          << "loading"   << 0 << SaveInteraction::loadingMessage();
    QTest::newRow("encrypted while locked") << "encrypted" << 0 << SaveInteraction::lockedMessage();
    // clang-format on
}

// The previewed note saved again as a new note file; the original stays as it was.
void TestMainFileEdit::saveCopyAsNewNote()
{
    QFETCH(QString, state);
    QFETCH(int, newFiles);
    QFETCH(QString, notice);
    Started s;
    QVERIFY(s.start());
    s.select({ QStringLiteral("Alpha") });
    QVERIFY(s.main->shownNote()->CurrentNoteItem);
    // The path is taken before the save, because the copy has the title Alpha too and pathOf()
    // could then find either note.
    const QString original = s.nativePathOf(s.pathOf(QStringLiteral("Alpha")));
    const QByteArray originalBytes = TestFiles::contents(original);
    const QStringList before = s.noteFiles();
    if (state == QLatin1String("loading")) {
        // The flag alone puts the window in the loading state, with no real load to wait for or to
        // race with.
        s.main->state().isIndexLoading = true;
    } else if (state == QLatin1String("encrypted")) {
        // Showing this canvas is enough to make the save treat the note as encrypted while locked.
        s.main->controls().theEncryptedCanvas->setHidden(false);
    }
    // Sent straight to the window instead of through trigger(), so the result doesn't hang on the
    // menu item being enabled. A refused save still returns true: the command was handled, and the
    // notice tells the user why nothing was saved.
    QVERIFY(s.main->handleMenuCommand(MenuCommand::FileSaveAsNewNote));
    s.main->state().isIndexLoading = false;

    QCOMPARE(s.noteFiles().size(), before.size() + newFiles);
    QCOMPARE(TestFiles::contents(original), originalBytes);
    if (newFiles > 0) {
        QStringList added = s.noteFiles();
        // Taking the earlier files away leaves just the new one, whatever name the save gave it.
        for (const QString& file : before) {
            added.removeAll(file);
        }
        QCOMPARE(added.size(), 1);
        QVERIFY(TestFiles::contents(added.first()).contains("<Title>Alpha</Title>"));
        // Alpha, Beta and the copy: the new note must be in the index as well as on disk.
        QCOMPARE(s.main->loading().thisIndex()->dList().size(), 3);
    }
    QCOMPARE(s.dialogs().notices.size(), notice.isEmpty() ? 0 : 1);
    if (!notice.isEmpty()) {
        QCOMPARE(s.dialogs().notices.first().message, notice);
    }
}

void TestMainFileEdit::lockRefusedWhileLoading_data()
{
    QTest::addColumn<bool>("unlocked");
    QTest::newRow("unlocking") << false;
    QTest::newRow("locking") << true;
}

// Either way the toggle waits for the index, says so, and changes nothing.
void TestMainFileEdit::lockRefusedWhileLoading()
{
    QFETCH(bool, unlocked);
    Started s;
    QVERIFY(s.start());
    QuillmarControls& strip = *s.main->controls().TopControls;
    // The window's state and the strip's padlock are set together, without a password, so both
    // start out agreeing and a change to either one shows below.
    s.main->state().isUnlocked = unlocked;
    strip.SetLockState(unlocked);
    s.main->state().isIndexLoading = true;
    // The item must be enabled even while the index loads; the refusal comes as a notice and not
    // as a greyed item.
    QVERIFY(s.trigger(QStringLiteral("FileUnlockNotes")));
    s.main->state().isIndexLoading = false;
    QCOMPARE(s.dialogs().notices.size(), 1);
    QCOMPARE(s.dialogs().notices.first().message, MainWindowLock::loadingMessage());
    QCOMPARE(s.main->state().isUnlocked, unlocked);
    QCOMPARE(strip.GetLockState(), unlocked);
    // A refused toggle must not leave the lock marked as busy.
    QVERIFY(!s.main->lock().isToggling());
}

void TestMainFileEdit::attachFileHonoursTheSetting_data()
{
    QTest::addColumn<bool>("attachACopy"); // DefaultAttachACopy
    QTest::addColumn<bool>("kept"); // the user's file left where it was
    QTest::newRow("files moved in") << false << false;
    QTest::newRow("copies attached") << true << true;
}

void TestMainFileEdit::attachFileHonoursTheSetting()
{
    QFETCH(bool, attachACopy);
    QFETCH(bool, kept);
    Started s;
    QVERIFY(s.start());
    // Set before the command runs, which has to read it when it attaches the file.
    s.app().DefaultAttachACopy = attachACopy;
    s.select({ QStringLiteral("Alpha") });
    const QString file = s.outside.filePath(QStringLiteral("Report.pdf"));
    TestFiles::write(file, "report");
    // Queued first: the file dialog is asked while the trigger runs and takes this answer.
    s.dialogs().answer(ScriptedDialogs::Kind::OpenFile, file);
    QVERIFY(s.trigger(QStringLiteral("FileAttachDel")));
    QVERIFY(s.dialogs().allAnswersUsed());
    // The preview saves its note at once: the file is in the note's folder.
    const AttachmentListModel* rows = s.main->controls().AttListBox->attachments();
    QCOMPARE(rows->rowCount(), 1);
    QCOMPARE(rows->row(0).at(AttachmentColumns::Name), QStringLiteral("Report.pdf"));
    // With the setting off the file is moved, so it is gone from the outside folder; with it on,
    // the user's file stays and a copy is attached.
    QCOMPARE(QFileInfo::exists(file), kept);
    QVERIFY(s.dialogs().notices.isEmpty());
}

void TestMainFileEdit::deleteAsksAndRemovesFiles_data()
{
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<Answer>("answer");
    // Titles of the notes that remain, in alphabetical order to match the sorted rows in the test.
    QTest::addColumn<QStringList>("left");

    // clang-format off
    QTest::newRow("one, Yes")    << QStringList { "Alpha" }         << Answer::Yes    << QStringList { "Beta" };
    QTest::newRow("both, Yes")   << QStringList { "Alpha", "Beta" } << Answer::Yes    << QStringList {};
    QTest::newRow("one, Cancel") << QStringList { "Alpha" }         << Answer::Cancel << QStringList { "Alpha", "Beta" };
    // clang-format on
}

// In the notes view "Delete..." asks once and deletes the selected notes' files.
void TestMainFileEdit::deleteAsksAndRemovesFiles()
{
    QFETCH(QStringList, selected);
    QFETCH(Answer, answer);
    QFETCH(QStringList, left);
    Started s;
    QVERIFY(s.start());
    // The paths are collected before the deletion. Afterwards pathOf() would return an empty
    // string for a deleted note, and nativePathOf() would turn that into the notes folder itself,
    // which exists.
    QHash<QString, QString> files;
    for (const QString& title : { QStringLiteral("Alpha"), QStringLiteral("Beta") }) {
        files.insert(title, s.nativePathOf(s.pathOf(title)));
        QVERIFY(QFileInfo::exists(files.value(title)));
    }
    s.select(selected);
    s.dialogs().answerChoice(answer);
    QVERIFY(s.trigger(QStringLiteral("EditDeleteNote")));
    // One question for the whole selection: with Alpha and Beta selected it is the text for two
    // notes, asked once.
    QCOMPARE(s.dialogs().choices.size(), 1);
    QCOMPARE(s.dialogs().choices.first().message, DeleteNotesCommand::questionFor(int(selected.size())));
    for (const QString& title : { QStringLiteral("Alpha"), QStringLiteral("Beta") }) {
        QCOMPARE(QFileInfo::exists(files.value(title)), left.contains(title));
    }
    QStringList rows = BrowserClicks::rowsOf(s.details(), DetailsColumn::Title);
    // The table's own order doesn't matter here, so the rows are sorted before the comparison.
    rows.sort();
    QCOMPARE(rows, left);
    QVERIFY(s.dialogs().notices.isEmpty());
}

// "Find..." puts the user in the search field with its text selected, unchanged.
void TestMainFileEdit::findSelectsTheSearchText()
{
    Started s;
    QVERIFY(s.start());
    QLineEdit* field = s.main->controls().TopControls->searchField();
    field->setText(QStringLiteral("plans"));
    // Moves the focus away first, so that the command itself has to bring it to the search field.
    s.details()->setFocus();
    QVERIFY(s.trigger(QStringLiteral("EditFind")));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(field));
    QCOMPARE(field->selectedText(), QStringLiteral("plans"));
    QCOMPARE(field->text(), QStringLiteral("plans"));
}

// The main window leaves the standard edits to the field that has the focus.
void TestMainFileEdit::standardEditsActOnTheFocusedField()
{
    Started s;
    QVERIFY(s.start());
    QLineEdit* field = s.main->controls().TopControls->searchField();
    field->setText(QStringLiteral("plans"));
    field->setFocus();
    // The edits go to whichever field has the focus, so the test waits until the search field
    // really has it.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(field));
    QVERIFY(s.trigger(QStringLiteral("EditSelectAll")));
    QCOMPARE(field->selectedText(), QStringLiteral("plans"));
    QVERIFY(s.trigger(QStringLiteral("EditCut")));
    QCOMPARE(field->text(), QString());
    // Cut must fill the clipboard as well as empty the field, since the pastes below take their
    // text from it.
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("plans"));
    QVERIFY(s.trigger(QStringLiteral("EditPaste")));
    // The first paste leaves the cursor behind its text, so the second adds to it and gives
    // "plansplans".
    QVERIFY(s.trigger(QStringLiteral("EditPaste")));
    QCOMPARE(field->text(), QStringLiteral("plansplans"));
    QVERIFY(s.trigger(QStringLiteral("EditSelectAll")));
    // Clear removes the selected text, which is why everything is selected again first.
    QVERIFY(s.trigger(QStringLiteral("EditClear")));
    QCOMPARE(field->text(), QString());
}

QTEST_MAIN(TestMainFileEdit)
#include "tst_mainfileedit.moc"
