#pragma once

#include <QTreeView>

// The details table's view. Its rows are one height and have no children, so
// a change of many rows at once (a saved note's row moving a long way, told
// as the rows between changing) needs only a repaint: the tree view would
// work out the rectangle of every row in the range first, some microseconds
// a row. Its heading row is a SortArrowHeader.
class DetailsTreeView : public QTreeView
{
    Q_OBJECT

public:
    explicit DetailsTreeView(QWidget* parent = nullptr);

protected:
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) override;
};
