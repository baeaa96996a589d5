#pragma once

class QString;
class SearchPart;

// The search field's events: the preview is saved before a key is taken,
// text changes and Return schedule the search on the single-shot SearchTimer,
// and emptying the field puts the browser back as it was before the search
// and records that search among the recent ones.
class SearchFieldHandlers
{
public:
    // The period of the deferred search, from the last qualifying change.
    static constexpr int DelayMs = 200;

    explicit SearchFieldHandlers(SearchPart& part);

    // Saves the preview's edits, asking the user, in one call. False when the
    // user kept the edits or the save failed: the key is then not taken and
    // the focus goes back to the note text, the edits still there.
    bool mayTakeKey();

    void TopControls_SearchFieldKeyDown(const QString& key);
    void TopControls_SearchFieldTextChanged(const QString& text);
    void TopControls_SearchFieldHitReturn();
    void SearchTimer_Action();

private:
    void fieldEmptied();
    void putBrowsingViewBack(int previousStatus);

    SearchPart& m_part;
};
