/*
 * Runs the attachment commands of a note window: the list's context menu, the Attach pop-up, and
 * the File, Edit and Create commands that flag, save, show or make attachments. One Started
 * fixture is shared by all tests, so init() resets its settings and cleanup() drops the note
 * windows and checks that each scripted answer was used. Menus need no user: a test sets menuExec,
 * which receives the filled menu and returns the chosen action, or null for none. Outcomes are
 * read from the list's rows, the note's record, the recorded dialog requests and the files on
 * disk.
 */
#include "core/attachments/AttachmentColumns.h"
#include "core/browser/DetailsColumn.h"
#include "core/mainwin/BrowserRestore.h"
#include "core/notewin_base/SaveInteraction.h"
#include "gui/app/App.h"
#include "gui/attachments/AttachmentContextMenu.h"
#include "gui/attachments/AttachmentFileCommands.h"
#include "gui/attachments/AttachmentListModel.h"
#include "gui/attachments/AttachmentListView.h"
#include "gui/attachments/AttachmentMenuCommands.h"
#include "gui/browser/DetailsTableModel.h"
#include "gui/mainwin/BrowserPane.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowLoading.h"
#include "gui/mainwin/NoteWindowOpener.h"
#include "gui/notewin/NoteWinToolBar.h"
#include "gui/notewin/NoteWindow.h"
#include "gui/notewin_base/QuillmarWindow_SuperClass.h"
#include "platform/desktop/FakeDesktopServices.h"
#include "platform/keystore/MemoryKeyStore.h"
#include "platform/office/OdfOfficeDocuments.h"
#include "support/MenuCommandNamed.h"
#include "support/BrowserClicks.h"
#include "support/FaultyFileOps.h"
#include "support/AttachmentWindowsStart.h"
#include "support/MainWindowStart.h"
#include "support/NoteWindowsStart.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFiles.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <QXmlStreamReader>

#include <algorithm>
#include <memory>

using namespace AttachmentColumns;

namespace {

// A new user's start with the note Alpha in Work; the office documents are
// the real maker.
struct Started : AttachmentWindowsStart
{
    // This start() hides the one in the base class, so the base is called by its qualified name.
    // The document maker is put in place before the base start runs.
    bool start()
    {
        app().setOfficeDocuments(std::make_unique<OdfOfficeDocuments>());
        return AttachmentWindowsStart::start({ QStringLiteral("Alpha") });
    }
    QString alphaPath() const { return pathOf(QStringLiteral("Alpha")); }
    NoteWindow* editAlpha() const { return edit(QStringLiteral("Alpha")); }
    QString alphaAttachments() const { return attachmentsOf(QStringLiteral("Alpha")); }
};

// The window must not be null here or in the two helpers below; the tests check it with QVERIFY
// first.
AttachmentListView* listOf(NoteWindow* window)
{
    return window->controls().AttListBox;
}

AttachmentListModel* rowsOf(NoteWindow* window)
{
    return listOf(window)->attachments();
}

AttachmentContextMenu* menusOf(NoteWindow* window)
{
    return window->findChild<AttachmentContextMenu*>(QStringLiteral("AttachmentContextMenu"));
}

// Puts a menu into words: "-" for a separator and " (disabled)" after a greyed item, so that one
// list comparison covers captions, order, grouping and enabled state.
QStringList itemsOf(const QMenu& menu)
{
    QStringList items;
    for (const QAction* action : menu.actions()) {
        items.append(action->isSeparator() ? QStringLiteral("-") : action->text());
        if (!action->isSeparator() && !action->isEnabled()) {
            items.last() += QStringLiteral(" (disabled)");
        }
    }
    return items;
}

// Shows the window's list menu ("list") or Attach pop-up ("popup") and
// chooses the item captioned so after every caption was reworded, as a
// translation would; false when no such item was shown.
bool chooseReworded(NoteWindow* window, const QString& menu, const QString& caption)
{
    AttachmentContextMenu* menus = menusOf(window);
    bool shown = false;
    // The lambda holds references to locals of this function, which is why menuExec is cleared
    // again before returning.
    menus->menuExec = [&](QMenu& shownMenu, const QPoint&) {
        QAction* chosen = nullptr;
        // Each caption is compared before it is changed, so the search sees the original text. The
        // chosen action then reads "[ATTACH A FILE...]", for example, and the command can be
        // recognised only by the action itself, not by its words.
        for (QAction* action : shownMenu.actions()) {
            if (action->isSeparator()) {
                continue;
            }
            if (action->text() == caption) {
                chosen = action;
            }
            action->setText(QStringLiteral("[%1]").arg(action->text().toUpper()));
        }
        // If the menu is never shown the lambda does not run and shown keeps its false, the same
        // result as for a missing caption.
        shown = chosen != nullptr;
        return chosen;
    };
    if (menu == QLatin1String("list")) {
        menus->showListMenu(QPoint());
    } else {
        menus->showAttachPopUp(QPoint());
    }
    menus->menuExec = nullptr;
    return shown;
}

// Rows that stand for attachments without files behind them.
QList<QStringList> plainRows(int count)
{
    // Each row has only two cells, a name and a path: a count of 2 gives r0.pdf and r1.pdf under
    // /nowhere.
    QList<QStringList> rows;
    for (int i = 0; i < count; ++i) {
        rows.append({ QStringLiteral("r%1.pdf").arg(i), QStringLiteral("/nowhere/r%1.pdf").arg(i) });
    }
    return rows;
}

// This must stay above s_popUp, which is built from it: constants in one source file are
// initialised from top to bottom.
const QStringList s_attach = { "Attach a File...", "-", "Attach a File as a Copy...", "Attach a File as an Alias..." };
// The Attach pop-up offers the new documents too.
const QStringList s_popUp = s_attach + QStringList { "-", "Attach new Excel File...", "Attach new Word File..." };

// The preview's share of the commands on a window of its own, showing no note.
class PreviewStandIn : public QuillmarWindow_SuperClass
{
public:
    // The list is a child of the window, so Qt deletes it with the window. The section marks it as
    // the main window's and is moved into the base class, so it must not be used after that.
    explicit PreviewStandIn(App& app)
        : QuillmarWindow_SuperClass(app)
        , list(new AttachmentListView(this))
    {
        AttachmentOperations::Section section;
        section.list = list;
        section.isMainWindow = true;
        setAttachmentSection(std::move(section));
    }
    Kind listedKind() const override { return Kind::Main; }
    // Hands out the window's own state, which no test fills, so the commands find a window without
    // a note.
    ShownNoteState* shownNote() override { return &shown; }

    ShownNoteState shown;
    AttachmentListView* list;
};

} // namespace

// The slots come in pairs: X_data() fills a table and X() runs once for each of its rows. init()
// and cleanup() run around every row, not just around every slot.
class TestAttachmentCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void listMenu_data();
    void listMenu();
    void attachPopUp_data();
    void attachPopUp();
    void oneMenuAtATime_data();
    void oneMenuAtATime();
    void attachCommands_data();
    void attachCommands();
    void toggleFlag_data();
    void toggleFlag();
    void menuItemsAnswered();
    void saveAttachment_data();
    void saveAttachment();
    void showFolder_data();
    void showFolder();
    void newDocument_data();
    void newDocument();
    void noNoteInThePreviewAsksNothing();

private:
    NoteWindow* freshAlpha();
    NoteWindow* window(const QString& which, int rows);

    // Built once in initTestCase() and kept for all tests. QTEST_MAIN creates the QApplication
    // before the test object, so the fixture and its windows are gone before the application is.
    std::unique_ptr<Started> m_f;
};

void TestAttachmentCommands::initTestCase()
{
    // Fixed before the fixture is built, so that no text it formats depends on the locale of the
    // machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    m_f = std::make_unique<Started>();
    QVERIFY(m_f->start());
}

void TestAttachmentCommands::init()
{
    m_f->main->state().isIndexLoading = false;
    m_f->desktop->calls.clear();
    // attachCommands() changes both settings; without this reset its last row would decide how
    // later tests attach.
    m_f->app().DefaultAttachOption = QStringLiteral("Alias");
    m_f->app().DefaultAttachACopy = false;
}

void TestAttachmentCommands::cleanup()
{
    // A failing QVERIFY leaves cleanup() at once and skips the lines after it, which is one reason
    // why init() clears the loading flag again.
    QVERIFY(dropNoteWindows());
    QVERIFY(m_f->dialogs->allAnswersUsed());
    // Tests count requests and notices from zero, so records left by an earlier row would spoil
    // checks such as "exactly one file request".
    m_f->dialogs->clearRecords();
    m_f->main->state().isIndexLoading = false;
}

// Gives Alpha's window with no attachment rows and no Attachments folder, whatever the previous
// row left. Leftover rows are removed and that is saved first, then the folder is deleted. Null
// when the window could not be opened, so callers check it.
NoteWindow* TestAttachmentCommands::freshAlpha()
{
    NoteWindow* window = m_f->editAlpha();
    if (window && rowsOf(window)->rowCount() > 0) {
        rowsOf(window)->setRows({});
        window->saveNote(SaveInteraction::UpdateExisting);
    }
    QDir(m_f->alphaAttachments()).removeRecursively();
    return window;
}

// "saved": Alpha; "new": a never-saved note. Rows without files behind them.
NoteWindow* TestAttachmentCommands::window(const QString& which, int rows)
{
    // Any word other than "new" means Alpha.
    NoteWindow* window = which == QLatin1String("new") ? m_f->main->noteWindows().NewNote_Preface() : freshAlpha();
    if (window) {
        rowsOf(window)->setRows(plainRows(rows));
        // The list is opened so that a test can click and select in it.
        window->ShowAttachments(true);
    }
    return window;
}

void TestAttachmentCommands::listMenu_data()
{
    QTest::addColumn<QString>("note");
    QTest::addColumn<bool>("loading");
    QTest::addColumn<bool>("selection");
    QTest::addColumn<QStringList>("items"); // none: the menu is not shown

    // The menu is put together from three parts. The attach items need an index that is not
    // loading, the folder item needs a saved note as well, and the last part needs a selection.
    // When only the last part remains, its own leading separator opens the menu.
    const QStringList folder = { "-", "Show Attachments Folder" };
    const QStringList selected = { "-", "Save Attachment to...", "Toggle Attachment Flag" };
    // clang-format off
    QTest::newRow("saved, selected") << "saved" << false << true << s_attach + folder + selected;
    QTest::newRow("saved, none selected") << "saved" << false << false << s_attach + folder;
    QTest::newRow("never saved, selected") << "new" << false << true << s_attach + selected;
    QTest::newRow("never saved, none selected") << "new" << false << false << s_attach;
    QTest::newRow("loading, selected") << "saved" << true << true << selected;
    QTest::newRow("loading, never saved, selected") << "new" << true << true << selected;
    // With neither attach items nor a selection nothing is left to offer, and an empty list here
    // stands for a menu that does not appear at all.
    QTest::newRow("loading, none selected") << "saved" << true << false << QStringList();
    // clang-format on
}

void TestAttachmentCommands::listMenu()
{
    QFETCH(QString, note);
    QFETCH(bool, loading);
    QFETCH(bool, selection);
    QFETCH(QStringList, items);

    NoteWindow* w = window(note, 2);
    QVERIFY(w);
    w->show();
    // The click below needs real screen coordinates, so the window has to be up first.
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // Row 1 is the second of the two rows; an empty list clears the selection.
    select(listOf(w), selection ? QList<int> { 1 } : QList<int>());
    m_f->main->state().isIndexLoading = loading;
    const bool dirty = w->state().shown.isNoteDirty;
    // An optional, so that a menu never shown (no value) can be told from one shown with no items.
    std::optional<QStringList> shown;
    // Returning null is the same as closing the menu without a choice, so the checks at the end
    // can demand an unchanged note.
    menusOf(w)->menuExec = [&](QMenu& menu, const QPoint&) {
        shown = itemsOf(menu);
        return nullptr;
    };
    // A right-click as the window system delivers it.
    QWidget* viewport = listOf(w)->viewport();
    const QPoint at(5, 5);
    // Item views get their mouse events through the viewport, so the event goes there, with the
    // point given both in viewport and in screen coordinates.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &event);
    // The menu opens once the right-click's event has returned.
    QTRY_VERIFY(!menusOf(w)->opening());

    if (items.isEmpty()) {
        QVERIFY(!shown);
    } else {
        QVERIFY(shown);
        QCOMPARE(*shown, items);
    }
    QCOMPARE(menusOf(w)->AttCM()->objectName(), QStringLiteral("AttCM"));
    // Closing the menu without a choice ran nothing.
    QCOMPARE(rowsOf(w)->rowCount(), 2);
    QCOMPARE(w->state().shown.isNoteDirty, dirty);
}

void TestAttachmentCommands::attachPopUp_data()
{
    // For a saved note the pop-up offers the flag toggle as soon as there are rows, selected or
    // not, unlike the list menu. A never-saved note gets neither folder nor toggle, and loading
    // leaves the pop-up as it is.
    QTest::addColumn<QString>("note");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("loading");
    QTest::addColumn<QStringList>("items");

    // clang-format off
    QTest::newRow("saved with rows, none selected")
        << "saved" << 2 << false << s_popUp + QStringList { "-", "Show Attachments Folder", "Toggle Attachment Flag" };
    QTest::newRow("saved without rows") << "saved" << 0 << false
                                        << s_popUp + QStringList { "-", "Show Attachments Folder" };
    QTest::newRow("never saved with rows") << "new" << 2 << false << s_popUp;
    QTest::newRow("loading changes nothing")
        << "saved" << 1 << true << s_popUp + QStringList { "-", "Show Attachments Folder", "Toggle Attachment Flag" };
    // clang-format on
}

void TestAttachmentCommands::attachPopUp()
{
    QFETCH(QString, note);
    QFETCH(int, rows);
    QFETCH(bool, loading);
    QFETCH(QStringList, items);

    NoteWindow* w = window(note, rows);
    QVERIFY(w);
    m_f->main->state().isIndexLoading = loading;
    const bool dirty = w->state().shown.isNoteDirty;
    std::optional<QStringList> shown;
    menusOf(w)->menuExec = [&](QMenu& menu, const QPoint&) {
        shown = itemsOf(menu);
        // No selection: the toggle does nothing.
        const QList<QAction*> actions = menu.actions();
        // Picks the toggle where the menu has it. For rows without it the search ends at end(),
        // which must not be dereferenced, so null is returned and the menu closes without a
        // choice.
        const auto toggle = std::find_if(actions.begin(), actions.end(), [](const QAction* action) {
            return action->text() == QLatin1String("Toggle Attachment Flag");
        });
        return toggle == actions.end() ? nullptr : *toggle;
    };
    QAction* attach = w->toolBar()->button(QStringLiteral("Attach"));
    QVERIFY(attach);
    QVERIFY(attach->isEnabled());
    attach->trigger();
    // The pop-up opens once the press has returned.
    QTRY_VERIFY(!menusOf(w)->opening());
    QVERIFY(shown);
    QCOMPARE(*shown, items);
    // The expected list is as many empty cells as there are rows, so 2 rows give two empty
    // strings: choosing the toggle with nothing selected flagged nothing.
    QCOMPARE(column(rowsOf(w), Flag), QStringList(rows, QString()));
    QCOMPARE(w->state().shown.isNoteDirty, dirty);
    // No busy cursor may be left over once the pop-up has closed.
    QVERIFY(!QApplication::overrideCursor());
}

void TestAttachmentCommands::oneMenuAtATime_data()
{
    QTest::addColumn<bool>("closing");
    QTest::addColumn<QStringList>("opened"); // the menus shown, in order

    // A second press of the button (a screen reader's, say) while the pop-up is up.
    QTest::newRow("pressed while up") << false << QStringList { "Attach" };
    // A right-click on the list as the pop-up closes: the list's menu follows it.
    QTest::newRow("right-click while closing") << true << QStringList { "Attach", "List" };
}

// While a window's attachment menu is up no other comes over it; one asked
// for as it closes opens after it.
void TestAttachmentCommands::oneMenuAtATime()
{
    QFETCH(bool, closing);
    QFETCH(QStringList, opened);

    NoteWindow* w = window(QStringLiteral("saved"), 2);
    QVERIFY(w);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QAction* attach = w->toolBar()->button(QStringLiteral("Attach"));
    QVERIFY(attach);
    const bool dirty = w->state().shown.isNoteDirty;
    QStringList shown;
    // Stands in for the menu's own loop. Only the first menu causes a second request; without the
    // size check each menu shown would ask for yet another.
    menusOf(w)->menuExec = [&](QMenu& menu, const QPoint& at) -> QAction* {
        shown.append(&menu == menusOf(w)->AttCM() ? QStringLiteral("List") : QStringLiteral("Attach"));
        if (shown.size() == 1) {
            // popup() returns at once, so the menu is truly visible while the rest of this
            // function acts as the user.
            menu.popup(at);
            if (closing) {
                // Hidden first, then the right-click: the request comes while this call has not
                // returned but the menu is already closing, so it has to be kept and answered
                // afterwards.
                menu.hide();
                QWidget* viewport = listOf(w)->viewport();
                QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), viewport->mapToGlobal(QPoint(5, 5)));
                QApplication::sendEvent(viewport, &event);
            } else {
                // Pressed while the menu is still visible, so this request has to be dropped;
                // hiding comes only after it.
                attach->trigger();
                menu.hide();
            }
        }
        return nullptr;
    };
    attach->trigger();
    QTRY_VERIFY(!menusOf(w)->opening());
    // The list's menu may open in a later turn of the event loop, so the comparison is retried and
    // not made once.
    QTRY_COMPARE(shown, opened);
    // The lambda refers to locals of this test and must not outlive them.
    menusOf(w)->menuExec = nullptr;
    // Closed without a choice: nothing ran.
    QCOMPARE(rowsOf(w)->rowCount(), 2);
    QCOMPARE(w->state().shown.isNoteDirty, dirty);
}

// In these rows only the plain "Attach a File..." with the copy default off fills the move cell,
// with "1". The explicit copy and alias items leave it empty whatever DefaultAttachOption holds,
// and the accept button reads "Attach Alias" just for aliases.
void TestAttachmentCommands::attachCommands_data()
{
    QTest::addColumn<QString>("menu"); // "list" or "popup"
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("option"); // DefaultAttachOption
    QTest::addColumn<bool>("copyDefault"); // DefaultAttachACopy
    QTest::addColumn<QString>("kind"); // the new row's kind cell
    QTest::addColumn<QString>("move"); // its move cell
    QTest::addColumn<QString>("button"); // the open dialog's accept button

    // clang-format off
    QTest::newRow("attach moves the file in") << "list" << "Attach a File..." << "Alias" << false << "0" << "1"
                                              << "Attach";
    QTest::newRow("attach with copies the default") << "popup" << "Attach a File..." << "Alias" << true << "0" << ""
                                                    << "Attach";
    QTest::newRow("copy under Alias") << "list" << "Attach a File as a Copy..." << "Alias" << false << "0" << ""
                                      << "Attach";
    QTest::newRow("alias under Alias") << "popup" << "Attach a File as an Alias..." << "Alias" << false << "1" << ""
                                       << "Attach Alias";
    QTest::newRow("copy under Copy") << "popup" << "Attach a File as a Copy..." << "Copy" << false << "0" << ""
                                     << "Attach";
    // The case of the setting must not matter: with "copy" the alias item still makes an alias, as
    // it does with "Copy".
    QTest::newRow("alias under Copy, setting in lower case")
        << "list" << "Attach a File as an Alias..." << "copy" << false << "1" << "" << "Attach Alias";
    QTest::newRow("alias with no setting") << "list" << "Attach a File as an Alias..." << "" << false << "1" << ""
                                           << "Attach Alias";
    // clang-format on
}

void TestAttachmentCommands::attachCommands()
{
    QFETCH(QString, menu);
    QFETCH(QString, item);
    QFETCH(QString, option);
    QFETCH(bool, copyDefault);
    QFETCH(QString, kind);
    QFETCH(QString, move);
    QFETCH(QString, button);

    m_f->app().DefaultAttachOption = option;
    m_f->app().DefaultAttachACopy = copyDefault;
    NoteWindow* w = window(QStringLiteral("saved"), 0);
    QVERIFY(w);
    const QString file = m_f->file(QStringLiteral("Report.pdf"));
    // Queued before the menu is used, because the file dialog opens inside chooseReworded().
    m_f->dialogs->answer(ScriptedDialogs::Kind::OpenFile, file);
    QVERIFY(chooseReworded(w, menu, item));
    QCOMPARE(rowsOf(w)->rowCount(), 1);
    // Compares meaning and not text: isCopyKind() must be true for the rows that expect "0" and
    // false for those that expect "1", whatever the cell literally holds.
    QCOMPARE(AttachmentColumns::isCopyKind(rowsOf(w)->row(0).value(Kind)), kind == QLatin1String("0"));
    QCOMPARE(rowsOf(w)->row(0).value(MoveIn), move);
    QCOMPARE(m_f->dialogs->fileRequests.size(), 1);
    QCOMPARE(m_f->dialogs->fileRequests.first().acceptCaption, button);
    QVERIFY(w->state().shown.isNoteDirty);
}

// The list's cells and the note's record are set up separately, because a toggle has to change
// both and they need not have the same length. The row number serves as the index in each.
void TestAttachmentCommands::toggleFlag_data()
{
    QTest::addColumn<QString>("via"); // "edit", "list", "popup"
    QTest::addColumn<QString>("item");
    QTest::addColumn<QStringList>("cells"); // flag cells before
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<int>("recordPaths");
    QTest::addColumn<QStringList>("recordFlags");
    QTest::addColumn<QStringList>("cellsAfter");
    QTest::addColumn<QStringList>("recordAfter");

    // clang-format off
    QTest::newRow("three rows, one flagged, each inverted")
        << "edit" << "" << QStringList { "", "true", "" } << QList<int> { 0, 1, 2 } << 3
        << QStringList { "", "true", "" } << QStringList { "true", "", "true" } << QStringList { "true", "", "true" };
    // The record has three paths but a single flag. Toggling rows 1 and 2 has to lengthen the
    // flags to three first, so { "" } ends as { "", "true", "true" } and nothing is written past
    // the end.
    QTest::newRow("three paths and one flag: no overrun")
        << "list" << "Toggle Attachment Flag" << QStringList { "", "", "" } << QList<int> { 1, 2 } << 3
        << QStringList { "" } << QStringList { "", "true", "true" } << QStringList { "", "true", "true" };
    QTest::newRow("from the pop-up")
        << "popup" << "Toggle Attachment Flag" << QStringList { "true", "" } << QList<int> { 0 } << 2
        << QStringList { "true", "" } << QStringList { "", "" } << QStringList { "", "" };
    // Row 2 has no path in the record, which knows only rows 0 and 1. The cell in the list is
    // flagged, while the record keeps its two flags and gains no third.
    QTest::newRow("a row added since the note was shown")
        << "list" << "Toggle Attachment Flag" << QStringList { "", "", "" } << QList<int> { 2 } << 2
        << QStringList { "", "" } << QStringList { "", "", "true" } << QStringList { "", "" };
    // clang-format on
}

void TestAttachmentCommands::toggleFlag()
{
    QFETCH(QString, via);
    QFETCH(QString, item);
    QFETCH(QStringList, cells);
    QFETCH(QList<int>, selected);
    QFETCH(int, recordPaths);
    QFETCH(QStringList, recordFlags);
    QFETCH(QStringList, cellsAfter);
    QFETCH(QStringList, recordAfter);

    NoteWindow* w = window(QStringLiteral("saved"), int(cells.size()));
    QVERIFY(w);
    for (int row = 0; row < cells.size(); ++row) {
        rowsOf(w)->setCell(row, Flag, cells.at(row));
    }
    // Refers to the record the window is showing, so the lines below edit it in place. The checks
    // at the end fetch it through the window's state again.
    NoteItem& record = *w->state().shown.CurrentNoteItem;
    record.AttachmentPaths.clear();
    for (int i = 0; i < recordPaths; ++i) {
        record.AttachmentPaths.append(QStringLiteral(":Work:r%1.pdf").arg(i));
    }
    record.AttachmentFlags = recordFlags;
    // Emptied so that the count at the end comes from this toggle alone.
    w->state().shown.ModFieldNames.clear();
    select(listOf(w), selected);

    // The Edit menu's way goes straight through the window's command handling, without a menu to
    // choose from.
    if (via == QLatin1String("edit")) {
        QVERIFY(w->answersMenuCommand(MenuCommand::EditToggleAttachmentFlag));
        QVERIFY(w->handleMenuCommand(MenuCommand::EditToggleAttachmentFlag));
    } else {
        QVERIFY(chooseReworded(w, via, item));
    }
    QCOMPARE(column(rowsOf(w), Flag), cellsAfter);
    QCOMPARE(w->state().shown.CurrentNoteItem->AttachmentFlags, recordAfter);
    QVERIFY(w->state().shown.isNoteDirty);
    // Exactly one entry, even when three rows were toggled: the field is noted once for each
    // change of the note, not once for each row.
    QCOMPARE(w->state().shown.ModFieldNames.count(QStringLiteral("Attachment")), 1);
}

void TestAttachmentCommands::menuItemsAnswered()
{
    NoteWindow* w = window(QStringLiteral("saved"), 1);
    QVERIFY(w);
    // The name doubles as the failure message, since a plain QVERIFY in a loop would not say which
    // command went unanswered.
    for (const char* name : { "FileSaveAttachment",
                              "FileShowAttachmentFolder",
                              "CreateAttachmentNewExcelfile",
                              "CreateAttachmentNewWordfile",
                              "EditToggleAttachmentFlag" }) {
        QVERIFY2(w->answersMenuCommand(commandNamed(QLatin1String(name))), name);
        // The main window has its attachment menus too.
        QVERIFY2(m_f->main->attachmentCommands()->answersMenuCommand(commandNamed(QLatin1String(name))), name);
    }
}

void TestAttachmentCommands::saveAttachment_data()
{
    QTest::addColumn<QString>("via"); // "file" (the File menu) or "list"
    QTest::addColumn<QStringList>("names"); // stored copies; "gone:" ones are removed after the save
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QString>("folder"); // "out", "cancel", "refusing"
    QTest::addColumn<QStringList>("already");
    QTest::addColumn<QStringList>("arrived"); // files in the folder afterwards, by name
    QTest::addColumn<QStringList>("notices");

    // clang-format off
    QTest::newRow("three copies arrive") << "file" << QStringList { "a.pdf", "b.txt", "c.png" } << QList<int> { 0, 1, 2 }
                                         << "out" << QStringList() << QStringList { "a.pdf", "b.txt", "c.png" }
                                         << QStringList();
    QTest::newRow("only the selected") << "list" << QStringList { "a.pdf", "b.txt", "c.png" } << QList<int> { 1 }
                                       << "out" << QStringList() << QStringList { "b.txt" } << QStringList();
    // The missing file is skipped with a notice of its own, and the files after it are still
    // copied.
    QTest::newRow("a missing file, the others copy")
        << "list" << QStringList { "a.pdf", "gone:b.txt", "c.png" } << QList<int> { 0, 1, 2 } << "out" << QStringList()
        << QStringList { "a.pdf", "c.png" }
        << QStringList { "The original file b.txt can't be found.  This file will be skipped." };
    // The counter goes before the extension, so a second report.pdf arrives as "report 1.pdf".
    // That name also sorts first, as a space comes before a dot.
    QTest::newRow("a clash gets a free name")
        << "file" << QStringList { "report.pdf" } << QList<int> { 0 } << "out" << QStringList { "report.pdf" }
        << QStringList { "report 1.pdf", "report.pdf" } << QStringList();
    QTest::newRow("cancelled") << "file" << QStringList { "a.pdf" } << QList<int> { 0 } << "cancel" << QStringList()
                               << QStringList() << QStringList();
    // The folder is asked for even with nothing selected, so an answer has to be ready here too.
    QTest::newRow("none selected: asked, nothing copied")
        << "file" << QStringList { "a.pdf" } << QList<int>() << "out" << QStringList() << QStringList() << QStringList();
    // "refused" is a marker and not the message itself; the test then looks for a single notice
    // that names both files.
    QTest::newRow("a folder that refuses is reported")
        << "file" << QStringList { "a.pdf", "b.txt" } << QList<int> { 0, 1 } << "refusing" << QStringList()
        << QStringList() << QStringList { "refused" };
    // clang-format on
}

void TestAttachmentCommands::saveAttachment()
{
    QFETCH(QString, via);
    QFETCH(QStringList, names);
    QFETCH(QList<int>, selected);
    QFETCH(QString, folder);
    QFETCH(QStringList, already);
    QFETCH(QStringList, arrived);
    QFETCH(QStringList, notices);

    NoteWindow* w = freshAlpha();
    QVERIFY(w);
    QStringList gone;
    // A copy and not a reference, because the prefix is cut off: "gone:" has 5 characters, so
    // "gone:b.txt" becomes "b.txt".
    for (QString name : names) {
        if (name.startsWith(QLatin1String("gone:"))) {
            name = name.mid(5);
            gone.append(name);
        }
        // The content of each file is its own name, so the contents found later tell which file
        // was copied where.
        w->AttachFile(m_f->file(name, name.toUtf8()), false, false);
    }
    // Saving stores the copies in Alpha's Attachments folder. Only after that can the "gone" ones
    // be deleted behind the note's back, which the next loop does.
    QVERIFY(w->saveNote(SaveInteraction::UpdateExisting));
    for (const QString& name : gone) {
        QVERIFY(QFile::remove(m_f->alphaAttachments() + QLatin1Char('/') + name));
    }
    QTemporaryDir out;
    for (const QString& name : already) {
        TestFiles::write(out.filePath(name), "theirs");
    }
    m_f->dialogs->answer(ScriptedDialogs::Kind::Folder,
                         folder == QLatin1String("cancel") ? std::nullopt : std::optional<QString>(out.path()));
    select(listOf(w), selected);
    {
        // Nothing passes this object on, so it takes effect just by existing, and the block ends
        // its life before the folder is read. With failIf unset it serves the other rows as well.
        FaultyFileOps refusing(*m_f->scratch.files);
        if (folder == QLatin1String("refusing")) {
            refusing.failErrno = EACCES;
            // Only paths under the chosen folder are refused, whatever the operation, so the
            // stored copies can still be read and the fault lies with the target alone.
            refusing.failIf = [&](FaultyFileOps::Op, const QString& path) { return path.startsWith(out.path()); };
        }
        if (via == QLatin1String("file")) {
            QVERIFY(w->handleMenuCommand(MenuCommand::FileSaveAttachment));
        } else {
            QVERIFY(chooseReworded(w, QStringLiteral("list"), QStringLiteral("Save Attachment to...")));
        }
    }
    // One request even for the cancelled row and the one without a selection.
    QCOMPARE(m_f->dialogs->folderRequests.size(), 1);
    QCOMPARE(QDir(out.path()).entryList(QDir::Files, QDir::Name), arrived);
    for (const QString& name : arrived) {
        if (!already.contains(name)) {
            // Takes the counter out again to find the content to expect: "report 1.pdf" was copied
            // from report.pdf and holds that name. Names in the table must not contain " 1" for
            // another reason.
            const QString source
                = name.contains(QLatin1String(" 1")) ? QString(name).remove(QLatin1String(" 1")) : name;
            QCOMPARE(TestFiles::contents(out.filePath(name)), source.toUtf8());
        }
    }
    // A file that was there before keeps its own content, so a clash never overwrites it.
    for (const QString& name : already) {
        QCOMPARE(TestFiles::contents(out.filePath(name)), QByteArray("theirs"));
    }
    QStringList shown;
    for (const NoticeRequest& notice : m_f->dialogs->notices) {
        shown.append(notice.message);
    }
    if (notices == QStringList { "refused" }) {
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown.first().contains(QStringLiteral("\"a.pdf\"")));
        QVERIFY(shown.first().contains(QStringLiteral("\"b.txt\"")));
    } else {
        QCOMPARE(shown, notices);
    }
    // The note and its rows stay as they were.
    QCOMPARE(rowsOf(w)->rowCount(), names.size());
    QCOMPARE(listOf(w)->selectedRowNumbers(), selected);
    QVERIFY(!w->state().shown.isNoteDirty);
}

// The menu's word picks the route, and opened says whether the desktop may be called at all. A
// saved note without a folder still has the command, but it opens nothing.
void TestAttachmentCommands::showFolder_data()
{
    QTest::addColumn<QString>("note");
    QTest::addColumn<bool>("folderExists");
    QTest::addColumn<QString>("via"); // "file", "list", "popup"
    QTest::addColumn<bool>("opened");

    // clang-format off
    QTest::newRow("File menu") << "saved" << true << "file" << true;
    QTest::newRow("list menu") << "saved" << true << "list" << true;
    QTest::newRow("pop-up") << "saved" << true << "popup" << true;
    QTest::newRow("no folder yet") << "saved" << false << "file" << false;
    QTest::newRow("never saved") << "new" << false << "list" << false;
    // clang-format on
}

void TestAttachmentCommands::showFolder()
{
    QFETCH(QString, note);
    QFETCH(bool, folderExists);
    QFETCH(QString, via);
    QFETCH(bool, opened);

    NoteWindow* w = window(note, 0);
    QVERIFY(w);
    if (folderExists) {
        QVERIFY(QDir().mkpath(m_f->alphaAttachments()));
    }
    if (via == QLatin1String("file")) {
        QVERIFY(w->handleMenuCommand(MenuCommand::FileShowAttachmentFolder));
    } else {
        // A never-saved note's menus leave the item out.
        QCOMPARE(chooseReworded(w, via, QStringLiteral("Show Attachments Folder")), note == QLatin1String("saved"));
    }
    QCOMPARE(m_f->desktop->calls.size(), opened ? 1 : 0);
    if (opened) {
        QCOMPARE(m_f->desktop->calls.first().operation, QStringLiteral("open"));
        // Canonical paths, since the temporary folder may be reached through a symbolic link. They
        // are empty for a path that does not exist, so the folder created above is needed for a
        // meaningful comparison.
        QCOMPARE(QFileInfo(m_f->desktop->calls.first().arguments.value(0)).canonicalFilePath(),
                 QFileInfo(m_f->alphaAttachments()).canonicalFilePath());
    }
    // A folder that is not there is passed over in silence, without a notice.
    QVERIFY(m_f->dialogs->notices.isEmpty());
}

void TestAttachmentCommands::newDocument_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("attachmentsFolder"); // Alpha's "Attachments" exists
    QTest::addColumn<QStringList>("already"); // files in the chosen folder
    QTest::addColumn<QString>("typed"); // the name given; "missing/" a folder that is not there
    QTest::addColumn<QString>("made"); // the file attached; empty: nothing
    QTest::addColumn<QString>("root"); // the document's root element

    // clang-format off
    QTest::newRow("Excel") << "CreateAttachmentNewExcelfile" << false << QStringList() << "Budget" << "Budget.fods"
                           << "document";
    QTest::newRow("Word, from the Attachments folder") << "CreateAttachmentNewWordfile" << true << QStringList()
                                                       << "Minutes" << "Minutes.fodt" << "document";
    // The extension is added to "Budget" but not doubled for "Budget.fods". Since that name is
    // taken in the chosen folder, the new file becomes "Budget 1.fods" and the old one stays.
    QTest::newRow("a taken name gets its counter") << "CreateAttachmentNewExcelfile" << false
                                                   << QStringList { "Budget.fods" } << "Budget.fods" << "Budget 1.fods"
                                                   << "document";
    QTest::newRow("a file that cannot be made") << "CreateAttachmentNewWordfile" << false << QStringList()
                                                << "missing/Minutes" << "" << "";
    QTest::newRow("cancelled") << "CreateAttachmentNewExcelfile" << false << QStringList() << "" << "" << "";
    // clang-format on
}

void TestAttachmentCommands::newDocument()
{
    QFETCH(QString, command);
    QFETCH(bool, attachmentsFolder);
    QFETCH(QStringList, already);
    QFETCH(QString, typed);
    QFETCH(QString, made);
    QFETCH(QString, root);

    NoteWindow* w = window(QStringLiteral("saved"), 0);
    QVERIFY(w);
    if (attachmentsFolder) {
        QVERIFY(QDir().mkpath(m_f->alphaAttachments()));
    }
    QTemporaryDir chosen;
    for (const QString& name : already) {
        TestFiles::write(chosen.filePath(name), "theirs");
    }
    // An empty name in the table stands for a cancelled dialog. The answer must be queued first,
    // as the command asks before it returns.
    m_f->dialogs->answer(ScriptedDialogs::Kind::SaveFile,
                         typed.isEmpty() ? std::nullopt : std::optional<QString>(chosen.filePath(typed)));
    QVERIFY(w->handleMenuCommand(commandNamed(command)));

    QCOMPARE(m_f->dialogs->saveRequests.size(), 1);
    const FileRequest asked = m_f->dialogs->saveRequests.first();
    QCOMPARE(asked.caption,
             command.contains(QLatin1String("Excel")) ? QStringLiteral("Create New Excel File")
                                                      : QStringLiteral("Create New Word File"));
    QCOMPARE(asked.prompt, QStringLiteral("Enter the name of this new file."));
    QCOMPARE(asked.suggestedName, QString());
    const QString alphaFolder = QFileInfo(m_f->alphaAttachments()).absolutePath();
    // The dialog starts in the Attachments folder when that exists, and otherwise in the folder
    // that would hold it.
    QCOMPARE(QFileInfo(asked.directory).canonicalFilePath(),
             QFileInfo(attachmentsFolder ? m_f->alphaAttachments() : alphaFolder).canonicalFilePath());

    // Two rows make nothing, and they differ in what is said: cancelling is silent, while a file
    // that cannot be created brings one notice. That notice names Minutes.fodt although "Minutes"
    // was typed, so the extension is added before the attempt.
    if (made.isEmpty()) {
        QCOMPARE(rowsOf(w)->rowCount(), 0);
        QVERIFY(!w->state().shown.isNoteDirty);
        if (typed.startsWith(QLatin1String("missing/"))) {
            QCOMPARE(m_f->dialogs->notices.size(), 1);
            QVERIFY(m_f->dialogs->notices.first().message.contains(QStringLiteral("Minutes.fodt")));
            QVERIFY(m_f->dialogs->notices.first().message.contains(QStringLiteral("could not be created: ")));
        } else {
            QVERIFY(m_f->dialogs->notices.isEmpty());
        }
        // The checks below read the new file, and here there is none.
        return;
    }
    const QString path = chosen.filePath(made);
    QCOMPARE(rowsOf(w)->rowCount(), 1);
    QCOMPARE(rowsOf(w)->row(0).value(Path), path);
    QCOMPARE(rowsOf(w)->row(0).value(Name), made);
    // The row is marked as a blank new document and, as the next line checks, counts as a copy and
    // not an alias.
    QCOMPARE(rowsOf(w)->row(0).value(NewBlank), QStringLiteral("true"));
    QVERIFY(AttachmentColumns::isCopyKind(rowsOf(w)->row(0).value(Kind)));
    QVERIFY(w->state().shown.isNoteDirty);
    QVERIFY(m_f->dialogs->notices.isEmpty());
    for (const QString& name : already) {
        QCOMPARE(TestFiles::contents(chosen.filePath(name)), QByteArray("theirs"));
    }
    // A well-formed flat OpenDocument file of the kind asked for.
    QXmlStreamReader xml(TestFiles::contents(path));
    QVERIFY(xml.readNextStartElement());
    QCOMPARE(xml.name().toString(), root);
    QCOMPARE(xml.namespaceUri().toString(), QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0"));
    // The attribute is looked up by namespace and local name, so the prefix used in the file does
    // not matter. Both kinds share the root element, and only this value tells a spreadsheet from
    // a text.
    const QString mimetype
        = xml.attributes()
              .value(QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0"), QStringLiteral("mimetype"))
              .toString();
    QCOMPARE(mimetype,
             made.endsWith(QLatin1String(".fods")) ? QStringLiteral("application/vnd.oasis.opendocument.spreadsheet")
                                                   : QStringLiteral("application/vnd.oasis.opendocument.text"));
    // The reader reports an error only when it gets there, so the document is read to its end; a
    // tag left unclosed further down would otherwise go unnoticed.
    while (!xml.atEnd()) {
        xml.readNext();
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
}

void TestAttachmentCommands::noNoteInThePreviewAsksNothing()
{
    PreviewStandIn preview(m_f->app());
    AttachmentFileCommands files(preview, m_f->app());
    // Called directly and with no answers queued. Without a note the commands have to return
    // before any dialog, new row or desktop call, which the three checks below confirm.
    files.CreateNewAttachment(QStringLiteral("XL"));
    files.CreateNewAttachment(QStringLiteral("Word"));
    files.ShowAttachmentFolder(QString());
    QVERIFY(m_f->dialogs->asked.isEmpty());
    QCOMPARE(preview.list->attachments()->rowCount(), 0);
    QVERIFY(m_f->desktop->calls.isEmpty());
}

QTEST_MAIN(TestAttachmentCommands)
#include "tst_attachmentcommands.moc"
