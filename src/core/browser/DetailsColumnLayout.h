#pragma once

#include "core/browser/DetailsColumn.h"

#include <QList>
#include <QString>

// The column set-up of one view of the details table: headings, width fields
// ("*" takes what the others leave), which columns show and which the user
// may resize, worked out from the stored widths in the settings.
class DetailsColumnLayout
{
public:
    struct Column
    {
        QString heading = QStringLiteral(" ");
        QString width; // pixels as text, or "*"
        bool shown = false;
        bool resizable = false;
        int minimumWidth = 0; // 10 for every shown column, a date column's at least its dates' width
        int maximumWidth = -1; // 0 for hidden columns; -1 no limit
    };

    // stored: DetailsTableColumnWidths (notes) or ...ForToDo; a list of any
    // length other than 16 gives the view's default widths. dateMinimum: the
    // narrowest a date column may be (the widest date text it can show); a
    // stored width below it is raised.
    static DetailsColumnLayout
    forView(DetailsColumn::View view, const QList<int>& stored, int detailsDateCol, int dateMinimum = 0);

    // The columns whose cells show dates: the notes' Date column, and the
    // to-dos' first column, which holds the due dates of its group rows.
    static bool isDateColumn(DetailsColumn::View view, int column);

    // The view's widths when none are stored (DetailsColumnWidths).
    static QList<int> defaultWidths(DetailsColumn::View view);
    // "Date (M)" for 1, "Date (C)" for anything else.
    static QString dateHeading(int detailsDateCol);

    DetailsColumn::View view() const { return m_view; }
    const QList<Column>& columns() const { return m_columns; }
    // The fields joined by ",".
    QString widthText() const;
    // The column that takes the left-over width, or -1.
    int starColumn() const;
    // Pixel widths for a table this wide: hidden columns 0, the "*" column the
    // rest but at least its minimum.
    QList<int> pixelWidths(int availableWidth) const;

    // The stored list after the user dragged a column to a width, so that the
    // next fill and the next start keep it. A list that cannot be used starts
    // from the view's defaults; hidden columns stay 0; a shown column keeps at
    // least 10, a date column at least dateMinimum.
    static QList<int>
    withDraggedWidth(DetailsColumn::View view, const QList<int>& stored, int column, int width, int dateMinimum = 0);

private:
    DetailsColumn::View m_view = DetailsColumn::View::Notes;
    QList<Column> m_columns;
};
