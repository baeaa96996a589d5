/*
 * Stands between the preferences windows and the main window: each window is given this object as
 * its host, and the host calls are forwarded to the lock, the loading, the preview or the window's
 * state. The list of windows holds guarded pointers, since a window can be destroyed without
 * telling this object.
 */
#include "gui/mainwin/MainWindowPrefs.h"

#include "gui/app/App.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowBulk.h"
#include "gui/mainwin/MainWindowLoading.h"
#include "gui/mainwin/MainWindowLock.h"
#include "gui/mainwin/NotesFolderSwitch.h"
#include "gui/mainwin/PreviewPane.h"
#include "gui/prefswin/PrefsWindow.h"

#include <QMenuBar>

MainWindowPrefs::MainWindowPrefs(MainWindow& window, App& app)
    : m_window(window)
    , m_app(app)
{
}

MainWindowPrefs::~MainWindowPrefs()
{
    // Deleted, not closed: a close would re-arm the lock of a window that is going.
    for (const QPointer<PrefsWindow>& window : std::as_const(m_windows)) {
        // Each window was given this object as its host, so none may outlive it. A window already
        // destroyed reads as null here, and deleting null does nothing.
        delete window.data();
    }
}

PrefsWindow* MainWindowPrefs::_EditPreferences_Action()
{
    auto* window = new PrefsWindow(m_app, *this);
    // Entries for destroyed windows are dropped only here, so the list can hold nulls in between
    // and readers must skip them.
    m_windows.removeAll(nullptr);
    m_windows.append(window);
    m_app.windowRegistry().bringToFront(window);
    return window;
}

QList<PrefsWindow*> MainWindowPrefs::openWindows() const
{
    QList<PrefsWindow*> windows;
    for (const QPointer<PrefsWindow>& window : m_windows) {
        if (window) {
            windows.append(window.data());
        }
    }
    return windows;
}

QRect MainWindowPrefs::mainWindowRect() const
{
    const QMenuBar* bar = m_window.menuBar();
    const int barHeight = bar->isNativeMenuBar() ? 0 : bar->sizeHint().height();
    const QRect frame = m_window.geometry();
    // Only the top edge moves. A window at y 50 and 600 high with a bar of 24 gives y 74 and
    // height 576; a native bar lies outside the window and takes nothing off.
    return frame.adjusted(0, barHeight, 0, 0);
}

bool MainWindowPrefs::isIndexLoading() const
{
    return m_window.state().isIndexLoading;
}

bool MainWindowPrefs::refusesFolderChange() const
{
    // One busy part is enough to refuse: a folder change would otherwise pull the index or the
    // notes from under work still using them.
    return m_window.state().isIndexLoading || m_window.loading().isLoading() || m_window.loading().isRebuilding()
        || m_window.bulk().isBusy() || m_window.lock().isToggling();
}

void MainWindowPrefs::ArmLockTimer()
{
    m_window.lock().ArmLockTimer();
}

void MainWindowPrefs::setNoteWindowToolbarHeaderState(const QString& state)
{
    m_window.state().NoteWindowToolbarHeaderState = state;
}

bool MainWindowPrefs::switchNotesFolder(const QString& homePath)
{
    NotesFolderSwitch move(m_window, m_app);
    return move.run(homePath, {});
}

void MainWindowPrefs::ManagePreviewPaneAndColors()
{
    m_window.previewPane()->ManagePreviewPaneAndColors(false, false);
}
