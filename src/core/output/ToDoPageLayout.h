#pragma once

#include "core/output/ToDoPrintEntry.h"

#include <QList>
#include <QString>

#include <climits>
#include <functional>

// The pages of a to-do list as drawing operations, in 1/72 inch, worked out
// from the sorted entries, the font's measures, the page and the range of
// pages to print. The print job replays the operations on a painter; tests
// read them. Every sheet ends with the footer line.
//
// Entries are laid out from the top of the usable area: a bold heading at
// each change of group (" (continued)" on a sheet's first heading when the
// group goes on from the sheet before), then per entry a box (ticked when
// done) and the line, wrapped to the usable width. Pages outside the range
// are laid out but not drawn, so the printed pages are exactly those of a
// full print.
class ToDoPageLayout
{
public:
    struct Metrics
    {
        // Width of a text in the list's font, not bold.
        std::function<double(const QString& text)> stringWidth;
        double textHeight = 0; // line height of the list's font
        int textSize = 12; // the list's size in points, whole
        int baseTextSize = 12; // the surface's size before the list's is set: places the footer
    };

    struct Page
    {
        int width = 0; // usable width: the page's width less both side margins
        int height = 0; // usable height: the page's height less the top margin
        int sheetHeight = 0; // the whole drawing area's height, for the footer
        int marginLeft = 36;
        int marginTop = 26;
    };

    // 1-based and inclusive; the defaults print every page.
    struct Range
    {
        int first = 1;
        int last = INT_MAX;
    };

    struct Op
    {
        enum Kind
        {
            Text, // text at x, baseline y; wrapped to width (0: one line, no limit), or cut to it when condensed
            Rect, // outline at x, y, width, height
            Line, // from x, y to x2, y2
            NewSheet, // ends the sheet and starts the next
        };
        Kind kind = Text;
        int x = 0;
        int y = 0;
        int x2 = 0; // Line
        int y2 = 0;
        int width = 0; // Text, Rect
        int height = 0; // Rect
        QString text;
        bool bold = false;
        bool condensed = false;
        int textSize = 0; // Text: 0 is the list's size
        bool operator==(const Op&) const = default;
    };

    struct Result
    {
        QList<Op> ops;
        int pagesLaidOut = 1; // the full list's page count
        int sheets = 1; // sheets the ops draw on
    };

    static constexpr int FooterTextSize = 10;
    static const QString& continuedSuffix();

    static Result layOut(const QList<ToDoPrintEntry>& entries,
                         bool includeClosed,
                         const QString& footer,
                         const Metrics& metrics,
                         const Page& page,
                         const Range& range);
    // Every page.
    static Result layOut(const QList<ToDoPrintEntry>& entries,
                         bool includeClosed,
                         const QString& footer,
                         const Metrics& metrics,
                         const Page& page);
};
