#pragma once

#include <QStyledItemDelegate>

class ColorPickerWindow;

// Paints the colour picker's rows: the swatch and check mark in the first
// column, a grey line across separator rows.
class ColorSwatchDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit ColorSwatchDelegate(ColorPickerWindow* picker);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    ColorPickerWindow* m_picker;
};
