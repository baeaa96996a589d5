#pragma once

#include <QString>

class NoteItem;

// What the note info window lists about a note: ten "Label: value" lines
// joined by carriage returns.
class NoteInfoText
{
public:
    // 152 gives "1.5.2"; short numbers are padded to three digits, so 7
    // gives "0.0.7".
    static QString versionText(qint32 version);
    static QString build(const NoteItem& note);
};
