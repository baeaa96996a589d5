#pragma once

#include "core/model/NoteItem.h"
#include "core/notewin_base/DirtyComparison.h"
#include "core/notewin_base/NoteFields.h"
#include "core/notewin_base/NoteSaver.h"
#include "core/notewin_base/SaveOutcome.h"
#include "core/notewin_base/ShownNoteState.h"

#include <QList>
#include <QStringList>

#include <optional>

// A window that shows a note, as plain fields, for the note writer's tests. It
// hands the writer its fields and takes back what a save stored, as a window
// applying the outcome does.
class FakeNoteWindow
{
public:
    using WindowKind = NoteFields::Window;

    virtual ~FakeNoteWindow() = default;

    WindowKind kind = WindowKind::Note;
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
    int savedCount = 0; // saves that stored every field

    virtual QString currentPath() const { return path; }
    virtual const NoteItem* currentNote() const { return current ? &*current : nullptr; }
    virtual void takeStoredPath(const QString& storedPath) { path = storedPath; }
    virtual void noteSaved() { ++savedCount; }

    NoteFields fields() const
    {
        NoteFields f;
        f.window = kind;
        f.path = currentPath();
        if (const NoteItem* note = currentNote()) {
            f.current = *note;
        }
        f.text = text;
        f.status = status;
        f.flagged = flagged;
        f.encrypted = encrypted;
        f.category = category;
        f.title = title;
        f.keyword = keyword;
        f.styleString = styleString;
        f.styleData = style;
        f.toDoRows = rows;
        f.attachmentRows = attachments;
        return f;
    }

    // What a window takes of a save: the stored path and attachment rows, and
    // a clean state when every attachment was stored.
    void takeSaved(const NoteItem& saved, const QList<QStringList>& storedRows, bool allStored)
    {
        takeStoredPath(saved.Path);
        attachments = storedRows;
        if (allStored) {
            noteSaved();
        }
    }

    // A window-based save of these fields; a duplicate made in a note window
    // leaves the window as it was.
    std::optional<NoteItem> saveWith(NoteSaver& saver, NoteSaver::Request request)
    {
        request.window = fields();
        const std::optional<NoteItem> saved = saver.SaveNote(request);
        if (saved && (!request.saveAsNewFromMenu || kind == WindowKind::Main)) {
            takeSaved(*saved, saver.storedAttachmentRows(), saver.allAttachmentsStored());
        }
        return saved;
    }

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
    std::optional<NoteItem> saveNewWith(NoteSaver& saver) { return saveWith(saver, NoteSaver::Request()); }

    // A window-based update of the note the window shows as current.
    std::optional<NoteItem> updateWith(NoteSaver& saver, const NoteItem& shown)
    {
        current = shown;
        path = shown.Path;
        NoteSaver::Request request;
        request.updateExisting = true;
        request.previousSaveCtr = shown.SaveCtr;
        return saveWith(saver, request);
    }
};

// A window as the save command sees it: its note state in a ShownNoteState
// (as the real windows hold it), and what applying a save did to it recorded.
class FakeInteractionWindow : public FakeNoteWindow
{
public:
    ShownNoteState shown;
    QString created = QStringLiteral("theCreationDate");
    QString windowTitle;
    QList<NoteItem> openedWindows;
    bool KillChangeEvent = false;

    explicit FakeInteractionWindow(WindowKind windowKind = WindowKind::Note) { kind = windowKind; }

    // Shows a note as a window does: its fields in the controls, it as the
    // current note, nothing dirty.
    void showNote(const NoteItem& note)
    {
        category = note.Category;
        title = note.Title;
        text = note.Note;
        keyword = note.Keyword;
        status = note.Status;
        flagged = note.Flag;
        encrypted = note.Encryption;
        created = note.CreationDateNum;
        shown = ShownNoteState();
        shown.CurrentNoteItem = note;
        shown.CurrentFilePath = note.Path;
    }

    QString currentPath() const override { return shown.CurrentFilePath; }
    const NoteItem* currentNote() const override { return shown.CurrentNoteItem ? &*shown.CurrentNoteItem : nullptr; }
    void takeStoredPath(const QString& storedPath) override { shown.CurrentFilePath = storedPath; }
    void noteSaved() override
    {
        ++savedCount;
        DirtyComparison::apply(DirtyComparison::Clear, shown);
    }

    NoteFields windowFields() const
    {
        NoteFields f = fields();
        f.createdText = created;
        f.modFieldNames = shown.ModFieldNames;
        return f;
    }

    void takeSavedNote(const NoteItem& saved)
    {
        shown.CurrentNoteItem = saved;
        shown.CurrentFilePath = saved.Path;
    }
};
