#include "gui/text/UndoRecorder.h"

#include "core/text/CodePoints.h"
#include "core/text/StyleRunCache.h"
#include "core/text/StyleRunString.h"
#include "gui/text/StyledTextSetter.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextEdit>

namespace {

// Snapshots count the selection in characters (code points); the field in UTF-16 units.
int toCharacters(const QString& text, int units)
{
    return int(CodePoints::length(QStringView(text).left(std::clamp<qsizetype>(units, 0, text.size()))));
}

// Walks the text rather than building a table of every offset: a long note's
// table is fresh memory on each step shown.
int toUnits(const QString& text, int characters)
{
    qsizetype units = 0;
    for (int taken = 0; taken < characters && units < text.size(); ++taken) {
        const bool pair
            = text.at(units).isHighSurrogate() && units + 1 < text.size() && text.at(units + 1).isLowSurrogate();
        units += pair ? 2 : 1;
    }
    return int(units);
}

} // namespace

UndoRecorder::UndoRecorder(UndoHistory& history, std::function<Defaults()> defaults)
    : m_history(history)
    , m_defaults(std::move(defaults))
{
}

UndoRecorder::Defaults UndoRecorder::defaults() const
{
    return m_defaults ? m_defaults() : Defaults();
}

uObject UndoRecorder::snapshot(const QTextEdit& field, const QString& label, const QString& styleString) const
{
    const QTextCursor cursor = field.textCursor();
    const Defaults d = defaults();
    // The text is read after every word: what did not change is not read again.
    StyleRunCache::keepFor(*field.document());
    uObject s;
    // The note keeps CR line ends. The text is changed in place: a second
    // copy of a long note would be fresh memory on every recording.
    s.FldText = field.toPlainText();
    s.FldText.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    const QString& text = s.FldText;
    s.FldCustomStyleData = UndoHistory::completedStyleString(
        styleString.isEmpty() ? StyleRunString::GetStyleString(*field.document()) : styleString, text, d.font, d.size);
    s.SelStart = toCharacters(text, cursor.selectionStart());
    s.SelLength = toCharacters(text, cursor.selectionEnd()) - s.SelStart;
    s.ScrollPos = field.verticalScrollBar()->value();
    s.Label = label;
    return s;
}

void UndoRecorder::record(const QTextEdit& field, const QString& label, const QString& styleString)
{
    m_history.HandleUndo(UndoHistory::Record, field.objectName(), snapshot(field, label, styleString));
}

void UndoRecorder::recordPending(const QTextEdit& field, QString& pending)
{
    if (pending.isEmpty()) {
        return;
    }
    const QString label = pending;
    pending.clear();
    record(field, label);
}

void UndoRecorder::recordCommand(const QTextEdit& field, QString& pending, const QString& label)
{
    pending = label;
    record(field, label);
    pending.clear();
}

QString UndoRecorder::nextUndoLabel(const QTextEdit& field, const QString& pending) const
{
    if (!pending.isEmpty()) {
        return pending;
    }
    return m_history.nextUndoLabel(field.objectName(), snapshot(field, QString()));
}

std::optional<uObject> UndoRecorder::undo(const QTextEdit& field, const QString& label)
{
    const uObject current = snapshot(field, label);
    std::optional<uObject> shown = m_history.HandleUndo(UndoHistory::Undo, field.objectName(), current);
    // A snapshot that shows what the field shows (the one a command took
    // before it ran, once that command is undone) is no step: passed over.
    while (shown && shown->sameState(current) && hasEarlier(field)) {
        shown = m_history.HandleUndo(UndoHistory::Undo, field.objectName(), current);
    }
    // Only the seed is left and the field shows it: nothing to undo, nothing
    // to mark changed.
    if (shown && shown->sameState(current)) {
        return std::nullopt;
    }
    return shown;
}

std::optional<uObject> UndoRecorder::redo(const QTextEdit& field)
{
    std::optional<uObject> shown = m_history.HandleUndo(UndoHistory::Redo, field.objectName(), uObject());
    // As Undo does, Redo passes over a snapshot that changes nothing.
    if (shown) {
        const uObject current = snapshot(field, QString());
        while (shown->sameState(current)) {
            std::optional<uObject> next = m_history.HandleUndo(UndoHistory::Redo, field.objectName(), uObject());
            if (!next) {
                break;
            }
            shown = std::move(next);
        }
    }
    return shown;
}

bool UndoRecorder::hasEarlier(const QTextEdit& field) const
{
    const uFamily* family = m_history.undoFamily(field.objectName());
    return family && family->children.size() > 1;
}

void UndoRecorder::show(QTextEdit& field, const uObject& shown, Caret caret) const
{
    const Defaults d = defaults();
    StyledTextSetter::SetStyleString(field, shown.FldCustomStyleData, shown.FldText, d.font, d.size);
    const QString text = field.toPlainText();
    const qsizetype length = CodePoints::length(text);
    QTextCursor cursor = field.textCursor();
    if (caret == Caret::AfterDeletedSelection && shown.Label == QLatin1String("Deleting")) {
        if (qsizetype(shown.SelStart) + shown.SelLength <= length) {
            cursor.setPosition(toUnits(text, shown.SelStart + shown.SelLength));
        }
    } else {
        cursor.setPosition(toUnits(text, shown.SelStart));
    }
    field.setTextCursor(cursor);
    field.verticalScrollBar()->setValue(shown.ScrollPos);
}

void UndoRecorder::keyRules(const QKeyEvent& key, const QTextEdit& field, QString& pending, QStringView marks)
{
    if (key.key() == Qt::Key_Backspace) {
        // The deleted selection is taken before it goes.
        const QTextCursor cursor = field.textCursor();
        if (cursor.selectionEnd() - cursor.selectionStart() > 1) {
            record(field, QStringLiteral("Deleting"));
        }
        pending.clear();
        return;
    }
    if (key.key() == Qt::Key_Return) {
        pending = QStringLiteral("Return");
        return;
    }
    // Enter (the keypad's) sets nothing.
    if (key.key() == Qt::Key_Enter || key.modifiers().testFlag(Qt::ControlModifier)) {
        return;
    }
    const QString text = key.text();
    if (text == QLatin1String(" ") || (text.size() == 1 && marks.contains(text.front()))) {
        pending = QStringLiteral("Typing");
    }
}
