/*
 * Records a note window's text, category and title as snapshots in one history and steps back or
 * forward through them. A key press passes the event filter first, where undo and redo keys go to
 * the menu; other keys in an editable note text go to the recorder. The window state's TriggerUndo
 * string carries a pending label from there to the change handlers, and seeding the history
 * empties it. The state's HasFocus name picks the field a step acts on, so it must match the
 * object names the box snapshots are filed under.
 */
#include "gui/notewin/NoteWindowUndo.h"

#include "core/notewin_base/DirtyComparison.h"
#include "core/text/CodePoints.h"
#include "gui/app/App.h"
#include "gui/menus/MenuBar1.h"
#include "gui/notewin/NoteWindow.h"
#include "gui/notewin/NoteWindowEditing.h"
#include "gui/text/SpellCheckEditField.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTextCursor>

#include <algorithm>

namespace {

const QString s_notes = QStringLiteral("theNotes");

// Snapshots count the selection in characters (code points); a line edit in UTF-16 units.
int toCharacters(const QString& text, int units)
{
    // The clamp keeps an out-of-range position inside the text. In "a😀b", which is four units
    // long, unit position 3 lies after the emoji and counts as 2 characters.
    return CodePoints::length(QStringView(text).left(std::clamp<qsizetype>(units, 0, text.size())));
}

// The reverse of toCharacters: in "a😀b" character position 2 is unit position 3, because the emoji
// takes two units.
int toUnits(const QString& text, int characters)
{
    const QList<int> offsets = CodePoints::offsets(text);
    // A position past the end falls back to the last offset, which matters when a snapshot's caret
    // meets a shorter text. The list must hold at least one offset, also for an empty text.
    return offsets[std::clamp<qsizetype>(characters, 0, offsets.size() - 1)];
}

} // namespace

// The recorder is built on the history, so m_history has to stay declared before m_recorder. The
// font defaults are handed over as a function and read from the application whenever the recorder
// calls it.
NoteWindowUndo::NoteWindowUndo(NoteWindow& window)
    : QObject(&window)
    , m_window(window)
    , m_recorder(m_history, [&window] {
        const App& app = window.application();
        return UndoRecorder::Defaults { app.DefaultNoteFont, app.DefaultNoteFontSize };
    })
{
    const NoteWindowControls& c = window.controls();
    c.theNotes->setUndoRedoEnabled(false);
    c.theNotes->newUndoEntry = [this](const QString& label) { NewUndoEntry(label); };
    // Installed after the window's editing handlers, so this filter sees a key first.
    c.theNotes->installEventFilter(this);
    connect(c.theNotes, &QTextEdit::textChanged, this, &NoteWindowUndo::textChanged);
    for (QComboBox* box : { c.theCategory, c.theTitle }) {
        // The box takes the keys and hands them to its line edit past any filter.
        box->installEventFilter(this);
        box->lineEdit()->installEventFilter(this);
        connect(box, &QComboBox::editTextChanged, this, [this, box] { boxTextChanged(box); });
        // A pick from the list is a step, also when it picks the text already there.
        connect(box, &QComboBox::activated, this, [this, box] { recordBox(*box, QStringLiteral("Typing")); });
    }
}

NoteWindowUndo::~NoteWindowUndo() = default;

// Drops a pending label together with the history; otherwise a label left from the previous note
// could turn the next note's first change into a step. It sends no signal: callers emit reseeded
// themselves once the history is in its new state.
void NoteWindowUndo::reset()
{
    m_history.clear();
    m_window.state().TriggerUndo.clear();
}

void NoteWindowUndo::seedShown(const QString& styleString)
{
    reset();
    const NoteWindowControls& c = m_window.controls();
    // Seeds carry an empty label, unlike the boxes' later steps, which are recorded as "Typing".
    recordText(QString(), styleString);
    recordBox(*c.theCategory, QString());
    recordBox(*c.theTitle, QString());
    Q_EMIT reseeded();
}

void NoteWindowUndo::seedNew()
{
    reset();
    const NoteWindowControls& c = m_window.controls();
    recordBox(*c.theCategory, QString());
    recordBox(*c.theTitle, QString());
    recordText(QString());
    Q_EMIT reseeded();
}

void NoteWindowUndo::clear()
{
    reset();
    Q_EMIT reseeded();
}

void NoteWindowUndo::recordText(const QString& label, const QString& styleString)
{
    m_recorder.record(*m_window.controls().theNotes, label, styleString);
}

// Files the box's text and selection under its object name, the same key that stepBox and
// nextUndoLabel look it up by.
void NoteWindowUndo::recordBox(const QComboBox& box, const QString& label)
{
    const QLineEdit* edit = box.lineEdit();
    const QString text = box.currentText();
    // Without a selection QLineEdit reports -1 as its start, so the caret stands in and the length
    // becomes 0.
    const int start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    const int end = edit->hasSelectedText() ? edit->selectionEnd() : start;
    uObject snapshot;
    snapshot.FldText = text;
    snapshot.SelStart = toCharacters(text, start);
    // Both ends are converted before subtracting, since a difference in units would count an emoji
    // twice. With only the emoji of "a😀b" selected, units 1 to 3 become characters 1 to 2, a
    // length of 1.
    snapshot.SelLength = toCharacters(text, end) - snapshot.SelStart;
    snapshot.Label = label;
    m_history.HandleUndo(UndoHistory::Record, box.objectName(), snapshot);
}

void NoteWindowUndo::NewUndoEntry(const QString& label)
{
    m_recorder.recordCommand(*m_window.controls().theNotes, m_window.state().TriggerUndo, label);
}

// Runs before the field handles the key, so the recorder still sees the text and selection as they
// were.
void NoteWindowUndo::keyRules(const QKeyEvent& key)
{
    m_recorder.keyRules(key, *m_window.controls().theNotes, m_window.state().TriggerUndo, u"!.?");
}

void NoteWindowUndo::textChanged()
{
    m_recorder.recordPending(*m_window.controls().theNotes, m_window.state().TriggerUndo);
}

// Only a change that finds a label pending becomes a step, and the label is cleared first so that
// it serves once. The setEditText call in stepBox arrives here too and records nothing unless a
// label is pending.
void NoteWindowUndo::boxTextChanged(QComboBox* box)
{
    QString& pending = m_window.state().TriggerUndo;
    if (pending.isEmpty()) {
        return;
    }
    pending.clear();
    recordBox(*box, QStringLiteral("Typing"));
}

// Answers true for every undo or redo key, even when the menu bar or the item is missing or
// disabled. The key then never reaches the field, where a line edit would run its own undo past
// this history.
bool NoteWindowUndo::menuKey(const QKeyEvent& key)
{
    QString name;
    if (key.matches(QKeySequence::Undo)) {
        name = QStringLiteral("EditUndo");
    } else if (key.matches(QKeySequence::Redo)) {
        name = QStringLiteral("EditRedo");
    } else {
        return false;
    }
    if (MenuBar1* bar = m_window.application().menuBar()) {
        // The items may still be enabled for an earlier state, so they are brought up to date
        // before isEnabled is trusted.
        bar->refreshEnabling();
        if (QAction* item = bar->findItem(name); item && item->isEnabled()) {
            item->trigger();
        }
    }
    return true;
}

bool NoteWindowUndo::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) {
        return QObject::eventFilter(watched, event);
    }
    const auto* key = static_cast<const QKeyEvent*>(event);
    // Tested before keyRules, so an undo or redo key is never judged as typing.
    if (menuKey(*key)) {
        return true;
    }
    SpellCheckEditField* notes = m_window.controls().theNotes;
    if (watched == notes && !notes->isReadOnly()) {
        keyRules(*key);
    }
    return QObject::eventFilter(watched, event);
}

bool NoteWindowUndo::undo()
{
    return step(false);
}

bool NoteWindowUndo::redo()
{
    return step(true);
}

// Chooses the field just as step does; a field added to one must be added to the other, or the
// label would name a step that undo does not take.
QString NoteWindowUndo::nextUndoLabel() const
{
    const NoteWindowControls& c = m_window.controls();
    const QString focus = m_window.state().HasFocus;
    if (focus.compare(s_notes, Qt::CaseInsensitive) == 0) {
        return m_recorder.nextUndoLabel(*c.theNotes, m_window.state().TriggerUndo);
    }
    for (const QComboBox* box : { c.theCategory, c.theTitle }) {
        if (focus.compare(box->objectName(), Qt::CaseInsensitive) == 0) {
            uObject current;
            current.FldText = box->currentText();
            return m_history.nextUndoLabel(box->objectName(), current);
        }
    }
    return QString();
}

bool NoteWindowUndo::step(bool redo)
{
    const NoteWindowControls& c = m_window.controls();
    const QString focus = m_window.state().HasFocus;
    if (focus.compare(s_notes, Qt::CaseInsensitive) == 0) {
        return stepText(redo);
    }
    for (QComboBox* box : { c.theCategory, c.theTitle }) {
        if (focus.compare(box->objectName(), Qt::CaseInsensitive) == 0) {
            return stepBox(*box, redo);
        }
    }
    return true;
}

bool NoteWindowUndo::stepText(bool redo)
{
    SpellCheckEditField& notes = *m_window.controls().theNotes;
    // A text that may not be changed is never changed, not even back.
    if (notes.isReadOnly()) {
        return false;
    }
    QString& pending = m_window.state().TriggerUndo;
    const QString label = pending;
    // Emptied before the recorder touches the field, so that a textChanged raised by the restored
    // text finds no label and records no new step. Undo still gets the label through the copy.
    pending.clear();
    const std::optional<uObject> shown = redo ? m_recorder.redo(notes) : m_recorder.undo(notes, label);
    if (!shown) {
        // With nothing to show, the note is neither touched nor marked dirty.
        return false;
    }
    m_recorder.show(notes, *shown, redo ? UndoRecorder::Caret::AtSelStart : UndoRecorder::Caret::AfterDeletedSelection);
    // A step of the user's own, also one that only brought styles back.
    NoteWindowEditing& editing = m_window.editing();
    editing.touch(s_notes, false);
    editing.SetDirtyNote(DirtyComparison::MarkDirty, s_notes, QString());
    return true;
}

bool NoteWindowUndo::stepBox(QComboBox& box, bool redo)
{
    QLineEdit* edit = box.lineEdit();
    if (edit->isReadOnly()) {
        return false;
    }
    std::optional<uObject> shown;
    if (redo) {
        shown = m_history.HandleUndo(UndoHistory::Redo, box.objectName(), uObject());
    } else {
        // Undo needs the present text and caret, while redo passes an empty snapshot. The present
        // text also serves the comparison below.
        uObject current;
        current.FldText = box.currentText();
        current.SelStart = toCharacters(current.FldText, edit->cursorPosition());
        shown = m_history.HandleUndo(UndoHistory::Undo, box.objectName(), current);
        // The box already shows the oldest state: nothing to undo.
        if (shown && shown->FldText == current.FldText) {
            return false;
        }
    }
    if (!shown) {
        return false;
    }
    // The box's own change handling follows, as after the user's typing.
    m_window.editing().touch(box.objectName(), true);
    box.setEditText(shown->FldText);
    // Setting the text leaves the caret at its end, so it is placed afterwards, converted against
    // the restored text.
    edit->setCursorPosition(toUnits(shown->FldText, shown->SelStart));
    return true;
}
