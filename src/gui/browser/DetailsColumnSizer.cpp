/*
 * apply() lays a view's stored widths on the header and writes the resulting pixel widths back;
 * after that, a drag reaches onSectionResized(), which updates the same list. Both find that list
 * through m_view, so a change of view must go through apply(). A font change on the table runs
 * apply() again for the view in use.
 */
#include "gui/browser/DetailsColumnSizer.h"

#include "core/app/AppSettings.h"
#include "core/browser/DateColumnWidth.h"
#include "core/browser/DetailsColumnLayout.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>

DetailsColumnSizer::DetailsColumnSizer(QHeaderView* header, AppSettings* settings)
    : QObject(header)
    , m_header(header)
    , m_settings(settings)
{
    connect(m_header, &QHeaderView::sectionResized, this, &DetailsColumnSizer::onSectionResized);
    // The dates are measured in the table's font: a new font sets the columns up again.
    if (QWidget* table = m_header->parentWidget()) {
        table->installEventFilter(this);
    }
}

int DetailsColumnSizer::dateMinimum() const
{
    const QWidget* table = m_header->parentWidget() ? m_header->parentWidget() : m_header;
    QFont font = table->font();
    font.setBold(true);
    const QStyle* style = table->style();
    const QLocale locale;
    // A width of -1 means nothing is measured yet. The font compared is the bold copy, as that is
    // the one stored.
    if (m_dateMinimum.width >= 0 && m_dateMinimum.style == style && m_dateMinimum.font == font
        && m_dateMinimum.locale == locale) {
        return m_dateMinimum.width;
    }
    const QFontMetrics metrics(font);
    // The style keeps this margin on either side of a cell's text, and elides
    // a text that does not fit between them.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1;
    const int widest
        = DateColumnWidth::widestDate([&metrics](const QString& text) { return metrics.horizontalAdvance(text); });
    // With a widest date of 70 and a style margin of 2, margin is 3 and the result is 70 + 6 + 1 =
    // 77.
    m_dateMinimum = { font, locale, style, widest + 2 * margin + 1 };
    return m_dateMinimum.width;
}

bool DetailsColumnSizer::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FontChange && watched == m_header->parentWidget()) {
        apply(m_view);
    }
    return QObject::eventFilter(watched, event);
}

// Returns the settings' own list, so assigning to the result changes the settings.
QList<int>& DetailsColumnSizer::storedWidths()
{
    return m_view == DetailsColumn::View::ToDos ? m_settings->DetailsTableColumnWidthsForToDo
                                                : m_settings->DetailsTableColumnWidths;
}

void DetailsColumnSizer::apply(DetailsColumn::View view)
{
    // Set first, because storedWidths() picks its list by m_view, for the read below and for the
    // write at the end.
    m_view = view;
    const DetailsColumnLayout layout
        = DetailsColumnLayout::forView(view, storedWidths(), m_settings->DetailsDateCol, dateMinimum());
    m_starColumn = layout.starColumn();
    // The header emits sectionResized during the calls below; without this flag those widths would
    // be stored as the user's drags.
    m_applying = true;
    m_header->setMinimumSectionSize(10);
    m_header->setStretchLastSection(false);
    const QList<DetailsColumnLayout::Column>& columns = layout.columns();
    for (int column = 0; column < m_header->count(); ++column) {
        if (column >= columns.size() || !columns.at(column).shown) {
            m_header->setSectionHidden(column, true);
            continue;
        }
        m_header->setSectionHidden(column, false);
        if (column == m_starColumn) {
            m_header->setSectionResizeMode(column, QHeaderView::Stretch);
        } else {
            m_header->setSectionResizeMode(column, QHeaderView::Interactive);
            m_header->resizeSection(column, columns.at(column).width.toInt());
        }
    }
    m_applying = false;
    storedWidths() = layout.pixelWidths(m_header->width());
}

void DetailsColumnSizer::onSectionResized(int column, int, int newWidth)
{
    // The "*" column follows the window; only the user's drags are kept.
    if (m_applying || column == m_starColumn || m_header->isSectionHidden(column)) {
        return;
    }
    const int minimum = dateMinimum();
    if (DetailsColumnLayout::isDateColumn(m_view, column) && newWidth < minimum) {
        // Held at its dates' width: the header knows only one minimum for all.
        m_header->resizeSection(column, minimum);
        return;
    }
    storedWidths() = DetailsColumnLayout::withDraggedWidth(m_view, storedWidths(), column, newWidth, minimum);
    // Reports the width read back from the list, which is what the settings now hold.
    Q_EMIT columnWidthStored(column, storedWidths().value(column));
}
