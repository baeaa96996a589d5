#pragma once

#include "core/model/NoteItem.h"
#include "core/notewin_base/NoteFieldSource.h"

#include <optional>

// The window as the save command hands it to the note writer: every field is
// the window's own, except that
// - the stored path is the one the command decided on (the note's own path
//   when the window's current path is empty);
// - a save as new from the main window shows the writer no current note and
//   no path, so the note is built from the preview as a new one, while the
//   main window keeps its note until the new one is written;
// - the main window's current note carries the preview's text and style runs
//   as they are now, so a save never writes the text from before an edit.
class WriterFieldView final : public NoteFieldSource
{
public:
    WriterFieldView(NoteFieldSource& window, const QString& storedPath, bool asNewFromMainWindow);

    WindowKind windowKind() const override { return m_window.windowKind(); }
    QString CurrentFilePath() const override { return m_path; }
    const NoteItem* CurrentNoteItem() const override { return m_current ? &*m_current : nullptr; }
    QString notesText() const override { return m_window.notesText(); }
    int selectedStatus() const override { return m_window.selectedStatus(); }
    bool isFlagged() const override { return m_window.isFlagged(); }
    bool isEncrypted() const override { return m_window.isEncrypted(); }
    QString categoryText() const override { return m_window.categoryText(); }
    QString titleText() const override { return m_window.titleText(); }
    QString keywordText() const override { return m_window.keywordText(); }
    QString styleStringOfText() const override { return m_window.styleStringOfText(); }
    QByteArray styleData() const override { return m_window.styleData(); }
    QList<QStringList> toDoRows() const override { return m_window.toDoRows(); }
    QList<QStringList> attachmentRows() const override { return m_window.attachmentRows(); }

    void Set_CurrentFilePath(const QString& storedPath) override { m_window.Set_CurrentFilePath(storedPath); }
    void setAttachmentRows(const QList<QStringList>& rows) override { m_window.setAttachmentRows(rows); }
    void noteSaved() override { m_window.noteSaved(); }

private:
    NoteFieldSource& m_window;
    QString m_path;
    std::optional<NoteItem> m_current;
};
