#include "gui/browser/DetailsColumnSizer.h"

#include "core/app/AppSettings.h"
#include "core/browser/DetailsColumnLayout.h"

#include <QHeaderView>

DetailsColumnSizer::DetailsColumnSizer(QHeaderView* header, AppSettings* settings)
    : QObject(header)
    , m_header(header)
    , m_settings(settings)
{
    connect(m_header, &QHeaderView::sectionResized, this, &DetailsColumnSizer::onSectionResized);
}

QList<int>& DetailsColumnSizer::storedWidths()
{
    return m_view == DetailsColumn::View::ToDos ? m_settings->DetailsTableColumnWidthsForToDo
                                                : m_settings->DetailsTableColumnWidths;
}

void DetailsColumnSizer::apply(DetailsColumn::View view)
{
    m_view = view;
    const DetailsColumnLayout layout = DetailsColumnLayout::forView(view, storedWidths(), m_settings->DetailsDateCol);
    m_starColumn = layout.starColumn();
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
    storedWidths() = DetailsColumnLayout::withDraggedWidth(m_view, storedWidths(), column, newWidth);
    Q_EMIT columnWidthStored(column, storedWidths().value(column));
}
