#pragma once

#include "gui/mainwin/SaveRefreshView.h"

class MainWindow;
class QTreeView;

// The main window's browser as a save sees it: the strip's filters, the
// lists' selection, sorting and scrolling, and the preview's note. A save
// from any window refreshes the browser through it.
class MainWindowSaveRefresh final : public SaveRefreshView
{
public:
    explicit MainWindowSaveRefresh(MainWindow& window);

    void SetTableState(const BrowserTableState& state) override;
    void Search(bool allCategories, bool forceAllStatuses) override;
    bool reselectByPath(const QString& path) override;

    bool isIndexLoading() const override;
    bool isUnlocked() const override;
    int GetStatus() const override;
    QString GetText() const override;
    bool GetToDoState() const override;
    bool GetFlagState() const override;
    bool GetSearchFieldState() const override;
    QString selectedText(List list) const override;
    int sortColumn() const override;
    int sortDirection(int column) const override;
    void sortDetails(int column, int direction) override;
    int scrollPosition(List list) const override;
    void setScrollPosition(List list, int position) override;
    int rowCount(List list) const override;
    QString focusName() const override;
    void reselectRow(List list, const QString& text) override;
    bool selectDetailsRowByPath(const QString& path) override;
    bool replaceSavedRow(const dObjectPtr& entry) override;
    QString shownPath() const override;
    void NewNote() override;
    void ManageCurrentGlobals(int mode, const NoteItem* note) override;
    void HistoryUpdate() override;

    // Refills the lists as they stand (the caller holds the change events):
    // the search again while the field searches, otherwise the strip's and
    // the lists' state. path: the note to show again, when one is.
    void refillAsShown(const QString& path = QString());

private:
    QTreeView* view(List list) const;

    // The row replaceSavedRow put the saved note's entry in, the only row
    // with its path, for the selection that follows it.
    struct SavedRow
    {
        dObjectPtr entry;
        int row = -1;
    };

    MainWindow& m_window;
    SavedRow m_savedRow;
};
