/*
 * Serves a one-column list of names and keeps the rows worked out for recent inputs, so that a
 * repeated list is not sorted again. setNames finds or makes the entry for its input, brings it to
 * the front of m_recent and copies its rows to m_rows. The look-ups and the view's calls read
 * m_rows alone.
 */
#include "gui/browser/NameListModel.h"

#include "core/browser/BrowserNames.h"

#include <QLocale>

NameListModel::NameListModel(const QString& heading, QObject* parent)
    : QAbstractListModel(parent)
    , m_heading(heading)
{
}

void NameListModel::setNames(const QStringList& names)
{
    // One list for each status and the category lists beside them.
    constexpr qsizetype kKept = 6;
    beginResetModel();
    const QString locale = QLocale().name();
    // Rows sorted under another locale may stand in a different order, so none of them can be
    // reused.
    if (locale != m_sortedIn) {
        m_recent.clear();
        m_sortedIn = locale;
    }
    qsizetype found = 0;
    // The comparison minds order and letter case: the same names in another order count as a new
    // list.
    while (found < m_recent.size() && m_recent.at(found).from != names) {
        ++found;
    }
    if (found < m_recent.size()) {
        // The front is the latest used, so a seventh distinct list drops the one unused longest.
        m_recent.move(found, 0);
    } else {
        m_recent.prepend(Sorted { names, BrowserNames::withAll(names) });
        if (m_recent.size() > kKept) {
            m_recent.removeLast();
        }
    }
    m_rows = m_recent.first().rows;
    endResetModel();
}

int NameListModel::rowOfName(const QString& name) const
{
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_rows.at(row).compare(name, Qt::CaseInsensitive) == 0) {
            return row;
        }
    }
    return -1;
}

int NameListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant NameListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() != 0) {
        return QVariant();
    }
    if (role == Qt::DisplayRole || role == RawValueRole) {
        return m_rows.at(index.row());
    }
    return QVariant();
}

QVariant NameListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && section == 0 && role == Qt::DisplayRole) {
        return m_heading;
    }
    return QAbstractListModel::headerData(section, orientation, role);
}

Qt::ItemFlags NameListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}
