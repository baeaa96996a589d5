#pragma once

#include <QString>

// One whole state of the browser: the strip's filters and search text, the
// chosen category and title, the note row to select and the focused table.
struct BrowserTableState
{
    QString category;
    QString title;
    int status = 0; // 0 Open, 1 Closed, 2 Other, 3 All
    QString searchString;
    QString focusName; // "categorytable", "titletable" or "detailstable"
    bool isUnlocked = false;
    bool isToDo = false;
    bool isFlagged = false;
    QString path; // note row to select; empty selects none
};

// What the preview, saving and the history ask of the browser after a change:
// put it into a state, search again, or select a note's row again.
class BrowserRestore
{
public:
    virtual ~BrowserRestore() = default;

    virtual void SetTableState(const BrowserTableState& state) = 0;
    virtual void Search(bool allCategories, bool forceAllStatuses) = 0;
    // Selects the note's row if the table lists it; false when it does not.
    virtual bool reselectByPath(const QString& path) = 0;
};

// The browser before its lists exist: nothing to restore, no row to select.
class NoBrowser final : public BrowserRestore
{
public:
    void SetTableState(const BrowserTableState&) override { }
    void Search(bool, bool) override { }
    bool reselectByPath(const QString&) override { return false; }
};
