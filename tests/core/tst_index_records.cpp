/*
 * Checks the index's records and the text helpers around them: empty defaults, word lookup, what
 * copies share, and how stored text, names and XML are read. Qt Test calls the private slots in
 * turn. A slot whose name ends in _data fills a table, and its partner then runs once per row,
 * fetching the columns by name. The class has no fields and each check builds what it needs, so
 * the checks don't depend on each other's order.
 */
#include "core/text/CodePoints.h"
#include "core/index/IndexEntryBuilder.h"
#include "core/index/IndexObject.h"
#include "core/index/IndexQryResult.h"
#include "core/index/ListFamily.h"
#include "core/index/dObject.h"
#include "core/index/ssObject.h"

#include <QDomDocument>
#include <QTest>

class TestIndexRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newRecordsAreEmpty();
    // Qt Test pairs the two slots by name: getVal_data must be getVal plus "_data", or getVal
    // would run without rows and QFETCH would fail.
    void getVal_data();
    void getVal();
    void copySharesToDoLists();
    void onlyToDoRowsAreToDoRows();
    void lengthPrefix_data();
    void lengthPrefix();
    void convertHtml_data();
    void convertHtml();
    void codePoints();
    void xmlValue();
};

void TestIndexRecords::newRecordsAreEmpty()
{
    const dObject entry;
    QCOMPARE(entry.ID, 0);
    QVERIFY(!entry.Flag);
    QCOMPARE(entry.toDos->count(), 0);
    QVERIFY(entry.toDoStrings().isEmpty() && entry.toDoPriorities().isEmpty() && entry.ToDoLastModDates().isEmpty());
    const ListFamily family;
    QVERIFY(family.children.isEmpty() && family.childrenCount.isEmpty());
    const IndexQryResult result;
    QVERIFY(result.cNames.isEmpty() && result.tNames.isEmpty() && result.dItemList.isEmpty());
    QVERIFY(!result.OtherResults);
}

// Each row streams its values in the order of the addColumn calls, and the types must match those
// named in QFETCH.
void TestIndexRecords::getVal_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("encrypted");
    QTest::addColumn<int>("noteLen");
    QTest::addColumn<QString>("expected");

    // clang-format off
    QTest::newRow("title")               << "title"          << "false" << 5   << "Plans";
    // Lookup ignores case: "TITLE" and "Title" find the same value as "title".
    QTest::newRow("TITLE upper")         << "TITLE"          << "false" << 5   << "Plans";
    QTest::newRow("Title mixed")         << "Title"          << "false" << 5   << "Plans";
    QTest::newRow("category")            << "category"       << "false" << 5   << "Work";
    QTest::newRow("notes cut")           << "notes"          << "false" << 5   << "hello";
    // "note" and "notes" are one word to the lookup. Both return the first noteLen characters of
    // SearchString, so 5 cuts "hello world Plans Work" to "hello".
    QTest::newRow("note cut")            << "note"           << "false" << 5   << "hello";
    QTest::newRow("notes zero")          << "notes"          << "false" << 0   << "";
    // A length past the end gives the whole text, here 22 characters for a noteLen of 999.
    QTest::newRow("notes past end")      << "notes"          << "false" << 999 << "hello world Plans Work";
    QTest::newRow("att")                 << "att"            << "false" << 5   << "a.pdf b.doc";
    QTest::newRow("attachments")         << "attachments"    << "false" << 5   << "a.pdf b.doc";
    // The two to-dos are joined with one blank.
    QTest::newRow("todos joined")        << "todos"          << "false" << 5   << "buy milk call";
    QTest::newRow("keyword")             << "keyword"        << "false" << 5   << "Home";
    QTest::newRow("encrypted")           << "encrypted"      << "false" << 5   << "false";
    QTest::newRow("true_encrypted plain")<< "true_encrypted" << "false" << 5   << "";
    // With Encrypted set to "TRUE" the whole SearchString comes back, not cut to the noteLen of 5;
    // with "false", as in the row before, the result is empty.
    QTest::newRow("true_encrypted enc")  << "true_encrypted" << "TRUE"  << 5   << "hello world Plans Work";
    // An unknown word, like an empty one, gives empty text instead of an error.
    QTest::newRow("unknown word")        << "colour"         << "false" << 5   << "";
    QTest::newRow("empty word")          << ""               << "false" << 5   << "";
    // clang-format on
}

void TestIndexRecords::getVal()
{
    QFETCH(QString, word);
    QFETCH(QString, encrypted);
    QFETCH(int, noteLen);
    QFETCH(QString, expected);
    // Title, category, to-dos and keyword are set on block.entry but read through block.record,
    // after the block was built. The record must therefore look into the entry at call time.
    IndexEntryBlock block;
    ssObject& record = block.record;
    block.entry.tName = QStringLiteral("Plans");
    block.entry.cName = QStringLiteral("Work");
    record.SearchString = QStringLiteral("hello world Plans Work");
    record.noteLen = noteLen;
    record.attNames = QStringLiteral("a.pdf b.doc");
    block.entry.toDos->toDoStrings = { QStringLiteral("buy milk"), QStringLiteral("call") };
    block.entry.Keyword = QStringLiteral("Home");
    block.entry.Encrypted = encrypted;
    QCOMPARE(record.GetVal(word), expected);
}

void TestIndexRecords::copySharesToDoLists()
{
    auto entry = std::make_shared<ToDoEntry>();
    entry->Path = QStringLiteral(":Work:Plans:note.Quillmo");
    entry->toDos->toDoStrings = { QStringLiteral("one") };
    entry->toDos->toDoStatuses = { false };
    // The record gets a bare pointer to the entry. The entry is declared first, so it is destroyed
    // after the record.
    const ssObject record(entry.get());

    const ToDoEntryPtr copy = entry->Copy();
    copy->toDoDisplayName = QStringLiteral("one");
    // This writes through the copy into the list it shares with the original, so entry and record
    // must both see "changed". The display name set above belongs to the copy alone.
    copy->toDoStrings()[0] = QStringLiteral("changed");

    QCOMPARE(copy->Path, entry->Path);
    QVERIFY(entry->toDoDisplayName.isEmpty());
    QCOMPARE(entry->toDoStrings().at(0), QStringLiteral("changed"));
    QCOMPARE(record.toDoStrings().at(0), QStringLiteral("changed"));
    // Compares addresses, since two separate lists with equal contents would not prove sharing.
    QCOMPARE(copy->toDos.get(), entry->toDos.get());
}

// A to-do row copied whole stays a row with its to-do; its note's part
// copied on its own, or a note's entry copied, is a note's entry.
void TestIndexRecords::onlyToDoRowsAreToDoRows()
{
    auto note = std::make_shared<dObject>();
    note->Path = QStringLiteral(":Work:Plans:note.Quillmo");
    QVERIFY(!note->asToDoEntry());
    QVERIFY(!note->Copy()->asToDoEntry());

    // The row is held by a base pointer, so the checks below need asToDoEntry and Copy to act on
    // the object's real type.
    const dObjectPtr row = std::make_shared<ToDoEntry>(
        *note, ToDoFields { .toDoDisplayName = QStringLiteral("call"), .toDoPosition = 2 });
    QVERIFY(row->asToDoEntry());
    QCOMPARE(row->Path, note->Path);

    const dObjectPtr copy = row->Copy();
    QVERIFY(copy != row);
    QVERIFY(copy->asToDoEntry());
    QCOMPARE(copy->asToDoEntry()->toDoDisplayName, QStringLiteral("call"));
    QCOMPARE(copy->asToDoEntry()->toDoPosition, 2);

    // Copying by value into a dObject takes only the base part. Being a row must depend on the
    // object's type; a flag stored in dObject would be copied along and fail here.
    const dObject notePart = *row;
    QVERIFY(!notePart.asToDoEntry());
    QCOMPARE(notePart.Path, note->Path);
    dObject assigned;
    assigned = *row;
    QVERIFY(!assigned.asToDoEntry());
    ToDoEntry other;
    // The cast limits the assignment to the base part. The target must remain a row even though
    // its new values come from a plain note.
    static_cast<dObject&>(other) = *note;
    QVERIFY(other.asToDoEntry());
}

// Where wellFormed is false, the last two columns are fillers that lengthPrefix doesn't compare.
void TestIndexRecords::lengthPrefix_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("wellFormed");
    QTest::addColumn<int>("noteLen");
    QTest::addColumn<QString>("words");

    // clang-format off
    QTest::newRow("twelve")          << "[12]hello world! Plans"  << true  << 12 << "hello world! Plans";
    // Zero is a valid length, and the blank after the bracket stays part of the words.
    QTest::newRow("zero")            << "[0] Plans Work"          << true  << 0  << " Plans Work";
    QTest::newRow("empty brackets")  << "[]abc"                   << false << 0  << "";
    QTest::newRow("no bracket")      << "abc"                     << false << 0  << "";
    // The prefix counts only at the very start of the text.
    QTest::newRow("bracket later")   << "a[3]bc"                  << false << 0  << "";
    QTest::newRow("letters inside")  << "[1a]bc"                  << false << 0  << "";
    QTest::newRow("no close")        << "[12abc"                  << false << 0  << "";
    // clang-format on
}

void TestIndexRecords::lengthPrefix()
{
    QFETCH(QString, stored);
    QFETCH(bool, wellFormed);
    QFETCH(int, noteLen);
    QFETCH(QString, words);
    // No row expects -1, so a split that reports success without setting the length is caught.
    int n = -1;
    QString rest;
    QCOMPARE(IndexEntryBuilder::splitLengthPrefix(stored, &n, &rest), wellFormed);
    if (wellFormed) {
        QCOMPARE(n, noteLen);
        QCOMPARE(rest, words);
    }
}

void TestIndexRecords::convertHtml_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

    // clang-format off
    QTest::newRow("blank")          << "My Notes"                << "My_Notes";
    // The ampersand is dropped and each blank becomes its own underscore, so the two blanks around
    // it leave "__"; runs are not merged.
    QTest::newRow("ampersand")      << "A & B"                   << "A__B";
    QTest::newRow("dots commas")    << "Plan 1.2, final"         << "Plan_12_final";
    QTest::newRow("slash")          << "a/b"                     << "ab";
    QTest::newRow("tab")            << "two\twords"              << "two_words";
    // The bullet turns into a hyphen instead of being dropped, and the blank after it into an
    // underscore.
    QTest::newRow("bullet")         << QString::fromUtf8("\u2022 item") << "-_item";
    QTest::newRow("empty")          << ""                        << "";
    // clang-format on
}

void TestIndexRecords::convertHtml()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(IndexObject::ConvertHTML(name), expected);
}

void TestIndexRecords::codePoints()
{
    // The emoji lies outside the basic plane and takes two UTF-16 units, so text.size() is 4 while
    // the code point length is 3.
    const QString text = QString::fromUtf8("a\U0001F600b");
    QCOMPARE(CodePoints::length(text), 3);
    // Two code points are three UTF-16 units here; QString::left(2) would split the surrogate
    // pair.
    QCOMPARE(CodePoints::left(text, 2), QString::fromUtf8("a\U0001F600"));
    QCOMPARE(CodePoints::left(text, 9), text);
    QCOMPARE(CodePoints::left(text, 0), QString());
}

void TestIndexRecords::xmlValue()
{
    QDomDocument document;
    QVERIFY(document.setContent(QStringLiteral("<Quillmo><Category>Work</Category><Title/></Quillmo>")));
    const QDomElement entry = document.documentElement();
    // The lower-case name finds the Category element, so tag names are matched without regard to
    // case.
    QCOMPARE(IndexObject::GetXMLValue(QStringLiteral("category"), entry), QStringLiteral("Work"));
    // An empty element and a missing one both compare equal to QString(). Qt treats null and empty
    // strings as equal, so these checks don't tell the two apart.
    QCOMPARE(IndexObject::GetXMLValue(QStringLiteral("Title"), entry), QString());
    QCOMPARE(IndexObject::GetXMLValue(QStringLiteral("Keyword"), entry), QString());
}

// Supplies a main without a GUI application. The moc include after it is needed because the
// Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestIndexRecords)
#include "tst_index_records.moc"
