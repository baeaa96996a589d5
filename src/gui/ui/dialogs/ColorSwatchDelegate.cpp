/*
 * Paints each cell from the picker's row data rather than from the index, except that cells of
 * named rows outside the first column go to the standard painting.
 */
#include "gui/ui/dialogs/ColorSwatchDelegate.h"

#include "core/ui/ColorText.h"
#include "gui/ui/dialogs/ColorPickerWindow.h"

#include <QPainter>

ColorSwatchDelegate::ColorSwatchDelegate(ColorPickerWindow* picker)
    : QStyledItemDelegate(picker)
    , m_picker(picker)
{
}

void ColorSwatchDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int row = index.row();
    const QString colorText = m_picker->colorTextAt(row);
    const bool separator = m_picker->nameAt(row).isEmpty();
    if (index.column() != 0) {
        if (separator) {
            painter->fillRect(QRect(option.rect.left(), option.rect.top() + 8, option.rect.width(), 1),
                              QColor(174, 174, 174));
            return;
        }
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    if (option.state & QStyle::State_Selected) {
        painter->fillRect(option.rect, option.palette.highlight());
    }
    // The first column goes by the colour text and the others by the name, so a row needs both
    // empty for an unbroken line.
    if (colorText.isEmpty()) {
        painter->fillRect(QRect(option.rect.left(), option.rect.top() + 8, option.rect.width(), 1),
                          QColor(174, 174, 174));
        return;
    }
    painter->save();
    painter->translate(option.rect.topLeft());
    const QRect swatch(15, 1, 20, 14);
    painter->fillRect(swatch, ColorText::toColor(colorText));
    painter->setPen(Qt::black);
    // drawRect with a one-pixel pen covers one pixel more each way, so a 19 by 13 rectangle
    // outlines the 20 by 14 swatch.
    painter->drawRect(swatch.adjusted(0, 0, -1, -1));
    if (m_picker->showsCheckMark(row)) {
        // In an 18-pixel row h is 9: the stroke runs (1, 9), (5, 16), (10, 1), left of the swatch,
        // which starts at 15.
        const int h = option.rect.height() / 2;
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->drawPolyline(QPolygon { QPoint(1, h), QPoint(5, 2 * h - 2), QPoint(10, 1) });
    }
    painter->restore();
}
