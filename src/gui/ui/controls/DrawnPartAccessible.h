#pragma once

#include <QAccessibleInterface>
#include <QPointer>

class DrawnControlAccessible;
class DrawnParts;
class QWidget;

// One part a control paints itself, as a screen reader sees it: its name and
// role, its place on the screen, its state, a press (or toggle) action, and
// for a slider its value (Open, Closed, Other, All) and positions.
class DrawnPartAccessible : public QAccessibleInterface,
                            public QAccessibleActionInterface,
                            public QAccessibleValueInterface
{
public:
    DrawnPartAccessible(QWidget* control, int index);

    int index() const { return m_index; }

    bool isValid() const override;
    QObject* object() const override;
    QWindow* window() const override;
    QList<std::pair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match = QAccessible::AllRelations) const override;
    QAccessibleInterface* focusChild() const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString& text) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant& value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

private:
    DrawnParts* parts() const;
    DrawnControlAccessible* control() const;
    QList<int> childParts() const;
    bool pressable() const;

    QPointer<QWidget> m_control;
    int m_index;
};
