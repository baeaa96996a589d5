#pragma once

#include <QHash>
#include <QRect>
#include <QString>

// One step of a drag of the main window's two splitters. The left splitter
// (LeftThumbCanvas) moves the border between the preview and the browser,
// the middle one (MiddleThumbCanvas) the border between the upper lists and
// the details table. Each step gives the controls it moves and the details
// table's edges to store in App.DetailsTableLeft and App.DetailsTableTop.
//
// The window, per mouse event on a grip:
// - press: keep the press position inside the grip (xOffset or yOffset);
// - drag: run the step, apply its geometry, store the two edges; after a left
//   step run the pane layout with PaneLayout::DragLayout (it reads the stored
//   left edge, so store first);
// - release: the full layout when releaseRunsFullLayout(grip) says so.
class SplitterDrag
{
public:
    enum class Grip
    {
        Left,
        Middle
    };

    static constexpr int BrowserMinimum = 500;
    static constexpr int MiddleMargin = 100;

    struct LeftStep
    {
        int x = 0; // the mouse relative to the splitter's left edge
        int xOffset = 0; // where the press took hold of the splitter
        QRect splitter; // LeftThumbCanvas before the step
        QRect detailsTable;
        int otherRightEdge = 0; // theStatus2's left plus its width
        int windowWidth = 0;
    };

    struct MiddleStep
    {
        int y = 0; // the mouse relative to the splitter's top edge
        int yOffset = 0;
        QRect splitter; // MiddleThumbCanvas before the step
        QRect detailsTable;
        QRect categoryTable;
        QRect titleTable;
        int bottomBarTop = 0;
        int windowHeight = 0;
    };

    struct Result
    {
        int mouse = 0; // the mouse along the drag in window coordinates, within the bounds
        // The controls the step places, by name; sizes are never below zero.
        QHash<QString, QRect> geometry;
        int DetailsTableLeft = 0;
        int DetailsTableTop = 0;
    };

    // The mouse stays between the right edge of the "Other" button and 500
    // short of the window's width; the upper bound wins where they cross.
    // The splitter keeps the grabbed point under the mouse and the details
    // table keeps its distance from it and its right edge.
    static Result leftStep(const LeftStep& step);

    // The mouse stays between 100 below the category list's top and 100 above
    // the window's bottom; the upper bound wins where they cross. The upper
    // lists end at the splitter, the details table reaches the bottom bar.
    static Result middleStep(const MiddleStep& step);

    // Only the left splitter's release lays the whole window out again.
    static bool releaseRunsFullLayout(Grip grip);
};
