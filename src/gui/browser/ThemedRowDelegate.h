#pragma once

#include <QStyledItemDelegate>

class WindowThemeObject;
struct AppSettings;

// The base of the delegates that paint a list's rows in the colour theme:
// they fill a cell's background themselves (a stripe, a mark, the selected
// rows' gradient) and let the style draw only the cell's content over it.
class ThemedRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // Looked up at every paint, so a change of theme shows at the next one;
    // the built-in standard theme without settings or a theme of that name.
    static const WindowThemeObject& currentTheme(const AppSettings* settings);
    // fill, or the selection gradient, drawn line by line.
    static void
    paintFill(QPainter* painter, const QRect& rect, const QColor& fill, bool gradient, bool focusedGradient);
    // The cell's check box, icon and text in textColor, with no highlight,
    // stripe or focus frame of the style's own.
    void paintContent(QPainter* painter,
                      const QStyleOptionViewItem& option,
                      const QModelIndex& index,
                      const QColor& textColor,
                      bool bold) const;
};
