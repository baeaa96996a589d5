/*
 * Checks the contact search that runs on worker threads, using a store whose searches can be held
 * up on purpose. start() hands back a generation number, a worker queries the store, and
 * finished() delivers a Result carrying that number, the text, the contacts and the unreadable
 * files. A newer start() or a clear() makes an older search void, and its answer must then be
 * dropped even though its worker still runs to the end. The two semaphores of the store fix the
 * order: entered tells that the held search has begun, and gate lets it go on.
 */
#include "platform/contacts/ContactSearch.h"
#include "support/GatedContactsStore.h"

#include <QSignalSpy>
#include <QThreadPool>
#include <QtTest>

#include <algorithm>

namespace {

// The id is built from the name, so "Bob Stone" gets "id-Bob Stone" and a test can tell that both
// fields belong to the same record.
ContactMatch contact(const QString& name, const QList<ContactMatch::Item>& items = {})
{
    return { QStringLiteral("id-") + name, name, items };
}

} // namespace

// The Address Book's background searches: typed records, latest search only.
class TestContactSearch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void recordsKeepTheirText();
    void onlyTheLatestSearchFills();
    void clearDropsTheSearchUnderWay();
    void unreadableFilesComeWithTheResult();
    void infoText_data();
    void infoText();

private:
    // Shared by the tests. init() refills the data but not the semaphores, so a test that holds a
    // search has to take entered once and release gate once.
    GatedContactsStore m_store;
};

void TestContactSearch::init()
{
    // A gated search holds one worker thread while another search runs.
    QThreadPool::globalInstance()->setMaxThreadCount(std::max(4, QThreadPool::globalInstance()->maxThreadCount()));
    // Stored with zoe first, so the sorted order in the result cannot come from the store.
    m_store.contacts
        = { contact("zoe Ward", { { "E-Mail", "zoe@example.org" } }),
            contact("Anna &WasAComma% Berg;&WasASemiColon%", { { "Phone &SecBreakForAll%", "555, 1234; 5" } }),
            contact("Bob Stone") };
    // No search is held unless a test names its text.
    m_store.gatedText.reset();
    m_store.unreadable.clear();
}

// Markers the old reply format used are ordinary text in names and values,
// and the contacts come sorted by name, letter case ignored.
void TestContactSearch::recordsKeepTheirText()
{
    ContactSearch search(m_store);
    QSignalSpy finished(&search, &ContactSearch::finished);
    const quint64 generation = search.start(QString());
    // True straight after start(), before the worker can have delivered its answer through the
    // event loop.
    QVERIFY(search.isSearching());
    QVERIFY(finished.wait());
    QVERIFY(!search.isSearching());
    const auto result = finished.first().first().value<ContactSearch::Result>();
    QCOMPARE(result.generation, generation);
    QCOMPARE(result.contacts.size(), 3);
    QCOMPARE(result.contacts.at(0).name, QStringLiteral("Anna &WasAComma% Berg;&WasASemiColon%"));
    QCOMPARE(result.contacts.at(0).items.first().label, QStringLiteral("Phone &SecBreakForAll%"));
    QCOMPARE(result.contacts.at(0).items.first().value, QStringLiteral("555, 1234; 5"));
    QCOMPARE(result.contacts.at(1).name, QStringLiteral("Bob Stone"));
    QCOMPARE(result.contacts.at(2).name, QStringLiteral("zoe Ward"));
    QCOMPARE(result.contacts.at(2).id, QStringLiteral("id-zoe Ward"));
}

void TestContactSearch::onlyTheLatestSearchFills()
{
    m_store.gatedText = QStringLiteral("o");
    ContactSearch search(m_store);
    QSignalSpy finished(&search, &ContactSearch::finished);
    const quint64 first = search.start(QStringLiteral("o"));
    // Waits up to five seconds for the first search to be inside the store, so the second one
    // really overtakes a running search.
    QVERIFY(m_store.entered.tryAcquire(1, 5000));
    const quint64 second = search.start(QStringLiteral("bob"));
    QVERIFY(second > first);
    // Only the second search can have answered here, as the first is still held at the gate.
    QTRY_COMPARE(finished.size(), 1);
    QVERIFY(!search.isSearching());

    // The first ends after the second: dropped.
    m_store.gate.release();
    // The count is checked again after the last worker has ended; before that, a late answer could
    // still be on its way.
    QTRY_COMPARE(search.workersRunning(), 0);
    QCOMPARE(finished.size(), 1);
    const auto result = finished.first().first().value<ContactSearch::Result>();
    QCOMPARE(result.generation, second);
    QCOMPARE(result.text, QStringLiteral("bob"));
    QCOMPARE(result.contacts.size(), 1);
    QCOMPARE(result.contacts.first().name, QStringLiteral("Bob Stone"));
}

void TestContactSearch::clearDropsTheSearchUnderWay()
{
    m_store.gatedText = QStringLiteral("stone");
    ContactSearch search(m_store);
    QSignalSpy finished(&search, &ContactSearch::finished);
    QSignalSpy searching(&search, &ContactSearch::searchingChanged);
    search.start(QStringLiteral("stone"));
    QVERIFY(m_store.entered.tryAcquire(1, 5000));
    search.clear();
    // The flag goes off at the clear and does not wait for the worker, which is still held.
    QVERIFY(!search.isSearching());
    m_store.gate.release();
    QTRY_COMPARE(search.workersRunning(), 0);
    // Delivers whatever the worker may have queued for this thread; without it a wrong answer
    // could go unseen by the count below.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(finished.size(), 0);
    QCOMPARE(searching.size(), 2); // on, then off at the clear
}

void TestContactSearch::unreadableFilesComeWithTheResult()
{
    const QStringList named { QStringLiteral("The contact file \"a.vcf\" was left out: it is larger than 1 MB.") };
    m_store.unreadable = named;
    ContactSearch search(m_store);
    QSignalSpy finished(&search, &ContactSearch::finished);
    // Matches no contact, which shows that the messages arrive even with an empty list of
    // contacts.
    search.start(QStringLiteral("nobody"));
    QVERIFY(finished.wait());
    const auto result = finished.first().first().value<ContactSearch::Result>();
    QVERIFY(result.contacts.isEmpty());
    QCOMPARE(result.unreadable, named);
}

void TestContactSearch::infoText_data()
{
    QTest::addColumn<ContactMatch>("contact");
    QTest::addColumn<QString>("text");

    QTest::newRow("entries") << contact("Jane Doe",
                                        { { "E-Mail work", "jane@example.org" }, { "Phone home", "555 1234" } })
                             << "Contact Info:\nJane Doe\njane@example.org E-Mail work\n555 1234 Phone home";
    // A value of "-" drops the whole line, label included, and leaves no blank line in its place.
    QTest::newRow("a dash value is left out") << contact("Jane Doe", { { "Phone", "-" }, { "Address", "1 Road" } })
                                              << "Contact Info:\nJane Doe\n1 Road Address";
    QTest::newRow("only dashes") << contact("Jane Doe", { { "Phone", "-" } }) << "Contact Info:\nJane Doe";
    QTest::newRow("no entries") << contact("Jane Doe") << "Contact Info:\nJane Doe";
}

void TestContactSearch::infoText()
{
    QFETCH(ContactMatch, contact);
    QFETCH(QString, text);
    // Called on the class with just a record, so neither a store nor a running search is needed.
    QCOMPARE(ContactSearch::infoText(contact), text);
}

QTEST_GUILESS_MAIN(TestContactSearch)
#include "tst_contactsearch.moc"
