/*
 * Ties a self-painting widget to the DrawnParts that describe it, through one shared table. Once
 * attach has filled the table, the accessibility factory finds a control's parts there and the
 * tooltip filter asks them by point. Changes go the other way: announce turns a part's new state
 * or value into an accessibility event.
 */
#include "gui/ui/controls/DrawnParts.h"

#include "gui/ui/controls/DrawnControlAccessible.h"
#include "gui/ui/controls/DrawnPartTips.h"

#include <QHash>
#include <QWidget>

namespace {

QHash<const QObject*, DrawnParts*>& attached()
{
    static QHash<const QObject*, DrawnParts*> parts;
    return parts;
}

// Null for an object without attached parts lets Qt ask its other factories.
QAccessibleInterface* drawnControlFactory(const QString&, QObject* object)
{
    DrawnParts* parts = DrawnParts::of(object);
    auto* widget = qobject_cast<QWidget*>(object);
    return parts && widget ? new DrawnControlAccessible(widget) : nullptr;
}

} // namespace

void DrawnParts::setPartValue(int, int) { }

int DrawnParts::partAt(const QPoint& point) const
{
    // Later parts lie in earlier ones (a slider's positions in the slider).
    for (int index = partCount() - 1; index >= 0; --index) {
        const Description p = describePart(index);
        if (!p.rect.isEmpty() && p.rect.contains(point)) {
            return index;
        }
    }
    return -1;
}

void DrawnParts::attach(QWidget* control, DrawnParts* parts)
{
    static const bool installed = [] {
        QAccessible::installFactory(drawnControlFactory);
        return true;
    }();
    Q_UNUSED(installed)
    attached().insert(control, parts);
    // The captured pointer serves only as a key; removing it keeps a later object at the same
    // address from finding these parts.
    QObject::connect(control, &QObject::destroyed, [control] { attached().remove(control); });
    // An interface made before, as a change of the control's name makes one,
    // goes: the next one asked for is made with the parts.
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(control);
    // Qt caches one interface per object, so one of another kind would go on hiding the parts.
    if (made && !dynamic_cast<DrawnControlAccessible*>(made)) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
    control->installEventFilter(new DrawnPartTips(control, parts));
}

void DrawnParts::detach(QWidget* control)
{
    attached().remove(control);
    // Direct children only, so tips of controls nested inside this one stay.
    for (DrawnPartTips* tips : control->findChildren<DrawnPartTips*>(Qt::FindDirectChildrenOnly)) {
        delete tips;
    }
}

DrawnParts* DrawnParts::of(const QObject* control)
{
    return attached().value(control);
}

void DrawnParts::announce(QWidget* control, int index)
{
    const DrawnParts* parts = of(control);
    // Without a listening screen reader no interface needs making.
    if (!QAccessible::isActive() || !parts) {
        return;
    }
    auto* face = dynamic_cast<DrawnControlAccessible*>(QAccessible::queryAccessibleInterface(control));
    QAccessibleInterface* part = face ? face->partInterface(index) : nullptr;
    if (!part) {
        return;
    }
    const Description d = parts->describePart(index);
    if (d.valueCount > 0) {
        QAccessibleValueChangeEvent changed(part, d.value);
        QAccessible::updateAccessibility(&changed);
        return;
    }
    // These flags say which states may have changed, not their new values.
    QAccessible::State states;
    states.checked = true;
    states.disabled = true;
    QAccessibleStateChangeEvent changed(part, states);
    QAccessible::updateAccessibility(&changed);
}
