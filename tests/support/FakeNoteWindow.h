#pragma once

#include "core/model/NoteItem.h"
#include "core/notewin_base/NoteFieldSource.h"
#include "core/notewin_base/NoteSaver.h"

#include <optional>

// A window that shows a note, as plain fields, for the note writer's tests.
class FakeNoteWindow : public NoteFieldSource
{
public:
    WindowKind kind = WindowKind::NoteWindow;
    QString path;
    std::optional<NoteItem> current;
    QString text;
    int status = 0;
    bool flagged = false;
    bool encrypted = false;
    QString category;
    QString title;
    QString keyword;
    QString styleString;
    QByteArray style;
    QList<QStringList> rows;
    QList<QStringList> attachments;
    int savedCount = 0;

    WindowKind windowKind() const override { return kind; }
    QString CurrentFilePath() const override { return path; }
    const NoteItem* CurrentNoteItem() const override { return current ? &*current : nullptr; }
    QString notesText() const override { return text; }
    int selectedStatus() const override { return status; }
    bool isFlagged() const override { return flagged; }
    bool isEncrypted() const override { return encrypted; }
    QString categoryText() const override { return category; }
    QString titleText() const override { return title; }
    QString keywordText() const override { return keyword; }
    QString styleStringOfText() const override { return styleString; }
    QByteArray styleData() const override { return style; }
    QList<QStringList> toDoRows() const override { return rows; }
    QList<QStringList> attachmentRows() const override { return attachments; }
    void Set_CurrentFilePath(const QString& storedPath) override { path = storedPath; }
    void setAttachmentRows(const QList<QStringList>& stored) override { attachments = stored; }
    void noteSaved() override { ++savedCount; }

    // A to-do row with the cells the writer reads.
    static QStringList row(const QString& text, const QString& done, const QString& bullets)
    {
        QStringList cells(13);
        cells[2] = text;
        cells[3] = done;
        cells[5] = bullets;
        cells[6] = QStringLiteral("2026-12-24 00:00:00");
        cells[7] = QStringLiteral("uid");
        return cells;
    }

    static FakeNoteWindow make(const QString& category, const QString& title, const QString& text)
    {
        FakeNoteWindow w;
        w.category = category;
        w.title = title;
        w.text = text;
        return w;
    }

    // A window-based save of the window's note as a new one.
    std::optional<NoteItem> saveNewWith(NoteSaver& saver)
    {
        NoteSaver::Request request;
        request.window = this;
        return saver.SaveNote(request);
    }

    // A window-based update of the note the window shows as current.
    std::optional<NoteItem> updateWith(NoteSaver& saver, const NoteItem& shown)
    {
        current = shown;
        path = shown.Path;
        NoteSaver::Request request;
        request.window = this;
        request.updateExisting = true;
        request.previousSaveCtr = shown.SaveCtr;
        return saver.SaveNote(request);
    }
};
