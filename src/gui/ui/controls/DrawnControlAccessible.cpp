/*
 * Presents a custom-painted control as an accessibility tree, numbering real child widgets first
 * and then the painted parts that have no parent part. Part interfaces are made on first request,
 * registered with Qt and remembered by id, so repeated queries for a part get the same one.
 * DrawnParts is looked up on each call instead of being stored, and without it the control answers
 * as an ordinary widget.
 */
#include "gui/ui/controls/DrawnControlAccessible.h"

#include "gui/ui/controls/DrawnPartAccessible.h"
#include "gui/ui/controls/DrawnParts.h"

#include <QWidget>

DrawnControlAccessible::DrawnControlAccessible(QWidget* control)
    : QAccessibleWidget(control, QAccessible::ToolBar)
{
}

DrawnParts* DrawnControlAccessible::parts() const
{
    return DrawnParts::of(object());
}

DrawnControlAccessible::~DrawnControlAccessible()
{
    // Registered interfaces live in Qt's own cache and would outlast this object, so they are
    // deleted by id here.
    for (const QAccessible::Id id : std::as_const(m_ids)) {
        QAccessible::deleteAccessibleInterface(id);
    }
}

QList<int> DrawnControlAccessible::topParts() const
{
    QList<int> indexes;
    const DrawnParts* drawn = parts();
    for (int index = 0; drawn && index < drawn->partCount(); ++index) {
        if (drawn->describePart(index).parent < 0) {
            indexes.append(index);
        }
    }
    return indexes;
}

int DrawnControlAccessible::childCount() const
{
    return QAccessibleWidget::childCount() + int(topParts().size());
}

QAccessibleInterface* DrawnControlAccessible::child(int index) const
{
    const int widgets = QAccessibleWidget::childCount();
    if (index < widgets) {
        return QAccessibleWidget::child(index);
    }
    const QList<int> parts = topParts();
    // With one child widget and top parts 0 and 3, child 2 is part 3; an index past the end gives
    // null.
    return index - widgets < parts.size() ? partInterface(parts.at(index - widgets)) : nullptr;
}

int DrawnControlAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    const auto* part = dynamic_cast<const DrawnPartAccessible*>(child);
    if (!part) {
        return QAccessibleWidget::indexOfChild(child);
    }
    const int at = int(topParts().indexOf(part->index()));
    // The inverse of child(), with the same offset. A nested part is not a direct child, so it
    // gives -1.
    return at < 0 ? -1 : QAccessibleWidget::childCount() + at;
}

QAccessibleInterface* DrawnControlAccessible::childAt(int x, int y) const
{
    const DrawnParts* drawn = parts();
    if (!drawn) {
        return QAccessibleWidget::childAt(x, y);
    }
    // Parts are hit-tested in the control's own coordinates; a negative result falls through to
    // the child widgets.
    int index = drawn->partAt(widget()->mapFromGlobal(QPoint(x, y)));
    // The part whose parent is the control: a slider rather than its position.
    while (index >= 0 && drawn->describePart(index).parent >= 0) {
        index = drawn->describePart(index).parent;
    }
    return index >= 0 ? partInterface(index) : QAccessibleWidget::childAt(x, y);
}

QAccessibleInterface* DrawnControlAccessible::partInterface(int index) const
{
    const DrawnParts* drawn = parts();
    if (!drawn || index < 0 || index >= drawn->partCount()) {
        return nullptr;
    }
    auto it = m_ids.constFind(index);
    if (it == m_ids.constEnd()) {
        auto* part = new DrawnPartAccessible(widget(), index);
        it = m_ids.insert(index, QAccessible::registerAccessibleInterface(part));
    }
    return QAccessible::accessibleInterface(*it);
}
