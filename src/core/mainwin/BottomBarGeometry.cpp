/*
 * Works out where the bottom bar's four slots lie, how they look, the grey of the bar's rows, and
 * the text and place of the summary. Nothing is stored: each result comes from the arguments
 * alone. Hit testing builds on the same slot rectangles that callers can ask for, which in turn
 * rest on the slot's left edge.
 */
#include "core/mainwin/BottomBarGeometry.h"

namespace BottomBarGeometry {

namespace {

    constexpr int TopLevel = 205;
    constexpr int LevelRange = 205 - 130;

    QString grouped(int number, const QLocale& locale)
    {
        // Clears the option on a copy, since a locale may leave separators out, as the C locale
        // does.
        QLocale withGroups = locale;
        withGroups.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
        return withGroups.toString(number);
    }

    // A list that begins with its "All" row: the count leaves that row out.
    QString listPart(int rows, const QString& none, const QString& one, const QString& many, const QLocale& locale)
    {
        // An empty list and one with just its "All" row both count as none; 1235 rows give 1234.
        if (rows <= 1) {
            return none;
        }
        if (rows == 2) {
            return one;
        }
        return many.arg(grouped(rows - 1, locale));
    }

} // namespace

QString buttonName(Button button)
{
    switch (button) {
    case Button::New:
        return QStringLiteral("New");
    case Button::Edit:
        return QStringLiteral("Edit");
    case Button::Print:
        return QStringLiteral("Print");
    case Button::Save:
        return QStringLiteral("Save");
    }
    return QString();
}

ButtonFlag flagOf(Button button)
{
    // Shifts by the button's position, so Button and ButtonFlag must keep the same order: Save is
    // 3, and 1 << 3 is 8.
    return static_cast<ButtonFlag>(1 << static_cast<int>(button));
}

int slotLeft(Button button, int notesWidth)
{
    // The slots spread out from the middle. A width of 400 gives half 200, gap 20 and g2 10, so
    // the left edges are 92, 151, 210 and 269.
    const int half = notesWidth / 2;
    // 5 % of the width to the nearest pixel, a half going up; whole numbers
    // keep the slots free of floating-point doubt.
    const int gap = (qMax(0, notesWidth) + 10) / 20;
    const int g2 = gap / 2;
    switch (button) {
    case Button::New:
        return half - (g2 + SlotWidth + gap + SlotWidth);
    case Button::Edit:
        return half - (g2 + SlotWidth);
    case Button::Print:
        return half + g2;
    case Button::Save:
        return half + g2 + SlotWidth + gap;
    }
    return 0;
}

QRect slotRect(Button button, int notesWidth)
{
    const int left = slotLeft(button, notesWidth);
    // QRect includes both corner points, so width() is SlotWidth + 1.
    return QRect(QPoint(left, SlotTop), QPoint(left + SlotWidth, SlotTop + SlotHeight));
}

int buttonAt(const QPoint& point, int notesWidth)
{
    // At very small widths neighbouring slots share an edge column; the earlier button then wins.
    for (int i = 0; i < ButtonCount; ++i) {
        if (slotRect(static_cast<Button>(i), notesWidth).contains(point)) {
            return i;
        }
    }
    return -1;
}

Look lookOf(Button button, const QString& pressedName, Buttons available)
{
    if (!available.testFlag(flagOf(button))) {
        return Look::Disabled;
    }
    return pressedName == buttonName(button) ? Look::Pressed : Look::Normal;
}

QList<int> rowLevels(int height)
{
    if (height <= 0) {
        return {};
    }
    QList<int> levels(height, -1);
    levels[0] = DarkLevel;
    // Whole-number step: height 30 gives 2, so rows 1 to 28 run from 205 down to 151. From 76 on
    // it is 0 and the inner rows stay -1.
    const int step = LevelRange / height;
    if (step >= 1) {
        for (int y = 1; y < height; ++y) {
            levels[y] = TopLevel - (y - 1) * step;
        }
    }
    // Written last, as it replaces the gradient level of the bottom row; at height 1 it is the top
    // row again.
    levels[height - 1] = DarkLevel;
    return levels;
}

QString summaryText(int categoryRows, int titleRows, int detailRows, bool toDoView, const QLocale& locale)
{
    QString text = listPart(categoryRows,
                            QStringLiteral("No Categories, "),
                            QStringLiteral("1 Category, "),
                            QStringLiteral("%1 Categories, "),
                            locale);
    text += listPart(
        titleRows, QStringLiteral("No Titles, "), QStringLiteral("1 Title, "), QStringLiteral("%1 Titles, "), locale);
    const QString noun = toDoView ? QStringLiteral("To-Do") : QStringLiteral("Note");
    // The details table has no "All" row to leave out, so its rows are counted as they are.
    if (detailRows <= 0) {
        text += QStringLiteral("No %1s").arg(noun);
    } else if (detailRows == 1) {
        text += QStringLiteral("1 %1").arg(noun);
    } else {
        text += QStringLiteral("%1 %2s").arg(grouped(detailRows, locale), noun);
    }
    return text;
}

int summaryBaseline(int graphicsHeight)
{
    return graphicsHeight / 2 + 5;
}

// For left 10, width 500 and text width 101: (1000 + 24000 - 5000) / 100 = 200.
int summaryLeft(int tableLeft, int tableWidth, int textWidth)
{
    // left + 0.48 width - (tw div 2), fraction dropped, in hundredths so that
    // no floating 0.48 rounds a whole result down.
    return (100 * tableLeft + 48 * tableWidth - 100 * (textWidth / 2)) / 100;
}

} // namespace BottomBarGeometry
