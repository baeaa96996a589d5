/*
 * Tests the main window's quick to-do command from the user's side: a menu item or a selected
 * to-do opens a small modal window, and pressing Save there adds or changes one to-do in a note.
 * Started wraps the running main window, and its save() types the text, presses the button and
 * waits for the command's finished signal. The tests then compare the note in the file, the note
 * held by the preview and the mark in the details row, which can differ after a refused save.
 * State such as the index-loading flag is set directly on the main window to reach the refusals.
 */
#include "core/browser/DetailsColumn.h"
#include "core/index/IndexObject.h"
#include "core/mainwin/ToDoViewSwitch.h"
#include "core/notefile/NoteFileReader.h"
#include "core/notefile/NoteFileWriter.h"
#include "core/notewin_base/SaveInteraction.h"
#include "core/notewin_base/ToDoListCell.h"
#include "core/notewin_base/ToDoTick.h"
#include "core/security/EncryptedFields.h"
#include "core/security/NoteCipher.h"
#include "core/security/SecurityError.h"
#include "gui/app/App.h"
#include "gui/browser/ToDoListModel.h"
#include "gui/mainwin/BrowserPane.h"
#include "gui/mainwin/BrowserViews.h"
#include "gui/mainwin/ExpressToDoWindow.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowLoading.h"
#include "gui/mainwin/MainWindowQuickToDo.h"
#include "gui/mainwin/PreviewPane.h"
#include "gui/mainwin/PreviewTextEditing.h"
#include "gui/mainwin/PreviewToDoList.h"
#include "gui/mainwin/SearchPart.h"
#include "gui/mainwin/SearchToDoView.h"
#include "gui/mainwin/NoteWindowOpener.h"
#include "gui/menus/MenuBar1.h"
#include "gui/notewin/NoteWindow.h"
#include "gui/notewin_base/ToDoPopUps.h"
#include "gui/ui/controls/DateEditField.h"
#include "core/todos/FakeCalendarStore.h"
#include "support/BrowserClicks.h"
#include "support/IndexTestNotes.h"
#include "support/MainWindowStart.h"
#include "support/ToDoNotesStart.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFiles.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

namespace {

using IndexTestNotes::toDo;
using List = MainWindowQuickToDo::List;

// The text of the mark column while a note has an open to-do. The tests expect a single space when
// the note's to-dos are done and an empty string when it has none.
const QString s_mark = QStringLiteral("\u221A");

NoteItem noteWith(const QString& title, const QList<ToDoObject>& toDos)
{
    NoteItem note = IndexTestNotes::note(0, QStringLiteral("Work"), title, QStringLiteral(":Work:Elsewhere:x.Quillmo"));
    note.ToDos = toDos;
    // Worked out from the same list, so the mark read before the first save agrees with the
    // to-dos.
    note.ToDoState = ToDoTick::stateOf(toDos);
    return note;
}

// The helpers read two different sides: shownTexts() looks at the note the preview holds in
// memory, while stored() and storedTexts() from the base give the note as saved. Keep the two
// apart, because a refused save leaves them different on purpose.
struct Started : ToDoNotesStart
{
    MainWindowQuickToDo& command() const { return main->quickToDo(); }

    // A note must be shown when this is called, since the shown note is used without a check.
    // After a refused save the result includes the unsaved to-do.
    QStringList shownTexts() const
    {
        QStringList texts;
        for (const ToDoObject& item : main->shownNote()->CurrentNoteItem->ToDos) {
            texts.append(item.todoText);
        }
        return texts;
    }
    // Reads row 0, so it fits the tests that start with a single note.
    QString mark() const { return details()->model()->index(0, DetailsColumn::ToDoMark).data().toString(); }
    QAction* item(const QString& name) const
    {
        // The tests change window state directly, for example the loading flag, so the enabling is
        // worked out again before the item is handed back. Without this, isEnabled() could report
        // the state from an earlier refresh.
        app().menuBar()->refreshEnabling();
        return app().menuBar()->findItem(name);
    }
    void showToDoView() const { main->searchPart()->toDoView().ToggleToDos(ToDoViewSwitch::Mode::On); }
    // Works while the to-do view is on, when the column holds to-do texts. Gives -1 if no row has
    // exactly this text.
    int viewRow(const QString& text) const
    {
        return int(BrowserClicks::rowsOf(details(), DetailsColumn::DueDateOrText).indexOf(text));
    }

    // Null while no quick to-do window is open, which is how the tests check that a command was
    // refused.
    ExpressToDoWindow* window() const { return command().shownWindow(); }
    // Types the text into the open window and presses Save; true once the command has ended.
    bool save(const QString& text, bool* saved = nullptr) const
    {
        if (!window()) {
            return false;
        }
        // The spy has to exist before the click: the command may finish inside the click, and a
        // signal sent before the spy was made would be missed.
        QSignalSpy finished(&command(), &MainWindowQuickToDo::finished);
        window()->findChild<QPlainTextEdit*>(QStringLiteral("ToDoString"))->setPlainText(text);
        QTest::mouseClick(window()->findChild<QPushButton*>(QStringLiteral("BevelButton1")), Qt::LeftButton);
        // wait() reacts to a new signal and not to one already recorded, so the list is checked
        // first. After five seconds without a signal the helper reports failure.
        if (finished.isEmpty() && !finished.wait(5000)) {
            return false;
        }
        // The signal's first argument tells whether the note was saved. It is false after an empty
        // text or a refused save, so a true return from save() means that the command ended, not
        // that anything was written.
        if (saved) {
            *saved = finished.first().first().toBool();
        }
        return true;
    }
};

} // namespace

// Each test builds its own Started, and a test with a _data partner runs once per data row.
class TestQuickToDoCommand : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newToDoFromTheFileMenu_data();
    void newToDoFromTheFileMenu();
    void fileMenuItemEnabling();
    void cancelOrEmptyTextChangeNothing_data();
    void cancelOrEmptyTextChangeNothing();
    void refusedSaveKeepsTheToDo();
    void editFromTheLists_data();
    void editFromTheLists();
    void editWithoutAMatchOpensNothing();
    void encryptedNoteEditedWhileUnlocked();
    void calendarChosenForANewToDo();
};

// The three rows cover the three marks a note can start with: none, open and all done. The
// expected texts use the form of storedTexts(), where a finished to-do gets " done" after its
// text, so "pay" is expected as "pay done".
void TestQuickToDoCommand::newToDoFromTheFileMenu_data()
{
    QTest::addColumn<QList<ToDoObject>>("toDos");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("markBefore");
    // clang-format off
    QTest::newRow("only to-do")          << QList<ToDoObject> {} << QStringList { "call" } << "";
    QTest::newRow("after the last")      << QList<ToDoObject> { toDo("pay", false), toDo("file", false) }
                                         << QStringList { "pay", "file", "call" } << s_mark;
    // The mark goes from a space to the check mark here, because the added "call" is open while
    // "pay" stays done.
    QTest::newRow("to a note all done")  << QList<ToDoObject> { toDo("pay", true) }
                                         << QStringList { "pay done", "call" } << " ";
    // clang-format on
}

void TestQuickToDoCommand::newToDoFromTheFileMenu()
{
    QFETCH(QList<ToDoObject>, toDos);
    QFETCH(QStringList, texts);
    Started s;
    QVERIFY(s.start({ noteWith(QStringLiteral("Alpha"), toDos) }));
    // Selecting the row gives the command its note; the window opened below must name Alpha.
    BrowserClicks::clickRow(s.details(), 0);
    QTEST(s.mark(), "markBefore");
    QAction* newToDo = s.item(QStringLiteral("FileNewToDo"));
    QVERIFY(newToDo && newToDo->isEnabled());
    newToDo->trigger();
    QVERIFY(s.window());
    QVERIFY(s.window()->isModal());
    QCOMPARE(s.window()->findChild<QLabel*>(QStringLiteral("StaticText2"))->text(),
             QStringLiteral("Work : Alpha\nAlpha"));
    // An invalid date is how the field reports that no due date is entered.
    QVERIFY(!s.window()->findChild<DateEditField*>(QStringLiteral("ToDoDueDate"))->GetFieldDate().isValid());
    // One window at a time.
    QVERIFY(!s.item(QStringLiteral("FileNewToDo"))->isEnabled());

    bool saved = false;
    QVERIFY(s.save(QStringLiteral("call"), &saved));
    QVERIFY(saved);
    QCOMPARE(s.storedTexts(QStringLiteral("Alpha")), texts);
    // A new to-do goes to the end of the list, so the last one is "call" in each data row.
    const ToDoObject added = s.stored(QStringLiteral("Alpha"))->ToDos.last();
    // Nothing was picked in the window, so the to-do keeps the priority a new one starts with, and
    // it has no due date and no calendar link.
    QCOMPARE(added.priority, QStringLiteral("-"));
    QVERIFY(added.dueDate.isEmpty() && added.iCalUID.isEmpty());
    // The row shows the note's open to-do; the preview shows the saved note.
    QCOMPARE(s.mark(), s_mark);
    QCOMPARE(s.main->controls().previewPanePath->text(), s.pathOf(QStringLiteral("Alpha")));
    // Equal counters show that the preview holds the note as saved, and not the copy from before
    // the window opened. With an old copy in the preview, a later edit there would start from a
    // list without "call".
    QCOMPARE(s.main->shownNote()->CurrentNoteItem->SaveCtr, s.stored(QStringLiteral("Alpha"))->SaveCtr);
    QVERIFY(s.main->previewPane()->toDos().rows()->rowCount() == texts.size());
    QVERIFY(s.dialogs->notices.isEmpty());
}

// Takes one note through the states that decide whether the command is offered: no note shown, row
// selected, index loading, and note open in its own window.
void TestQuickToDoCommand::fileMenuItemEnabling()
{
    Started s;
    QVERIFY(s.start({ noteWith(QStringLiteral("Alpha"), {}) }));
    // Without a selected row the command is for the note the preview shows;
    // with none shown nothing opens.
    s.main->preview().clearToNoNote();
    QVERIFY(!s.item(QStringLiteral("FileNewToDo"))->isEnabled());
    // A disabled menu item can't be triggered, so the handler is called directly to show that it
    // refuses by itself and returns false.
    QVERIFY(!s.main->handleMenuCommand(MenuCommand::FileNewToDo));
    QVERIFY(!s.window());

    BrowserClicks::clickRow(s.details(), 0);
    QVERIFY(s.item(QStringLiteral("FileNewToDo"))->isEnabled());
    // The row stays selected while the flag changes, so the item's state depends on the flag alone
    // in these checks.
    s.main->state().isIndexLoading = true;
    QVERIFY(!s.item(QStringLiteral("FileNewToDo"))->isEnabled());
    s.main->state().isIndexLoading = false;
    QVERIFY(s.item(QStringLiteral("FileNewToDo"))->isEnabled());

    // A note open in a note window takes no quick to-do, whoever asks.
    QPointer<NoteWindow> window = s.main->noteWindows().EditNote(*s.stored(QStringLiteral("Alpha")), QString(), true);
    QVERIFY(window);
    QVERIFY(!s.item(QStringLiteral("FileNewToDo"))->isEnabled());
    // Goes past the menu item and asks the command itself, which must refuse even when its caller
    // did not look at the item's state.
    s.command().HandleExpressToDo(*s.main->shownNote()->CurrentNoteItem, List::Details, false);
    QVERIFY(!s.window());
    window->close();
}

// "empty" and "Cancel" are compared by name in the test; "close" falls into the remaining branch,
// and so would a new value added here.
void TestQuickToDoCommand::cancelOrEmptyTextChangeNothing_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel") << "Cancel";
    QTest::newRow("close box") << "close";
    QTest::newRow("Save with no text") << "empty";
}

void TestQuickToDoCommand::cancelOrEmptyTextChangeNothing()
{
    QFETCH(QString, how);
    Started s;
    QVERIFY(s.start({ noteWith(QStringLiteral("Alpha"), { toDo("pay", false) }) }));
    BrowserClicks::clickRow(s.details(), 0);
    // Taken before the window opens, so an unchanged counter at the end shows that the note was
    // not saved.
    const qint32 saves = s.stored(QStringLiteral("Alpha"))->SaveCtr;
    QVERIFY(s.main->handleMenuCommand(MenuCommand::FileNewToDo));
    QVERIFY(s.window());
    // This spy is separate from the one inside save(). Both record the same signal, so the count
    // below holds for all three ways of ending.
    QSignalSpy finished(&s.command(), &MainWindowQuickToDo::finished);
    if (how == QLatin1String("empty")) {
        // True is expected although nothing is stored, because save() reports that the command
        // ended; the outcome is checked from the spy below.
        QVERIFY(s.save(QString()));
    } else {
        // A real text is typed first, so that Cancel and the close box have something to throw
        // away.
        s.window()->findChild<QPlainTextEdit*>(QStringLiteral("ToDoString"))->setPlainText(QStringLiteral("call"));
        if (how == QLatin1String("Cancel")) {
            QTest::mouseClick(s.window()->findChild<QPushButton*>(QStringLiteral("BevelButton2")), Qt::LeftButton);
        } else {
            s.window()->close();
        }
    }
    // Closing may report the end a little later than the click, so the check waits for the signal
    // instead of reading the count at once.
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().toBool(), false);
    QCOMPARE(s.stored(QStringLiteral("Alpha"))->SaveCtr, saves);
    QCOMPARE(s.shownTexts(), QStringList { QStringLiteral("pay") });
    // A dirty preview would write the abandoned to-do with its next save.
    QVERIFY(!s.main->previewPane()->editing().isDirty());
}

void TestQuickToDoCommand::refusedSaveKeepsTheToDo()
{
    Started s;
    QVERIFY(s.start({ noteWith(QStringLiteral("Alpha"), { toDo("pay", true) }) }));
    BrowserClicks::clickRow(s.details(), 0);
    const qint32 saves = s.stored(QStringLiteral("Alpha"))->SaveCtr;
    // The window must open before the loading flag is set, because the command is not offered
    // while the index loads.
    QVERIFY(s.main->handleMenuCommand(MenuCommand::FileNewToDo));
    // The index starts loading while the window is open: the save refuses.
    s.main->state().isIndexLoading = true;
    // Starts as true, so the false checked below must have come from the finished signal.
    bool saved = true;
    QVERIFY(s.save(QStringLiteral("call"), &saved));
    QVERIFY(!saved);
    QCOMPARE(s.dialogs->notices.size(), 1);
    QCOMPARE(s.dialogs->notices.first().message, SaveInteraction::loadingMessage());
    QCOMPARE(s.stored(QStringLiteral("Alpha"))->SaveCtr, saves);
    // The details row follows the saved note, where "pay" is done, and so keeps the space although
    // the preview already holds an open "call".
    QCOMPARE(s.mark(), QStringLiteral(" "));
    // Nothing is lost: the shown note holds the to-do and is marked unsaved.
    QCOMPARE(s.shownTexts(), QStringList({ "pay", "call" }));
    QCOMPARE(s.main->previewPane()->toDos().rows()->rowCount(), 2);
    QVERIFY(s.main->previewPane()->editing().isDirty());

    // Once the index is in, the preview's save writes it.
    s.main->state().isIndexLoading = false;
    // The preview's own save writes the note it holds, so "call" reaches the file without being
    // typed again.
    QCOMPARE(s.main->previewPane()->editing().saveEdits(), PreviewSink::FlushResult::Saved);
    QCOMPARE(s.storedTexts(QStringLiteral("Alpha")), QStringList({ "pay done", "call" }));
}

void TestQuickToDoCommand::editFromTheLists_data()
{
    QTest::addColumn<bool>("view"); // the details table's to-do view, else the preview's list
    QTest::addColumn<QString>("storedDue");
    QTest::addColumn<bool>("done");
    // clang-format off
    QTest::newRow("view, due date")        << true  << "3/7/2009"   << false;
    // The stored text "03/07/2009" has to be found as the same to-do, shown as 7 March 2009 and
    // written back as "3/7/2009".
    QTest::newRow("view, leading zeros")   << true  << "03/07/2009" << false;
    QTest::newRow("view, no due date")     << true  << ""           << false;
    QTest::newRow("preview, due date")     << false << "3/7/2009"   << false;
    QTest::newRow("preview, done")         << false << ""           << true;
    QTest::newRow("preview, no due date")  << false << ""           << false;
    // clang-format on
}

void TestQuickToDoCommand::editFromTheLists()
{
    QFETCH(bool, view);
    QFETCH(QString, storedDue);
    QFETCH(bool, done);
    Started s;
    // The to-do to edit is the second of two, so a command that simply took the first one would
    // change "call" and fail. The identifier is there to show that an edit keeps the calendar
    // link.
    ToDoObject pay = toDo("pay", done, storedDue, "uid-9");
    pay.completedDate = done ? QStringLiteral("3/4/2008") : QString();
    QVERIFY(s.start({ noteWith(QStringLiteral("Alpha"), { toDo("call", false), pay }) }));
    // Tells the command which list's selection names the to-do.
    List list = List::Preview;
    if (view) {
        s.showToDoView();
        list = List::Details;
        BrowserClicks::clickRow(s.details(), s.viewRow(QStringLiteral("pay")));
    } else {
        // Set before the click that fills the preview's list, because the "preview, done" row has
        // to find a finished to-do there.
        s.app().DefaultToDoShow = QStringLiteral("Show All To-Dos");
        BrowserClicks::clickRow(s.details(), 0);
        QTreeView* listBox = s.main->controls().ToDoListBox;
        const int row = int(BrowserClicks::rowsOf(listBox, ToDoListCell::Text).indexOf(QStringLiteral("pay")));
        // indexOf gives -1 for a to-do the list does not show, and that must not reach selectOnly.
        QVERIFY(row >= 0);
        BrowserViews::selectOnly(listBox, row);
    }
    QCOMPARE(s.main->controls().previewPanePath->text(), s.pathOf(QStringLiteral("Alpha")));
    s.command().EditMainWindowToDo(list);
    QVERIFY(s.window());
    QCOMPARE(s.window()->findChild<QPlainTextEdit*>(QStringLiteral("ToDoString"))->toPlainText(),
             QStringLiteral("pay"));
    // The window takes over the to-do's own priority, unlike the "-" a new to-do starts with.
    QCOMPARE(s.window()->findChild<QLabel*>(QStringLiteral("ToDoPriority"))->text(), QStringLiteral("Low"));
    QCOMPARE(s.window()->findChild<QCheckBox*>(QStringLiteral("ToDoStatus"))->isChecked(), done);
    const QDate due = s.window()->findChild<DateEditField*>(QStringLiteral("ToDoDueDate"))->GetFieldDate();
    // Two invalid dates compare equal, so an empty field matches QDate() in the rows without a due
    // date.
    QCOMPARE(due, storedDue.isEmpty() ? QDate() : QDate(2009, 3, 7));

    bool saved = false;
    QVERIFY(s.save(QStringLiteral("pay the rent"), &saved));
    QVERIFY(saved);
    const NoteItem note = *s.stored(QStringLiteral("Alpha"));
    // The status must survive the edit: with done true, the second text is expected as "pay the
    // rent done".
    QCOMPARE(s.storedTexts(QStringLiteral("Alpha")),
             QStringList({ "call", done ? "pay the rent done" : "pay the rent" }));
    const ToDoObject edited = note.ToDos.at(1);
    QCOMPARE(edited.dueDate, storedDue.isEmpty() ? QString() : QStringLiteral("3/7/2009"));
    QCOMPARE(edited.priority, QStringLiteral("Low"));
    // The link and the day it was done stay.
    QCOMPARE(edited.iCalUID, QStringLiteral("uid-9"));
    QCOMPARE(edited.completedDate, done ? QStringLiteral("3/4/2008") : QString());
    QCOMPARE(s.shownTexts(), QStringList({ "call", "pay the rent" }));
    QVERIFY(s.dialogs->notices.isEmpty());
}

void TestQuickToDoCommand::editWithoutAMatchOpensNothing()
{
    Started s;
    QVERIFY(s.start({ noteWith(QStringLiteral("Alpha"), { toDo("pay", false, "3/7/2009") }) }));
    s.showToDoView();
    BrowserClicks::clickRow(s.details(), s.viewRow(QStringLiteral("pay")));
    // The file changed behind the list: the row's text now differs in case.
    NoteItem changed = *s.stored(QStringLiteral("Alpha"));
    // "pay" in the list and "Pay" in the file differ in case alone, so finding the to-do again
    // must be case-sensitive.
    changed.ToDos[0].todoText = QStringLiteral("Pay");
    const qint32 saves = changed.SaveCtr;
    // Written straight to disk, so the list keeps its old row. The note's path uses colons as
    // separators: a path like ":Work:x" becomes "/Work/x" below the documents folder.
    TestFiles::write(s.app().QuillmarDocsPath
                         + s.pathOf(QStringLiteral("Alpha")).replace(QLatin1Char(':'), QLatin1Char('/')),
                     NoteFileWriter::document(changed, {}));
    s.command().EditMainWindowToDo(List::Details);
    QVERIFY(!s.window());
    // The test's own write kept the counter, so a different value would mean that the command had
    // saved the note.
    QCOMPARE(s.stored(QStringLiteral("Alpha"))->SaveCtr, saves);
}

void TestQuickToDoCommand::encryptedNoteEditedWhileUnlocked()
{
    Started s;
    QVERIFY(s.start({}));
    NoteCipher& cipher = s.app().noteCipher();
    cipher.setNewSaltLimits({ 1, 8 });
    SecurityError error;
    QVERIFY2(cipher.unlock(QStringLiteral("quick password"), &error), qPrintable(error.message));
    // The cipher was unlocked directly, not through the window, so the window's own flag has to be
    // set to match.
    s.main->state().isUnlocked = true;
    NoteItem sealed = noteWith(QStringLiteral("Secret"), { toDo("call", false), toDo("pay", false) });
    sealed.Encryption = true;
    // Encodes the fields of the note in place, so what is written to the file below is already
    // sealed.
    QVERIFY(EncryptedFields::EncodeEncryptedFields(sealed, cipher, &error));
    const QString file = s.outside.filePath(QStringLiteral("Secret.Quillmo"));
    TestFiles::write(file, NoteFileWriter::document(sealed, {}));
    // The file lies outside the notes folder. The later checks use the path the preview shows,
    // below the documents folder, and not this file.
    s.app().Event_OpenDocument(file);
    QVERIFY(s.dialogs->notices.isEmpty());
    // The preview holds readable texts although the file was sealed, which is what the edit below
    // works on.
    QCOMPARE(s.shownTexts(), QStringList({ "call", "pay" }));

    s.app().DefaultToDoShow = QStringLiteral("Show All To-Dos");
    QTreeView* listBox = s.main->controls().ToDoListBox;
    const int row = int(BrowserClicks::rowsOf(listBox, ToDoListCell::Text).indexOf(QStringLiteral("pay")));
    QVERIFY(row >= 0);
    BrowserViews::selectOnly(listBox, row);
    s.command().EditMainWindowToDo(List::Preview);
    QVERIFY(s.window());
    QCOMPARE(s.window()->findChild<QPlainTextEdit*>(QStringLiteral("ToDoString"))->toPlainText(),
             QStringLiteral("pay"));
    bool saved = false;
    QVERIFY(s.save(QStringLiteral("pay later"), &saved));
    QVERIFY(saved);
    QCOMPARE(s.shownTexts(), QStringList({ "call", "pay later" }));
    // The file keeps the to-dos sealed.
    const QString path = s.main->controls().previewPanePath->text();
    const QByteArray bytes
        = TestFiles::contents(s.app().QuillmarDocsPath + QString(path).replace(QLatin1Char(':'), QLatin1Char('/')));
    // Finding this tag shows that the right file was read; without it, an empty read would also
    // pass the next check.
    QVERIFY(bytes.contains("<Encryption>true</Encryption>"));
    QVERIFY(!bytes.contains("pay later"));
    std::optional<NoteItem> read = NoteFileReader(s.app().QuillmarDocsPath, *s.dialogs).MakeNoteItemFromXML(path, true);
    QVERIFY(read);
    // The note comes straight from the reader, so the test marks it as encoded before decoding its
    // fields in place.
    read->isEncoded = true;
    QVERIFY(EncryptedFields::DecodeEncryptedFields(*read, cipher, &error));
    QCOMPARE(read->ToDos.at(1).todoText, QStringLiteral("pay later"));
    QVERIFY(s.dialogs->notices.isEmpty());
}

void TestQuickToDoCommand::calendarChosenForANewToDo()
{
    Started s;
    QVERIFY(s.start({ noteWith(QStringLiteral("Alpha"), {}) }));
    // The calendar defaults are set before the command runs, so that the new to-do's window opens
    // with them.
    s.app().DefaultToDoSyncStatus = true;
    s.app().DefaultToDoAppName = QStringLiteral("iCal");
    s.app().UseICal = true;
    BrowserClicks::clickRow(s.details(), 0);
    QVERIFY(s.main->handleMenuCommand(MenuCommand::FileNewToDo));
    QVERIFY(s.window());
    QCOMPARE(s.window()->height(), 205);
    // Replaces the running of the pop-up, which would otherwise wait for a user, and must be set
    // before the click. The choice goes by position, so a change in the menu's entries needs a new
    // index here.
    s.command().popUps().menuExec = [](QMenu& menu, const QPoint&) { return menu.actions().at(3); }; // "Work"
    QTest::mouseClick(s.window()->findChild<QLabel*>(QStringLiteral("ToDoCalNameBtn")), Qt::LeftButton);
    bool saved = false;
    QVERIFY(s.save(QStringLiteral("call"), &saved));
    QVERIFY(saved);
    // Created in the calendar after the save; its identifier reached the file.
    QCOMPARE(s.calendar->toDos.size(), 1);
    const CalendarToDo sent = s.calendar->toDos.first();
    // The calendar picked in the pop-up must travel with the to-do through the save.
    QCOMPARE(sent.calendarName, QStringLiteral("Work"));
    QCOMPARE(sent.text, QStringLiteral("call"));
    QCOMPARE(s.stored(QStringLiteral("Alpha"))->ToDos.at(0).iCalUID, sent.uid);
    QVERIFY(s.dialogs->notices.isEmpty());
}

// Supplies main() with a QApplication. The moc file is included because the Q_OBJECT class is
// declared in this source file.
QTEST_MAIN(TestQuickToDoCommand)
#include "tst_quicktodocommand.moc"
