#pragma once

#include "gui/mainwin/BrowserPane.h"

class QString;
class SearchPart;
struct BrowserTableState;

// Puts the whole browser into a described state: the strip's text, toggles
// and slider first, then the three lists from three queries (categories,
// titles of the chosen category, notes of the chosen category and title),
// the chosen names selected, a note row selected by its path, and the focus.
// A category or title that its list does not hold falls back to "All".
class SearchTableRestore
{
public:
    explicit SearchTableRestore(SearchPart& part);

    void SetTableState(const BrowserTableState& state);
    // Selects the details row of the note (its note is loaded unless it is
    // the one shown); false when the table does not list it.
    bool reselectByPath(const QString& path);

private:
    void setStrip(const BrowserTableState& target);
    void selectAtTop(BrowserPane::List which, const QString& name);

    SearchPart& m_part;
};
