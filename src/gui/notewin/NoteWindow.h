#pragma once

#include "core/notewin/NoteWindowDisplay.h"
#include "gui/menus/MenuCommandTarget.h"
#include "gui/notewin/NoteWindowControls.h"
#include "gui/notewin/NoteWindowState.h"
#include "gui/notewin_base/QuillmarWindow_SuperClass.h"
#include "gui/security/LockableWindow.h"

#include <QStringList>

#include <functional>
#include <optional>

class App;

// A window that shows one stored note on its own, apart from the preview.
// Reading only for now: the fields take no edits, and the toolbar, the
// attachment section, the to-do pane, undo and the menu commands are hooks
// that do nothing until their features come. The window keeps its own copy
// of the note it shows.
class NoteWindow : public QuillmarWindow_SuperClass, public MenuCommandTarget, public LockableWindow
{
    Q_OBJECT

public:
    // What the window asks of the rest of the program. A hook left empty
    // does nothing (and a save or read that cannot run gives no record).
    struct Services
    {
        // A record-based save of the note; the record read back, none when it failed.
        std::function<std::optional<NoteItem>(const NoteItem& note)> saveRecord;
        // The note at a stored path read again from its file (after an unlock).
        std::function<std::optional<NoteItem>(const QString& storedPath)> readNote;
        // Deletes exactly this note, as the Delete command does.
        std::function<void(const QString& storedPath)> deleteNote;
        // The preview's status buttons take a status while the preview shows this note.
        std::function<void(const QString& storedPath, int status)> previewStatus;
        // The window was activated by the user (not while it sets itself up).
        std::function<void(NoteWindow* window)> activated;
    };

    // The main window's texts a new note window opens with.
    struct OpenState
    {
        QString CurrentNoteWindowSize; // "width|height", empty for the design size
        QString NoteWindowToolbarHeaderState = QStringLiteral("1,1");
        QStringList keywordList; // the index's keywords, for theKeyword's list
    };

    NoteWindow(App& app, Services services, QWidget* parent = nullptr);
    ~NoteWindow() override;

    Kind listedKind() const override { return Kind::Note; }
    ShownNoteState* shownNote() override { return &m_state.shown; }
    NoteWindowState& state() { return m_state; }
    const NoteWindowControls& controls() const { return m_controls; }

    // The content area's size (below the menu bar and the toolbar).
    QSize contentSize() const;
    void resizeContent(const QSize& size);

    // Once after construction, while hidden: creation number, remembered size
    // (held within the minimum and the screen), keyword rows, note font,
    // toolbar and header state.
    void Event_Open(const OpenState& open);

    // Fills the window from a note record as read from its file. All or
    // nothing: false when the note cannot be shown, and the window has then
    // closed (after saying why, and offering to delete a damaged note).
    bool ShowNote(const NoteItem& note);

    // The notes locked or unlocked. An encrypted note's window empties its
    // fields, turns read-only and forgets the opened record while locked;
    // unlocking reads the note again and shows it. The window follows the
    // cipher by itself; the lock command may call these too (each is safe to
    // call twice).
    void lockNotes();
    void unlockNotes();
    bool isEmptiedByLock() const { return m_state.emptiedByLock; }
    // Nothing here takes edits yet, so there is nothing to save: the window
    // lets its opened texts go before the key does.
    bool prepareForLock(bool unattended) override;

    // Header, toolbar and arrangement.
    void ToggleNoteHeader(int state, NoteWindow* target = nullptr);
    void ToggleToolbar(int state);
    void ArrangeWindowItems(NoteWindow* target = nullptr);
    void ToggleHeaderBtnAction(int state);
    void SetToolbarHeaderStateFlag();
    void UpdateHeaderInfo();
    void ChangeStatusMenuHandler(int status);
    // Hooks for later features; each does nothing yet.
    void ToggleFlag();
    void PrintNote();
    void PopulateInitialState();
    void ToggleToDo();
    void SelectToDoByString(const QString& text);
    void ShowAttachments(bool show);

    // The Window menu's and the front window's commands come later; none is answered yet.
    bool answersMenuCommand(const QString& name) const override;
    bool handleMenuCommand(const QString& name) override;

    // What the note writer reads of the window.
    WindowKind windowKind() const override { return WindowKind::NoteWindow; }
    QString notesText() const override;
    int selectedStatus() const override;
    bool isFlagged() const override;
    bool isEncrypted() const override;
    QString categoryText() const override;
    QString titleText() const override;
    QString keywordText() const override;
    QString styleStringOfText() const override;
    QList<QStringList> attachmentRows() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Event_Activate();
    void apply(const NoteWindowDisplay& display);
    void emptyFields();
    void failShowing(const NoteItem& note, NoteWindowDisplayBuilder::Failure failure);
    NoteWindowDisplayBuilder::Context displayContext() const;

    NoteWindowState m_state;
    NoteWindowControls m_controls;
    Services m_services;
};
