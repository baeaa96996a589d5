/*
 * Draws a two-column contact tree with alternate rows striped and the first column held at a fixed
 * share of the width. Qt calls drawRow() for a visible row; it asks isTinted() whether that place
 * gets a stripe, paints it, then leaves the row itself to QTreeView. The constructor's uniform row
 * heights and pixel scrolling are what let isTinted() work from geometry alone.
 */
#include "gui/contacts/ContactListView.h"

#include <QHeaderView>
#include <QPainter>
#include <QResizeEvent>

ContactListView::ContactListView(QWidget* parent)
    : QTreeView(parent)
{
    setObjectName(QStringLiteral("abListBox"));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setDragEnabled(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Row places follow from their number, which the stripes rely on.
    setUniformRowHeights(true);
    setExpandsOnDoubleClick(false);
    header()->setStretchLastSection(true);
    header()->setSectionsMovable(false);
    header()->setSectionResizeMode(QHeaderView::Interactive);
}

// With rows 20 pixels high and the list scrolled by 30, a row drawn at 10 gives 40 / 20 = 2 and is
// tinted; the one above, at -10, gives 1 and is not.
bool ContactListView::isTinted(const QRect& rowRect) const
{
    const int height = qMax(1, rowRect.height());
    const int shown = (rowRect.top() + verticalOffset()) / height;
    return shown % 2 == 0;
}

void ContactListView::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (isTinted(option.rect)) {
        painter->fillRect(QRect(0, option.rect.top(), viewport()->width(), option.rect.height()), stripeColor());
    }
    QTreeView::drawRow(painter, option, index);
}

// A width the user dragged lasts until the next resize.
void ContactListView::resizeEvent(QResizeEvent* event)
{
    QTreeView::resizeEvent(event);
    // Widths as shares of the list: 70 % for the first column, the rest for the second.
    header()->resizeSection(0, viewport()->width() * 70 / 100);
}
