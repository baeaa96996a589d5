/*
 * Runs the contacts store against a fresh copy of a sample address book for each test, so tests
 * may add, change and delete cards freely. Searches are compared by name, order, labels and ids,
 * and files that can't be read must be reported apart from the search results. Adding a contact
 * goes through a file layer that counts its steps or makes them fail, and showing one goes to a
 * fake desktop that records calls instead of opening anything. Several tests keep one store across
 * disk changes, because what it remembers between searches is what they check.
 */
#include "core/contacts/VCard.h"
#include "platform/contacts/VCardFolderContactsStore.h"
#include "platform/desktop/FakeDesktopServices.h"
#include "support/FaultyFileOps.h"
#include "support/TestFiles.h"

#include <QtTest>

// A contacts folder copied from tests/data/contacts/book: jane.vcf at the top;
// in the sync tool's subfolder "work" bob.vcf (Bob Stone and Åsa Lind, 4.0)
// and broken.vcf (cut off); work/archive/deep.vcf two levels down, and a
// card in notes.txt, neither of them read.
class TestVCardFolderContactsStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row.
    void init();
    void matches_data();
    void matches();
    void labelsAndValues();
    void unreadableFilesAreNamedOnce();
    void addedContactReadsBack();
    void failedAddLeavesNoFile();
    void followsChangesOnDisk();
    void showContact();

private:
    // A subfolder, not the temporary folder itself, so that a test can delete it and see the store
    // make it again.
    QString root() const { return m_dir->filePath(QStringLiteral("contacts")); }
    // The store works on ops by reference. Tests with their own ops declare it before the store,
    // so that it is destroyed after it.
    std::unique_ptr<VCardFolderContactsStore> store(FileOps& ops)
    {
        return std::make_unique<VCardFolderContactsStore>(
            ops, root(), [this]() -> DesktopServices& { return m_desktop; });
    }
    // Keeps the order of the matches, so comparing the lists also checks the order in which
    // contacts are returned.
    static QStringList names(const QList<ContactMatch>& matches)
    {
        QStringList found;
        for (const ContactMatch& match : matches) {
            found.append(match.name);
        }
        return found;
    }

    // Held by pointer so that init can replace it; replacing it deletes the previous test's
    // folder.
    std::unique_ptr<QTemporaryDir> m_dir;
    FileOps m_ops;
    FakeDesktopServices m_desktop;
};

namespace {

void copyTree(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    // Without NoDotAndDotDot the recursion would enter "." and never end.
    for (const QFileInfo& entry : QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        if (entry.isDir()) {
            copyTree(entry.filePath(), target);
        } else {
            TestFiles::write(target, TestFiles::contents(entry.filePath()));
        }
    }
}

// Gives the bytes of a card made from a formatted name alone, written by the project's own card
// writer.
QByteArray cardNamed(const QString& name)
{
    VCard card;
    card.properties.append(VCard::Property::fromText(QStringLiteral("FN"), name));
    return VCard::write(card);
}

} // namespace

void TestVCardFolderContactsStore::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    copyTree(QStringLiteral(QUILLMAR_TEST_DATA "/contacts/book"), root());
    // The fake desktop lives as long as the test object, so calls from an earlier test would
    // otherwise be counted in the next.
    m_desktop.calls.clear();
}

void TestVCardFolderContactsStore::matches_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");

    const QString asa = QString::fromUtf8("Åsa Lind");
    // clang-format off
    QTest::newRow("name")                 << "jane"          << QStringList { "Jane Doe" };
    // The text is matched as one piece, across the space between first and family name, and
    // without regard to case.
    QTest::newRow("name, other case")     << "BOB s"         << QStringList { "Bob Stone" };
    QTest::newRow("family name from N")   << "lind"          << QStringList { asa };
    QTest::newRow("non-ASCII, case")      << QString::fromUtf8("åSA") << QStringList { asa };
    QTest::newRow("organisation")         << "acme"          << QStringList { "Jane Doe" };
    QTest::newRow("e-mail address")       << "@example.se"   << QStringList { asa };
    // The expected order is not alphabetical: jane.vcf at the top comes first, then the cards of
    // work/bob.vcf in the order the file holds them.
    QTest::newRow("e-mail of several")    << "example"       << QStringList { "Jane Doe", "Bob Stone", asa };
    // Bob's number also contains 555 but goes on with 987, so only Jane's matches.
    QTest::newRow("phone")                << "555 1234"      << QStringList { "Jane Doe" };
    QTest::newRow("phone from a tel URI") << "+1-555-987"    << QStringList { "Bob Stone" };
    QTest::newRow("address")              << "springFIELD"   << QStringList { "Jane Doe" };
    QTest::newRow("note is not searched") << "harbour"       << QStringList();
    QTest::newRow("two levels down")      << "deep"          << QStringList();
    QTest::newRow("not a .vcf file")      << "not a card"    << QStringList();
    QTest::newRow("no one")               << "nobody"        << QStringList();
    // An empty text matches every readable card, which other tests use to list the whole folder.
    QTest::newRow("everyone")             << ""              << QStringList { "Jane Doe", "Bob Stone", asa };
    // clang-format on
}

void TestVCardFolderContactsStore::matches()
{
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    auto contacts = store(m_ops);
    QString error;
    // The fetched column is also called names and hides the member function, hence this->.
    QCOMPARE(this->names(contacts->search(text, &error)), names);
    QVERIFY(error.isEmpty());
}

void TestVCardFolderContactsStore::labelsAndValues()
{
    auto contacts = store(m_ops);
    QString error;
    const QList<ContactMatch> found = contacts->search(QString(), &error);
    // Stops the test on a wrong count, so the at() calls below stay within the list.
    QCOMPARE(found.size(), 3);

    const auto describe = [](const ContactMatch& match) {
        QStringList lines;
        for (const ContactMatch::Item& item : match.items) {
            lines.append(item.value + QLatin1Char(' ') + item.label);
        }
        return lines;
    };
    // The empty EMAIL is left out; "internet" and "voice" say nothing.
    QCOMPARE(describe(found.at(0)),
             (QStringList { "jane@example.org E-Mail work",
                            "555 1234 Phone home",
                            "12 Main St, Flat 2, Springfield, 12345 Address home" }));
    QCOMPARE(describe(found.at(1)), (QStringList { "+1-555-987-6543 Phone cell", "bob@example.com E-Mail" }));
    QCOMPARE(describe(found.at(2)), (QStringList { "asa@example.se E-Mail home" }));
    QCOMPARE(found.at(0).id, QStringLiteral("jane.vcf"));
    QCOMPARE(found.at(1).id, QStringLiteral("work/bob.vcf"));
    // An id is the file's path below the folder. A second card in the same file gets "#2"
    // appended, while the first keeps the bare path, so both can be told apart.
    QCOMPARE(found.at(2).id, QStringLiteral("work/bob.vcf#2"));
}

void TestVCardFolderContactsStore::unreadableFilesAreNamedOnce()
{
    // Over the size limit, though a card.
    QByteArray large = cardNamed(QStringLiteral("Large Card"));
    // Puts 2 MB of note text inside the card, before its end line, so the file is well formed and
    // can be refused only for its size.
    large.insert(large.indexOf("END:VCARD"), "NOTE:" + QByteArray(2 * 1024 * 1024, 'x') + "\r\n");
    TestFiles::write(root() + QStringLiteral("/large.vcf"), large);

    auto contacts = store(m_ops);
    QString error;
    // "Large Card" would match this search if the file had been read, so the empty result shows
    // that it was left out.
    QCOMPARE(names(contacts->search(QStringLiteral("card"), &error)), QStringList());
    const QStringList named = contacts->takeUnreadable();
    QCOMPARE(named.size(), 2);
    QVERIFY(named.at(0).contains(QStringLiteral("large.vcf")));
    QVERIFY(named.at(0).contains(QStringLiteral("1 MB")));
    QVERIFY(named.at(1).contains(QStringLiteral("broken.vcf")));
    // The card reader's sentence ends the notice with one full stop.
    QVERIFY2(named.at(1).endsWith(QStringLiteral("The card has no END:VCARD.")), qPrintable(named.at(1)));
    // Taking the notices empties the list, so a caller shows each of them once.
    QVERIFY(contacts->takeUnreadable().isEmpty());

    // Changed and still unreadable: not named again in this run.
    TestFiles::write(root() + QStringLiteral("/work/broken.vcf"), "BEGIN:VCARD\r\nVERSION:3.0\r\n");
    contacts->search(QStringLiteral("x"), &error);
    QVERIFY(contacts->takeUnreadable().isEmpty());
    // A refused file is left as it was, byte for byte.
    QCOMPARE(TestFiles::contents(root() + QStringLiteral("/large.vcf")), large);
}

void TestVCardFolderContactsStore::addedContactReadsBack()
{
    FaultyFileOps ops;
    auto contacts = store(ops);
    QString error;
    QVERIFY2(contacts->addContact(QStringLiteral("John"),
                                  QStringLiteral("Smith"),
                                  QStringLiteral("(555) 123-4567"),
                                  QString(),
                                  QStringLiteral("(cell)"),
                                  &error),
             qPrintable(error));
    const QStringList added
        = QDir(root()).entryList({ "*.vcf" }, QDir::Files).filter(QRegularExpression("^[0-9a-f-]{36}\\.vcf$"));
    QCOMPARE(added.size(), 1);
    // The place a user is told the new card went to.
    QCOMPARE(contacts->newEntryPlace(), QDir::toNativeSeparators(root()));
    const QString path = QDir(root()).filePath(added.first());
    // Written aside and renamed over, through the seam.
    QCOMPARE(ops.steps(FaultyFileOps::Op::Rename, path), 1);
    QCOMPARE(ops.steps(FaultyFileOps::Op::Sync, path), 1);

    const QByteArray bytes = TestFiles::contents(path);
    // The line ends on both sides make this match the whole line: family name first, then given
    // name, and three empty parts.
    QVERIFY(bytes.contains("\r\nN:Smith;John;;;\r\n"));
    // The label was passed as "(cell)"; its brackets are dropped for the TYPE, while those in the
    // number stay.
    QVERIFY(bytes.contains("\r\nTEL;TYPE=cell:(555) 123-4567\r\n"));
    // An empty e-mail address writes no line at all, not an empty one.
    QVERIFY(!bytes.contains("EMAIL"));

    const QList<ContactMatch> found = contacts->search(QStringLiteral("john smith"), &error);
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.first().items.size(), 1);
    QCOMPARE(found.first().items.first().label, QStringLiteral("Phone cell"));
    QCOMPARE(found.first().items.first().value, QStringLiteral("(555) 123-4567"));
    // broken.vcf is still reported from the sample folder, so only notices naming the new file are
    // looked for.
    QVERIFY(contacts->takeUnreadable().filter(added.first()).isEmpty());
}

void TestVCardFolderContactsStore::failedAddLeavesNoFile()
{
    QVERIFY(QDir(root()).removeRecursively());
    FaultyFileOps ops;
    // Fails each sync and lets the other steps through, so the add breaks off after the folder has
    // been made.
    ops.failIf = [](FaultyFileOps::Op op, const QString&) { return op == FaultyFileOps::Op::Sync; };
    auto contacts = store(ops);
    QString error;
    QVERIFY(!contacts->addContact("Ann", "Lee", QString(), QString(), "Work", &error));
    QVERIFY(!error.isEmpty());
    // The missing folder was made; nothing is left in it.
    QVERIFY(QFileInfo(root()).isDir());
    // Hidden entries are listed too, so a leftover temporary file with a leading dot would be
    // noticed.
    QCOMPARE(QDir(root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());

    // A name of nothing but blanks counts as none. Syncs still fail here, so the exact message
    // shows that the name was the reason for the refusal.
    QVERIFY(!contacts->addContact(QString(), " ", "555", QString(), "Work", &error));
    QCOMPARE(error, QStringLiteral("A contact needs a name."));
}

void TestVCardFolderContactsStore::followsChangesOnDisk()
{
    auto contacts = store(m_ops);
    QString error;
    QCOMPARE(names(contacts->search(QStringLiteral("carol"), &error)), QStringList());

    // A sync tool adds a card in a new address book, and changes one in place
    // within the same second as the last read.
    TestFiles::write(root() + QStringLiteral("/family/carol.vcf"), cardNamed(QStringLiteral("Carol King")));
    QCOMPARE(names(contacts->search(QStringLiteral("carol"), &error)), QStringList { "Carol King" });
    // "Carol King" and "Carol Kong" are equally long, so the file size stays the same. Size and a
    // time in whole seconds would not reveal the change, and the store would return the old name.
    TestFiles::write(root() + QStringLiteral("/family/carol.vcf"), cardNamed(QStringLiteral("Carol Kong")));
    QCOMPARE(names(contacts->search(QStringLiteral("carol"), &error)), QStringList { "Carol Kong" });

    // And removes one.
    QVERIFY(QFile::remove(root() + QStringLiteral("/jane.vcf")));
    QCOMPARE(names(contacts->search(QStringLiteral("jane"), &error)), QStringList());
}

void TestVCardFolderContactsStore::showContact()
{
    auto contacts = store(m_ops);
    QString error;
    const QList<ContactMatch> found = contacts->search(QString::fromUtf8("åsa"), &error);
    QCOMPARE(found.size(), 1);
    QVERIFY(contacts->showContact(found.first().id, &error));
    QCOMPARE(m_desktop.calls.size(), 1);
    QCOMPARE(m_desktop.calls.first().operation, QStringLiteral("open"));
    // This contact's id ends in "#2", as the second card in its file. That part must be cut off
    // before the path is opened.
    QCOMPARE(m_desktop.calls.first().arguments, QStringList { root() + QStringLiteral("/work/bob.vcf") });

    // Only files the folder holds are opened.
    for (const QString& id : { QStringLiteral("../contacts/jane.vcf"),
                               QStringLiteral("/etc/passwd"),
                               QStringLiteral("notes.txt"),
                               QStringLiteral("work/archive/deep.vcf") }) {
        // Emptied on each round, so a message left from the id before can't pass for this one's.
        error.clear();
        // The first id leads back to jane.vcf, a card the store does read, yet it is refused
        // because it isn't in the form the store gives out. The others are an absolute path, a
        // file without the .vcf ending and a card two levels down.
        QVERIFY(!contacts->showContact(id, &error));
        QVERIFY(!error.isEmpty());
    }
    // Still the one call from above: none of the refused ids reached the desktop.
    QCOMPARE(m_desktop.calls.size(), 1);
}

QTEST_GUILESS_MAIN(TestVCardFolderContactsStore)
#include "tst_vcardfoldercontactsstore.moc"
