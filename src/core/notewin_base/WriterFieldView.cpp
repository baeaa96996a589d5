/*
 * Copies the path and the current note once, at construction, so later changes in the window do
 * not reach them, while the other fields are read live.
 */
#include "core/notewin_base/WriterFieldView.h"

WriterFieldView::WriterFieldView(NoteFieldSource& window, const QString& storedPath, bool asNewFromMainWindow)
    : m_window(window)
{
    if (asNewFromMainWindow) {
        return;
    }
    m_path = storedPath;
    if (const NoteItem* current = window.CurrentNoteItem()) {
        m_current = *current;
        if (window.windowKind() == WindowKind::MainWindow) {
            m_current->Note = window.notesText();
            m_current->StyleString = window.styleStringOfText();
        }
    }
}
