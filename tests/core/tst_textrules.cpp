#include "core/index/IndexEntryBuilder.h"
#include "core/model/NoteItem.h"
#include "core/storage/IndexFileName.h"
#include "core/text/ApostropheMarker.h"
#include "core/text/DisplayNameText.h"

#include <QTest>

// The small format rules that several readers and writers share, each in one
// table: what the stored files hold on one side, what the program uses on the
// other.
class TestTextRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void apostropheMarker_data();
    void apostropheMarker();
    void displayName_data();
    void displayName();
    void indexFileNameIsStored();
};

void TestTextRules::apostropheMarker_data()
{
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("marked");
    // clang-format off
    QTest::newRow("empty")          << QString() << QString();
    QTest::newRow("no apostrophe")  << QStringLiteral(":Work:Plans:a.Quillmo") << QStringLiteral(":Work:Plans:a.Quillmo");
    QTest::newRow("one")            << QStringLiteral(":Work:Bob's Plans:a.Quillmo")
                                    << QStringLiteral(":Work:Bob!!??apos;s Plans:a.Quillmo");
    QTest::newRow("several")        << QStringLiteral("'a''b'") << QStringLiteral("!!??apos;a!!??apos;!!??apos;b!!??apos;");
    QTest::newRow("other entities") << QStringLiteral("Tom & \"Jo\"") << QStringLiteral("Tom & \"Jo\"");
    QTest::newRow("emoji")          << QStringLiteral("Ann's 🌱") << QStringLiteral("Ann!!??apos;s 🌱");
    // clang-format on
}

void TestTextRules::apostropheMarker()
{
    QFETCH(QString, plain);
    QFETCH(QString, marked);
    QCOMPARE(ApostropheMarker::marked(plain), marked);
    QCOMPARE(ApostropheMarker::plain(marked), plain);
    QCOMPARE(ApostropheMarker::plain(plain), plain); // a plain path reads as itself
}

void TestTextRules::displayName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("flattened");
    // clang-format off
    QTest::newRow("empty")            << QString() << QString();
    QTest::newRow("one line")         << QStringLiteral("Shopping list") << QStringLiteral("Shopping list");
    QTest::newRow("CR")               << QStringLiteral("one\rtwo") << QStringLiteral("one two");
    QTest::newRow("LF")               << QStringLiteral("one\ntwo") << QStringLiteral("one two");
    QTest::newRow("tab")              << QStringLiteral("one\ttwo") << QStringLiteral("one two");
    QTest::newRow("CRLF is two")      << QStringLiteral("one\r\ntwo") << QStringLiteral("one  two");
    QTest::newRow("all three, ends")  << QStringLiteral("\tone\rtwo\tthree\nfour\n")
                                      << QStringLiteral(" one two three four ");
    QTest::newRow("other white kept") << QStringLiteral("a\vb\fc") << QStringLiteral("a\vb\fc");
    QTest::newRow("emoji")            << QStringLiteral("🌱\n🌱") << QStringLiteral("🌱 🌱");
    // clang-format on
}

void TestTextRules::displayName()
{
    QFETCH(QString, name);
    QFETCH(QString, flattened);
    QCOMPARE(DisplayNameText::flattened(name), flattened);

    // The index entry follows the same rule (an LF included).
    NoteItem note;
    note.Category = QStringLiteral("Work");
    note.Title = QStringLiteral("Plans");
    note.Path = QStringLiteral(":Work:Plans:a.Quillmo");
    note.DisplayName = name;
    IndexEntryBuilder::Built built;
    QString error;
    QVERIFY(IndexEntryBuilder::build(note, 1, nullptr, &built, &error));
    QCOMPARE(built.entry->DisplayName, flattened);
}

void TestTextRules::indexFileNameIsStored()
{
    // Existing notes homes hold the file under this name: it never changes.
    QCOMPARE(indexFileName(), QStringLiteral("Quillmar Index.xml"));
}

QTEST_GUILESS_MAIN(TestTextRules)
#include "tst_textrules.moc"
