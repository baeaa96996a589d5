/*
 * Finds one match at a time and works out where the next search starts. next turns the character
 * position into a UTF-16 index through utf16Index, searches from there, then counts the characters
 * up to the match's end. A caller steps through the matches by passing nextStartLoc back as
 * startLoc.
 */
#include "core/notewin/InNoteSearch.h"

int InNoteSearch::characterCount(const QString& text)
{
    int count = 0;
    for (int i = 0; i < text.size(); ++i) {
        // The second half of a surrogate pair is skipped, but a lone surrogate counts as one
        // character, just as utf16Index steps over it.
        if (!(text.at(i).isLowSurrogate() && i > 0 && text.at(i - 1).isHighSurrogate())) {
            ++count;
        }
    }
    return count;
}

int InNoteSearch::utf16Index(const QString& text, int loc)
{
    int index = 0;
    for (int character = 1; character < loc && index < text.size(); ++character) {
        const bool pair
            = text.at(index).isHighSurrogate() && index + 1 < text.size() && text.at(index + 1).isLowSurrogate();
        index += pair ? 2 : 1;
    }
    return index;
}

InNoteSearch::Step InNoteSearch::next(const QString& text, const QString& what, int startLoc)
{
    Step step;
    if (what.isEmpty() || text.isEmpty()) {
        return step;
    }
    const int from = utf16Index(text, qMax(startLoc, 1));
    const int at = text.indexOf(what, from, Qt::CaseInsensitive);
    if (at < 0) {
        return step;
    }
    step.found = true;
    step.matchStart = at;
    step.matchLength = int(what.size());
    const int end = at + step.matchLength;
    // Counted in characters, so an emoji before the match moves it by one.
    const int after = characterCount(text.left(end)) + 1;
    // In "abcabc" the first "abc" gives 4; the second gives 7, past the 6 characters, so 1.
    step.nextStartLoc = after <= characterCount(text) ? after : 1;
    return step;
}
