/*
 * Presents contacts and their entries to a view as a tree of two levels, kept in one flat list. An
 * index's internal id tells the level: 0 marks a contact, and an entry carries its contact's row
 * plus one, so parent() can be computed without stored pointers. shownItems says how many entries
 * of a contact exist as rows; index(), rowCount() and itemAt() all go by it, and it must change
 * only between the matching begin and end calls. Contacts themselves are replaced only in a full
 * reset, so the ids of entries stay right while other contacts expand or collapse.
 */
#include "gui/contacts/ContactListModel.h"

#include "platform/contacts/ContactSearch.h"

namespace {

// A contact row's internal id; a child row's is its contact's row plus one.
constexpr quintptr s_contactId = 0;

} // namespace

ContactListModel::ContactListModel(QObject* parent)
    : QAbstractItemModel(parent)
{
}

void ContactListModel::setContacts(const QList<ContactMatch>& contacts)
{
    // The reset makes views drop their indexes and expansion state, which fits the new rows all
    // starting with shownItems at 0.
    beginResetModel();
    m_rows.clear();
    m_rows.reserve(contacts.size());
    for (const ContactMatch& contact : contacts) {
        m_rows.append({ contact, 0 });
    }
    endResetModel();
}

void ContactListModel::clear()
{
    setContacts({});
}

void ContactListModel::expandContact(int row)
{
    // A contact already expanded is left alone, so a repeated signal cannot insert its entries
    // twice.
    if (row < 0 || row >= m_rows.size() || m_rows.at(row).shownItems > 0) {
        return;
    }
    // Without entries the range below would run from 0 to -1, which is no valid insertion. Such a
    // contact keeps shownItems at 0, so isExpanded() stays false for it even when the view draws
    // it open.
    const int count = int(m_rows.at(row).match.items.size());
    if (count == 0) {
        return;
    }
    // With three entries this announces rows 0 to 2. The count changes before endInsertRows, since
    // views ask for the new rowCount() as soon as that call signals them.
    beginInsertRows(contactIndex(row), 0, count - 1);
    m_rows[row].shownItems = count;
    endInsertRows();
}

void ContactListModel::collapseContact(int row)
{
    if (row < 0 || row >= m_rows.size() || m_rows.at(row).shownItems == 0) {
        return;
    }
    // The rows this contact added, counted when they were added.
    beginRemoveRows(contactIndex(row), 0, m_rows.at(row).shownItems - 1);
    m_rows[row].shownItems = 0;
    endRemoveRows();
}

bool ContactListModel::isExpanded(int row) const
{
    return row >= 0 && row < m_rows.size() && m_rows.at(row).shownItems > 0;
}

bool ContactListModel::isContactRow(const QModelIndex& index)
{
    // Holds for both columns of a contact row, as they share the id. The validity test is needed
    // because an invalid index has id 0 too.
    return index.isValid() && index.internalId() == s_contactId;
}

int ContactListModel::contactRowOf(const QModelIndex& index) const
{
    if (!index.isValid()) {
        return -1;
    }
    // An entry with id 3 belongs to contact row 2. The range check after it turns an index that
    // outlived its contact into -1.
    const int row = isContactRow(index) ? index.row() : int(index.internalId() - 1);
    return row >= 0 && row < m_rows.size() ? row : -1;
}

const ContactMatch::Item* ContactListModel::itemAt(const QModelIndex& index) const
{
    if (!index.isValid() || isContactRow(index)) {
        return nullptr;
    }
    const int contact = contactRowOf(index);
    // Bounded by shownItems, not by the stored entries, so an old index into a collapsed contact
    // finds nothing.
    if (contact < 0 || index.row() >= m_rows.at(contact).shownItems) {
        return nullptr;
    }
    // Points into m_rows, so it must not be kept across a change to the list; the callers here
    // copy the text out at once.
    return &m_rows.at(contact).match.items.at(index.row());
}

bool ContactListModel::isEMailRow(const QModelIndex& index) const
{
    // A contact row has an empty label and so fails, whatever the contact's name contains. "Home
    // e-mail" passes.
    return label(index).contains(QLatin1String("E-Mail"), Qt::CaseInsensitive);
}

bool ContactListModel::isPhoneRow(const QModelIndex& index) const
{
    return label(index).contains(QLatin1String("Phone"), Qt::CaseInsensitive);
}

QString ContactListModel::copyText(const QModelIndex& index) const
{
    if (isContactRow(index)) {
        const int row = contactRowOf(index);
        return row < 0 ? QString() : ContactSearch::infoText(m_rows.at(row).match);
    }
    const ContactMatch::Item* item = itemAt(index);
    // Label "Phone" and value "555" give "Phone 555". The space is there even when both are empty,
    // so isCopyable() accepts any entry that is shown.
    return item ? item->label + QLatin1Char(' ') + item->value : QString();
}

QString ContactListModel::label(const QModelIndex& index) const
{
    const ContactMatch::Item* item = itemAt(index);
    return item ? item->label : QString();
}

QString ContactListModel::value(const QModelIndex& index) const
{
    if (isContactRow(index)) {
        const int row = contactRowOf(index);
        return row < 0 ? QString() : m_rows.at(row).match.name;
    }
    const ContactMatch::Item* item = itemAt(index);
    return item ? item->value : QString();
}

QString ContactListModel::contactId(const QModelIndex& index) const
{
    // Works from an entry as well as from the contact itself, so a command on either reaches the
    // same contact.
    const int row = contactRowOf(index);
    return row < 0 ? QString() : m_rows.at(row).match.id;
}

QModelIndex ContactListModel::index(int row, int column, const QModelIndex& parent) const
{
    if (row < 0 || column < 0 || column >= ColumnCount) {
        return QModelIndex();
    }
    if (!parent.isValid()) {
        return row < m_rows.size() ? createIndex(row, column, s_contactId) : QModelIndex();
    }
    // Only a contact's first column has children, the usual Qt convention, and rowCount() applies
    // the same test; the two must agree.
    if (!isContactRow(parent) || parent.column() != NameColumn || parent.row() >= m_rows.size()
        || row >= m_rows.at(parent.row()).shownItems) {
        return QModelIndex();
    }
    // Adding one keeps the id of an entry under contact row 0 apart from the 0 that marks
    // contacts.
    return createIndex(row, column, quintptr(parent.row()) + 1);
}

QModelIndex ContactListModel::parent(const QModelIndex& child) const
{
    if (!child.isValid() || isContactRow(child)) {
        return QModelIndex();
    }
    // The parent is in the name column even for an entry's label cell, matching the parent that
    // index() accepts.
    return createIndex(int(child.internalId() - 1), NameColumn, s_contactId);
}

int ContactListModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid()) {
        return int(m_rows.size());
    }
    if (isContactRow(parent) && parent.column() == NameColumn && parent.row() < m_rows.size()) {
        return m_rows.at(parent.row()).shownItems;
    }
    return 0;
}

int ContactListModel::columnCount(const QModelIndex&) const
{
    return ColumnCount;
}

// Differs from rowCount(), which is 0 for a collapsed contact. A view going by that count would
// offer nothing to expand, and the entries are inserted only after an expansion.
bool ContactListModel::hasChildren(const QModelIndex& parent) const
{
    if (!parent.isValid()) {
        return !m_rows.isEmpty();
    }
    // Every contact can be expanded, also one without entries (it shows none).
    return isContactRow(parent) && parent.column() == NameColumn;
}

QVariant ContactListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || contactRowOf(index) < 0) {
        return QVariant();
    }
    switch (role) {
    case Qt::DisplayRole:
    case RawValueRole:
        // On a contact row label() is empty, so its second cell shows blank. The copy and id roles
        // below ignore the column and speak for the whole row.
        return index.column() == NameColumn ? value(index) : label(index);
    case CopyTextRole:
        return copyText(index);
    case ContactIdRole:
        return contactId(index);
    default:
        return QVariant();
    }
}

QVariant ContactListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Headings say what each column holds: a contact's name, or below it one
    // of its entries' values beside that entry's label.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount) {
        return section == NameColumn ? tr("Contact") : tr("Label");
    }
    return QVariant();
}

Qt::ItemFlags ContactListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Tells views that they need not ask entries for children.
    if (!isContactRow(index)) {
        flags |= Qt::ItemNeverHasChildren;
    }
    return flags;
}
