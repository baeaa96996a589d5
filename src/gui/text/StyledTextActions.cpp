/*
 * Runs the font, style, size and paste commands on one text field in a shared order: refuse when
 * the field is read-only or the input unusable, record the undo step through newUndoEntry(), edit
 * through TextStyleCommands or m_paste, then pass the outcome to changed(). The subclass supplies
 * the history, the reaction and the defaults. Two paths record no undo step:
 * applySizeUnrecorded(), and the static chooseColor(), which returns its outcome instead of
 * calling changed().
 */
#include "gui/text/StyledTextActions.h"

#include "core/app/DialogSeam.h"

#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

StyledTextActions::StyledTextActions(QTextEdit& notes)
    : m_notes(notes)
    , m_paste(notes)
{
}

bool StyledTextActions::answersStyleCommands() const
{
    return !m_notes.isReadOnly();
}

TextStyleCommands::Styles StyledTextActions::currentStyles()
{
    return TextStyleCommands::selectionStyles(m_notes);
}

void StyledTextActions::HandleCMForFonts(const QString& fontName)
{
    if (!answersStyleCommands()) {
        return;
    }
    newUndoEntry(QStringLiteral("Font Change"));
    changed(TextStyleCommands::applyFont(m_notes, fontName));
}

QString StyledTextActions::menuStepLabel(TextStyle style)
{
    switch (style) {
    case TextStyle::Bold:
        return QStringLiteral("Make Bold");
    case TextStyle::Italic:
        return QStringLiteral("Make Italic");
    case TextStyle::Underline:
        return QStringLiteral("Make Underline");
    case TextStyle::Plain:
        return QStringLiteral("Make Plain");
    }
    return QStringLiteral("Style Change");
}

void StyledTextActions::applyStyle(TextStyle style, const QString& undoLabel)
{
    if (!answersStyleCommands()) {
        return;
    }
    newUndoEntry(undoLabel);
    const TextStyleCommands::Styles current = currentStyles();
    changed(TextStyleCommands::applyStyle(m_notes, style, current));
}

void StyledTextActions::HandleCMForSize(int points)
{
    if (!answersStyleCommands()) {
        return;
    }
    newUndoEntry(QStringLiteral("Style Change"));
    changed(TextStyleCommands::applySize(m_notes, points));
}

void StyledTextActions::applySizeUnrecorded(int points)
{
    if (!answersStyleCommands()) {
        return;
    }
    changed(TextStyleCommands::applySize(m_notes, points));
}

void StyledTextActions::StepFontSize(int step)
{
    // A step other than 1 or -1 is turned away before newUndoEntry(), so it leaves no undo step
    // without an edit.
    if (!answersStyleCommands() || (step != 1 && step != -1)) {
        return;
    }
    newUndoEntry(step > 0 ? QStringLiteral("Make Bigger") : QStringLiteral("Make Smaller"));
    changed(TextStyleCommands::stepFontSize(m_notes, step));
}

void StyledTextActions::SetLastPasteToDefaultStyle()
{
    if (!answersStyleCommands()) {
        return;
    }
    const std::optional<std::pair<int, int>> range = m_paste.lastPasteRange();
    if (!range) {
        return;
    }
    newUndoEntry(QStringLiteral("Set Default Style"));
    // range is already a copy, so the paste can be forgotten before its text is restyled.
    m_paste.forget();
    changed(TextStyleCommands::setDefaultStyle(m_notes, range->first, range->second, defaultFont(), defaultFontSize()));
}

void StyledTextActions::SetSelectionToDefaultStyle()
{
    const QTextCursor cursor = m_notes.textCursor();
    if (!answersStyleCommands() || !cursor.hasSelection()) {
        return;
    }
    newUndoEntry(QStringLiteral("Set Default Style"));
    changed(TextStyleCommands::setDefaultStyle(
        m_notes, cursor.selectionStart(), cursor.selectionEnd(), defaultFont(), defaultFontSize()));
}

void StyledTextActions::PasteActionForAll(const QMimeData* source)
{
    if (!source || !answersStyleCommands()) {
        return;
    }
    // A trial reduction into a scratch document shows whether anything would go in, which has to
    // be known before the undo step is recorded. paste() then gets the original source, not this
    // document.
    QTextDocument reduced;
    NoteTextPaste::reduce(*source, reduced);
    if (reduced.isEmpty()) {
        // Nothing to paste: the last paste is forgotten and nothing else happens.
        m_paste.forget();
        return;
    }
    newUndoEntry(QStringLiteral("Pasting"));
    changed(m_paste.paste(*source));
}

bool StyledTextActions::chooseColor(QTextEdit& notes, DialogSeam& dialogs)
{
    ColorRequest request;
    request.prompt = tr("Select a Text Color");
    const QTextCharFormat current = notes.currentCharFormat();
    // Text without a colour of its own has a NoBrush foreground, so the dialog starts from black.
    request.initial = current.foreground().style() == Qt::NoBrush ? QColor(Qt::black) : current.foreground().color();
    const std::optional<QColor> chosen = dialogs.chooseColor(request);
    // A cancelled dialog gives false. So does a colour chosen with no selection, though it applies
    // to what is typed next.
    return chosen && TextStyleCommands::applyColor(notes, *chosen);
}
