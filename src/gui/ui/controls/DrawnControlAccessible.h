#pragma once

#include <QAccessibleWidget>
#include <QHash>

class DrawnParts;

// A drawn control as a screen reader sees it: a tool bar whose children are
// its child widgets (the strip's search field) and then the parts it paints,
// each a child of its own (DrawnPartAccessible).
class DrawnControlAccessible : public QAccessibleWidget
{
public:
    explicit DrawnControlAccessible(QWidget* control);
    ~DrawnControlAccessible() override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    // The interface of one part, made once and kept while the control lives.
    QAccessibleInterface* partInterface(int index) const;
    // The control's parts; none once they are detached.
    DrawnParts* parts() const;

private:
    QList<int> topParts() const;

    mutable QHash<int, QAccessible::Id> m_ids;
};
