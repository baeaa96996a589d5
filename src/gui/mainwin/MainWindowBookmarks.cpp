/*
 * Holds the bookmark list and connects it to the Bookmarks menu, the browser and the Manage Lists
 * dialog. The list comes from load, or from the first addBookmark if load has not run; until then
 * the readers treat it as empty. A chosen menu entry is mapped back to its bookmark through the
 * list, and the dialog reads and edits the same list through the overrides here. Keyword removal
 * runs as a bulk job, and the names being removed stay hidden from the dialog until a job
 * finishes.
 */
#include "gui/mainwin/MainWindowBookmarks.h"

#include "core/app/DialogSeam.h"
#include "core/app/ScopedFlag.h"
#include "core/browser/SearchFieldMenuContent.h"
#include "core/browser/SearchMenuEntry.h"
#include "core/history/BrowserState.h"
#include "core/index/IndexObject.h"
#include "core/index/dObject.h"
#include "core/mainwin/MainWindowState.h"
#include "gui/app/App.h"
#include "gui/mainwin/BrowserPane.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowBulk.h"
#include "gui/mainwin/MainWindowHistory.h"
#include "gui/menus/MenuBar1.h"
#include "gui/menus/MenuEntryRun.h"

#include <QApplication>
#include <QMenu>

MainWindowBookmarks::MainWindowBookmarks(MainWindow& window, App& app)
    : m_window(window)
    , m_app(app)
    , m_beep([] { QApplication::beep(); })
{
}

// m_dialog is a QPointer, so a dialog that has already closed and deleted itself reads as null
// here, and deleting null does nothing.
MainWindowBookmarks::~MainWindowBookmarks()
{
    // The dialog edits this object's lists.
    delete m_dialog;
}

void MainWindowBookmarks::load()
{
    m_list = std::make_unique<BookmarkList>(m_app.noteStore());
    QString message;
    // A failure without a message passes silently. m_list stays set after a failed load, so later
    // calls work on whatever it then holds.
    if (!m_list->load(&message) && !message.isEmpty()) {
        tell(message);
    }
}

void MainWindowBookmarks::addBookmark()
{
    if (!m_list) {
        load();
    }
    const MainWindowHistory* history = m_window.history();
    // Copied before the prompt opens, so the bookmark describes the browser as it was when the
    // command was given, whatever changes while the user types a name.
    const BrowserState state = history ? history->currentState() : BrowserState();
    const std::optional<QString> name = m_app.dialogs().promptText(
        { tr("New Bookmark"), tr("Enter the name for your new bookmark."), BookmarkObject::promptText(state) });
    if (!name) {
        return;
    }
    // The toggles are kept only for a note that is flagged (encrypted); the
    // index knows both without reading the file.
    std::optional<BookmarkObject::NoteFacts> note;
    const BrowserPane* pane = m_window.browserPane();
    if (const IndexObject* index = pane ? pane->thisIndex() : nullptr; index && !state.rowPath.isEmpty()) {
        const int at = index->GetPathIndex(state.rowPath);
        // With a position outside dList, note stays empty and capture is told nothing about
        // encryption or flag, the same as with no pane, no index or no selected row.
        if (at >= 0 && at < index->dList().size()) {
            const dObjectPtr& entry = index->dList().at(at);
            // Encrypted is text, and the comparison is exact: "true" counts as encrypted, while
            // "True" or an empty string does not.
            note = BookmarkObject::NoteFacts { entry->Encrypted == QLatin1String("true"), entry->Flag };
        }
    }
    QString error;
    if (!m_list->add(BookmarkObject::capture(state, *name, note), &error)) {
        tell(error);
    }
}

void MainWindowBookmarks::open(const SearchMenuEntry& entry)
{
    const BookmarkObject* bookmark = m_list ? m_list->bookmarkOf(entry) : nullptr;
    if (!bookmark) {
        return;
    }
    MainWindowState& state = m_window.state();
    // Lives to the end of the method, so it spans SetTableState and not just the checks before it.
    ScopedFlag skipSearch(state.SkipSearch);
    if (!bookmark->searchstring.isEmpty()) {
        state.KeyDownInSearchString = true;
    }
    // Tested before SetTableState, so a refused bookmark leaves the browser's table state as it
    // was.
    if (bookmark->lockstate && !state.isUnlocked) {
        m_beep();
        NoticeRequest notice;
        notice.message = tr("This bookmark is for an encrpted note.  Unlock Quillmar first.");
        m_app.dialogs().showNotice(notice);
        return;
    }
    m_window.browser().SetTableState(bookmark->tableState());
}

std::vector<SearchMenuEntry> MainWindowBookmarks::menuEntries() const
{
    return m_list ? m_list->menuEntries() : std::vector<SearchMenuEntry>();
}

bool MainWindowBookmarks::answers(MenuCommand command) const
{
    return handles(command) && m_window.browserPane();
}

// Does not ask answers first, so a call without a browser pane still goes ahead. True means the
// command was one of the two here, even if the user cancelled the prompt or no dialog opened.
bool MainWindowBookmarks::run(MenuCommand command)
{
    if (command == MenuCommand::BookmarksAddBookmark) {
        addBookmark();
        return true;
    }
    if (command == MenuCommand::BookmarksEditBookmarks) {
        editBookmarks();
        return true;
    }
    return false;
}

void MainWindowBookmarks::editBookmarks()
{
    // A dialog that is still open also ends the call, so there is one Manage Lists dialog at a
    // time.
    if (!m_list || m_list->isEmpty() || m_dialog) {
        return;
    }
    m_dialog = new ListBoxDialog(*this, m_app.dialogs(), &m_window, &m_window);
    // Deletion on close resets the QPointer to null, which is what lets the next Edit Bookmarks
    // command open a new dialog.
    m_dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_dialog->setWindowTitle(tr("Manage Lists"));
    m_dialog->chooseBookmarks();
    m_dialog->open();
}

QStringList MainWindowBookmarks::bookmarkNames() const
{
    QStringList names;
    if (m_list) {
        for (const BookmarkObject& bookmark : m_list->bookmarks()) {
            names.append(bookmark.name);
        }
    }
    return names;
}

QStringList MainWindowBookmarks::keywords() const
{
    const BrowserPane* pane = m_window.browserPane();
    const IndexObject* index = pane ? pane->thisIndex() : nullptr;
    QStringList keywords;
    for (const QString& keyword :
         SearchFieldMenuContent::sortedKeywords(index ? index->keywordList() : QStringList())) {
        // Case is ignored: while "Work" is being removed, "work" is left out of the list as well.
        if (!m_removingKeywords.contains(keyword, Qt::CaseInsensitive)) {
            keywords.append(keyword);
        }
    }
    return keywords;
}

void MainWindowBookmarks::reorderBookmarks(const QList<int>& recordedPositions)
{
    QString error;
    if (m_list && !m_list->reorder(recordedPositions, &error)) {
        tell(error);
    }
}

void MainWindowBookmarks::removeBookmarks(const QList<int>& positions)
{
    QString error;
    if (m_list && !m_list->removeAt(positions, &error)) {
        tell(error);
    }
}

bool MainWindowBookmarks::removeKeywords(const QStringList& keywords)
{
    MainWindowBulk& bulk = m_window.bulk();
    // Set before the job starts, so a keyword list read from then on already lacks these names.
    m_removingKeywords = keywords;
    BulkJob* job = bulk.RemoveKeywords(keywords);
    if (!job) {
        // Without a job the handler below is never connected, so the names have to return to the
        // list here.
        m_removingKeywords.clear();
        return false;
    }
    if (m_dialog) {
        m_dialog->setRemovingKeywords(true);
        // The dialog is the receiver, so Qt drops this connection if the dialog is destroyed while
        // the job runs.
        QObject::connect(job, &BulkJob::progress, m_dialog, &ListBoxDialog::showProgress);
    }
    // The finished job's notices have been shown; the dialog may close again.
    auto* done = new QObject(&bulk);
    // done is the context of this connection, so deleting it ends the connection after one
    // finished job; otherwise old handlers would pile up and run again for later jobs. m_dialog is
    // tested anew because the dialog may be gone by then.
    QObject::connect(&bulk, &MainWindowBulk::jobFinished, done, [this, done] {
        m_removingKeywords.clear();
        if (m_dialog) {
            m_dialog->setRemovingKeywords(false);
        }
        done->deleteLater();
    });
    return true;
}

void MainWindowBookmarks::enableMenuItems(MenuBar1& bar)
{
    QMenu* menu = bar.findMenu(QStringLiteral("BookmarksMenu"));
    if (!menu) {
        return;
    }
    // Made at the first call that finds the menu; later calls refill the same run of items.
    if (!m_items) {
        m_items = std::make_unique<MenuEntryRun>(
            *menu, QStringLiteral("BookmarkItem"), [this](const SearchMenuEntry& entry) { open(entry); });
    }
    m_items->fill(menuEntries());
}

void MainWindowBookmarks::tell(const QString& message) const
{
    NoticeRequest notice;
    notice.message = message;
    m_app.dialogs().showNotice(notice);
}
