/*
 * Paints a themed cell in two steps. paintFill covers the background, and paintContent has to come
 * after it, since a fill would hide content already drawn. paintContent strips what the style
 * would paint over the fill, then offers the cell to PlainCellText and falls back to the style's
 * own drawing when that returns false.
 */
#include "gui/browser/ThemedRowDelegate.h"

#include "core/app/AppSettings.h"
#include "core/app/ThemedRowLook.h"
#include "core/app/WindowThemeObject.h"
#include "gui/browser/PlainCellText.h"

#include <QApplication>
#include <QPainter>

const WindowThemeObject& ThemedRowDelegate::currentTheme(const AppSettings* settings)
{
    // Static because the caller receives a reference, which has to outlive this call.
    static const WindowThemeObject s_fallback;
    const WindowThemeObject* theme = settings ? WindowThemeObject::GetTheme(*settings, QString()) : nullptr;
    return theme ? *theme : s_fallback;
}

void ThemedRowDelegate::paintFill(
    QPainter* painter, const QRect& rect, const QColor& fill, bool gradient, bool focusedGradient)
{
    if (!gradient) {
        painter->fillRect(rect, fill);
        return;
    }
    for (int y = 0; y < rect.height(); ++y) {
        painter->fillRect(QRect(rect.left(), rect.top() + y, rect.width(), 1),
                          ThemedRowLook::gradientColor(y, focusedGradient));
    }
}

void ThemedRowDelegate::paintContent(QPainter* painter,
                                     const QStyleOptionViewItem& option,
                                     const QModelIndex& index,
                                     const QColor& textColor,
                                     bool bold) const
{
    QStyleOptionViewItem text = option;
    // Has to run before the changes below: it fills font, palette and background from the model's
    // roles and would overwrite them.
    initStyleOption(&text, index);
    text.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    text.features &= ~QStyleOptionViewItem::Alternate;
    text.backgroundBrush = QBrush();
    text.palette.setColor(QPalette::Text, textColor);
    text.palette.setColor(QPalette::HighlightedText, textColor);
    text.font.setBold(bold);
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    if (!PlainCellText::draw(painter, text, style)) {
        style->drawControl(QStyle::CE_ItemViewItem, &text, painter, widget);
    }
}
