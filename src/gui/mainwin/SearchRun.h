#pragma once

#include "gui/mainwin/BrowserPane.h"

class QString;
class SearchPart;

// One search: the field's text (an "=" text made an exact phrase) against the
// loaded index under the strip's filters; the three lists refilled, "All" or
// the chosen names selected, the first note shown or, with no hit, a blank
// new note; the focus back in the search field.
class SearchRun
{
public:
    explicit SearchRun(SearchPart& part);

    // allCategories: all categories and titles, else the selected ones when
    // DefaultSearchCatAndTitle is set. forceAllStatuses: the slider goes to
    // All, unless it was pressed during this search.
    void Search(bool allCategories, bool forceAllStatuses);

private:
    void selectName(BrowserPane::List which, const QString& name);

    SearchPart& m_part;
};
