#pragma once

#include "core/model/NoteItem.h"
#include "core/notewin_base/SaveOutcome.h"

#include <QString>

#include <optional>

class DialogSeam;
class IndexObject;
class NoteCipher;
class SaveRefreshView;

// What the save reads of the main window's browser before it runs, as a value.
struct SaveBrowserState
{
    bool indexLoading = false;
    bool unlocked = false;
    int status = 0; // 0 Open, 1 Closed, 2 Other, 3 All
    bool toDoFilter = false;
    QString selectedCategory;
    QString selectedTitle;
    int sortColumn = -1; // DetailsTable's sorted column; -1 when none
    int sortDirection = 0;

    static SaveBrowserState of(const SaveRefreshView& browser);
};

// Shows what a save did in the main window's browser, whichever window saved:
// the lists refilled under their filters and the saved note's row selected
// again, the keyword list and the navigation history brought up to date. The
// window that saved calls it after the save with the outcome.
class SaveRefresh
{
public:
    struct Services
    {
        SaveRefreshView& browser;
        IndexObject* index = nullptr; // null while none is loaded
        DialogSeam& dialogs;
        const NoteCipher* cipher = nullptr; // opens an encrypted note read back
        QString docsPath;
    };

    // The saved note as read back after the lists were refilled with it in
    // them; none when the note left the filter or did not read back.
    struct Result
    {
        bool refilled = false;
        std::optional<NoteItem> readBack;
    };

    explicit SaveRefresh(Services services);

    // killChangeEvent: the saving window's change guard, raised while the
    // lists are refilled.
    Result apply(const SaveRefreshPlan& plan, const NoteItem& written, bool& killChangeEvent);

private:
    void refillForLeftFilter(const SaveRefreshPlan& plan, bool& killChangeEvent);
    std::optional<NoteItem> refill(const SaveRefreshPlan& plan, const NoteItem& written, bool& killChangeEvent);
    std::optional<NoteItem> readBack(const QString& path);

    Services m_services;
};
