#pragma once

#include <QHash>
#include <QMargins>
#include <QObject>
#include <QPointer>

class QWidget;

// Keeps children at fixed distances from the edges of their container, as
// the window's design locks them: a child locked left and right widens with
// the container, one locked top and bottom grows taller with it. The panes
// are laid out by code, not by Qt layouts, so this is the only resizing rule
// the children follow by themselves.
class EdgeLocks : public QObject
{
    Q_OBJECT

public:
    explicit EdgeLocks(QWidget* container);

    // Locks the child's edges at their current distances. Left and top are
    // always held; edges is the set of all locked edges.
    void lock(QWidget* child, Qt::Edges edges);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply();

    struct Lock
    {
        QPointer<QWidget> child;
        Qt::Edges edges;
        QMargins distances; // to the container's left, top, right and bottom edges
    };

    QWidget* m_container;
    QList<Lock> m_locks;
};
