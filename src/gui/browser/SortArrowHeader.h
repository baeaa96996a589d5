#pragma once

#include <QHeaderView>

// The details table's heading row. Its sort arrow points the way the rows
// run: down when the values fall down the table (descending, newest first),
// up when they rise. Qt hands the styles an ascending sort as a down arrow,
// which left a newest-first list under an up arrow.
class SortArrowHeader : public QHeaderView
{
    Q_OBJECT

public:
    explicit SortArrowHeader(QWidget* parent = nullptr);

protected:
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override;
};
