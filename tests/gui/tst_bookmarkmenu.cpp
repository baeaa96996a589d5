/*
 * Drives the main window's bookmark commands from menu to list selection and checks what ends up
 * on disk, in the menu and on screen. Each test builds its own window fixture, puts a bookmarks
 * file in place if it needs one, and only then calls load(), because the menu items come from what
 * was loaded. Dialog answers are queued before the command that asks for them. Results are read
 * back through the selected row's path, the rebuilt menu items, the recorded notices and the beep
 * count.
 */
#include "core/browser/DetailsColumn.h"
#include "core/history/BookmarksFile.h"
#include "gui/browser/DetailsTableModel.h"
#include "gui/mainwin/BrowserViews.h"
#include "gui/mainwin/MainWindowBookmarks.h"
#include "gui/mainwin/SearchFieldMenu.h"
#include "gui/mainwin/SearchPart.h"
#include "gui/ui/dialogs/ListBoxDialog.h"
#include "gui/menus/MenuCommand.h"
#include "support/BrowserClicks.h"
#include "support/BrowserPaneFixture.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <QTreeView>

namespace {

using BrowserClicks::clickRow;
using Kind = ScriptedDialogs::Kind;

// The main window with its lists filled and shown; its bookmarks' beeps counted.
struct Bookmarking : BrowserPaneFixture
{
    int beeps = 0;

    Bookmarking()
    {
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main.get()));
        pane()->PopulateInitialState(true);
        // The callback captures this, so the fixture has to stay at one address for as long as the
        // bookmarks may beep.
        bookmarks().setBeeper([this] { ++beeps; });
    }

    MainWindowBookmarks& bookmarks() const { return *main->bookmarks(); }
    QString file() const { return QDir(home).filePath(BookmarksFile::fileName()); }
    QTreeView* details() const { return pane()->detailsTable(); }
    QString pathAt(int row) const { return pane()->detailsModel()->cellText(row, DetailsColumn::Path); }
    // Gives an empty string when no row is selected, since the list index is then negative.
    QString selectedPath() const
    {
        const int row = BrowserViews::ListIndex(details());
        return row < 0 ? QString() : pathAt(row);
    }
    // Runs enableMenuItems before searching, so the tests call this afresh after a change instead
    // of holding on to an earlier list.
    QList<QAction*> menuItems() const
    {
        MenuBar1& bar = *app.menuBar();
        main->enableMenuItems(bar);
        return bar.findMenu(QStringLiteral("BookmarksMenu"))->findChildren<QAction*>(QStringLiteral("BookmarkItem"));
    }
};

} // namespace

class TestBookmarkMenu : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void addThenOpen()
    {
        Bookmarking b;
        b.bookmarks().load();
        // QFileInfo reports size 0 for a missing file as well as an empty one, so this holds
        // whether or not load() creates the file.
        QCOMPARE(QFileInfo(b.file()).size(), 0);
        QVERIFY(b.menuItems().isEmpty());
        clickRow(b.details(), 0);
        const QString marked = b.selectedPath();
        b.dialogs->answer(Kind::Text, QStringLiteral("Mine"));
        QVERIFY(b.main->answersMenuCommand(MenuCommand::BookmarksAddBookmark));
        QVERIFY(b.main->handleMenuCommand(MenuCommand::BookmarksAddBookmark));
        // Proves the name prompt really appeared: a command that skipped it would leave "Mine"
        // unused.
        QVERIFY(b.dialogs->allAnswersUsed());
        QVERIFY(b.dialogs->notices.isEmpty());
        QVERIFY(BrowserPaneFixture::filesUnder(b.home).contains(b.file()));
        QVERIFY(QFile(b.file()).size() > 0);
        const QList<QAction*> items = b.menuItems();
        QCOMPARE(items.size(), 1);
        QCOMPARE(items.first()->text(), QStringLiteral("Mine"));

        // Moves the selection off the marked row first; otherwise the final path comparison would
        // pass even if the bookmark did nothing.
        clickRow(b.details(), 2);
        QVERIFY(b.selectedPath() != marked);
        items.first()->trigger();
        QCOMPARE(b.selectedPath(), marked);
        QVERIFY(!b.main->state().SkipSearch);
    }

    void cancelAddsNothing()
    {
        Bookmarking b;
        b.bookmarks().load();
        clickRow(b.details(), 0);
        // An empty optional plays the part of a cancelled prompt, so no name reaches the command.
        b.dialogs->answer(Kind::Text, std::nullopt);
        QVERIFY(b.main->handleMenuCommand(MenuCommand::BookmarksAddBookmark));
        QVERIFY(b.menuItems().isEmpty());
        QCOMPARE(QFileInfo(b.file()).size(), 0);
    }

    // Opening a locked bookmark while the state is not unlocked must give one beep and one notice,
    // and leave the selection where it was.
    void lockedBookmarkNeedsTheNotesUnlocked()
    {
        Bookmarking b;
        BookmarkObject locked;
        locked.name = QStringLiteral("Secret");
        locked.lockstate = true;
        locked.path = QStringLiteral(":A:BD:apple.Quillmo");
        BrowserPaneFixture::write(b.file(), BookmarksFile::serialise({ locked }));
        b.bookmarks().load();
        clickRow(b.details(), 2);
        const QString before = b.selectedPath();
        QVERIFY(!b.main->state().isUnlocked);
        b.menuItems().first()->trigger();
        QCOMPARE(b.beeps, 1);
        QCOMPARE(b.dialogs->notices.size(), 1);
        // The text is compared character for character, so any rewording of the message has to be
        // made here too.
        QCOMPARE(b.dialogs->notices.first().message,
                 QStringLiteral("This bookmark is for an encrpted note.  Unlock Quillmar first."));
        QCOMPARE(b.selectedPath(), before);
    }

    // A right-click on a selected category or title row pops up the bookmark
    // commands, Keywords, History and the bookmarks; its entries act as the
    // Bookmarks menu's do.
    void listsRightClickMenu()
    {
        Bookmarking b;
        BookmarkObject first;
        first.name = QStringLiteral("First");
        first.path = QStringLiteral(":A:BD:apple.Quillmo");
        BrowserPaneFixture::write(b.file(), BookmarksFile::serialise({ first }));
        b.bookmarks().load();
        for (QTreeView* list : { b.pane()->categoryTable(), b.pane()->titleTable() }) {
            clickRow(list, 1);
            // visualRect is in viewport coordinates, so the click goes to the viewport, at the
            // centre of the row just selected.
            QTest::mouseClick(
                list->viewport(), Qt::RightButton, {}, list->visualRect(list->model()->index(1, 0)).center());
            auto* menu = b.main->findChild<QMenu*>(QStringLiteral("BookmarksContextMenu"));
            QVERIFY(menu);
            // Retries while events are processed, because the popup may not be showing as soon as
            // the click returns.
            QTRY_VERIFY(menu->isVisible());
            QStringList texts;
            for (const QAction* action : menu->actions()) {
                texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
            }
            QCOMPARE(texts,
                     QStringList({ "Add Bookmark...", "Edit Bookmarks...", "Keywords", "History", "-", "First" }));
            // Closed so that the next pass starts with no menu showing and its visibility check
            // speaks for its own right-click.
            menu->close();
        }
        QMenu* menu = b.main->searchPart()->fieldMenu().BuildCMForBookmarks();
        // Index 1 is "Edit Bookmarks..." in the order checked above, and last() below is index 5,
        // "First".
        menu->actions().at(1)->trigger();
        ListBoxDialog* dialog = b.bookmarks().manageListsDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->rowTexts(), QStringList({ "First" }));
        dialog->close();
        clickRow(b.details(), 0);
        menu = b.main->searchPart()->fieldMenu().BuildCMForBookmarks();
        menu->actions().last()->trigger();
        QCOMPARE(b.selectedPath(), first.path);
    }

    void damagedFileIsKeptAsideAndTold()
    {
        Bookmarking b;
        // Neither element is closed, so this is not well-formed XML and cannot be read as a
        // bookmark list.
        BrowserPaneFixture::write(b.file(), "<root><bookmark>");
        b.bookmarks().load();
        QCOMPARE(b.dialogs->notices.size(), 1);
        // On failure the actual notice is printed, which a bare contains() check would hide.
        QVERIFY2(b.dialogs->notices.first().message.contains(BookmarksFile::keptAsideName()),
                 qPrintable(b.dialogs->notices.first().message));
        QVERIFY(QFileInfo::exists(QDir(b.home).filePath(BookmarksFile::keptAsideName())));
        QVERIFY(b.menuItems().isEmpty());
    }
};

// The moc output is included below because a Q_OBJECT class defined in a .cpp file needs its
// meta-object code in the same translation unit.
QTEST_MAIN(TestBookmarkMenu)
#include "tst_bookmarkmenu.moc"
