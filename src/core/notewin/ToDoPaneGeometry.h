#pragma once

#include <QRect>
#include <QSize>

// Where the to-do pane's controls go: the list above a movable split, the
// selected to-do's text below it, its detail rows stacked up from the Add and
// Remove buttons, and the calendar row only while calendar exchange is used.
// Pure arithmetic beside NoteWindowGeometry::ArrangeWindowItems.
namespace ToDoPaneGeometry {

// The pane shows at least this much of the list and of the to-do text.
constexpr int minimumPartHeight = 40;

struct Input
{
    QSize window; // the content area
    int sepBarLeft = 0; // the pane's separator
    int sepBarWidth = 1;
    bool calendarRow = false; // UseICal
    // The wanted top of the split; 0 takes share x height, the fraction dropped.
    int knobTop = 0;
    double share = 0.4; // KnobCanvasThumbPercent

    // The controls' fixed sizes.
    int viewCheckWidth = 125; // ToDoView
    int popupHeight = 20; // SortPopup
    QSize button { 22, 22 }; // Add, Remove
    QSize label { 67, 20 }; // the detail labels
    int priorityWidth = 67; // ToDoPriority
    int dueDateWidth = 90; // ToDoDueDate
    int calendarWidth = 80; // ToDoCalName
    int knobHeight = 7; // KnobCanvas1
};

struct Output
{
    int knobTop = 0; // the split after the minimum heights
    QRect toDoView; // the "Show Open Only" box (its own height kept)
    QRect sortPopup;
    QRect remove;
    QRect add;
    QRect knob; // KnobCanvas1
    QRect list; // ToDoListBox
    QRect toDoString;
    // Each label's top-left; its twin sits one pixel right and below.
    QPoint completedLabel, priorityLabel, dueDateLabel, calendarLabel;
    QPoint status, priority, priorityArrow, dueDate, dueDateArrow, calendarName, calendarArrow;
};

// The share's knob top after a resize: share x height with the fraction
// dropped; when the pane is shown, rounded to the nearest pixel.
int knobTopOf(int height, double share);
int knobTopOnShow(int height, double share);

// Places the pane for a shown pane or a knob drag; the knob moves to the
// nearest top at which the list and the to-do text are both at least
// minimumPartHeight high.
Output ArrangeToDoItems(const Input& input);

} // namespace ToDoPaneGeometry
