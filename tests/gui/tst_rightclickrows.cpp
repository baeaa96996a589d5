/*
 * Right-clicks rows in the details table, the preview's to-do list and the attachment list, and
 * checks which rows the chosen menu command changed. Each case selects some rows, points at one,
 * and lets a menuExec hook pick an action in place of the user. For notes and to-dos, the expected
 * values are derived from the files before the click and compared with the files afterwards. For
 * attachments, the flag column is compared before and after. The menu may open later than the
 * click and the change may run as a job, so both are waited for before anything is compared.
 */
#include "core/browser/DetailsColumn.h"
#include "core/mainwin/ToDoViewSwitch.h"
#include "core/notewin_base/ToDoListCell.h"
#include "gui/app/SelectedRows.h"
#include "gui/browser/ToDoListModel.h"
#include "gui/mainwin/BrowserPane.h"
#include "gui/mainwin/DetailsContextMenu.h"
#include "gui/mainwin/MainWindowBulk.h"
#include "gui/mainwin/MainWindowControls.h"
#include "gui/mainwin/MainWindowRowCommands.h"
#include "gui/mainwin/PreviewPane.h"
#include "gui/mainwin/PreviewToDoList.h"
#include "gui/mainwin/SearchPart.h"
#include "gui/mainwin/SearchToDoView.h"
#include "core/attachments/AttachmentColumns.h"
#include "gui/attachments/AttachmentContextMenu.h"
#include "gui/attachments/AttachmentListModel.h"
#include "gui/attachments/AttachmentListView.h"
#include "support/AttachmentWindowsStart.h"
#include "support/BrowserClicks.h"
#include "support/IndexTestNotes.h"
#include "support/ToDoNotesStart.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QSignalSpy>
#include <QToolButton>
#include <QTest>

// A right-click on a row outside the selection selects that row first, and
// the menu acts on it; on a selected row the menu acts on the selection.
// Driven by the pointer on each list that has a menu acting on rows.
class TestRightClickRows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void menuActsOnTheRowsPointedAt_data();
    void menuActsOnTheRowsPointedAt();
    void attachmentMenuActsOnTheRowsPointedAt_data();
    void attachmentMenuActsOnTheRowsPointedAt();
};

namespace {

using IndexTestNotes::toDo;

// The choice decides the widget, the column searched for a row, the hook that picks the action,
// and the value read back: a status for notes, a priority for to-dos.
enum class List
{
    Notes, // the details table listing notes
    ToDoView, // the details table listing to-dos
    PreviewToDos, // the preview's to-do list of the note shown (Garden)
};

NoteItem noteWith(const QString& title, const QList<ToDoObject>& toDos)
{
    NoteItem note = IndexTestNotes::workNoteWith(title, toDos);
    // Keeps both names the same, so a row can be found by one text whichever of them the table
    // shows.
    note.DisplayName = title;
    return note;
}

struct Started : ToDoNotesStart
{
    bool start()
    {
        // No to-do text occurs twice, so a text alone names a row. Garden has two to-dos because
        // the preview lists one note at a time and needs both a selected and an unselected row.
        return ToDoNotesStart::start({ noteWith(QStringLiteral("Garden"), { toDo("g1", false), toDo("g2", false) }),
                                       noteWith(QStringLiteral("Team sync"), { toDo("t1", false) }),
                                       noteWith(QStringLiteral("Kitchen"), { toDo("k1", false) }) });
    }

    // The notes and the to-do view share one widget, so the table must already be in the right
    // mode before its rows are looked up.
    QTreeView* list(List which) const { return which == List::PreviewToDos ? main->controls().ToDoListBox : details(); }
    // The row that reads so: a note's title, or a to-do's text.
    int rowOf(List which, const QString& text) const
    {
        QTreeView* view = list(which);
        switch (which) {
        case List::Notes:
            return int(BrowserClicks::rowsOf(view, DetailsColumn::Title).indexOf(text));
        case List::ToDoView:
            return int(BrowserClicks::rowsOf(view, DetailsColumn::DueDateOrText).indexOf(text));
        case List::PreviewToDos:
            break;
        }
        // The preview's rows are read from its model's cells, not through the view. As with the
        // other two lists, -1 means that no row has this text.
        const ToDoListModel* rows = main->previewPane()->toDos().rows();
        for (int row = 0; row < rows->rowCount(); ++row) {
            if (ToDoListCell::cell(rows->rowCells(row), ToDoListCell::Text) == text) {
                return row;
            }
        }
        return -1;
    }
    // Where a click on the row lands: the to-do list's text, never its box.
    QPoint placeOf(List which, int row) const
    {
        QTreeView* view = list(which);
        // Scrolled into view first, because visualRect gives a place inside the viewport only for
        // a row that is visible there.
        view->scrollTo(view->model()->index(row, 0));
        // For the details table, the column is the one that lies five pixels from the left edge.
        // This follows the order shown on screen, where column 0 may have been moved or hidden.
        const int column = which == List::PreviewToDos ? int(ToDoListCell::Text) : view->header()->logicalIndexAt(5);
        return view->visualRect(view->model()->index(row, column)).center();
    }
    // Selected as the user selects them: a click, then Ctrl+clicks.
    void select(List which, const QStringList& texts) const
    {
        QTreeView* view = list(which);
        // An empty list means that nothing may be selected, so any selection left from starting up
        // or from showing the note is removed.
        if (texts.isEmpty()) {
            view->selectionModel()->clearSelection();
        }
        for (int i = 0; i < texts.size(); ++i) {
            const int row = rowOf(which, texts.at(i));
            QVERIFY(row >= 0);
            // The plain first click replaces the old selection, and each Ctrl+click adds a row to
            // it.
            QTest::mouseClick(
                view->viewport(), Qt::LeftButton, i == 0 ? Qt::NoModifier : Qt::ControlModifier, placeOf(which, row));
        }
        // Makes sure the case starts from the intended selection. A failed check in this helper
        // returns from the helper alone; the test is still recorded as failed.
        QCOMPARE(GetSelectedRowNumbers(view).size(), texts.size());
    }
    // A right-click as the window system delivers it: the press, the
    // release and the context-menu event, at the row's place.
    void rightClick(List which, const QString& text) const
    {
        QTreeView* view = list(which);
        const int row = rowOf(which, text);
        QVERIFY(row >= 0);
        // Worked out once, before the press, so that all three events arrive at the same point.
        const QPoint at = placeOf(which, row);
        QTest::mousePress(view->viewport(), Qt::RightButton, {}, at);
        QTest::mouseRelease(view->viewport(), Qt::RightButton, {}, at);
        // QTest's mouse calls do not create a context-menu event, so it is built and sent by hand,
        // with the same point in viewport and in screen coordinates.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
        QApplication::sendEvent(view->viewport(), &event);
    }
    // Status per note, or priority per to-do, as the files hold them.
    QStringList stored(List which) const
    {
        QStringList values;
        // The fixed order of titles lets two results be compared entry by entry.
        for (const QString& title :
             { QStringLiteral("Garden"), QStringLiteral("Team sync"), QStringLiteral("Kitchen") }) {
            // The base's stored() is named in full, because this method hides it.
            const std::optional<NoteItem> note = ToDoNotesStart::stored(title);
            if (!note) {
                // An unreadable note gets an entry of its own, so a failed comparison names it.
                values.append(title + QStringLiteral(" unreadable"));
                continue;
            }
            if (which == List::Notes) {
                values.append(title + QStringLiteral(" ") + QString::number(note->Status));
                continue;
            }
            // Both to-do lists give entries such as "g1 High", covering the to-dos of all three
            // notes and not just the rows on screen.
            for (const ToDoObject& item : note->ToDos) {
                values.append(item.todoText + QStringLiteral(" ") + item.priority);
            }
        }
        return values;
    }
    bool jobEnds() const
    {
        // The spy is in place before the busy check, so a job ending right after that check is
        // still noticed. With no job running the answer is true at once; otherwise it waits up to
        // ten seconds.
        QSignalSpy finished(&main->bulk(), &MainWindowBulk::jobFinished);
        return !main->bulk().isBusy() || finished.wait(10000);
    }
};

// The action at this path of captions ("Priority", "High"); the first
// caption may be any of its forms ("Change Status to" or "... Statuses to").
QAction* actionAt(QMenu& menu, const QStringList& captions)
{
    // Walks down one menu level per caption: for "Priority", "High" it finds "Priority" here and
    // then looks for "High" in its submenu. The list of captions must not be empty.
    for (QAction* action : menu.actions()) {
        if (!captions.first().split(QLatin1Char('|')).contains(action->text())) {
            continue;
        }
        if (captions.size() == 1) {
            return action;
        }
        // The first matching action decides. If it has no submenu while captions remain, the
        // result is null and later actions are not tried.
        return action->menu() ? actionAt(*action->menu(), captions.mid(1)) : nullptr;
    }
    return nullptr;
}

} // namespace

// Needed before List can be a test data column. It stands outside the unnamed namespace because
// the macro must be used at global scope.
Q_DECLARE_METATYPE(List)

void TestRightClickRows::menuActsOnTheRowsPointedAt_data()
{
    QTest::addColumn<List>("list");
    QTest::addColumn<QStringList>("selected"); // before the right-click
    QTest::addColumn<QString>("pointed");
    QTest::addColumn<QStringList>("actedOn");

    // clang-format off
    QTest::newRow("notes: on the selected row") << List::Notes << QStringList { "Garden" } << "Garden"
        << QStringList { "Garden" };
    QTest::newRow("notes: on an unselected row") << List::Notes << QStringList { "Garden" } << "Team sync"
        << QStringList { "Team sync" };
    QTest::newRow("notes: on one of several selected") << List::Notes << QStringList { "Garden", "Kitchen" }
        << "Kitchen" << QStringList { "Garden", "Kitchen" };
    QTest::newRow("notes: outside several selected") << List::Notes << QStringList { "Garden", "Kitchen" }
        << "Team sync" << QStringList { "Team sync" };
    QTest::newRow("notes: none selected") << List::Notes << QStringList {} << "Kitchen" << QStringList { "Kitchen" };
    QTest::newRow("to-do view: on the selected row") << List::ToDoView << QStringList { "g1" } << "g1"
        << QStringList { "g1" };
    QTest::newRow("to-do view: on an unselected row") << List::ToDoView << QStringList { "g1" } << "t1"
        << QStringList { "t1" };
    // g1 and k1 belong to different notes, so this one choice has to change two files.
    QTest::newRow("to-do view: on one of several selected") << List::ToDoView << QStringList { "g1", "k1" } << "k1"
        << QStringList { "g1", "k1" };
    // g2 belongs to the same note as the selected g1, so this row shows that the menu acts on
    // single to-dos and not on their whole note.
    QTest::newRow("to-do view: outside several selected") << List::ToDoView << QStringList { "g1", "k1" } << "g2"
        << QStringList { "g2" };
    // The preview lists Garden's to-dos, so its cases use just g1 and g2.
    QTest::newRow("preview to-dos: on an unselected row") << List::PreviewToDos << QStringList { "g1" } << "g2"
        << QStringList { "g2" };
    QTest::newRow("preview to-dos: on one of several selected") << List::PreviewToDos << QStringList { "g1", "g2" }
        << "g2" << QStringList { "g1", "g2" };
    QTest::newRow("preview to-dos: none selected") << List::PreviewToDos << QStringList {} << "g1"
        << QStringList { "g1" };
    // clang-format on
}

void TestRightClickRows::menuActsOnTheRowsPointedAt()
{
    QFETCH(List, list);
    QFETCH(QStringList, selected);
    QFETCH(QString, pointed);
    QFETCH(QStringList, actedOn);
    Started s;
    QVERIFY(s.start());
    // Must come before select(), which looks for to-do texts in the details table.
    if (list == List::ToDoView) {
        s.main->searchPart()->toDoView().ToggleToDos(ToDoViewSwitch::Mode::On);
    }
    if (list == List::PreviewToDos) {
        // The preview's list is filled by showing Garden, so its row is clicked before anything is
        // selected in that list.
        BrowserClicks::clickRow(s.details(), s.rowOf(List::Notes, QStringLiteral("Garden")));
    }
    s.select(list, selected);

    // Closed for notes, High for to-dos; every other row keeps its value.
    const QStringList captions = list == List::Notes
        ? QStringList { QStringLiteral("Change Status to|Change Statuses to"), QStringLiteral("Closed") }
        : QStringList { QStringLiteral("Priority"), QStringLiteral("High") };
    // Starts from what the files hold now, so that rows the menu should leave alone are checked as
    // well.
    QStringList expected = s.stored(list);
    for (QString& value : expected) {
        // Drops the last word, which is the value, and keeps the rest as the name: "Team sync 1"
        // gives "Team sync". Cutting at the first space would break on that title.
        const QString name = value.section(QLatin1Char(' '), 0, -2);
        if (actedOn.contains(name)) {
            // Closed is stored as status 1, so Garden is expected as "Garden 1", and a to-do as
            // "g1 High".
            value = name + (list == List::Notes ? QStringLiteral(" 1") : QStringLiteral(" High"));
        }
    }
    int shown = 0;
    // Takes the place of the user at the menu. It counts the openings and returns null for an
    // action that is missing or disabled, which leaves the files unchanged and makes the
    // comparison fail.
    const auto choose = [&shown, &captions](QMenu& menu, const QPoint&) -> QAction* {
        ++shown;
        QAction* action = actionAt(menu, captions);
        return action && action->isEnabled() ? action : nullptr;
    };
    // The preview's list and the details table open their menus through different objects, so the
    // hook goes to the one that serves the list under test.
    if (list == List::PreviewToDos) {
        s.main->rowCommands().menuExec = choose;
    } else {
        DetailsContextMenu* rowMenu = s.main->findChild<DetailsContextMenu*>();
        QVERIFY(rowMenu);
        rowMenu->menuExec = choose;
    }

    s.rightClick(list, pointed);

    // The preview's list opens its menu once the press has left it.
    QTRY_COMPARE(shown, 1);
    // The change may run as a job after the menu has closed, so the files are read once it has
    // ended.
    QVERIFY(s.jobEnds());
    QCOMPARE(s.stored(list), expected);
    QVERIFY(s.dialogs->notices.isEmpty());
}

// Rows are given by number, 0 to 2 for the three attached files. Keep actedOn in ascending order,
// because the test collects the changed rows from top to bottom.
void TestRightClickRows::attachmentMenuActsOnTheRowsPointedAt_data()
{
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<int>("pointed");
    QTest::addColumn<QList<int>>("actedOn");
    QTest::newRow("on the selected row") << QList<int> { 0 } << 0 << QList<int> { 0 };
    QTest::newRow("on an unselected row") << QList<int> { 0 } << 2 << QList<int> { 2 };
    QTest::newRow("on one of several selected") << QList<int> { 0, 1 } << 1 << QList<int> { 0, 1 };
    QTest::newRow("outside several selected") << QList<int> { 0, 1 } << 2 << QList<int> { 2 };
    QTest::newRow("none selected") << QList<int> {} << 1 << QList<int> { 1 };
}

// The preview's attachment list: "Toggle Attachment Flag" flags the rows
// the right-click acted on.
void TestRightClickRows::attachmentMenuActsOnTheRowsPointedAt()
{
    QFETCH(QList<int>, selected);
    QFETCH(int, pointed);
    QFETCH(QList<int>, actedOn);
    AttachmentWindowsStart s;
    QVERIFY(s.start({ QStringLiteral("Alpha") }));
    QVERIFY(s.main->previewPane()->showNoteAt(s.pathOf(QStringLiteral("Alpha"))));
    for (const char* name : { "a.txt", "b.txt", "c.txt" }) {
        s.main->AttachFile(s.file(QLatin1String(name)), false, false);
    }
    AttachmentListView* list = s.main->controls().AttListBox;
    const AttachmentListModel* rows = list->attachments();
    // The cases point at rows up to 2, so all three must exist before any place is worked out.
    QCOMPARE(rows->rowCount(), 3);
    // The section opens as the user opens it, by its triangle.
    if (!s.main->controls().AttDisclosure->isChecked()) {
        QTest::mouseClick(s.main->controls().AttDisclosure, Qt::LeftButton);
    }
    // The places of the clicks are taken from the list on screen, so it has to be visible first.
    QTRY_VERIFY(list->isVisible());
    select(list, selected);
    auto* menus = s.main->findChild<AttachmentContextMenu*>(QStringLiteral("AttachmentContextMenu"));
    QVERIFY(menus);
    int shown = 0;
    // A null result, when the caption is not found, means that nothing was chosen; the list of
    // changed rows then stays empty and the final comparison fails.
    menus->menuExec = [&shown](QMenu& menu, const QPoint&) -> QAction* {
        ++shown;
        return actionAt(menu, { QStringLiteral("Toggle Attachment Flag") });
    };
    // Comparing the column before and after finds the changed rows without relying on how a set
    // flag is displayed.
    const QStringList before = column(rows, AttachmentColumns::Flag);

    list->scrollTo(rows->index(pointed, 0));
    // Aims at the name column, after scrolling the row into view so that the rectangle lies inside
    // the viewport.
    const QPoint at = list->visualRect(rows->index(pointed, AttachmentColumns::Name)).center();
    QTest::mousePress(list->viewport(), Qt::RightButton, {}, at);
    QTest::mouseRelease(list->viewport(), Qt::RightButton, {}, at);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
    QApplication::sendEvent(list->viewport(), &event);

    // The menu may open after the events have been delivered, so the count is waited for.
    QTRY_COMPARE(shown, 1);
    const QStringList after = column(rows, AttachmentColumns::Flag);
    QList<int> toggled;
    for (int row = 0; row < rows->rowCount(); ++row) {
        // value() gives an empty string past the end of a list, so a shortened column counts as a
        // change instead of stopping the test.
        if (after.value(row) != before.value(row)) {
            toggled.append(row);
        }
    }
    QCOMPARE(toggled, actedOn);
    // The hook refers to the local counter, which is destroyed before s and its window, so the
    // hook is removed while the counter still exists.
    menus->menuExec = nullptr;
    QVERIFY(s.dialogs->notices.isEmpty());
}

QTEST_MAIN(TestRightClickRows)
#include "tst_rightclickrows.moc"
