#pragma once

#include <QChar>
#include <QString>

// The date and time fields show a text of three fixed segments starting at 0,
// 3 and 6, of which one is selected whole while the user works in the field.
struct SegmentedText
{
    QString text;
    int selectionStart = 0;
    int selectionLength = 0;
    // Characters typed into the selected segment since it was selected; the
    // date field starts a segment afresh at the first, moves on once it is
    // full and marks the segment it moved on to with -1.
    int typed = 0;

    bool operator==(const SegmentedText&) const = default;
};

// A key as the segmented fields see it.
struct SegmentKey
{
    enum Kind
    {
        Next, // Tab, the right arrow
        Previous, // Shift+Tab, the left arrow
        Erase, // Backspace, Delete
        Character, // a typed character, in `character`
        Leave, // the segment is left otherwise (a click elsewhere, the focus gone): completed, still selected
        Other, // left to the text field (Home, End, shortcuts)
    };
    Kind kind = Other;
    QChar character;
};

// What a key does to a segmented field.
struct SegmentKeyOutcome
{
    bool consumed = false; // the text field does not see the key
    bool typed = false; // the user changed the text: the field reports it
    SegmentedText field; // text and selection after the key
};

namespace Segments {

// The three segment starts.
constexpr int First = 0;
constexpr int Second = 3;
constexpr int Third = 6;

// The start of the segment that holds `position`: 0 to 2 the first, 3 to 5
// the second, 6 on the third; -1 before the text.
inline int startAt(int position)
{
    if (position < 0) {
        return -1;
    }
    return position <= 2 ? First : position <= 5 ? Second : Third;
}

inline SegmentedText selected(const QString& text, int start, int thirdLength)
{
    return { text, start, start == Third ? thirdLength : 2 };
}

} // namespace Segments
