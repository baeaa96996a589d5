#pragma once

#include "core/browser/SavedSelections.h"

class SearchPart;

// Saves the browser lists' selection for the slider's position and restores
// it: the category and title by name, the details rows by number, each
// list's scroll position and the focused list. Memory only, for the run.
class SearchSelections
{
public:
    explicit SearchSelections(SearchPart& part);

    void SetSavedListboxState(int mode);
    const SavedSelections& store() const { return m_store; }
    // The saved details rows selected again where the refilled table has
    // them, by number, and the table scrolled as it was. The preview follows
    // the selection, so the two show one note.
    void reselectDetails(const SavedTableState& saved);

private:
    void save();
    void restore();
    void selectSavedRows(const SavedTableState& saved);
    SavedSelections::View currentView() const;

    SearchPart& m_part;
    SavedSelections m_store;
};
