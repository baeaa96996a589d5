#pragma once

#include "core/todos/ToDoSortOrder.h"

class QComboBox;

// The sort pop-up of a to-do list, in the preview and in a note window: the
// orders in their order with a line after the first two, the first chosen.
// Each item holds its order, so a caption is never read back.
class ToDoSortPopup
{
public:
    // Appends the orders to popup.
    static void fill(QComboBox& popup);
    // The order chosen; the first when the pop-up holds none.
    static ToDoSortOrder orderOf(const QComboBox& popup);
    // The text size, in pixels, at which every order shows whole in the
    // pop-up's width, no larger than `pixelSize`: "Status/Priority/Due Date"
    // is never cut.
    static void fitCaptions(QComboBox& popup, int pixelSize);
};
