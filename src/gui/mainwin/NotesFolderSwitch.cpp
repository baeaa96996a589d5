#include "gui/mainwin/NotesFolderSwitch.h"

#include "core/files/FileOps.h"
#include "core/prefs/NotesFolder.h"
#include "core/storage/AtomicFile.h"
#include "core/storage/HomeLock.h"
#include "core/storage/TempFolder.h"
#include "gui/app/App.h"
#include "gui/help/HelpWindow.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowBookmarks.h"
#include "gui/mainwin/MainWindowHelpCommands.h"
#include "gui/mainwin/MainWindowHistory.h"
#include "gui/mainwin/MainWindowLoading.h"
#include "gui/mainwin/PreviewPane.h"
#include "gui/ui/controls/QuillmarControls.h"
#include "gui/ui/dialogs/ListBoxDialog.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QWidget>

#include <algorithm>

NotesFolderSwitch::NotesFolderSwitch(MainWindow& window, App& app)
    : m_window(window)
    , m_app(app)
{
}

NotesFolderSwitch::~NotesFolderSwitch() = default;

bool NotesFolderSwitch::run(const QString& homePath, const std::function<void()>& beforeRebuild)
{
    MainWindowLoading& loading = m_window.loading();
    if (homePath.isEmpty() || loading.isLoading() || loading.isRebuilding()) {
        return false;
    }
    // A folder another Quillmar holds is refused before any window closes.
    if (QFileInfo(homePath).isDir() && !takeLock(homePath)) {
        return false;
    }
    // While the settings still name the old folder, so that every save lands there.
    if (!closeNoteWindows() || !m_window.previewPane()->NewNote()) {
        return false;
    }
    if (!makeFolders(homePath) || (!m_lock && !takeLock(homePath))) {
        return false;
    }
    // The new folder's store takes the lock over: no other program can take
    // the folder between this check and its opening.
    m_app.handOverHomeLock(std::move(m_lock));
    if (m_window.state().ToDoFlag) {
        m_window.controls().TopControls->CallEvent_ToDoClicked();
    }
    letGoOfOldFolder();
    return loading.switchFolder(homePath, [this, &beforeRebuild] {
        settleNewFolder();
        if (beforeRebuild) {
            beforeRebuild();
        }
    });
}

bool NotesFolderSwitch::closeNoteWindows()
{
    QList<QWidget*> windows = m_app.GetAllOpenNoteWindodws();
    std::reverse(windows.begin(), windows.end());
    for (const QPointer<QWidget> window : std::as_const(windows)) {
        if (window && window->isVisible() && !window->close()) {
            return false;
        }
    }
    return true;
}

bool NotesFolderSwitch::makeFolders(const QString& homePath)
{
    // The choice made no folder; the move makes them once nothing can refuse
    // any more. The rebuild reads the notes from the documents folder.
    AppSettings untouched = m_app;
    if (!NotesFolder(untouched, m_app.dialogs(), m_app.prefsLocations, m_app.fileOps()).makeHomeFolder(homePath)) {
        return false;
    }
    const QString docs = homePath + NotesFolder::documentsFolderName();
    if (QFileInfo(docs).isDir() || (m_app.fileOps().makeFolder(docs) == 0 && QFileInfo(docs).isDir())) {
        return true;
    }
    NoticeRequest notice;
    notice.message = tr("The folder \"%1\" cannot be created.").arg(QDir::toNativeSeparators(docs));
    notice.icon = DialogIcon::Stop;
    m_app.dialogs().showNotice(notice);
    return false;
}

bool NotesFolderSwitch::takeLock(const QString& homePath)
{
    auto lock = std::make_unique<HomeLock>(m_app.fileOps(), homePath);
    if (lock->allowsReading()) {
        if (lock->state() == HomeLock::State::Unlockable || lock->state() == HomeLock::State::ReadOnly) {
            NoticeRequest notice;
            notice.message
                = lock->state() == HomeLock::State::ReadOnly ? lock->readOnlyMessage() : lock->unlockedMessage();
            notice.icon = DialogIcon::Caution;
            m_app.dialogs().showNotice(notice);
        }
        m_lock = std::move(lock);
        return true;
    }
    NoticeRequest notice;
    notice.message = lock->refusalMessage();
    notice.explanation
        = tr("Quillmar goes on with the notes folder \"%1\".").arg(QDir::toNativeSeparators(m_app.QuillmarFolderPath));
    notice.icon = DialogIcon::Stop;
    m_app.dialogs().showNotice(notice);
    return false;
}

void NotesFolderSwitch::letGoOfOldFolder()
{
    // The help pages it wrote and the bookmarks it edits lie in the old home.
    if (MainWindowHelpCommands* help = m_window.helpCommands(); help && help->helpWindow()) {
        help->helpWindow()->close();
    }
    if (MainWindowBookmarks* bookmarks = m_window.bookmarks(); bookmarks && bookmarks->manageListsDialog()) {
        bookmarks->manageListsDialog()->close();
    }
    // The history's entries name notes of the old folder.
    if (MainWindowHistory* history = m_window.history()) {
        history->forgetAll();
    }
    // As at quit: the old folder's transfer and temporary folders are emptied.
    ClearTempFolder(m_app.fileOps(), m_app.QuillmarFolderPath, m_app.QuillmarDocsPath, 1, true, true);
}

void NotesFolderSwitch::settleNewFolder()
{
    // As at the window's opening, now for the new folder.
    FileOps& files = m_app.fileOps();
    ClearTempFolder(files, m_app.QuillmarFolderPath, m_app.QuillmarDocsPath, 1, false);
    removeWriteLeftovers(files, m_app.QuillmarFolderPath);
    if (MainWindowBookmarks* bookmarks = m_window.bookmarks()) {
        bookmarks->load();
    }
}
