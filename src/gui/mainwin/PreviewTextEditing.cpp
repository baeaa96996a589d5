/*
 * Makes the preview's note field a guarded editor and tracks whether the shown note differs from
 * its last clean copy. A key press goes first to theNotes_KeyDown, which refuses it, passes it to
 * the Edit menu, inserts a break itself or lets the field have it; the text change that follows
 * reaches theNotes_TextChange, which decides whether it counts as an edit. The dirty flag and the
 * list of edited fields live in the window's ShownNoteState, while this class keeps the texts to
 * compare with. markClean must run once the field holds the note's text, because it copies its
 * reference from there.
 */
#include "gui/mainwin/PreviewTextEditing.h"

#include "core/app/DialogSeam.h"
#include "core/notewin_base/ShownNoteState.h"
#include "core/text/StyleRunString.h"
#include "gui/app/App.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowControls.h"
#include "gui/mainwin/PreviewPane.h"
#include "gui/mainwin/PreviewTextStyles.h"
#include "gui/mainwin/PreviewUndo.h"
#include "gui/menus/MenuBar1.h"
#include "gui/text/NoteTextFont.h"
#include "gui/text/SpellCheckEditField.h"
#include "gui/windows/ControlEventFilter.h"
#include "gui/windows/WindowRegistry.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// The note text's entry in ModFieldNames and its value in HasFocus; an edit is listed and removed
// under this same name.
const QString s_notesName = QStringLiteral("theNotes");

// Keys that would change the text. Modifier keys, moving the caret,
// selecting and copying change nothing and are never refused.
bool editsText(const QKeyEvent& key)
{
    // Keys that move the focus leave here, before the switch below would count Tab or Backtab as
    // an edit.
    if (SpellCheckEditField::movesFocus(key)) {
        return false;
    }
    // Matched by meaning, since with a modifier held the key's text may be empty or a control
    // character, which the last test would let pass.
    if (key.matches(QKeySequence::Paste) || key.matches(QKeySequence::Cut) || key.matches(QKeySequence::Undo)
        || key.matches(QKeySequence::Redo)) {
        return true;
    }
    // These give control characters or no text at all, so the printable test below would miss
    // them.
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return true;
    default:
        break;
    }
    // The letter a or a space is printable and counts as an edit; an arrow key has empty text and
    // does not.
    const QString text = key.text();
    return !text.isEmpty() && text.at(0).isPrint();
}

} // namespace

PreviewTextEditing::PreviewTextEditing(PreviewPane& pane, MainWindow& window, App& app, ControlEventFilter& events)
    : m_pane(pane)
    , m_window(window)
    , m_controls(window.controls())
    , m_app(app)
    , m_undo(std::make_unique<PreviewUndo>(window, app))
{
    // Built after the undo steps, which it holds by reference; as m_styles is declared after
    // m_undo, it is also destroyed first.
    m_styles = std::make_unique<PreviewTextStyles>(window, app, *this, *m_undo);
    m_controls.theNotes->setUndoRedoEnabled(false);
    // Pastes and undo entries that start in the field itself end in the same history that Undo and
    // Redo step through.
    m_controls.theNotes->pasteAction = [this](const QMimeData* source) { m_styles->PasteActionForAll(source); };
    m_controls.theNotes->newUndoEntry = [this](const QString& label) { m_undo->NewUndoEntry(label); };
    using Event = ControlEventFilter::Event;
    SpellCheckEditField* notes = m_controls.theNotes;
    events.on(notes, Event::KeyDown, [this](QEvent* event, QPoint) {
        return theNotes_KeyDown(static_cast<QKeyEvent*>(event));
    });
    connect(notes, &QTextEdit::textChanged, this, &PreviewTextEditing::theNotes_TextChange);
    events.on(notes, Event::GotFocus, [this](QEvent*, QPoint) {
        m_window.state().HasFocus = s_notesName;
        return false;
    });
    events.on(notes, Event::LostFocus, [this](QEvent*, QPoint) {
        m_window.state().HasFocus.clear();
        return false;
    });
    // Drops go on to the text (the window's drop target attaches files); the
    // window's quit flushes the edits before it closes.
    m_seenText = m_controls.theNotes->toPlainText();
}

// Defined here because the header only forward-declares PreviewUndo and PreviewTextStyles, and
// unique_ptr needs the full types to delete them.
PreviewTextEditing::~PreviewTextEditing() = default;

// Resets the undo and paste memory alone; the dirty state is markClean's business.
void PreviewTextEditing::textReplaced()
{
    m_styles->forgetLastPaste();
    m_undo->reseed();
}

void PreviewTextEditing::Open()
{
    SpellCheckEditField* notes = m_controls.theNotes;
    notes->setFont(noteTextFont(notes->font(), m_app));
}

bool PreviewTextEditing::isDirty() const
{
    return m_window.shownNote()->isNoteDirty;
}

// Text and style runs are copied together, so a later comparison can tell a restored text from one
// that differs only in style. ModFieldNames is not touched here.
void PreviewTextEditing::markClean()
{
    ShownNoteState& shown = *m_window.shownNote();
    shown.isNoteDirty = false;
    shown.KeyDownByUser = false;
    m_shownText = m_controls.theNotes->toPlainText();
    m_shownStyles = StyleRunString::GetStyleString(*m_controls.theNotes->document());
    dirtyStateChanged();
}

void PreviewTextEditing::forgetTextEditWhenAsShown()
{
    const SpellCheckEditField* notes = m_controls.theNotes;
    // The text is compared first, so the style string is built only when the text already matches.
    if (notes->toPlainText() != m_shownText || StyleRunString::GetStyleString(*notes->document()) != m_shownStyles) {
        return;
    }
    ShownNoteState& shown = *m_window.shownNote();
    // With the text and the attachment list both edited, undoing the typing leaves one name and
    // the note stays dirty; with the text alone listed, the list becomes empty and the note is
    // clean.
    shown.ModFieldNames.removeAll(s_notesName);
    if (shown.ModFieldNames.isEmpty()) {
        markClean();
    }
}

void PreviewTextEditing::markEdited()
{
    markFieldEdited(s_notesName);
}

// A field is listed once however often it is edited, but the flags are set each time, so a dirty
// state cleared in between comes back with the next edit.
void PreviewTextEditing::markFieldEdited(const QString& fieldName)
{
    ShownNoteState& shown = *m_window.shownNote();
    if (!shown.ModFieldNames.contains(fieldName)) {
        shown.ModFieldNames.append(fieldName);
    }
    shown.isNoteDirty = true;
    shown.KeyDownByUser = true;
    dirtyStateChanged();
}

PreviewSink::FlushResult PreviewTextEditing::saveEdits()
{
    // Asks the pane whether the note may be edited, not the field whether it is read-only at the
    // moment.
    if (!isDirty() || !m_pane.editableWhenActive()) {
        return PreviewSink::FlushResult::NothingToSave;
    }
    const PreviewSink::FlushResult result = m_pane.flushPendingEdits(PreviewSink::FlushMode::SaveNow);
    // The saver clears the dirty state once the note is written.
    dirtyStateChanged();
    return result;
}

bool PreviewTextEditing::handles(MenuCommand command) const
{
    return command == MenuCommand::EditUndo || command == MenuCommand::EditRedo || command == MenuCommand::FileSave;
}

bool PreviewTextEditing::answers(MenuCommand command) const
{
    if (command == MenuCommand::FileSave) {
        return isDirty() && m_pane.editableWhenActive();
    }
    // Always offered: they step the note text while it has the focus, and
    // beep when there is no step to take.
    return command == MenuCommand::EditUndo || command == MenuCommand::EditRedo;
}

bool PreviewTextEditing::run(MenuCommand command)
{
    if (!answers(command)) {
        return false;
    }
    // Save counts as run whatever saveEdits reports; a caller that needs the outcome must call
    // saveEdits itself.
    if (command == MenuCommand::FileSave) {
        saveEdits();
        return true;
    }
    // Another field with the focus (the search field) undoes its own typing.
    const SpellCheckEditField* notes = m_controls.theNotes;
    if (!notes->hasFocus() || notes->isReadOnly()) {
        return false;
    }
    undoOrRedo(command == MenuCommand::EditUndo);
    return true;
}

bool PreviewTextEditing::undoOrRedo(bool undo)
{
    if (!(undo ? m_undo->undo() : m_undo->redo())) {
        QApplication::beep();
        return false;
    }
    // A step of the user's own, also one that only changed styles.
    markEdited();
    // Must follow the mark. After "abc" is shown, typing d and undoing it marks the note once
    // more, then finds text and styles as shown and cleans it; the other way round it would stay
    // dirty.
    forgetTextEditWhenAsShown();
    // dirtyStateChanged refreshes the menus only when the state turns, so a step that leaves the
    // note dirty needs its own refresh.
    refreshMenus();
    return true;
}

// Returns true when the key is used up and must not reach the field, false when the field is to
// act on it.
bool PreviewTextEditing::theNotes_KeyDown(QKeyEvent* key)
{
    // Set for a caret move too, before the key is sorted; isNoteDirty is what tells of a real
    // edit.
    m_window.shownNote()->KeyDownByUser = true;
    if (!editsText(*key)) {
        return false;
    }
    if (refusedEditing()) {
        return true;
    }
    if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)) {
        // The text's own undo is off: the keys go to the Edit menu's items.
        if (MenuBar1* bar = m_app.menuBar()) {
            // The item's enabled state is read just below, so it has to be current.
            bar->refreshEnabling();
            const QString name
                = key->matches(QKeySequence::Undo) ? QStringLiteral("EditUndo") : QStringLiteral("EditRedo");
            if (QAction* item = bar->findItem(name); item && item->isEnabled()) {
                item->trigger();
            }
        }
        // Used up even when no item could be triggered, so the field does not act on an undo key.
        return true;
    }
    // Sees the key while text and selection are still unchanged, and before the Enter branch, so
    // that a break inserted there passes the rules as well.
    if (!m_controls.theNotes->isReadOnly()) {
        m_undo->keyRules(*key);
    }
    // Key_Return is a different key code and goes on to the field, which makes its own break.
    if (key->key() == Qt::Key_Enter) {
        // A carriage return in place of the selection: a paragraph break,
        // which the note keeps as CR. The key itself would add a second one.
        QTextCursor caret = m_controls.theNotes->textCursor();
        caret.insertText(QString(QChar::CarriageReturn));
        // textCursor() gave a copy; setting it back puts the field's caret after the break.
        m_controls.theNotes->setTextCursor(caret);
        return true;
    }
    return false;
}

// Tells the user why before it returns true, so call it only for a real attempt to edit, not as a
// silent query. The first reason that applies is the one shown.
bool PreviewTextEditing::refusedEditing() const
{
    const QString path = m_pane.shownPath();
    if (path.isEmpty()) {
        QApplication::beep();
        NoticeRequest notice;
        notice.message = tr("You can only edit notes in the Preview Pane.  To edit a note, select a row from the "
                            "Details table.  To create a new note click the \"New\" button or select \"New Note\" "
                            "from the \"File\" menu.");
        notice.icon = DialogIcon::Note;
        m_app.dialogs().showNotice(notice);
        return true;
    }
    if (m_window.state().isIndexLoading) {
        QApplication::beep();
        NoticeRequest notice;
        notice.message = tr("You cannot edit a note while the index is loading.");
        notice.icon = DialogIcon::Note;
        m_app.dialogs().showNotice(notice);
        return true;
    }
    if (QWidget* noteWindow = m_app.CheckForThisNoteWindow(path)) {
        QApplication::beep();
        ChoiceRequest question;
        question.message = tr("This note is already open.");
        question.explanation = tr("You can't edit a note in the Main Window when it's also open in a Note Window.");
        question.buttons = { { Answer::ShowNote, tr("Show Note") }, { Answer::Cancel, tr("Cancel") } };
        question.cancelButton = Answer::Cancel;
        question.icon = DialogIcon::Caution;
        // The key is refused with either answer; Show Note merely brings the other window forward
        // first.
        if (m_app.dialogs().choose(question) == Answer::ShowNote) {
            m_app.windowRegistry().bringToFront(noteWindow);
        }
        return true;
    }
    return false;
}

void PreviewTextEditing::theNotes_TextChange()
{
    // Runs ahead of the guard below, so the undo steps hear of changes made by code too.
    m_undo->textChanged();
    // Every change passes here, the code's included, so the text seen stays current.
    QString text = m_controls.theNotes->toPlainText();
    // Making a word bold also raises textChanged, but the plain text equals the one last seen, so
    // it is no edit here; the style commands mark the note themselves.
    const bool textChanged = text != m_seenText;
    m_seenText = std::move(text);
    if (m_window.KillChangeEvent || m_controls.theNotes->isReadOnly() || !textChanged) {
        return;
    }
    markEdited();
    if (m_seenText == m_shownText) {
        forgetTextEditWhenAsShown();
    }
}

void PreviewTextEditing::dirtyStateChanged()
{
    // The Save button follows the dirty state, and so do the menu items,
    // which are brought up to date only when the state turns.
    m_controls.BottomBar->update();
    const bool dirty = isDirty();
    // Typing ten characters into a clean note comes here ten times but refreshes the menus once,
    // at the first.
    if (dirty != m_menusDirty) {
        m_menusDirty = dirty;
        refreshMenus();
    }
}

void PreviewTextEditing::refreshMenus() const
{
    if (MenuBar1* bar = m_app.menuBar()) {
        bar->refreshEnabling();
    }
}
