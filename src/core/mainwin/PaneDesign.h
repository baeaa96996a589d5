#pragma once

#include <QRect>
#include <QString>

// The places the main window's layout controls have as the window is built,
// before the first layout moves them. Window coordinates, except for
// ToDoView and KnobCanvasToDoElements, which are given in the coordinates of
// TodoCanvas, the section that holds them.
namespace PaneDesign {

constexpr int WindowWidth = 792;
constexpr int WindowHeight = 503;
constexpr int MinWidth = 780;
constexpr int MinHeight = 400;
constexpr int MaxWidth = 32000;
constexpr int MaxHeight = 32000;

// A null rectangle for a name the layout does not know.
QRect geometry(const QString& controlName);

} // namespace PaneDesign
