/*
 * Filters the drag events of the widgets it watches and passes accepted drops to one callback. An
 * enter, move or drop first meets the refusal check, then takes(), which leaves the list's own
 * rows and data that attaches nothing to the watched widget. Returning true from the filter ends
 * the event there, while false lets the widget handle it.
 */
#include "gui/attachments/AttachmentDropTarget.h"

#include "gui/attachments/AttachmentDropData.h"
#include "gui/attachments/AttachmentListModel.h"
#include "gui/attachments/AttachmentListView.h"

#include <QAbstractScrollArea>
#include <QDropEvent>

AttachmentDropTarget::AttachmentDropTarget(AttachmentListView* list, Drop drop, QObject* parent)
    : QObject(parent)
    , m_list(list)
    , m_drop(std::move(drop))
{
    watch(list);
}

void AttachmentDropTarget::watch(QWidget* target)
{
    if (!target) {
        return;
    }
    auto* area = qobject_cast<QAbstractScrollArea*>(target);
    // A scroll area receives its drag events on the viewport, so a filter on the area itself would
    // miss them.
    QWidget* receiver = area ? area->viewport() : target;
    receiver->setAcceptDrops(true);
    receiver->installEventFilter(this);
    if (area) {
        area->setAcceptDrops(true);
    }
}

void AttachmentDropTarget::setRefusal(std::function<bool()> refused)
{
    m_refused = std::move(refused);
}

bool AttachmentDropTarget::takes(const QMimeData* data) const
{
    if (!data || (m_list && m_list->attachments()->carriesOwnRows(data))) {
        return false;
    }
    return AttachmentDropData::attaches(*data);
}

void AttachmentDropTarget::highlight(QObject* watched, bool on)
{
    // Only the list shows a highlight; a drag over another watched widget changes nothing here.
    if (m_list && watched == m_list->viewport()) {
        m_list->setDropHighlight(on);
    }
}

bool AttachmentDropTarget::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // Only a drag asks: other events come while the window is taken down too.
    if ((type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop) && m_refused && m_refused()) {
        // Taken here, so that no widget under the drop takes it instead.
        static_cast<QDropEvent*>(event)->ignore();
        highlight(watched, false);
        return true;
    }
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both cases.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (!takes(drag->mimeData())) {
            return false;
        }
        drag->acceptProposedAction();
        highlight(watched, true);
        return true;
    }
    case QEvent::DragLeave:
        highlight(watched, false);
        return false;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        highlight(watched, false);
        if (!takes(drop->mimeData())) {
            return false;
        }
        const bool alias
            = AttachmentDropData::aliasFlag(drop->modifiers(), drop->proposedAction(), drop->possibleActions());
        const bool mayMove = AttachmentDropData::mayMove(drop->possibleActions());
        if (!alias && drop->possibleActions().testFlag(Qt::CopyAction)) {
            // A file moved in is moved by the note's save, later: the source
            // must not remove it meanwhile, as it may after a move.
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
        } else {
            // An alias drop, or one from a source that offers no copy, keeps the proposed action.
            drop->acceptProposedAction();
        }
        // The callback runs while the event is still being handled; the mime data belongs to the
        // drag and is lent for this call only.
        if (m_drop) {
            m_drop(*drop->mimeData(), alias, mayMove);
        }
        return true;
    }
    default:
        return false;
    }
}
