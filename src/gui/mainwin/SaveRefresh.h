#pragma once

#include "core/notebook/NoteSave.h"

class SaveRefreshView;

// Shows what a save did in the main window's browser, whichever window saved:
// the outcome's BrowserChange applied (the saved note's row replaced, or the
// lists refilled under their filters, or without the note when it left the
// status filter), its row selected again, and the navigation history brought
// up to date. The window that saved calls it with the outcome.
class SaveRefresh
{
public:
    explicit SaveRefresh(SaveRefreshView& browser);

    // The browser as a save takes it, read once before the save runs.
    static SaveContext contextOf(const SaveRefreshView& browser);

    // killChangeEvent: the saving window's change guard, raised while the
    // lists are refilled. Nothing happens for an outcome that is no save.
    void apply(const SaveOutcome& outcome, bool& killChangeEvent);

private:
    void refillForLeftFilter(const BrowserChange& change, bool& killChangeEvent);
    void refill(const SaveOutcome& outcome, bool& killChangeEvent);

    SaveRefreshView& m_browser;
};
