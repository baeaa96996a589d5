#pragma once

#include "gui/ui/controls/DrawnParts.h"

#include <QCoreApplication>
#include <QObject>

class SearchFieldContainer;

// The drawn parts of a note window's find field, its menu glyph and its clear
// button, for screen readers and tooltips. It lives as the field's child.
class FindFieldParts : public QObject, public DrawnParts
{
    Q_OBJECT

public:
    explicit FindFieldParts(SearchFieldContainer* field);

    int partCount() const override { return 2; }
    Description describePart(int index) const override;
    // Pressed as the mouse presses it, through the field's own handling.
    void pressPart(int index) override;

private:
    SearchFieldContainer* m_field;
};
