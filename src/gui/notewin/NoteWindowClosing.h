#pragma once

#include <QCoreApplication>

class NoteWindow;

// A note window's questions before its note goes: the close request (save
// the changes, or continue without saving a note that cannot be filed) and
// the lock (a changed encrypted note saved, asked about, or kept unlocked).
class NoteWindowClosing
{
    Q_DECLARE_TR_FUNCTIONS(NoteWindowClosing)

public:
    explicit NoteWindowClosing(NoteWindow& window);

    // True keeps the window open with every edit; false lets the close go on.
    bool Event_CancelClose();
    // 0 Save, 1 Don't Save (or Close Without Saving), -1 Cancel (or Cancel Close).
    int ShowSaveChangesDialog();
    // See NoteWindow::prepareForLock.
    bool prepareForLock(bool unattended);

    static QString loadingSaveMessage();

private:
    void bringToFront();
    bool saveChanges(bool unattended = false);

    NoteWindow& m_window;
};
