#pragma once

#include "core/model/NoteItem.h"
#include "core/notewin_base/NoteFieldSource.h"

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
    void Set_CurrentFilePath(const QString& storedPath) override { path = storedPath; }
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
};
