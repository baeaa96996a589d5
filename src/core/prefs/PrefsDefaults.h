#pragma once

#include <QList>
#include <QString>

// The preferences file's first-run values, which a new user starts with, and
// the range in which each number means what its setting says. The reader
// takes a number outside its range as its first-run value: a file that
// names a status 2147483647 or a window 2³¹ pixels wide opens as a first run.
namespace PrefsDefaults {

// First-run values, as the writer puts them in a new file.
constexpr int DefaultStatus = 0;
constexpr int DetailsDateCol = 1;
constexpr double SplitterShare = 0.4; // NoteWidth and DetailsHeight
constexpr int MinutesToLock = 10;
inline QList<int> WindowDimensions()
{
    return { 0, 785, 478 };
}
inline QString AbWinLoc()
{
    return QStringLiteral("20;20;353;319");
}
constexpr int DetailsTableTop = 192;
constexpr int DetailsTableLeft = 288;
constexpr int DefaultNoteFontSize = 0;
constexpr int DefaultHistoryMax = 25;
inline QString MainWinLoc()
{
    return QStringLiteral("52,7");
}
inline QString DefaultToDoPrintFontSize()
{
    return QStringLiteral("13");
}

// The meaningful ranges, both ends included.
constexpr int LastStatus = 3; // 0 Open, 1 Closed, 2 Other, 3 All
constexpr int LastDateColumn = 2; // from 1: the date the details table shows
// As many as the preferences window's fields take: three digits, and two.
constexpr int LongestMinutesToLock = 999;
constexpr int LargestNoteFontSize = 99;
constexpr int LongestHistory = 99;
// Pixels: window sizes and places, column widths and pane edges; the
// largest window the main window takes, and no screen is larger.
constexpr int LargestLength = 32000;

} // namespace PrefsDefaults
