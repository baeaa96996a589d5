#pragma once

#include "platform/contacts/ContactMatch.h"

#include <QAbstractItemModel>
#include <QList>

// The Address Book's list: one contact row per contact found (its name), and
// below an expanded contact one child row per entry (the value, and its label
// in the second column). Child rows exist only while their contact is
// expanded: expanding adds them from the contact's own entries, collapsing
// removes exactly those, so no other row is ever touched.
class ContactListModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    enum Column
    {
        NameColumn, // a contact's name, or an entry's value
        LabelColumn, // an entry's label; empty on a contact row
        ColumnCount,
    };

    enum Role
    {
        RawValueRole = Qt::UserRole + 1, // the cell's text as stored
        CopyTextRole, // what Copy puts on the clipboard for the row
        ContactIdRole, // the contact's id in the store, on every row of it
    };

    explicit ContactListModel(QObject* parent = nullptr);

    // A new search's contacts, in the order given; all collapsed.
    void setContacts(const QList<ContactMatch>& contacts);
    void clear();
    int contactCount() const { return int(m_rows.size()); }
    const ContactMatch& contactAt(int row) const { return m_rows.at(row).match; }
    QModelIndex contactIndex(int row) const { return index(row, NameColumn); }

    // Adds or removes a contact row's child rows; a row already so, or none
    // at all, is left alone.
    void expandContact(int row);
    void collapseContact(int row);
    bool isExpanded(int row) const;

    // The row tests the commands use; an invalid index passes none.
    static bool isContactRow(const QModelIndex& index);
    // A child row whose label contains "E-Mail" (letter case ignored).
    bool isEMailRow(const QModelIndex& index) const;
    // A child row whose label contains "Phone" (letter case ignored).
    bool isPhoneRow(const QModelIndex& index) const;
    bool isCopyable(const QModelIndex& index) const { return !copyText(index).isEmpty(); }
    // A contact row: its contact-info text; a child row: "label value".
    QString copyText(const QModelIndex& index) const;
    QString label(const QModelIndex& index) const;
    // A contact's name, or an entry's value (an e-mail row's address).
    QString value(const QModelIndex& index) const;
    QString contactId(const QModelIndex& index) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct Row
    {
        ContactMatch match;
        int shownItems = 0; // child rows present: 0 while collapsed
    };
    // The entry a child row shows; null for a contact row or an invalid index.
    const ContactMatch::Item* itemAt(const QModelIndex& index) const;
    // The contact row an index belongs to; -1 when none.
    int contactRowOf(const QModelIndex& index) const;

    QList<Row> m_rows;
};
