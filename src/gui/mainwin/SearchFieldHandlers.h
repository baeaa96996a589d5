#pragma once

#include <QObject>

class QString;
class SearchPart;

// The search field's events: the preview is saved before a key is taken,
// text changes and Return schedule the search on the single-shot SearchTimer,
// and emptying the field puts the browser back as it was before the search
// and records that search among the recent ones. SearchPart connects the
// strip's search-field signals and the timer straight to these handlers.
class SearchFieldHandlers : public QObject
{
    Q_OBJECT

public:
    // The period of the deferred search, from the last qualifying change.
    static constexpr int DelayMs = 200;

    explicit SearchFieldHandlers(SearchPart& part);

    // Saves the preview's edits, asking the user, in one call. False when the
    // user kept the edits or the save failed: the key is then not taken and
    // the focus goes back to the note text, the edits still there.
    bool mayTakeKey();

    void TopControls_SearchFieldKeyDown(const QString& key);
    // A typed change that qualifies schedules the search as Return does.
    void TopControls_SearchFieldTextChanged(const QString& text);
    // Return in the field, or a search asked for by the menu or the slider:
    // saves the lists' selection and (re)starts SearchTimer.
    void TopControls_SearchFieldHitReturn();
    // SearchTimer's timeout: runs the search, which refills the lists.
    void SearchTimer_Action();

private:
    void fieldEmptied();
    void putBrowsingViewBack(int previousStatus);

    SearchPart& m_part;
};
