/*
 * Works out how each column of the details table is headed, sized and limited, from a stored list
 * of widths. forView() turns the list into text fields, applies the general limits, then the rules
 * of the view, and last the date minimum. pixelWidths() later resolves the resulting "*" field
 * against a real table width. withDraggedWidth() goes the other way and gives a list of plain
 * numbers that can be stored and passed to forView() again.
 */
#include "core/browser/DetailsColumnLayout.h"

#include "core/app/DetailsColumnWidths.h"

#include <QStringList>

#include <algorithm>

namespace {

constexpr int kMinimumShownWidth = 10;

// The stored widths, or the view's defaults when the list cannot be used.
QList<int> usableWidths(DetailsColumn::View view, const QList<int>& stored)
{
    // The list is taken or refused as a whole: with 15 entries none of them is used, since a width
    // has meaning just by its position.
    return stored.size() == DetailsColumn::kDeclaredColumns ? stored : DetailsColumnLayout::defaultWidths(view);
}

QStringList widthFields(DetailsColumn::View view, const QList<int>& stored)
{
    QStringList fields;
    for (int width : usableWidths(view, stored)) {
        fields.append(QString::number(width));
    }
    return fields;
}

// Runs after the stored width has been read and raised, so the widths set here replace whatever
// the user's list holds for those columns.
void applyNoteRules(int column, int detailsDateCol, DetailsColumnLayout::Column* setup)
{
    switch (column) {
    case DetailsColumn::Paperclip:
        setup->width = QStringLiteral("20");
        break;
    case DetailsColumn::Date:
        setup->heading = DetailsColumnLayout::dateHeading(detailsDateCol);
        break;
    case DetailsColumn::Note:
        setup->heading = QStringLiteral("Note");
        setup->width = QStringLiteral("*");
        break;
    case DetailsColumn::Category:
        setup->heading = QStringLiteral("Category");
        break;
    case DetailsColumn::Title:
        setup->heading = QStringLiteral("Title");
        break;
    default:
        break;
    }
}

// The same index means another cell here than in the notes view: Category is column 4, not 5, and
// column 0 takes the left-over width.
void applyToDoRules(int column, DetailsColumnLayout::Column* setup)
{
    switch (column) {
    case DetailsColumn::DueDateOrText:
        setup->heading = QStringLiteral("Due Date/To-Do Text");
        setup->width = QStringLiteral("*");
        break;
    case DetailsColumn::Done:
        setup->heading = QStringLiteral("\u221A");
        break;
    case DetailsColumn::Priority:
        setup->heading = QStringLiteral("Pri");
        break;
    case DetailsColumn::ToDoCategory:
        setup->heading = QStringLiteral("Category");
        break;
    case DetailsColumn::ToDoTitle:
        setup->heading = QStringLiteral("Title");
        break;
    default:
        break;
    }
}

} // namespace

QList<int> DetailsColumnLayout::defaultWidths(DetailsColumn::View view)
{
    return view == DetailsColumn::View::ToDos ? DetailsColumnWidths::toDosDefault()
                                              : DetailsColumnWidths::notesDefault();
}

QString DetailsColumnLayout::dateHeading(int detailsDateCol)
{
    return detailsDateCol == 1 ? QStringLiteral("Date (M)") : QStringLiteral("Date (C)");
}

bool DetailsColumnLayout::isDateColumn(DetailsColumn::View view, int column)
{
    return view == DetailsColumn::View::ToDos ? column == DetailsColumn::DueDateOrText : column == DetailsColumn::Date;
}

// The order of the steps matters: the view's rules overwrite stored widths, and both minimum
// checks below rely on the field those rules leave.
DetailsColumnLayout
DetailsColumnLayout::forView(DetailsColumn::View view, const QList<int>& stored, int detailsDateCol, int dateMinimum)
{
    DetailsColumnLayout layout;
    layout.m_view = view;
    const QStringList fields = widthFields(view, stored);
    for (int column = 0; column < fields.size(); ++column) {
        Column setup;
        setup.width = fields.at(column);
        setup.resizable = true;
        setup.shown = DetailsColumn::isShownColumn(column);
        // Zero width, zero maximum and no resizing together keep a hidden column closed, whatever
        // width was stored for it.
        if (!setup.shown) {
            setup.width = QStringLiteral("0");
            setup.resizable = false;
            setup.maximumWidth = 0;
        } else if (setup.width.toInt() < kMinimumShownWidth) {
            setup.width = QString::number(kMinimumShownWidth);
        }
        if (view == DetailsColumn::View::Notes) {
            applyNoteRules(column, detailsDateCol, &setup);
        } else {
            applyToDoRules(column, &setup);
        }
        // The view rules touch shown columns only, so hidden ones still read "0" here and keep a
        // minimum of 0, while "*" passes and gets 10.
        if (setup.width != QLatin1String("0")) {
            setup.minimumWidth = kMinimumShownWidth;
        }
        // With a dateMinimum of 80, a stored Date width of 64 becomes 80 and one of 120 stays. The
        // default of 0 leaves the column at the general minimum.
        if (setup.shown && isDateColumn(view, column) && dateMinimum > setup.minimumWidth) {
            setup.minimumWidth = dateMinimum;
            // A width stored for a smaller font, or before dates were measured.
            if (setup.width != QLatin1String("*") && setup.width.toInt() < dateMinimum) {
                setup.width = QString::number(dateMinimum);
            }
        }
        layout.m_columns.append(setup);
    }
    return layout;
}

QString DetailsColumnLayout::widthText() const
{
    QStringList fields;
    for (const Column& column : m_columns) {
        fields.append(column.width);
    }
    return fields.join(QLatin1Char(','));
}

int DetailsColumnLayout::starColumn() const
{
    for (int column = 0; column < m_columns.size(); ++column) {
        if (m_columns.at(column).width == QLatin1String("*")) {
            return column;
        }
    }
    return -1;
}

QList<int> DetailsColumnLayout::pixelWidths(int availableWidth) const
{
    QList<int> widths;
    int fixed = 0;
    for (const Column& column : m_columns) {
        const int width = column.width.toInt(); // "*" reads 0 here
        widths.append(width);
        fixed += width;
    }
    const int star = starColumn();
    if (star >= 0) {
        // For a table 800 wide whose other columns sum to 500, the "*" column gets 300. When the
        // others leave less than its minimum, or the difference is negative, it gets the minimum
        // and the widths add up to more than the table.
        widths[star] = std::max(m_columns.at(star).minimumWidth, availableWidth - fixed);
    }
    return widths;
}

QList<int> DetailsColumnLayout::withDraggedWidth(
    DetailsColumn::View view, const QList<int>& stored, int column, int width, int dateMinimum)
{
    QList<int> widths = usableWidths(view, stored);
    for (int i = 0; i < widths.size(); ++i) {
        if (!DetailsColumn::isShownColumn(i)) {
            widths[i] = 0;
        }
    }
    // An index out of range or a hidden column changes no width, but the cleaned list is still
    // returned.
    if (column >= 0 && column < widths.size() && DetailsColumn::isShownColumn(column)) {
        const int minimum = isDateColumn(view, column) ? std::max(kMinimumShownWidth, dateMinimum) : kMinimumShownWidth;
        // Dragging an ordinary column to 4 stores 10; dragging a date column to 50 with a
        // dateMinimum of 80 stores 80. A width stored for the "*" column has no effect in
        // forView(), which puts "*" back.
        widths[column] = std::max(minimum, width);
    }
    return widths;
}
