#pragma once

#include <QRect>
#include <QSize>
#include <QString>

// The Address Book window's remembered place, the setting AbWinLoc: left,
// top, width and height as whole numbers joined by ";" ("140;96;375;319").
// A remembered place that makes no sense is repaired as the window opens:
// a top above the main window's goes 20 below it, a negative left becomes 5,
// and a width or height that is not positive or above the maximum becomes
// the minimum. Nothing else is corrected here.
class AbWinLoc
{
public:
    static constexpr QSize laidOutSize() { return { 375, 319 }; }
    static constexpr QSize minimumSize() { return { 375, 233 }; }
    static constexpr QSize maximumSize() { return { 1000, 1000 }; }
    // The size the window opens at when no place is remembered.
    static constexpr QSize firstSize() { return { 353, 310 }; }
    // The band above the list that holds the search field and the buttons.
    static constexpr int bandHeight = 50;

    // Where the window opens, given the main window's place; an empty text
    // opens it 20 right of and 20 below the main window's top left corner.
    static QRect place(const QString& text, const QRect& mainWindow);
    // The text a place is remembered as.
    static QString text(const QRect& place);
    // The list: the whole width below the band.
    static QRect listRect(const QSize& window);

    // Field n (1-based) as a whole number: 0 when missing or not a number.
    static int field(const QString& text, int n);
    // Whether text is a place as the window remembers one: four whole
    // numbers, the left and top within -largest..largest, the width and
    // height within 0..largest.
    static bool isSound(const QString& text, int largest);
};
