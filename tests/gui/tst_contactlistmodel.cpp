/*
 * Qt Test cases that fix how the contact list model grows and shrinks as contacts are opened and
 * closed, and how it classifies and copies a row. Test data goes in through setContacts,
 * expandContact creates the entry rows beneath a contact, and the results are read back through
 * indexes, roles and signals. Each test builds its own model, so no state passes between them. The
 * last test also puts the model in a real view, where opening a branch and adding its rows are two
 * separate steps.
 */
#include "gui/contacts/ContactListModel.h"
#include "gui/contacts/ContactListView.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Builds a match whose entries are numbered from 1, so their order can be checked. contact("Ann",
// 2) has the id "id-Ann" and the items "Phone 1" with "555-0001" and "Phone 2" with "555-0002"; a
// count of 0 leaves the items empty.
ContactMatch contact(const QString& name, int entries)
{
    ContactMatch match { QStringLiteral("id-") + name, name, {} };
    for (int i = 1; i <= entries; ++i) {
        match.items.append({ QStringLiteral("Phone %1").arg(i), QStringLiteral("555-000%1").arg(i) });
    }
    return match;
}

// Reads one column of the rows directly below parent, from top to bottom. An invalid parent gives
// the contact rows, and a closed contact gives an empty list because its row count is 0.
QStringList namesOf(const ContactListModel& rows, const QModelIndex& parent, int column)
{
    QStringList names;
    for (int row = 0; row < rows.rowCount(parent); ++row) {
        names << rows.index(row, column, parent).data(ContactListModel::RawValueRole).toString();
    }
    return names;
}

} // namespace

// The Address Book's list: contact rows, and entry rows while a contact is open.
class TestContactListModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void passesTheModelTester();
    void expandingShowsTheEntriesInOrder();
    void collapseRemovesOnlyItsOwnRows();
    void contactWithoutEntriesOpensEmpty();
    void rowTests_data();
    void rowTests();
    void viewStripesEveryOtherShownRow();
};

void TestContactListModel::passesTheModelTester()
{
    ContactListModel rows;
    // The tester is attached before any data is set, so it checks the model's signals and indexes
    // at every later step, and a broken rule fails this test. The steps mix opening and closing
    // around other open contacts, open one without entries, and clear the model while rows are
    // still open.
    QAbstractItemModelTester tester(&rows, QAbstractItemModelTester::FailureReportingMode::QtTest);
    rows.setContacts({ contact("Ann", 2), contact("Bob", 0), contact("Cy", 3) });
    rows.expandContact(0);
    rows.expandContact(2);
    rows.collapseContact(0);
    rows.expandContact(1);
    rows.collapseContact(2);
    rows.expandContact(0);
    rows.clear();
    QCOMPARE(rows.rowCount(), 0);
}

void TestContactListModel::expandingShowsTheEntriesInOrder()
{
    ContactListModel rows;
    rows.setContacts({ contact("Ann", 3), contact("Bob", 1) });
    // A closed contact reports no rows yet does report children, which is what lets a tree view
    // offer to open it.
    QCOMPARE(rows.rowCount(rows.contactIndex(0)), 0);
    QVERIFY(rows.hasChildren(rows.contactIndex(0)));
    rows.expandContact(0);
    const QModelIndex ann = rows.contactIndex(0);
    QCOMPARE(namesOf(rows, ann, ContactListModel::NameColumn), (QStringList { "555-0001", "555-0002", "555-0003" }));
    QCOMPARE(namesOf(rows, ann, ContactListModel::LabelColumn), (QStringList { "Phone 1", "Phone 2", "Phone 3" }));
    // An entry row answers with the id of the contact that owns it.
    QCOMPARE(rows.contactId(rows.index(2, 0, ann)), QStringLiteral("id-Ann"));
    // Again, and after closing and opening: the same rows.
    rows.expandContact(0);
    QCOMPARE(rows.rowCount(ann), 3);
    rows.collapseContact(0);
    rows.expandContact(0);
    QCOMPARE(namesOf(rows, ann, ContactListModel::NameColumn), (QStringList { "555-0001", "555-0002", "555-0003" }));
}

void TestContactListModel::collapseRemovesOnlyItsOwnRows()
{
    ContactListModel rows;
    rows.setContacts({ contact("Ann", 3), contact("Bob", 2), contact("Cy", 1) });
    rows.expandContact(0);
    rows.expandContact(1);
    QSignalSpy removed(&rows, &QAbstractItemModel::rowsRemoved);
    rows.collapseContact(0);
    // One signal covers the whole range: with three entries, the rows 0 to 2 go at once under the
    // first contact.
    QCOMPARE(removed.size(), 1);
    QCOMPARE(removed.first().at(0).value<QModelIndex>(), rows.contactIndex(0));
    QCOMPARE(removed.first().at(1).toInt(), 0);
    QCOMPARE(removed.first().at(2).toInt(), 2);
    // The top level counts contacts alone, so Bob's two open entries do not add to the 3.
    QCOMPARE(rows.rowCount(), 3);
    QCOMPARE(rows.rowCount(rows.contactIndex(0)), 0);
    QCOMPARE(rows.rowCount(rows.contactIndex(1)), 2);
    QCOMPARE(namesOf(rows, QModelIndex(), 0), (QStringList { "Ann", "Bob", "Cy" }));
    // Collapsing what is closed, or a row that is not there, removes nothing.
    rows.collapseContact(0);
    // Cy exists but was not opened, while 7 and -1 lie outside the list.
    rows.collapseContact(2);
    rows.collapseContact(7);
    rows.collapseContact(-1);
    QCOMPARE(removed.size(), 1);
}

void TestContactListModel::contactWithoutEntriesOpensEmpty()
{
    ContactListModel rows;
    rows.setContacts({ contact("Ann", 0) });
    // Children are reported even for a contact with no items, so it can still be opened, and then
    // shows nothing.
    QVERIFY(rows.hasChildren(rows.contactIndex(0)));
    rows.expandContact(0);
    QCOMPARE(rows.rowCount(rows.contactIndex(0)), 0);
    QCOMPARE(rows.copyText(rows.contactIndex(0)), QStringLiteral("Contact Info:\nAnn"));
}

void TestContactListModel::rowTests_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("email");
    QTest::addColumn<bool>("phone");
    QTest::addColumn<QString>("copied");

    QTest::newRow("e-mail") << "E-Mail work"
                            << "jane@example.org" << true << false << "E-Mail work jane@example.org";
    QTest::newRow("e-mail in small letters") << "e-mail"
                                             << "a@b.org" << true << false << "e-mail a@b.org";
    QTest::newRow("phone") << "Phone cell"
                           << "555" << false << true << "Phone cell 555";
    QTest::newRow("address") << "Address home"
                             << "1 Main St" << false << false << "Address home 1 Main St";
    // A phone row is known by its label, so it stays one even with no number behind it.
    QTest::newRow("missing value") << "Phone"
                                   << "-" << false << true << "Phone -";
}

void TestContactListModel::rowTests()
{
    QFETCH(QString, label);
    QFETCH(QString, value);
    QFETCH(bool, email);
    QFETCH(bool, phone);
    QFETCH(QString, copied);
    ContactListModel rows;
    rows.setContacts({ { QStringLiteral("id"), QStringLiteral("Jane Doe"), { { label, value } } } });
    const QModelIndex contactRow = rows.contactIndex(0);
    QVERIFY(ContactListModel::isContactRow(contactRow));
    QVERIFY(!rows.isEMailRow(contactRow));
    QVERIFY(!rows.isPhoneRow(contactRow));
    // The entry's index can be taken only after this, as a closed contact has no rows to index.
    rows.expandContact(0);
    const QModelIndex entry = rows.index(0, 0, contactRow);
    QVERIFY(!ContactListModel::isContactRow(entry));
    QCOMPARE(rows.isEMailRow(entry), email);
    QCOMPARE(rows.isPhoneRow(entry), phone);
    QCOMPARE(rows.copyText(entry), copied);
    QCOMPARE(entry.data(ContactListModel::CopyTextRole).toString(), copied);
    QCOMPARE(rows.value(entry), value);
    // A value "-" is shown as an entry but left out of the contact's info.
    QCOMPARE(rows.copyText(contactRow).contains(QLatin1String(" -")), false);
    // Nothing selected passes no test.
    QVERIFY(!rows.isCopyable(QModelIndex()));
    QVERIFY(!rows.isEMailRow(QModelIndex()));
}

void TestContactListModel::viewStripesEveryOtherShownRow()
{
    ContactListModel rows;
    rows.setContacts({ contact("Ann", 1), contact("Bob", 0) });
    ContactListView view;
    view.setModel(&rows);
    view.resize(300, 200);
    view.show();
    // The tint is looked up by a row's rectangle on screen, so the view must be laid out and shown
    // first.
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QVERIFY(view.isTinted(view.visualRect(rows.contactIndex(0))));
    QVERIFY(!view.isTinted(view.visualRect(rows.contactIndex(1))));
    // Opening the first contact moves the second down to the third place: tinted.
    view.expand(rows.contactIndex(0));
    QCOMPARE(rows.rowCount(rows.contactIndex(0)), 0); // the window adds the rows, not the view
    rows.expandContact(0);
    // The view may lay out its new rows later, through the event loop, so the check is repeated
    // until it holds or times out.
    QTRY_VERIFY(view.isTinted(view.visualRect(rows.contactIndex(1))));
    QCOMPARE(view.objectName(), QStringLiteral("abListBox"));
}

QTEST_MAIN(TestContactListModel)
#include "tst_contactlistmodel.moc"
