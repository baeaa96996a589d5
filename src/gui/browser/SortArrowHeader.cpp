/*
 * Sets up a horizontal heading row and turns its sort arrow to follow the order of the rows.
 */
#include "gui/browser/SortArrowHeader.h"

#include <QStyleOptionHeader>

SortArrowHeader::SortArrowHeader(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    // As a tree view's own heading row starts.
    setSectionsMovable(true);
    setStretchLastSection(true);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void SortArrowHeader::initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const
{
    QHeaderView::initStyleOptionForIndex(option, logicalIndex);
    // None means the section carries no sort mark; without this test each heading would get an
    // arrow.
    if (option->sortIndicator != QStyleOptionHeader::None) {
        option->sortIndicator
            = sortIndicatorOrder() == Qt::DescendingOrder ? QStyleOptionHeader::SortDown : QStyleOptionHeader::SortUp;
    }
}
