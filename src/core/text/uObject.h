#pragma once

#include <QString>

// One snapshot of a field: its whole text with its style-run string, the
// selection and the scroll position, and the label of the step that took it.
struct uObject
{
    QString FldText;
    QString FldStyleData; // never filled; kept for the record's shape
    int SelStart = 0;
    QString FldCustomStyleData; // the style-run string of the whole text
    QString Label;
    int ScrollPos = 0;
    QString TextStyleData;
    int SelLength = 0;

    // What the snapshot holds in memory, in UTF-16 units of its texts.
    qsizetype textUnits() const
    {
        return FldText.size() + FldStyleData.size() + FldCustomStyleData.size() + Label.size() + TextStyleData.size();
    }
    // Two states are the same when text and styles match exactly.
    bool sameState(const uObject& other) const
    {
        return FldText == other.FldText && FldCustomStyleData == other.FldCustomStyleData;
    }
};
