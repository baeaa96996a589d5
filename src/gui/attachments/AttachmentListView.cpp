/*
 * Shows a window's attachments as a flat list: a tree view over a model it creates, with all
 * columns but the first hidden. Key presses go out as a signal before the view acts on them, and a
 * drag goes to the starter hook if one is set. A paint readies the delegate, tints the space below
 * the rows, lets the base class draw, then adds the drop frame.
 */
#include "gui/attachments/AttachmentListView.h"

#include "core/attachments/AttachmentColumns.h"
#include "gui/attachments/AttachmentListModel.h"
#include "gui/attachments/AttachmentRowDelegate.h"

#include <QDrag>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>

#include <algorithm>

AttachmentListView::AttachmentListView(QWidget* parent)
    : QTreeView(parent)
    , m_model(new AttachmentListModel(this))
{
    setModel(m_model);
    setRootIsDecorated(false);
    setHeaderHidden(true);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::CopyAction);
    for (int column = 1; column < AttachmentColumns::Count; ++column) {
        setColumnHidden(column, true);
    }
    header()->setStretchLastSection(false);
    // Section 0 must exist before its resize mode can be set, so setModel has to come first.
    header()->setSectionResizeMode(0, QHeaderView::Stretch);
}

QList<int> AttachmentListView::selectedRowNumbers() const
{
    QList<int> rows;
    if (!selectionModel()) {
        return rows;
    }
    for (const QModelIndex& index : selectionModel()->selectedRows()) {
        rows.append(index.row());
    }
    // selectedRows promises no order, while callers take the first number as the topmost row.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void AttachmentListView::keyPressEvent(QKeyEvent* event)
{
    Q_EMIT keyPressed(event->key());
    QTreeView::keyPressEvent(event);
}

void AttachmentListView::startDrag(Qt::DropActions supportedActions)
{
    Q_UNUSED(supportedActions);
    const QModelIndexList rows = selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
    if (rows.isEmpty()) {
        return;
    }
    // Whoever runs the drag takes over data: the hook if set, otherwise the QDrag.
    QMimeData* data = m_model->mimeData(rows);
    if (m_dragStarter) {
        m_dragStarter(*this, data);
        return;
    }
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction, Qt::CopyAction);
}

void AttachmentListView::setDropHighlight(bool on)
{
    if (m_dropHighlight != on) {
        m_dropHighlight = on;
        viewport()->update();
    }
}

void AttachmentListView::paintEvent(QPaintEvent* event)
{
    auto* rows = qobject_cast<AttachmentRowDelegate*>(itemDelegate());
    if (rows) {
        // The theme and the search are read once for the whole paint.
        rows->beginPaint();
    }
    // The empty rows below the last one take the row colours too.
    if (rows) {
        const int count = m_model->rowCount();
        // A height below 1 would keep the loop from advancing, hence qMax. With 3 rows of 20
        // pixels, used is 60 and the first stripe is drawn there as row 3, so the colours continue
        // the numbering of the real rows.
        const int height = count > 0 ? qMax(1, sizeHintForRow(0)) : fontMetrics().height() + 4;
        const int used = count > 0 ? visualRect(m_model->index(count - 1, 0)).bottom() + 1 : 0;
        const WindowThemeObject& theme = rows->theme();
        QPainter painter(viewport());
        int row = count;
        for (int top = used; top < viewport()->height(); top += height, ++row) {
            painter.fillRect(QRect(0, top, viewport()->width(), height),
                             AttachmentRowDelegate::rowColor(theme, row, false));
        }
    }
    QTreeView::paintEvent(event);
    if (m_dropHighlight) {
        QPainter painter(viewport());
        QPen pen(palette().color(QPalette::Active, QPalette::Highlight), 3);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // The 3-pixel pen is centred on its line. In a viewport 100 wide the sides run at x 1 and
        // 98 and cover 0 to 2 and 97 to 99, so the frame is not clipped.
        painter.drawRect(viewport()->rect().adjusted(1, 1, -2, -2));
    }
}
