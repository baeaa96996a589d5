#pragma once

#include "core/index/dObject.h"

#include <QString>

// The details table's rows as its readers see them, in either view: the note
// view's rows or the to-do view's (whose folder rows have no entry and an
// empty path cell). Row numbers are the table's.
class DetailsRows
{
public:
    virtual ~DetailsRows() = default;

    virtual int rowTotal() const = 0;
    // The row's index entry (a to-do row's stands for its to-do); null for
    // a folder row or a row outside the table.
    virtual dObjectPtr entryAt(int row) const = 0;
    virtual QString cellText(int row, int column) const = 0;
};
