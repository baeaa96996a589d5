#include "gui/mainwin/PreviewTextStyles.h"

#include "core/app/DialogSeam.h"
#include "core/text/StyledTextCombine.h"
#include "gui/app/App.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowControls.h"
#include "gui/mainwin/PreviewTextEditing.h"
#include "gui/mainwin/PreviewUndo.h"
#include "gui/text/SpellCheckEditField.h"
#include "gui/text/TextStyleCommands.h"

#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>

PreviewTextStyles::PreviewTextStyles(MainWindow& window, App& app, PreviewTextEditing& editing, PreviewUndo& undo)
    : m_window(window)
    , m_app(app)
    , m_editing(editing)
    , m_undo(undo)
    , m_paste(*window.controls().theNotes)
{
}

QTextEdit& PreviewTextStyles::notes() const
{
    return *m_window.controls().theNotes;
}

bool PreviewTextStyles::answersStyleCommands() const
{
    return !notes().isReadOnly();
}

void PreviewTextStyles::changed(bool really)
{
    if (really) {
        m_editing.markEdited();
    }
}

void PreviewTextStyles::HandleCMForFonts(const QString& fontName)
{
    if (!answersStyleCommands()) {
        return;
    }
    m_undo.NewUndoEntry(QStringLiteral("Font Change"));
    changed(TextStyleCommands::applyFont(notes(), fontName));
}

void PreviewTextStyles::HandleCMForStyles(const QString& name)
{
    if (!answersStyleCommands()) {
        return;
    }
    m_undo.NewUndoEntry(QStringLiteral("Style Change"));
    changed(TextStyleCommands::applyStyle(notes(), name, TextStyleCommands::selectionStyles(notes())));
}

void PreviewTextStyles::TextColor()
{
    if (!answersStyleCommands()) {
        return;
    }
    m_undo.NewUndoEntry(QStringLiteral("Text Color"));
    ColorRequest request;
    request.prompt = QObject::tr("Select a Text Color");
    const QTextCharFormat current = notes().currentCharFormat();
    request.initial = current.foreground().style() == Qt::NoBrush ? QColor(Qt::black) : current.foreground().color();
    if (const std::optional<QColor> chosen = m_app.dialogs().chooseColor(request)) {
        changed(TextStyleCommands::applyColor(notes(), *chosen));
    }
}

void PreviewTextStyles::StepFontSize(int step)
{
    if (!answersStyleCommands()) {
        return;
    }
    m_undo.NewUndoEntry(step > 0 ? QStringLiteral("Make Bigger") : QStringLiteral("Make Smaller"));
    changed(TextStyleCommands::stepFontSize(notes(), step));
}

void PreviewTextStyles::SetLastPasteToDefaultStyle()
{
    if (!answersStyleCommands()) {
        return;
    }
    const std::optional<std::pair<int, int>> range = m_paste.lastPasteRange();
    if (!range) {
        return;
    }
    m_undo.NewUndoEntry(QStringLiteral("Set Default Style"));
    m_paste.forget();
    changed(TextStyleCommands::setDefaultStyle(
        notes(), range->first, range->second, m_app.DefaultNoteFont, m_app.DefaultNoteFontSize));
}

void PreviewTextStyles::SetSelectionToDefaultStyle()
{
    const QTextCursor cursor = notes().textCursor();
    if (!answersStyleCommands() || !cursor.hasSelection()) {
        return;
    }
    m_undo.NewUndoEntry(QStringLiteral("Set Default Style"));
    changed(TextStyleCommands::setDefaultStyle(
        notes(), cursor.selectionStart(), cursor.selectionEnd(), m_app.DefaultNoteFont, m_app.DefaultNoteFontSize));
}

void PreviewTextStyles::PasteActionForAll(const QMimeData* source)
{
    if (!source || !answersStyleCommands()) {
        return;
    }
    QTextDocument reduced;
    NoteTextPaste::reduce(*source, reduced);
    if (reduced.isEmpty()) {
        // Nothing to paste: the last paste is forgotten and nothing else happens.
        m_paste.forget();
        return;
    }
    m_undo.NewUndoEntry(QStringLiteral("Pasting"));
    changed(m_paste.paste(*source));
}

void PreviewTextStyles::CombineStyledText(const QTextEdit& sourceField, QTextEdit& targetField)
{
    ::CombineStyledText(*sourceField.document(), *targetField.document());
}
