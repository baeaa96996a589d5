#include "gui/browser/DetailsTreeView.h"

#include "gui/browser/SortArrowHeader.h"

#include <QAccessible>

namespace {

// Up to this many rows the tree view's own handling costs little.
constexpr int kRowsWorkedOut = 64;

} // namespace

DetailsTreeView::DetailsTreeView(QWidget* parent)
    : QTreeView(parent)
{
    setHeader(new SortArrowHeader(this));
}

void DetailsTreeView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles)
{
    if (!uniformRowHeights() || !topLeft.isValid() || !bottomRight.isValid() || topLeft.parent().isValid()
        || bottomRight.row() - topLeft.row() < kRowsWorkedOut
        || (model()->flags(topLeft) & Qt::ItemNeverHasChildren) == 0) {
        QTreeView::dataChanged(topLeft, bottomRight, roles);
        return;
    }
    // The first row keeps the view's row height in step with its contents.
    QTreeView::dataChanged(topLeft, topLeft.siblingAtColumn(bottomRight.column()), roles);
    viewport()->update();
    if (QAccessible::isActive()) {
        QAccessibleTableModelChangeEvent event(this, QAccessibleTableModelChangeEvent::DataChanged);
        event.setFirstRow(topLeft.row());
        event.setFirstColumn(topLeft.column());
        event.setLastRow(bottomRight.row());
        event.setLastColumn(bottomRight.column());
        QAccessible::updateAccessibility(&event);
    }
}
