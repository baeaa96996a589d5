#include "gui/notewin_base/ToDoSortPopup.h"

#include <QComboBox>

void ToDoSortPopup::fill(QComboBox& popup)
{
    for (const ToDoSortOrder order : ToDoSortOrders::all()) {
        popup.addItem(ToDoSortOrders::caption(order), QVariant::fromValue(int(order)));
    }
    popup.insertSeparator(2);
    popup.setCurrentIndex(0);
}

ToDoSortOrder ToDoSortPopup::orderOf(const QComboBox& popup)
{
    const QVariant order = popup.currentData();
    return order.isValid() ? static_cast<ToDoSortOrder>(order.toInt()) : ToDoSortOrders::all().first();
}
