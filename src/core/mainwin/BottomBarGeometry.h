#pragma once

#include <QFlags>
#include <QList>
#include <QLocale>
#include <QPoint>
#include <QRect>
#include <QString>

// The main window's bottom bar: its background rows, the summary of the three
// lists and the four buttons under the preview. Pure arithmetic, so the bar's
// painter and its mouse handling agree on every pixel.
namespace BottomBarGeometry {

enum class Button
{
    New,
    Edit,
    Print,
    Save,
};

enum class ButtonFlag
{
    NoButton = 0,
    New = 1,
    Edit = 2,
    Print = 4,
    Save = 8,
    AllButtons = New | Edit | Print | Save,
};
Q_DECLARE_FLAGS(Buttons, ButtonFlag)

enum class Look
{
    Normal,
    Pressed,
    Disabled,
};

constexpr int SlotWidth = 39;
constexpr int SlotTop = 2;
constexpr int SlotHeight = 19;
constexpr int DarkLevel = 64;
constexpr int ButtonCount = 4;

// "New", "Edit", "Print" and "Save": the names the bar passes for a pressed button.
QString buttonName(Button button);
ButtonFlag flagOf(Button button);

// The left edge of a slot under a preview of width notesWidth.
int slotLeft(Button button, int notesWidth);
// The hit rectangle, all four edges included: L..L+39 × 2..21.
QRect slotRect(Button button, int notesWidth);
// The first slot, New to Save, that holds the point; -1 for none.
int buttonAt(const QPoint& point, int notesWidth);

// A button that is not available is disabled whatever the pressed name says;
// an available one is pressed when pressedName is its name.
Look lookOf(Button button, const QString& pressedName, Buttons available);

// The grey level of each pixel row of a bar of that height, top first; -1 for
// a row the bar leaves unpainted. A bar of height 0 or less has no rows (and
// no gradient step to divide by); one taller than 75 only its two dark rows.
QList<int> rowLevels(int height);

// "No Categories, No Titles, No Notes" and the like. The category and title
// counts leave out the lists' leading "All" row; numbers are grouped
// "###,###,##0" with the separators of the given locale.
QString summaryText(int categoryRows, int titleRows, int detailRows, bool toDoView, const QLocale& locale = QLocale());

// The summary's white copy stands on this baseline, its black copy one higher.
int summaryBaseline(int graphicsHeight);
// The summary's left end: centred on 48 % of the details table's width.
int summaryLeft(int tableLeft, int tableWidth, int textWidth);

} // namespace BottomBarGeometry

Q_DECLARE_OPERATORS_FOR_FLAGS(BottomBarGeometry::Buttons)
