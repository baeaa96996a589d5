#pragma once

#include <QObject>

class SearchPart;

// The status slider and the flag toggle: a press saves the selection of the
// status being left, a change rebuilds the browser for the new status (or
// searches again while the field holds text) and restores the selection kept
// for it; the flag switches the flagged-only filter and rebuilds. SearchPart
// connects the strip's slider and flag signals straight to these handlers.
class SearchFilters : public QObject
{
    Q_OBJECT

public:
    explicit SearchFilters(SearchPart& part);

    void TopControls_StatusChanged(int newStatus);
    void TopControls_MouseDownInStatusSlider();
    void ToggleFlag();

private:
    SearchPart& m_part;
};
