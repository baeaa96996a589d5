#pragma once

#include <QString>

// The three forms a to-do's priority takes: the word a note's record holds
// ("Low", "Medium", "High", "-" or anything else for none), the bullets a
// list cell shows ("•", "••", "•••", "-") and the digits the sort keys use.
namespace ToDoPriority {

// "•", "••" or "•••" for "low", "medium" or "high" in any case; "-" for any
// other word ("", "-", "no priority").
QString bulletsOf(const QString& word);

// Back from a cell by its number of characters: one gives "-" when it is "-"
// and "Low" otherwise, two "Medium", three "High", any other length "".
QString wordOf(const QString& bullets);

// The to-do lists' key part from bullets: "1" high, "2" medium, "3" low, "9"
// for "-", empty for any other length.
QString listSortDigit(const QString& bullets);

// 3 for "high", 2 "medium", 1 "low" in any case, 0 for any other word.
int rankOf(const QString& word);
// The same for any text with QString's size() and compare(), read in place
// (a to-do row's own text): the length picks the one word worth comparing,
// as the sorts ask for every row.
template <typename Text> int rankOfText(const Text& word)
{
    switch (word.size()) {
    case 4:
        return word.compare(QLatin1String("high"), Qt::CaseInsensitive) == 0 ? 3 : 0;
    case 6:
        return word.compare(QLatin1String("medium"), Qt::CaseInsensitive) == 0 ? 2 : 0;
    case 3:
        return word.compare(QLatin1String("low"), Qt::CaseInsensitive) == 0 ? 1 : 0;
    default:
        return 0;
    }
}

// The to-do view's key part from the word: "0" high, "1" medium, "2" low,
// "3" for any other word.
QString viewSortDigit(const QString& word);

} // namespace ToDoPriority
