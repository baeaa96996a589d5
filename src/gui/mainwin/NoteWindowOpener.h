#pragma once

#include "gui/notewin/NoteWindow.h"

#include <QObject>
#include <QPointer>

class App;
class MainWindow;
class PreviewPane;
class NoteItem;

// The main window's commands that open stored notes in note windows: one
// window per note (an open note's window is brought forward), placed in a
// cascade 20 pixels right of and below the last one, and the Save a Copy as
// New Note command; and what those windows ask of the main window.
class NoteWindowOpener : public NoteWindowHost
{
    Q_OBJECT

public:
    NoteWindowOpener(MainWindow& window, App& app, PreviewPane& preview);
    ~NoteWindowOpener() override;

    // Opens the note (or raises its window) and returns its window; null
    // when nothing opened: the preview's pending edits were kept (Cancelled
    // or Failed), the note is encrypted while the notes are locked, or it
    // could not be shown. previewSaved: the caller has settled the preview.
    NoteWindow* EditNote(const NoteItem& note, const QString& toDoText, bool previewSaved);
    // The Edit command: the selected details rows, else the previewed note.
    void EditNote_Preface(const QString& toDoText);
    // Save a Copy as New Note on the preview's note.
    void FileSaveAsNewNoteAction(bool withoutAttachments);
    // The New Note command: a new note window proposing from the browser;
    // the preview is left as it is.
    NoteWindow* NewNote_Preface();
    // A new, hidden note window, opened but showing nothing yet, cascaded
    // from `from` or, without one, over the main window.
    NoteWindow* createWindow(const NoteWindow* from) override;

    // The number of new-note windows opened in this run.
    int CurrentNoteWindowCtr() const { return m_untitledCounter; }

    // The window the next one cascades from; null when none is open.
    NoteWindow* LastNoteWindow() const { return m_last; }

    // What a note window asks of the main window.
    NoteBook* noteBook() override;
    SaveContext saveContext() override;
    std::optional<NoteItem> readNote(const QString& storedPath) override;
    void deleteNote(const QString& storedPath) override;
    void previewStatus(const QString& storedPath, int status) override;
    void activated(NoteWindow* window) override;
    NewNoteProposal::Input newNoteContext() override;
    int takeUntitledNumber() override;
    QString defaultToolbarHeaderState() override;
    void sizeChanged(const QString& size) override;
    bool requestUnlock(std::function<void(UnlockEnd end)> done) override;
    QString unlockRefusal() override;
    void editNote(const NoteItem& note) override;
    void toolbarHeaderStateChosen(const QString& state) override;
    void toDoShowingChanged(bool shown) override;
    void openPreferences() override;
    void printNote(const NoteItem& note, const QString& pageSetup) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place(NoteWindow* window);
    // 20 pixels below and right of base, kept on the screen.
    static void cascade(NoteWindow* window, const NoteWindow& base);
    void deleteShownNote(const QString& path);

    MainWindow& m_window;
    App& m_app;
    PreviewPane& m_preview; // the note it shows, which note windows ask after
    QPointer<NoteWindow> m_last;
    int m_untitledCounter = 0;
};
