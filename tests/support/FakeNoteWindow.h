#pragma once

#include "core/mainwin/SaveRefreshView.h"
#include "core/model/NoteItem.h"
#include "core/notewin_base/DirtyComparison.h"
#include "core/notewin_base/NoteFields.h"
#include "core/notewin_base/NoteSaver.h"
#include "core/notewin_base/SaveOutcome.h"
#include "core/notewin_base/SaveRefresh.h"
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

    // Applies a save's outcome as the real windows do, the browser's refresh
    // included; for the main window, browser stands for its preview's
    // ManageCurrentGlobals.
    void apply(const SaveOutcome& outcome, SaveRefresh& refresh, SaveRefreshView& browser)
    {
        if (!outcome.isSaved()) {
            return;
        }
        if (outcome.unflag) {
            flagged = false;
        }
        if (outcome.windowTakesSaved) {
            takeSaved(*outcome.saved, outcome.attachmentRows, outcome.allAttachmentsStored);
        }
        if (outcome.savedAsNew) {
            browser.ManageCurrentGlobals(-1, nullptr);
        }
        if (outcome.windowTakesSaved) {
            takeSavedNote(*outcome.saved);
        }
        const SaveRefresh::Result refreshed = refresh.apply(outcome.refresh, *outcome.saved, KillChangeEvent);
        if (kind == WindowKind::Main || !refreshed.refilled) {
            return;
        }
        if (outcome.duplicate) {
            openedWindows.append(refreshed.readBack ? *refreshed.readBack : *outcome.saved);
            return;
        }
        if (refreshed.readBack) {
            takeSavedNote(*refreshed.readBack);
        }
        windowTitle = outcome.saved->DisplayName;
    }
};

// The main window's browser as the save command refreshes it: plain values
// to read, and every call made recorded in order in `calls`.
class FakeRefreshView : public SaveRefreshView
{
public:
    bool loading = false;
    bool unlocked = true;
    int status = 0;
    QString searchText;
    bool toDo = false;
    bool flag = false;
    bool searchMode = false;
    QString selectedCategory;
    QString selectedTitle;
    int sortedColumn = -1;
    int direction = 0;
    int scroll[3] = { 0, 0, 0 };
    int rows[3] = { 0, 0, 0 };
    QString focus;
    QStringList detailsPaths; // column 7 of the details rows
    QString shownPath; // previewPanePath
    // The main window's note state; a main-window test points it at the
    // window's own.
    ShownNoteState ownMain;
    ShownNoteState* main = &ownMain;

    QStringList calls;
    QList<BrowserTableState> states;
    // The saving window's change guard, and its state at each refill and
    // emptying of the preview.
    const bool* guard = nullptr;
    QList<bool> guardSeen;

    void seeGuard()
    {
        if (guard) {
            guardSeen << *guard;
        }
    }

    bool isIndexLoading() const override { return loading; }
    bool isUnlocked() const override { return unlocked; }
    int GetStatus() const override { return status; }
    QString GetText() const override { return searchText; }
    bool GetToDoState() const override { return toDo; }
    bool GetFlagState() const override { return flag; }
    bool GetSearchFieldState() const override { return searchMode; }
    QString selectedText(List list) const override
    {
        return list == List::Category ? selectedCategory : list == List::Title ? selectedTitle : QString();
    }
    int sortColumn() const override { return sortedColumn; }
    int sortDirection(int) const override { return direction; }
    void sortDetails(int column, int columnDirection) override
    {
        calls << QStringLiteral("sort %1 %2").arg(column).arg(columnDirection);
    }
    int scrollPosition(List list) const override { return scroll[int(list)]; }
    void setScrollPosition(List list, int position) override
    {
        calls << QStringLiteral("scroll %1 %2").arg(int(list)).arg(position);
    }
    int rowCount(List list) const override { return rows[int(list)]; }
    QString focusName() const override { return focus; }

    void SetTableState(const BrowserTableState& state) override
    {
        states << state;
        seeGuard();
        calls << QStringLiteral("SetTableState");
    }
    void Search(bool allCategories, bool forceAllStatuses) override
    {
        seeGuard();
        calls << QStringLiteral("Search %1 %2").arg(int(allCategories)).arg(int(forceAllStatuses));
    }
    bool reselectByPath(const QString&) override { return false; }
    void reselectRow(List list, const QString& text) override
    {
        calls << QStringLiteral("reselect %1 %2").arg(int(list)).arg(text);
    }
    bool selectDetailsRowByPath(const QString& path) override
    {
        calls << QStringLiteral("select ") + path;
        if (!detailsPaths.contains(path, Qt::CaseInsensitive)) {
            return false;
        }
        shownPath = path;
        return true;
    }
    QString previewPanePath() const override { return shownPath; }
    void NewNote() override
    {
        seeGuard();
        calls << QStringLiteral("NewNote");
        shownPath.clear();
        main->CurrentNoteItem.reset();
        main->CurrentFilePath.clear();
    }
    void ManageCurrentGlobals(int mode, const NoteItem* note) override
    {
        calls << QStringLiteral("ManageCurrentGlobals %1").arg(mode);
        if (mode == -1) {
            main->CurrentNoteItem.reset();
            main->CurrentFilePath.clear();
            main->ModFieldNames.clear();
            shownPath.clear();
        } else if (mode == 1 && note) {
            main->CurrentNoteItem = *note;
            main->CurrentFilePath = note->Path;
        }
    }
    void HistoryUpdate() override { calls << QStringLiteral("HistoryUpdate"); }
};
