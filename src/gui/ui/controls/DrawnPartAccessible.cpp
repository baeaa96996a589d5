/*
 * Answers accessibility queries for one painted part, known by its control and its index. The
 * part's properties are not stored: they are read from a fresh DrawnParts description at each
 * query, so they follow the control as it changes. Related parts are reached through the control's
 * interface, which keeps one interface per part. Without a control or its parts, or with an index
 * past the count, the part is invalid and its text and rectangle come back empty. Presses and
 * value changes go back to the control through DrawnParts.
 */
#include "gui/ui/controls/DrawnPartAccessible.h"

#include "gui/ui/controls/DrawnControlAccessible.h"
#include "gui/ui/controls/DrawnParts.h"

#include <QWidget>

DrawnPartAccessible::DrawnPartAccessible(QWidget* control, int index)
    : m_control(control)
    , m_index(index)
{
}

DrawnParts* DrawnPartAccessible::parts() const
{
    return m_control ? DrawnParts::of(m_control) : nullptr;
}

// The query makes the control's interface if there is none yet; the cast gives null when the
// control answers with another kind of interface, so callers must check.
DrawnControlAccessible* DrawnPartAccessible::control() const
{
    return m_control ? dynamic_cast<DrawnControlAccessible*>(QAccessible::queryAccessibleInterface(m_control))
                     : nullptr;
}

bool DrawnPartAccessible::isValid() const
{
    const DrawnParts* drawn = parts();
    return drawn && m_index < drawn->partCount();
}

QObject* DrawnPartAccessible::object() const
{
    // A part has no QObject of its own, and returning the control would pass the part off as the
    // whole control.
    return nullptr;
}

QWindow* DrawnPartAccessible::window() const
{
    return m_control ? m_control->window()->windowHandle() : nullptr;
}

QList<std::pair<QAccessibleInterface*, QAccessible::Relation>>
DrawnPartAccessible::relations(QAccessible::Relation) const
{
    return {};
}

QAccessibleInterface* DrawnPartAccessible::focusChild() const
{
    return nullptr;
}

// A description names only the parent, so children are found by scanning every part. The index
// order of this list is the child order that child() and indexOfChild() share.
QList<int> DrawnPartAccessible::childParts() const
{
    QList<int> indexes;
    if (const DrawnParts* drawn = parts()) {
        for (int index = 0; index < drawn->partCount(); ++index) {
            if (drawn->describePart(index).parent == m_index) {
                indexes.append(index);
            }
        }
    }
    return indexes;
}

QAccessibleInterface* DrawnPartAccessible::childAt(int x, int y) const
{
    const DrawnControlAccessible* owner = control();
    if (!owner) {
        return nullptr;
    }
    // The query comes in screen coordinates, while part rectangles are in the control's.
    const QPoint point = m_control->mapFromGlobal(QPoint(x, y));
    for (const int index : childParts()) {
        if (parts()->describePart(index).rect.contains(point)) {
            return owner->partInterface(index);
        }
    }
    return nullptr;
}

QAccessibleInterface* DrawnPartAccessible::parent() const
{
    DrawnControlAccessible* owner = control();
    if (!owner || !isValid()) {
        // An invalid part has no description to ask for a parent, so the control stands in, or
        // null when there is none.
        return owner;
    }
    const int parentIndex = parts()->describePart(m_index).parent;
    return parentIndex >= 0 ? owner->partInterface(parentIndex) : owner;
}

QAccessibleInterface* DrawnPartAccessible::child(int index) const
{
    const QList<int> children = childParts();
    const DrawnControlAccessible* owner = control();
    return owner && index >= 0 && index < children.size() ? owner->partInterface(children.at(index)) : nullptr;
}

int DrawnPartAccessible::childCount() const
{
    return int(childParts().size());
}

int DrawnPartAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    const auto* part = dynamic_cast<const DrawnPartAccessible*>(child);
    // The result is a place among the children, not a part index: with parts 4 and 6 as children,
    // part 6 gives 1.
    return part ? int(childParts().indexOf(part->index())) : -1;
}

QString DrawnPartAccessible::text(QAccessible::Text t) const
{
    if (!isValid()) {
        return QString();
    }
    const DrawnParts::Description part = parts()->describePart(m_index);
    switch (t) {
    case QAccessible::Name:
        return part.name;
    case QAccessible::Value:
        return part.valueText;
    case QAccessible::Description:
        return part.description;
    default:
        return QString();
    }
}

// Text is read from the description at each query, so there is nothing here to write to.
void DrawnPartAccessible::setText(QAccessible::Text, const QString&) { }

QRect DrawnPartAccessible::rect() const
{
    if (!isValid()) {
        return QRect();
    }
    const QRect area = parts()->describePart(m_index).rect;
    // Only the corner needs mapping, as the size is the same on the screen. An empty area stays a
    // null rectangle instead of gaining a screen position.
    return area.isEmpty() ? QRect() : QRect(m_control->mapToGlobal(area.topLeft()), area.size());
}

QAccessible::Role DrawnPartAccessible::role() const
{
    return isValid() ? parts()->describePart(m_index).role : QAccessible::NoRole;
}

QAccessible::State DrawnPartAccessible::state() const
{
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    const DrawnParts::Description part = parts()->describePart(m_index);
    // An empty rectangle counts as not shown, as does any part of a hidden control.
    state.invisible = part.rect.isEmpty() || !m_control->isVisible();
    state.offscreen = state.invisible;
    state.disabled = !part.enabled || !m_control->isEnabled();
    state.checkable = part.checkable;
    state.checked = part.checked;
    return state;
}

void* DrawnPartAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The action and value interfaces are offered only where they apply, so a reader finds no
    // press on a plain label and no range on a part without positions.
    if (type == QAccessible::ActionInterface && pressable()) {
        return static_cast<QAccessibleActionInterface*>(this);
    }
    if (type == QAccessible::ValueInterface && isValid() && parts()->describePart(m_index).valueCount > 0) {
        return static_cast<QAccessibleValueInterface*>(this);
    }
    return nullptr;
}

// Decided by role alone. Whether the part is enabled is checked in doAction(), so a disabled
// button still lists its action but does nothing when asked.
bool DrawnPartAccessible::pressable() const
{
    if (!isValid()) {
        return false;
    }
    switch (parts()->describePart(m_index).role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ButtonMenu:
        return true;
    default:
        return false;
    }
}

QStringList DrawnPartAccessible::actionNames() const
{
    if (!pressable()) {
        return {};
    }
    return { parts()->describePart(m_index).checkable ? toggleAction() : pressAction() };
}

void DrawnPartAccessible::doAction(const QString& actionName)
{
    // The name must be the one listed now: a checkable part takes the toggle action and ignores a
    // press.
    if (pressable() && actionNames().contains(actionName) && parts()->describePart(m_index).enabled) {
        parts()->pressPart(m_index);
    }
}

QStringList DrawnPartAccessible::keyBindingsForAction(const QString&) const
{
    return {};
}

QVariant DrawnPartAccessible::currentValue() const
{
    return isValid() ? QVariant(parts()->describePart(m_index).value) : QVariant();
}

void DrawnPartAccessible::setCurrentValue(const QVariant& value)
{
    // A disabled part keeps its value, whatever the reader asks for.
    if (isValid() && parts()->describePart(m_index).enabled) {
        parts()->setPartValue(m_index, value.toInt());
    }
}

QVariant DrawnPartAccessible::maximumValue() const
{
    // Values are positions counted from 0, so a part with 5 of them has 4 as its maximum.
    return isValid() ? QVariant(parts()->describePart(m_index).valueCount - 1) : QVariant();
}

QVariant DrawnPartAccessible::minimumValue() const
{
    return 0;
}

QVariant DrawnPartAccessible::minimumStepSize() const
{
    return 1;
}
