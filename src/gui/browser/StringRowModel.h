#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

// A table whose rows are lists of text cells, each row held at the table's
// width: a row given short gets empty cells to the width; one given long is
// cut to it or kept whole, as the table was made. Rows come all at once, one
// at the end, go in runs and move as runs; what the cells mean and show is
// the subclass's.
class StringRowModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum class LongRows
    {
        Kept,
        Cut,
    };

    // A shown list: every row at once.
    void setRows(const QList<QStringList>& rows);
    const QList<QStringList>& rows() const { return m_rows; }
    // Empty outside the rows.
    QStringList rowCells(int row) const { return m_rows.value(row); }
    void appendRow(const QStringList& cells);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    bool moveRows(const QModelIndex& sourceParent,
                  int sourceRow,
                  int count,
                  const QModelIndex& destinationParent,
                  int destinationChild) override;

protected:
    StringRowModel(int width, LongRows longRows, QObject* parent);

    QList<QStringList> m_rows;

private:
    QStringList atWidth(QStringList cells) const;

    int m_width;
    LongRows m_longRows;
};
