/*
 * Fills a combo box with the sort orders, lowers its font size until the captions fit, and reads
 * the chosen order from the item's data instead of its caption.
 */
#include "gui/notewin_base/ToDoSortPopup.h"

#include <QComboBox>
#include <QStyle>
#include <QStyleOptionComboBox>

void ToDoSortPopup::fill(QComboBox& popup)
{
    for (const ToDoSortOrder order : ToDoSortOrders::all()) {
        popup.addItem(ToDoSortOrders::caption(order), QVariant::fromValue(int(order)));
    }
    // In a pop-up that was empty, the line takes index 2 and the third order index 3, so an index
    // cannot stand for an order.
    popup.insertSeparator(2);
    popup.setCurrentIndex(0);
}

void ToDoSortPopup::fitCaptions(QComboBox& popup, int pixelSize)
{
    QStyleOptionComboBox option;
    option.initFrom(&popup);
    option.rect = QRect(QPoint(), popup.size());
    option.frame = popup.hasFrame();
    const QRect field
        = popup.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &popup);
    QFont font = popup.font();
    font.setPixelSize(pixelSize);
    const auto fits = [&popup, &field](const QFont& f) {
        const QFontMetrics metrics(f);
        for (int i = 0; i < popup.count(); ++i) {
            if (metrics.horizontalAdvance(popup.itemText(i)) > field.width()) {
                return false;
            }
        }
        return true;
    };
    // Goes down a pixel at a time and stops at 8, even if a caption is still too wide.
    while (font.pixelSize() > 8 && !fits(font)) {
        font.setPixelSize(font.pixelSize() - 1);
    }
    if (font != popup.font()) {
        popup.setFont(font);
    }
}

ToDoSortOrder ToDoSortPopup::orderOf(const QComboBox& popup)
{
    const QVariant order = popup.currentData();
    return order.isValid() ? static_cast<ToDoSortOrder>(order.toInt()) : ToDoSortOrders::all().first();
}
