#pragma once

#include "core/notewin/NewNoteProposal.h"
#include "core/notewin/NoteWindowDisplay.h"
#include "core/notebook/NoteSave.h"
#include "core/notewin_base/NoteFields.h"
#include "core/notewin_base/SaveOutcome.h"
#include "gui/menus/MenuCommandTarget.h"
#include "gui/notewin/NoteWindowControls.h"
#include "gui/notewin/NoteWindowHost.h"
#include "gui/notewin/NoteWindowState.h"
#include "gui/notewin_base/QuillmarWindow_SuperClass.h"
#include "gui/security/LockableWindow.h"

#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class App;
class NoteBook;
class NoteWinToolBar;
class NoteWindowClosing;
class NoteWindowDivider;
class NoteWindowEditing;
class NoteWindowMenus;
class NoteWindowSaveView;
class NoteWindowTextTools;
class NoteWindowToDoSave;
class NoteWindowToDos;
class NoteWindowStyles;
class NoteWindowUndo;
class QComboBox;
class QUrl;

// A window that shows one note on its own, apart from the preview: a stored
// note opened from the browser, or a new note typed here and filed by its
// first save. The fields take edits (helpers: NoteWindowEditing for the
// fields' handlers and the dirty state, NoteWindowClosing for the close and
// lock questions, NoteWindowDivider for the attachment section, NoteWindowUndo
// for the undo steps, NoteWindowStyles for the style commands and pastes,
// NoteWindowToDos and NoteWindowToDoSave for the to-do pane). The window keeps its own copy of the note it shows.
class NoteWindow : public QuillmarWindow_SuperClass, public MenuCommandTarget, public LockableWindow
{
    Q_OBJECT

public:
    // The main window's texts a new note window opens with.
    struct OpenState
    {
        QString CurrentNoteWindowSize; // "width|height", empty for the design size
        QString NoteWindowToolbarHeaderState = QStringLiteral("1,1");
        QStringList keywordList; // the index's keywords, for theKeyword's list
    };

    // host: what the window asks of the rest of the program; null for none.
    NoteWindow(App& app, NoteWindowHost* host, QWidget* parent = nullptr);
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
    // While it is, every command that would change the note, attach to it or
    // print it is disabled or refused, and drops are turned away.
    bool isEmptiedByLock() const { return m_state.emptiedByLock; }
    // Before the key goes: a changed encrypted note is saved (asking first
    // unless unattended) or its edits dropped; then the opened texts go.
    // False keeps the notes unlocked (Cancel, or a save that failed).
    bool prepareForLock(bool unattended) override;

    // Prepares target (or a new window when none is given) for a new note:
    // numbered untitled title, proposals from the caller's texts or the main
    // window, creation line; shows it with the focus in its category.
    void NewNote(NoteWindow* target, const QString& category, const QString& title, int status);
    // The toolbar's commands by key: "new", "save", "todo" and "print"; the
    // attach, text and style buttons are answered by the parts they belong to.
    void TB_Action(const QString& key);
    // The save command in a mode of SaveInteraction; marks the window dirty
    // again unless the note was saved. True when it was. unattended: no one
    // is there to answer (the idle lock's save).
    bool saveNote(int mode, bool unattended = false);
    // -1 forgets the window's note; 1 takes the record as the window's note.
    void ManageCurrentGlobals(int mode, const NoteItem* note);
    // Fills the combo box's list from names, keeping its text; sort sorts
    // names in place; "All" never becomes a row.
    static void PopulateComboBox(QComboBox& box, QStringList& names, bool sort, bool addAll);
    // Opens a new message in the mail client, filled from the note.
    void EMailNote(const QString& address, const QString& category, const QString& title, const QString& body);
    // The message's address: every text percent-encoded, the subject "category-title".
    static QUrl mailUrl(const QString& address, const QString& category, const QString& title, const QString& body);

    NoteWindowEditing& editing() const { return *m_editing; }
    NoteWindowUndo& undoSteps() const { return *m_undo; }
    NoteWindowStyles& styles() const { return *m_styles; }
    bool answersStyleCommands() const override;
    void HandleCMForFonts(const QString& fontName) override;
    void HandleCMForStyles(TextStyle style) override;
    void HandleCMForSize(int points) override;
    NoteWindowDivider& divider() const { return *m_divider; }
    NoteWindowTextTools& textTools() const { return *m_textTools; }
    NoteWinToolBar* toolBar() const;
    NoteWindowMenus& menus() const { return *m_menus; }
    // Runs the window's saves and applies their outcomes.
    NoteWindowSaveView& saveView() const;
    // Null without a host, or once it has gone.
    NoteWindowHost* host() const { return m_host.data(); }
    // The note book of the notes folder now open; null while none is.
    NoteBook* noteBook() const;
    bool isIndexLoading() const;
    // The index's names: GetFamily (1 the titles of a category, 3 all
    // categories, 4 all titles); none without a note book.
    std::optional<QStringList> indexNames(int kind, const QString& name) const;
    App& application() const { return app(); }

    // Header, toolbar and arrangement.
    void ToggleNoteHeader(int state, NoteWindow* target = nullptr);
    void ToggleToolbar(int state);
    void ArrangeWindowItems(NoteWindow* target = nullptr);
    void ToggleHeaderBtnAction(int state);
    void SetToolbarHeaderStateFlag();
    void UpdateHeaderInfo();
    void ChangeStatusMenuHandler(int status);
    void ToggleFlag();
    // Hands the note to the main window's printing with the window's page
    // setup: as saved, or as the window shows it when it has unsaved edits or
    // no file.
    void PrintNote();
    void PopulateInitialState();
    // Shows or hides the to-do pane (NoteWindowToDos).
    void ToggleToDo();
    void SelectToDoByString(const QString& text);
    NoteWindowToDos& toDos() const { return *m_toDos; }
    NoteWindowToDoSave& toDoSave() const { return *m_toDoSave; }
    // Opens or closes the attachment section.
    void ShowAttachments(bool show);

    // The menu commands and their enabling, through NoteWindowMenus.
    bool answersMenuCommand(MenuCommand command) const override;
    bool handleMenuCommand(MenuCommand command) override;
    void enableMenuItems(MenuBar1& bar) override;

    // The window's fields, which the save reads once (NoteWindowSaveView).
    QString notesText() const override;
    int selectedStatus() const override;
    bool isFlagged() const override;
    bool isEncrypted() const override;
    QString categoryText() const override;
    QString titleText() const override;
    QString keywordText() const override;
    QString styleStringOfText() const override;
    // Every to-do row, those the filter hides included.
    QList<QStringList> toDoRows() const override;
    QList<QStringList> attachmentRows() const override;
    QTextEdit* printField() const override { return m_controls.PrintField; }
    // The save hands back the rows as stored (copies filed, marks cleared).
    void setAttachmentRows(const QList<QStringList>& rows) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void followLockState();
    void Event_Activate();
    // True when the calendar changed one of the note's to-dos.
    bool apply(const NoteWindowDisplay& display);
    void emptyFields();
    void forgetListedNames();
    void prepareNewNote(const QString& category, const QString& title, int status);
    void setFieldsReadOnly(bool readOnly);
    void Resized();
    void failShowing(const NoteItem& note, NoteWindowDisplayBuilder::Failure failure);
    // The attachment section's commands, keys, double-clicks and reorders.
    void connectAttachments();
    NoteWindowDisplayBuilder::Context displayContext() const;

    NoteWindowState m_state;
    NoteWindowControls m_controls;
    QPointer<NoteWindowHost> m_host;
    std::unique_ptr<NoteWindowSaveView> m_saveView;
    std::unique_ptr<NoteWindowClosing> m_closing;
    NoteWindowEditing* m_editing = nullptr; // children of the window
    NoteWindowDivider* m_divider = nullptr;
    NoteWindowTextTools* m_textTools = nullptr;
    std::unique_ptr<NoteWindowUndo> m_undo;
    std::unique_ptr<NoteWindowStyles> m_styles;
    NoteWindowMenus* m_menus = nullptr;
    NoteWindowToDos* m_toDos = nullptr; // a child of the window
    NoteWindowToDoSave* m_toDoSave = nullptr; // a child of the window
};
