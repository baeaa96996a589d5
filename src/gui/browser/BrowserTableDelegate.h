#pragma once

#include "core/browser/BrowserList.h"

#include "gui/browser/ThemedRowDelegate.h"

struct AppSettings;
struct BrowserCellLook;

// Paints a browser list's cells in the current colour theme: the table and
// alternate-row colours, flagged notes, and the selected row as the theme's
// highlight or, under a built-in theme, a gradient by pixel row with white
// text; the selected row's text is bold while the list has the focus. The
// theme is looked up at every paint, so a change shows at the next repaint.
class BrowserTableDelegate : public ThemedRowDelegate
{
    Q_OBJECT

public:
    // settings: read for the current theme at each paint; not owned.
    BrowserTableDelegate(BrowserList list, const AppSettings* settings, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // Rows are rowHeightFor() the view's font high, so scroll maths and paint agree.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The empty rows below the last one, for a view that paints them too:
    // rows firstRow on, each rowHeight high, down to the bottom of area.
    void paintEmptyRows(QPainter* painter, const QRect& area, int firstRow, int rowHeight, bool toDoView) const;

    // Rows as tall as a line of the font plus 2 pixels, at least 10.
    static int rowHeightFor(const QFont& font);

    BrowserList list() const { return m_list; }

private:
    static void paintBackground(QPainter* painter, const QRect& rect, const BrowserCellLook& look);

    BrowserList m_list;
    const AppSettings* m_settings;
};
