#pragma once

#include <QString>

// One step of finding text in a note: where the match lies and where the
// next step starts. The start is counted in characters (code points) from 1,
// 0 meaning no search runs; the match is given in UTF-16 positions, which
// is what a text document selects.
class InNoteSearch
{
public:
    struct Step
    {
        bool found = false;
        int matchStart = 0; // UTF-16, 0-based
        int matchLength = 0; // UTF-16
        // The next start: just after the match; 1 when the match ends the
        // text (the next find wraps); 0 when nothing was found.
        int nextStartLoc = 0;
    };

    // Looks for what, without regard to case, from the 1-based character
    // position startLoc on (0 or 1 search the whole text).
    static Step next(const QString& text, const QString& what, int startLoc);

    // UTF-16 index of the 1-based character position loc, kept within the text.
    static int utf16Index(const QString& text, int loc);
    static int characterCount(const QString& text);
};
