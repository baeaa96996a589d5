/*
 * Drives the to-do section of a main window's preview pane through its real widgets and compares
 * what a user would see: label, rows, details, sort pop-up, colours and opened windows. Each test
 * builds a local Fixture with the stored show setting it needs, hands a home-made or file-read
 * note to the pane, then acts by click, selection or model call. Rows are read back through the
 * list's model, so an expected row number depends on the sort order in force. Tests that grab
 * pixels or hit rows by position show the main window first and wait until it is exposed.
 */
#include "core/app/WindowThemeObject.h"
#include "core/notefile/NoteFileReader.h"
#include "core/notewin_base/ShownNoteState.h"
#include "core/notewin_base/ToDoListCell.h"
#include "core/todos/ToDoSortOrder.h"
#include "gui/app/App.h"
#include "gui/browser/ToDoListModel.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowRowCommands.h"
#include "gui/mainwin/PreviewPane.h"
#include "gui/mainwin/PreviewSections.h"
#include "gui/mainwin/PreviewToDoList.h"
#include "gui/menus/MenuBar1.h"
#include "gui/notewin/NoteWindow.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>

namespace {

// The stored setting is the wording itself, so app.DefaultToDoShow is compared with these texts.
// The first goes with a checked box and a list of open to-dos, the second with an unchecked box
// and all of them.
const QString s_hideCompleted = QStringLiteral("Hide All Completed To-Dos");
const QString s_showAll = QStringLiteral("Show All To-Dos");

// Only the text and the state must be given. An empty priority reads "-" in the details, and an
// empty due date leaves nothing after "Due Date: ".
ToDoObject toDo(const QString& text,
                bool done,
                const QString& priority = QString(),
                const QString& due = QString(),
                const QString& completed = QString())
{
    ToDoObject item;
    item.todoText = text;
    item.status = done;
    item.priority = priority;
    item.dueDate = due;
    item.completedDate = completed;
    return item;
}

// The path is built from the title: "Beds" gives ":Garden:Beds:Beds.Quillmo". Two notes made with
// one title therefore share a path, which the sort test uses to show the same note again.
NoteItem noteWith(const QString& title, const QList<ToDoObject>& toDos)
{
    NoteItem note;
    note.Category = QStringLiteral("Garden");
    note.Title = title;
    note.Path = QStringLiteral(":Garden:%1:%1.Quillmo").arg(title);
    note.CreationDateNum = QStringLiteral("2026-01-02 03:04:05");
    note.ToDos = toDos;
    note.ToDoState = QStringLiteral("1");
    return note;
}

// Sow and Rake open, Water done on a date.
NoteItem threeToDos()
{
    // The note's order differs from the first sort order, which gives Rake, Sow the beans, Water.
    // A row number and an index in the note can so be told apart: Rake is row 0 but index 2.
    return noteWith(
        QStringLiteral("Beds"),
        { toDo(QStringLiteral("Sow the beans"), false, QStringLiteral("Low"), QStringLiteral("3/1/2027")),
          toDo(QStringLiteral("Water"), true, QStringLiteral("Medium"), QString(), QStringLiteral("1/2/2027")),
          toDo(QStringLiteral("Rake"), false, QStringLiteral("High")) });
}

// A main window over an empty notes home, the preview laid out with its
// To-Dos section open once a note is shown.
struct Fixture
{
    // Members are destroyed in reverse order, so the window goes first, then the app it was built
    // on, and the temporary folder last. Keep this order when adding members.
    QTemporaryDir root;
    App app;
    std::unique_ptr<MainWindow> main;
    // Borrowed from main and not deleted here; good only as long as main lives.
    PreviewPane* pane = nullptr;

    explicit Fixture(const QString& toDoShow)
    {
        app.setMenuBar(std::make_unique<MenuBar1>());
        WindowThemeObject::SetDefaultThemes(app);
        app.WindowTheme = QStringLiteral("Built-in Standard");
        app.setDialogs(std::make_unique<ScriptedDialogs>());
        // Both paths lie in the temporary folder, apart from the user's own notes. The documents
        // path has no slash at its end, so whoever appends to it adds one, as the double-click
        // test does.
        app.QuillmarFolderPath = root.filePath(QStringLiteral("Quillmar")) + QLatin1Char('/');
        app.QuillmarDocsPath = root.filePath(QStringLiteral("Quillmar/Quillmar Documents"));
        // Set before the window is built, because tests look at the box's state before any note is
        // shown.
        app.DefaultToDoShow = toDoShow;
        main = std::make_unique<MainWindow>(app);
        pane = main->previewPane();
        pane->Open();
        // A rect set by hand gives the pane a known size even in the tests that never show the
        // main window.
        pane->setPaneRect(QRect(0, 0, 304, 483));
    }

    bool show(const NoteItem& note)
    {
        // When the pane does not take the note, false comes back and the section is left alone.
        // Otherwise the section is set open, not toggled, so showing a second note leaves it open.
        if (!pane->ShowNote(note, PreviewDisplayBuilder::Fields::Opened)) {
            return false;
        }
        pane->sections().setSectionOpen(find<QToolButton>("ToDoDisclosure"), true);
        return true;
    }

    // Searches all descendants of the window by type and object name. A miss ends the whole test
    // program through qFatal, so callers use the result without a null check; renaming a control
    // means changing the name here too.
    template <class W> W* find(const char* name) const
    {
        auto* w = main->findChild<W*>(QString::fromLatin1(name));
        if (!w) {
            qFatal("no control %s", name);
        }
        return w;
    }
    QTreeView* list() const { return find<QTreeView>("ToDoListBox"); }
    QComboBox* sortPopup() const { return find<QComboBox>("SortPopup"); }
    QCheckBox* openOnly() const { return find<QCheckBox>("ToDoView"); }
    QString label() const { return find<QLabel>("ToDoLabelBlack")->text(); }
    QString details() const { return find<QTextEdit>("ToDoDisplayField")->toPlainText(); }
    ToDoListModel* rows() const { return qobject_cast<ToDoListModel*>(list()->model()); }

    // The texts come in row order, so one comparison covers both which to-dos are listed and how
    // they are sorted.
    QStringList texts() const
    {
        QStringList shown;
        for (int row = 0; row < rows()->rowCount(); ++row) {
            shown << rows()->cell(row, ToDoListCell::Text);
        }
        return shown;
    }
    // selectedRows() lists only rows selected in all their columns and promises no row order,
    // hence the sort before comparing.
    QList<int> selected() const
    {
        QList<int> numbers;
        for (const QModelIndex& index : list()->selectionModel()->selectedRows()) {
            numbers << index.row();
        }
        std::sort(numbers.begin(), numbers.end());
        return numbers;
    }
    void select(int row) const
    {
        // The Rows flag widens the one index to its whole row; without it selected() would not
        // count the row. ClearAndSelect drops whatever was selected before.
        list()->selectionModel()->select(rows()->index(row, 0),
                                         QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    // The item is found by its data, not its position, so the separator in the pop-up does not
    // matter.
    void chooseOrder(ToDoSortOrder order) const { sortPopup()->setCurrentIndex(sortPopup()->findData(int(order))); }
    void clickOpenOnly() const
    {
        // A real click, since setChecked() does not store the setting. A check box answers only on
        // its indicator and label, so the point is near the left edge; the middle of a wide box
        // could miss.
        QCheckBox* box = openOnly();
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    }
    // The user's click in a row's done box reaches the model so.
    bool tick(int row, bool done) const
    {
        return list()->model()->setData(
            rows()->index(row, ToDoListCell::Check), done ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    }
};

// The note windows on screen.
QList<NoteWindow*> openNoteWindows()
{
    QList<NoteWindow*> windows;
    // Top-level widgets include hidden ones, so the visibility test is what limits the result to
    // windows on screen.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<NoteWindow*>(widget); window && window->isVisible()) {
            windows.append(window);
        }
    }
    return windows;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name without that ending. There is no init or cleanup slot, as each fixture
// cleans up when it goes out of scope.
class TestPreviewToDoList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void openToDosOfANote();
    void detailsShowWholeInAShortColumn_data();
    void detailsShowWholeInAShortColumn();
    void labelAndRowsOfOtherNotes_data();
    void labelAndRowsOfOtherNotes();
    void sortPopupReordersAndANewNotePutsItBack();
    void selectedDueDateShowsWhole();
    void showOpenOnlyClickRefillsAndStoresTheSetting();
    void boxSetByCodeStoresNothing();
    void noNoteEmptiesTheSection();
    void connectedTickIsAsked();
    void rowColours();
    void contextualClickActsOnThePointedRow();
    void doubleClickOpensTheNote();
};

void TestPreviewToDoList::openToDosOfANote()
{
    Fixture f(s_hideCompleted);
    // No note is shown yet: the box takes its state from the setting when the window is built.
    QVERIFY(f.openOnly()->isChecked());
    QVERIFY(f.show(threeToDos()));
    QCOMPARE(f.label(), QStringLiteral("2 Open To-Dos"));
    // The box, the text, the bullets and the due date; no other cell shows.
    for (int column = 0; column < ToDoListCell::kCount; ++column) {
        const bool shown = column == ToDoListCell::Check || column == ToDoListCell::Text
            || column == ToDoListCell::Priority || column == ToDoListCell::DueDate;
        QCOMPARE(f.list()->isColumnHidden(column), !shown);
    }
    QCOMPARE(f.list()->columnWidth(ToDoListCell::Check), 20);
    QCOMPARE(f.list()->columnWidth(ToDoListCell::Priority), 30);
    // 80 at the least, wider where the note's font needs it for a whole date.
    QVERIFY(f.list()->columnWidth(ToDoListCell::DueDate) >= 80);
    QVERIFY(f.list()->isHeaderHidden());
    QCOMPARE(f.list()->selectionMode(), QAbstractItemView::ExtendedSelection);
    QCOMPARE(f.list()->editTriggers(), QAbstractItemView::NoEditTriggers);
    // High before Low: the first order, which the pop-up shows.
    QCOMPARE(f.texts(), QStringList({ "Rake", "Sow the beans" }));
    QCOMPARE(f.sortPopup()->currentIndex(), 0);
    QCOMPARE(f.sortPopup()->currentText(), QStringLiteral("Status/Priority/Due Date"));
    // Showing the note selected the first row by itself, so the details below are Rake's.
    QCOMPARE(f.selected(), QList<int>({ 0 }));
    // The priority reads as bullets: three for High here, one for Low further down.
    QCOMPARE(f.details(), QStringLiteral("Rake\nStatus: Open\nPriority: \u2022\u2022\u2022\nDue Date: "));
    const QTextDocument* details = f.find<QTextEdit>("ToDoDisplayField")->document();
    // The first fragment of a block is its first run of one format. The to-do's text must begin in
    // bold and the due date line, the last block, in normal weight.
    QCOMPARE(details->firstBlock().begin().fragment().charFormat().fontWeight(), int(QFont::Bold));
    QCOMPARE(details->lastBlock().begin().fragment().charFormat().fontWeight(), int(QFont::Normal));

    // Another row's details follow the selection; none selected, none shown.
    f.select(1);
    QCOMPARE(f.details(), QStringLiteral("Sow the beans\nStatus: Open\nPriority: \u2022\nDue Date: 3/1/2027"));
    f.list()->selectionModel()->clearSelection();
    QCOMPARE(f.details(), QString());
}

void TestPreviewToDoList::detailsShowWholeInAShortColumn_data()
{
    QTest::addColumn<QRect>("column");
    // The preview's column of the first-run window at 1280 x 800, and a taller one.
    QTest::newRow("the first-run window") << QRect(0, 0, 286, 456);
    // The same rect the fixture sets, so this row covers the size the other tests run at.
    QTest::newRow("a little taller") << QRect(0, 0, 304, 483);
}

// Opened with a click on its triangle in a short column, To-Dos shows the
// chosen to-do's details whole above the bottom bar, and its list a row or more.
void TestPreviewToDoList::detailsShowWholeInAShortColumn()
{
    QFETCH(QRect, column);
    Fixture f(s_showAll);
    f.pane->setPaneRect(column);
    // The pane is called directly because f.show() would open the section by code, and the click
    // below would then meet a section already open.
    QVERIFY(f.pane->ShowNote(threeToDos(), PreviewDisplayBuilder::Fields::Opened));
    f.find<QToolButton>("ToDoDisclosure")->click();
    QVERIFY(!f.list()->isHidden());
    f.select(0);
    auto* details = f.find<QTextEdit>("ToDoDisplayField");
    // Three line breaks make four lines, the number the height below is reckoned with. A line
    // added to the details changes both.
    QCOMPARE(details->toPlainText().count(QLatin1Char('\n')), 3);
    // Four lines: the text, the status, the priority and the due date.
    const int needed = 4 * details->fontMetrics().lineSpacing() + int(2 * details->document()->documentMargin())
        + 2 * details->frameWidth();
    // With a line spacing of 17, a document margin of 4 and a frame of 1, for example, 68 + 8 + 2
    // = 78 pixels are needed.
    QVERIFY2(details->height() >= needed, qPrintable(QStringLiteral("%1 of %2").arg(details->height()).arg(needed)));
    const QWidget* canvas = details->parentWidget();
    // The field's geometry is relative to its canvas, so the canvas's own offset is added.
    // QRect::bottom() is the last row inside the rect: 455 for a height of 456.
    QVERIFY(canvas->y() + details->geometry().bottom() <= column.bottom());
    QVERIFY(f.list()->height() >= f.list()->sizeHintForRow(0));
}

void TestPreviewToDoList::labelAndRowsOfOtherNotes_data()
{
    // The label follows the to-dos, not the rows listed: with both done it reads "To-Dos" whether
    // 0 or 2 rows show. "No To-Dos" is for a note that has none at all.
    QTest::addColumn<QString>("toDoShow");
    QTest::addColumn<QList<bool>>("done");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<QString>("details");
    // clang-format off
    QTest::newRow("no to-dos")          << s_hideCompleted << QList<bool> {}              << "No To-Dos"     << 0 << "";
    QTest::newRow("one open")           << s_hideCompleted << QList<bool> { false }       << "1 Open To-Do"  << 1 << "T0\nStatus: Open\nPriority: -\nDue Date: ";
    QTest::newRow("all done, open only")<< s_hideCompleted << QList<bool> { true, true }  << "To-Dos"        << 0 << "";
    QTest::newRow("all done, show all") << s_showAll       << QList<bool> { true, true }  << "To-Dos"        << 2 << "T0\nStatus: Completed\nPriority: -\nDue Date: ";
    // clang-format on
}

void TestPreviewToDoList::labelAndRowsOfOtherNotes()
{
    QFETCH(QString, toDoShow);
    QFETCH(QList<bool>, done);
    Fixture f(toDoShow);
    QList<ToDoObject> toDos;
    for (int i = 0; i < done.size(); ++i) {
        // One to-do per entry, named by its index: { true, true } makes T0 and T1, both done,
        // without priority or due date. T0 is expected in the first row.
        toDos << toDo(QStringLiteral("T%1").arg(i), done.at(i));
    }
    QVERIFY(f.show(noteWith(QStringLiteral("Other"), toDos)));
    // QTEST compares with the data column of that name, so these three columns need no QFETCH.
    QTEST(f.label(), "label");
    QTEST(f.rows()->rowCount(), "rowCount");
    QTEST(f.details(), "details");
    // A list with rows always starts with its first row selected; an empty one has no selection.
    QCOMPARE(f.selected(), f.rows()->rowCount() > 0 ? QList<int>({ 0 }) : QList<int>());
}

void TestPreviewToDoList::sortPopupReordersAndANewNotePutsItBack()
{
    Fixture f(s_showAll);
    // The six orders in the pop-up's order, a separator after the second.
    QCOMPARE(f.sortPopup()->count(), 7);
    const QList<ToDoSortOrder> orders = ToDoSortOrders::all();
    for (int i = 0; i < orders.size(); ++i) {
        // Orders 0 and 1 keep their index and the rest move up one past the separator: order 2 is
        // item 3, and order 5 is item 6, the last of seven.
        const int item = i < 2 ? i : i + 1;
        QCOMPARE(f.sortPopup()->itemData(item).toInt(), int(orders.at(i)));
        QCOMPARE(f.sortPopup()->itemText(item), ToDoSortOrders::caption(orders.at(i)));
    }
    // The separator carries no data, so a lookup by order cannot land on it.
    QVERIFY(!f.sortPopup()->itemData(2).isValid());

    QVERIFY(f.show(threeToDos()));
    // Open ones come first, High before Low, and the done one last.
    QCOMPARE(f.texts(), QStringList({ "Rake", "Sow the beans", "Water" }));
    f.chooseOrder(ToDoSortOrder::PriorityOnly);
    // By priority alone the done state no longer counts: High, Medium, Low.
    QCOMPARE(f.texts(), QStringList({ "Rake", "Water", "Sow the beans" }));
    // Here the done to-do comes first, the reverse of the first order. Only the top row is
    // checked, which leaves the order of the two open ones free.
    f.chooseOrder(ToDoSortOrder::StatusOnly);
    QCOMPARE(f.texts().first(), QStringLiteral("Water"));
    // The selection stays on its to-do.
    QCOMPARE(f.rows()->cell(f.selected().value(0), ToDoListCell::Text), QStringLiteral("Rake"));
    // Sow the beans is the only one with a due date and comes ahead of the two without.
    f.chooseOrder(ToDoSortOrder::DateOnly);
    QCOMPARE(f.texts().first(), QStringLiteral("Sow the beans"));

    // The same note shown again (after a tick, say) keeps the chosen order.
    QVERIFY(f.show(threeToDos()));
    QCOMPARE(f.sortPopup()->currentData().toInt(), int(ToDoSortOrder::DateOnly));
    QCOMPARE(f.texts().first(), QStringLiteral("Sow the beans"));

    // Another note starts from the first order.
    NoteItem other = threeToDos();
    // Title and to-dos stay the same; the path alone makes this another note.
    other.Path = QStringLiteral(":Work:Other:Other.Quillmo");
    QVERIFY(f.show(other));
    QCOMPARE(f.sortPopup()->currentIndex(), 0);
    QCOMPARE(f.texts(), QStringList({ "Rake", "Sow the beans", "Water" }));
    QCOMPARE(f.selected(), QList<int>({ 0 }));
}

// The due date of the selected row, drawn bold, is never cut short.
void TestPreviewToDoList::selectedDueDateShowsWhole()
{
    Fixture f(s_showAll);
    NoteItem note = threeToDos();
    // first() is Sow the beans in the note's own order, whatever row it gets. With two digits for
    // both month and day the date is longer than the one it replaces.
    note.ToDos.first().dueDate = QStringLiteral("12/27/2026");
    QVERIFY(f.show(note));
    const int sow = f.texts().indexOf(QStringLiteral("Sow the beans"));
    f.select(sow);
    // The cell may word the date differently from the stored text, so only the year is checked,
    // and the width is measured on what the cell shows.
    const QString shown = f.rows()->index(sow, ToDoListCell::DueDate).data().toString();
    QVERIFY(shown.contains(QLatin1String("2026")));
    QFont bold = f.list()->font();
    bold.setBold(true);
    // Asks for 4 pixels beyond the bold text: a date 70 wide needs a column of at least 74. The
    // header keeps the column widths although it is hidden.
    QVERIFY2(QFontMetrics(bold).horizontalAdvance(shown) + 4 <= f.list()->header()->sectionSize(ToDoListCell::DueDate),
             qPrintable(shown));
}

void TestPreviewToDoList::showOpenOnlyClickRefillsAndStoresTheSetting()
{
    Fixture f(s_hideCompleted);
    NoteItem note = threeToDos();
    // A second to-do with the same text, but done. It is hidden at first and comes into the list
    // with the click below.
    note.ToDos << toDo(QStringLiteral("Sow the beans"), true);
    QVERIFY(f.show(note));
    // Row 1 is Sow the beans. Its text is what the refill remembers, so the selection can return
    // after the rows are rebuilt.
    f.select(1);
    f.chooseOrder(ToDoSortOrder::TextOnly);

    // One click stores the setting, puts the pop-up back to the first order, refills the rows and
    // selects again by text; the checks below take these in turn.
    f.clickOpenOnly();
    QVERIFY(!f.openOnly()->isChecked());
    QCOMPARE(f.app.DefaultToDoShow, s_showAll);
    QCOMPARE(f.sortPopup()->currentIndex(), 0);
    // The done ones follow the open ones. Among them Water, with a priority, comes before the
    // second Sow the beans, which has none.
    QCOMPARE(f.texts(), QStringList({ "Rake", "Sow the beans", "Water", "Sow the beans" }));
    // Every row of the remembered text, the done one too.
    QCOMPARE(f.selected(), QList<int>({ 1, 3 }));
    // Takes the first two lines of the details. With two rows selected they describe the upper
    // one, which is open.
    QCOMPARE(f.details().section(QLatin1Char('\n'), 0, 1), QStringLiteral("Sow the beans\nStatus: Open"));

    // Row 2 is Water, which is done and so leaves the list with the next click.
    f.select(2);
    f.clickOpenOnly();
    QVERIFY(f.openOnly()->isChecked());
    QCOMPARE(f.app.DefaultToDoShow, s_hideCompleted);
    QCOMPARE(f.texts(), QStringList({ "Rake", "Sow the beans" }));
    // The remembered to-do is hidden now: nothing is selected.
    QCOMPARE(f.selected(), QList<int>());
    QCOMPARE(f.details(), QString());
    // The shown note's to-dos are left as they were.
    QCOMPARE(f.main->shownNote()->CurrentNoteItem->ToDos, note.ToDos);
}

void TestPreviewToDoList::boxSetByCodeStoresNothing()
{
    Fixture f(s_showAll);
    QVERIFY(!f.openOnly()->isChecked());
    QVERIFY(f.show(threeToDos()));
    // setChecked() emits toggled() but not clicked(). Neither the setting nor the rows follow it:
    // Water stays listed although the box is now checked.
    f.openOnly()->setChecked(true);
    QCOMPARE(f.app.DefaultToDoShow, s_showAll);
    QCOMPARE(f.rows()->rowCount(), 3);
}

void TestPreviewToDoList::noNoteEmptiesTheSection()
{
    Fixture f(s_showAll);
    QVERIFY(f.show(threeToDos()));
    QVERIFY(f.pane->ClearPreviewPane());
    QCOMPARE(f.rows()->rowCount(), 0);
    QCOMPARE(f.details(), QString());
    // With no note shown, the box's refill leaves the list empty.
    f.clickOpenOnly();
    QCOMPARE(f.rows()->rowCount(), 0);
    // The click stores the setting even with no note shown. The box began unchecked, so this click
    // checks it.
    QCOMPARE(f.app.DefaultToDoShow, s_hideCompleted);
}

void TestPreviewToDoList::connectedTickIsAsked()
{
    Fixture f(s_showAll);
    QVERIFY(f.show(threeToDos()));
    QList<ToDoRow> asked;
    QList<bool> states;
    // The connection lasts as long as this object. Declared after the two lists, it is destroyed
    // before them, so the lambda cannot run on lists that are gone.
    QObject receiver;
    QObject::connect(&f.pane->toDos(), &PreviewToDoList::toDoTicked, &receiver, [&](const ToDoRow& row, bool done) {
        asked << row;
        states << done;
    });
    const int rake = f.texts().indexOf(QStringLiteral("Rake"));
    QVERIFY(f.tick(rake, true));
    QCOMPARE(states, QList<bool>({ true }));
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().toDo.todoText, QStringLiteral("Rake"));
    // The row handed over already carries the new state, though Rake was open in the note.
    QVERIFY(asked.first().toDo.status);
    // The position is the index in the note's list, not the row: Rake is at the top of the list
    // but third in the note.
    QCOMPARE(asked.first().position, 2);
    // The receiver decides; the box shows the tick meanwhile.
    QCOMPARE(f.rows()->cell(rake, ToDoListCell::Done), QStringLiteral("true"));
}

void TestPreviewToDoList::rowColours()
{
    Fixture f(s_showAll);
    // The hooks capture these two by reference, so each assignment below counts at the next paint
    // without setting the hooks again.
    bool searching = false;
    QString search;
    // Starts from the pane's present hooks and replaces two, so the others keep working.
    PreviewPane::Hooks hooks = f.pane->hooks();
    hooks.inSearchMode = [&searching] { return searching; };
    hooks.searchText = [&search] { return search; };
    f.pane->setHooks(hooks);
    f.main->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
    QVERIFY(f.show(threeToDos()));
    // Showing the note selected row 0, and its highlight would cover the stripe to be measured.
    f.list()->selectionModel()->clearSelection();
    QTRY_VERIFY(f.list()->viewport()->height() > 0);

    // A point of each row clear of its text: the right end of the text column.
    const auto colourOf = [&f](int row) {
        // grab() paints the viewport afresh, so a changed search or theme is read at once, without
        // waiting for a repaint.
        const QImage image = f.list()->viewport()->grab().toImage();
        const QRect cell = f.list()->visualRect(f.rows()->index(row, ToDoListCell::Text));
        return image.pixelColor(cell.right() - 3, cell.center().y());
    };
    const QColor stripe(0xDF, 0xE5, 0xF1);
    const QColor white(Qt::white);
    QCOMPARE(colourOf(0), stripe);
    QCOMPARE(colourOf(1), white);
    QCOMPARE(colourOf(2), stripe);
    // The slots below the last row go on with the stripes.
    const QRect last = f.list()->visualRect(f.rows()->index(2, ToDoListCell::Text));
    // The slots for rows 3 and 4 must fit below the last row, or the pixels read next would lie
    // outside the picture.
    QVERIFY(last.bottom() + 2 * last.height() < f.list()->viewport()->height());
    const QImage below = f.list()->viewport()->grab().toImage();
    // Even rows are striped and odd ones white, so the empty slot 3 is white and slot 4 striped.
    QCOMPARE(below.pixelColor(last.right() - 3, last.center().y() + last.height()), white);
    QCOMPARE(below.pixelColor(last.right() - 3, last.center().y() + 2 * last.height()), stripe);

    const int beans = f.texts().indexOf(QStringLiteral("Sow the beans"));
    searching = true;
    search = QStringLiteral("BEANS kind:todos");
    QCOMPARE(colourOf(beans), QColor(0x00, 0xCF, 0x00));
    search = QStringLiteral("beans kind:title");
    QCOMPARE(colourOf(beans), beans % 2 == 0 ? stripe : white);
    searching = false;
    // The text still matches, but outside search mode no row is coloured for it.
    search = QStringLiteral("beans");
    QCOMPARE(colourOf(beans), beans % 2 == 0 ? stripe : white);

    // A user theme's selected row, the list not focused.
    WindowThemeObject* mine = WindowThemeObject::DuplicateTheme(f.app, QStringLiteral("Mine"));
    QVERIFY(mine);
    // Two different colours, so the checks can tell the highlight of a focused list from that of
    // an unfocused one.
    mine->WindowHiliteColorNotInFocus = QColor(10, 20, 30);
    mine->WindowHiliteColorInFocus = QColor(40, 50, 60);
    f.app.WindowTheme = QStringLiteral("Mine");
    f.select(1);
    // Moves the focus away from the list, so its selected row must take the not-in-focus colour.
    f.find<QWidget>("theNotes")->setFocus();
    QCOMPARE(colourOf(1), QColor(10, 20, 30));
    // A widget has keyboard focus only in the active window, so the window is activated before the
    // list is given the focus.
    f.main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.main.get()));
    f.list()->setFocus();
    QTRY_VERIFY(f.list()->hasFocus());
    QCOMPARE(colourOf(1), QColor(40, 50, 60));
    QCOMPARE(colourOf(0), stripe);
}

void TestPreviewToDoList::contextualClickActsOnThePointedRow()
{
    Fixture f(s_showAll);
    f.main->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
    QVERIFY(f.show(threeToDos()));
    // In viewport coordinates, which is what the clicks below take. Rows neither move nor scroll
    // in this test, so the point stays good throughout.
    const QPoint row2 = f.list()->visualRect(f.rows()->index(2, ToDoListCell::Text)).center();
    int menus = 0;
    // Stands in for running the menu, which would block until the user picked something. It counts
    // the calls, and null means that nothing was chosen.
    f.main->rowCommands().menuExec = [&menus](QMenu&, const QPoint&) -> QAction* {
        ++menus;
        return nullptr;
    };
    // A row outside the selection is selected first; the menu acts on it.
    QTest::mouseClick(f.list()->viewport(), Qt::RightButton, {}, row2);
    QCOMPARE(f.selected(), QList<int>({ 2 }));
    // The menu may come only after further events are handled, so the count is waited for.
    QTRY_COMPARE(menus, 1);
    // On a row of the selection, the selection stays.
    QTest::mouseClick(f.list()->viewport(),
                      Qt::LeftButton,
                      Qt::ControlModifier,
                      f.list()->visualRect(f.rows()->index(0, ToDoListCell::Text)).center());
    // Two rows are selected now, so the next right click can show that it does not narrow the
    // selection to the row under it.
    QCOMPARE(f.selected(), QList<int>({ 0, 2 }));
    QTest::mouseClick(f.list()->viewport(), Qt::RightButton, {}, row2);
    QCOMPARE(f.selected(), QList<int>({ 0, 2 }));
    QTRY_COMPARE(menus, 2);
    // With no row selected, the row pointed at is selected and its menu shows.
    f.list()->selectionModel()->clearSelection();
    QTest::mouseClick(f.list()->viewport(), Qt::RightButton, {}, row2);
    QCOMPARE(f.selected(), QList<int>({ 2 }));
    QTRY_COMPARE(menus, 3);
}

void TestPreviewToDoList::doubleClickOpensTheNote()
{
    Fixture f(s_showAll);
    const QString path = QStringLiteral(":Garden:Spring:Spring.Quillmo");
    // The file goes where the colon path points below the documents folder:
    // ":Garden:Spring:Spring.Quillmo" becomes "/Garden/Spring/Spring.Quillmo". The reader below
    // loads it from there.
    TestFiles::write(f.app.QuillmarDocsPath + QStringLiteral("/Garden/Spring/Spring.Quillmo"),
                     TestFiles::fixture(QStringLiteral("notes/todos-attachments.Quillmo")));
    ScriptedDialogs reading;
    std::optional<NoteItem> note = NoteFileReader(f.app.QuillmarDocsPath, reading).MakeNoteItemFromXML(path);
    QVERIFY(note);
    note->Path = path;
    f.main->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
    QVERIFY(f.show(*note));
    QCOMPARE(f.texts(), QStringList({ "Cut the hedge", "Water the roses", "Sow the beans" }));
    const QPoint row0 = f.list()->visualRect(f.rows()->index(0, ToDoListCell::Text)).center();

    // Without a selected row nothing opens.
    f.list()->selectionModel()->clearSelection();
    // Otherwise the double click's own first press would select the row, and the case without a
    // selection could not be reached.
    f.list()->setSelectionMode(QAbstractItemView::NoSelection);
    QTest::mouseDClick(f.list()->viewport(), Qt::LeftButton, {}, row0);
    // There is no event to wait for when nothing should happen, so a short fixed wait gives a late
    // window time to appear.
    QTest::qWait(50);
    QVERIFY(openNoteWindows().isEmpty());

    f.list()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    QTest::mouseClick(f.list()->viewport(), Qt::LeftButton, {}, row0);
    QTest::mouseDClick(f.list()->viewport(), Qt::LeftButton, {}, row0);
    // Exactly one window: the single click before it must not open another.
    QTRY_COMPARE(openNoteWindows().size(), 1);
    QVERIFY(openNoteWindows().first()->windowTitle().contains(QStringLiteral("Spring")));
    // A top-level window which no fixture member holds, deleted here while the fixture still
    // stands.
    delete openNoteWindows().first();
}

// Supplies main() with a QApplication. The .moc include after it is needed because a class with
// Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(TestPreviewToDoList)
#include "tst_previewtodolist.moc"
