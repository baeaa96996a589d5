#pragma once

#include <QCoreApplication>
#include <QString>

#include <functional>
#include <memory>

class App;
class HomeLock;
class MainWindow;

// Moves the main window to another notes home folder. The old folder is let
// go of first: the note windows close as at quit, rearmost first, each
// asking to save into the folder its note came from, and then the preview's
// edits are settled. A refusal at either stops the move with the settings,
// the store and the index as they were. Then everything bound to the old
// folder follows the new one: the index writes and the store (with its
// operation log), the bookmarks, the navigation history, the temporary
// folders and the help window, and a rebuild fills the lists from the new
// folder's notes. The old folder's files stay where they are. A folder that
// another Quillmar holds is refused before anything is let go of: the user is
// told who holds it, and the current folder stays in use. One on a disk that
// takes no changes is moved to for reading, with a caution.
class NotesFolderSwitch
{
    Q_DECLARE_TR_FUNCTIONS(NotesFolderSwitch)

public:
    NotesFolderSwitch(MainWindow& window, App& app);
    ~NotesFolderSwitch();

    // homePath: the new home folder, ending with "/". beforeRebuild runs once
    // the settings name the new folder and just before its rebuild starts.
    // False, with the settings, the store and the index as they were, when a
    // window or the preview kept its edits, the home folder cannot be made
    // (the user has been told), another Quillmar holds it (told too) or the
    // index is busy.
    bool run(const QString& homePath, const std::function<void()>& beforeRebuild);

private:
    bool closeNoteWindows();
    bool makeFolders(const QString& homePath);
    // The new home's lock, taken once its folder is there; false, after
    // telling the user who holds it, when another program does.
    bool takeLock(const QString& homePath);
    void letGoOfOldFolder();
    void settleNewFolder();

    MainWindow& m_window;
    App& m_app;
    std::unique_ptr<HomeLock> m_lock; // the new home's, until its store takes it
};
