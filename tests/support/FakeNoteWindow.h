#pragma once

#include "core/mainwin/SaveRefreshView.h"
#include "core/model/NoteItem.h"
#include "core/notewin_base/DirtyComparison.h"
#include "core/notewin_base/NoteFieldSource.h"
#include "core/notewin_base/NoteSaver.h"
#include "core/notewin_base/SaveInteractionWindow.h"
#include "core/notewin_base/ShownNoteState.h"

#include <QList>
#include <QStringList>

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

// A window as the save command sees it: its note state in a ShownNoteState
// (as the real windows hold it), and what the command did to it recorded.
class FakeInteractionWindow : public FakeNoteWindow, public SaveInteractionWindow
{
public:
    ShownNoteState shown;
    QString created = QStringLiteral("theCreationDate");
    QString windowTitle;
    QList<NoteItem> openedWindows;
    QList<bool> killChanges; // each raise (true) and lower (false)

    explicit FakeInteractionWindow(WindowKind windowKind = WindowKind::NoteWindow) { kind = windowKind; }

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

    QString CurrentFilePath() const override { return shown.CurrentFilePath; }
    const NoteItem* CurrentNoteItem() const override
    {
        return shown.CurrentNoteItem ? &*shown.CurrentNoteItem : nullptr;
    }
    void Set_CurrentFilePath(const QString& storedPath) override { shown.CurrentFilePath = storedPath; }
    void noteSaved() override
    {
        ++savedCount;
        DirtyComparison::apply(DirtyComparison::Clear, shown);
    }

    NoteFieldSource& fieldSource() override { return *this; }
    QString creationText() const override { return created; }
    QStringList ModFieldNames() const override { return shown.ModFieldNames; }
    void Set_theFlagged(bool isFlagged) override { flagged = isFlagged; }
    void dropAttachmentRows() override { attachments.clear(); }
    void takeSavedNote(const NoteItem& saved) override
    {
        shown.CurrentNoteItem = saved;
        shown.CurrentFilePath = saved.Path;
    }
    void Set_KillChangeEvent(bool kill) override { killChanges.append(kill); }
    void showTitleOf(const NoteItem& saved) override { windowTitle = saved.DisplayName; }
    void openNoteWindow(const NoteItem& note) override { openedWindows.append(note); }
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
        calls << QStringLiteral("SetTableState");
    }
    void Search(bool allCategories, bool forceAllStatuses) override
    {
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
