/*
 * Checks the text that DetailsCells gives for each column of a note's entry, and the name lists
 * that BrowserNames builds. A row names a kind of entry, the date setting and a column; entry()
 * builds the note for that kind, and the cell text is computed against a fixed day. Further checks
 * make sure that showing a placeholder date leaves the entry as it was, and that "All" leads every
 * list in a fixed order of names.
 */
#include "core/browser/BrowserNames.h"
#include "core/browser/DetailsCells.h"
#include "core/browser/DetailsColumn.h"
#include "core/index/dObject.h"

#include <QLocale>
#include <QTest>

namespace {

// The day of the base note's modification date, so that "Today" and "Yesterday" do not depend on
// the clock.
const QDate kToday(2024, 5, 10);

QString shortDate(int year, int month, int day)
{
    // Uses the default locale, so the expected dates follow the machine on which the test runs.
    return QLocale().toString(QDate(year, month, day), QLocale::ShortFormat);
}

// The entries the cell table names, each a small variation of one note.
dObject entry(const QString& kind)
{
    // A kind without a branch below, such as "plain", returns this base note unchanged.
    dObject item;
    item.ID = 42;
    item.cName = QStringLiteral("Work");
    item.tName = QStringLiteral("Plans");
    item.Path = QStringLiteral("Work:Plans:Budget.Quillmo");
    item.DisplayName = QStringLiteral("Budget");
    item.CreationDateNum = QStringLiteral("2024-01-02 08:00:00");
    item.ModDateNum = QStringLiteral("2024-05-10 09:15:00");
    if (kind == QLatin1String("yesterday")) {
        // One second before midnight is still "Yesterday": calendar days decide, not the hours
        // between.
        item.ModDateNum = QStringLiteral("2024-05-09 23:59:59");
    } else if (kind == QLatin1String("older")) {
        item.ModDateNum = QStringLiteral("2024-05-01 10:00:00");
    } else if (kind == QLatin1String("placeholder")) {
        item.CreationDateNum = QStringLiteral("theCreationDate");
    } else if (kind == QLatin1String("placeholder capitals")) {
        item.CreationDateNum = QStringLiteral("THECREATIONDATE");
    } else if (kind == QLatin1String("bad date")) {
        // There is no month 13 or day 45, so the text has the right shape but is no date. An empty
        // text is a separate case and shows nothing.
        item.ModDateNum = QStringLiteral("2024-13-45 10:00:00");
    } else if (kind == QLatin1String("no date")) {
        item.ModDateNum.clear();
    } else if (kind == QLatin1String("open to-do")) {
        item.toDos->toDoStrings = QStringList { "a", "b", "c" };
        // The two lists run in parallel: the second to-do, "b", is the open one, since true means
        // done.
        item.toDos->toDoStatuses = { true, false, true };
    } else if (kind == QLatin1String("all done")) {
        item.toDos->toDoStrings = QStringList { "a", "b", "c" };
        item.toDos->toDoStatuses = { true, true, true };
    } else if (kind == QLatin1String("blank")) {
        item.DisplayName.clear();
    } else if (kind == QLatin1String("flagged")) {
        item.Flag = true;
    } else if (kind == QLatin1String("attachments")) {
        item.hasAttachments = true;
    }
    return item;
}

} // namespace

class TestBrowserCells : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cell_data();
    void cell();
    void placeholderNeverWrittenIntoTheEntry();
    void listNames_data();
    void listNames();
};

void TestBrowserCells::cell_data()
{
    QTest::addColumn<QString>("kind");
    // Among the values tried, 2 selects the creation date, while 0 and 1 select the modification
    // date.
    QTest::addColumn<int>("detailsDateCol");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("expected");
    using namespace DetailsColumn;
    // clang-format off
    QTest::newRow("today")                 << "plain" << 1 << int(Date) << "Today";
    QTest::newRow("yesterday")             << "yesterday" << 1 << int(Date) << "Yesterday";
    QTest::newRow("older date")            << "older" << 1 << int(Date) << shortDate(2024, 5, 1);
    QTest::newRow("creation date shown")   << "plain" << 2 << int(Date) << shortDate(2024, 1, 2);
    QTest::newRow("other setting: modification") << "plain" << 0 << int(Date) << "Today";
    // The key is the stored text itself. With the year first and every part padded with zeros,
    // sorting it as text also sorts it by time.
    QTest::newRow("sortable modification") << "plain" << 1 << int(DateKey) << "2024-05-10 09:15:00";
    QTest::newRow("sortable creation")     << "plain" << 2 << int(DateKey) << "2024-01-02 08:00:00";
    // A placeholder in place of the creation date falls back to the modification date, for the key
    // and for the shown text, and in capitals too.
    QTest::newRow("placeholder sorts by modification") << "placeholder" << 2 << int(DateKey) << "2024-05-10 09:15:00";
    QTest::newRow("placeholder shows modification") << "placeholder" << 2 << int(Date) << "Today";
    QTest::newRow("placeholder in capitals") << "placeholder capitals" << 2 << int(DateKey) << "2024-05-10 09:15:00";
    QTest::newRow("placeholder ignored under M") << "placeholder" << 1 << int(DateKey) << "2024-05-10 09:15:00";
    QTest::newRow("unreadable date")       << "bad date" << 1 << int(Date) << "Invalid Date Format";
    QTest::newRow("empty date")            << "no date" << 1 << int(Date) << "";
    // The mark has three states: the root sign while one to-do is open, a single blank when all
    // are done, and empty text when there are none.
    QTest::newRow("an open to-do")         << "open to-do" << 1 << int(ToDoMark) << "\u221A";
    QTest::newRow("all to-dos done")       << "all done" << 1 << int(ToDoMark) << " ";
    QTest::newRow("no to-dos")             << "plain" << 1 << int(ToDoMark) << "";
    QTest::newRow("display name")          << "plain" << 1 << int(Note) << "Budget";
    QTest::newRow("blank note")            << "blank" << 1 << int(Note) << "<<this note is blank>>";
    QTest::newRow("category")              << "plain" << 1 << int(Category) << "Work";
    QTest::newRow("title")                 << "plain" << 1 << int(Title) << "Plans";
    QTest::newRow("path")                  << "plain" << 1 << int(Path) << "Work:Plans:Budget.Quillmo";
    QTest::newRow("flagged")               << "flagged" << 1 << int(FlagMark) << "1";
    QTest::newRow("not flagged")           << "plain" << 1 << int(FlagMark) << "0";
    QTest::newRow("ID")                    << "plain" << 1 << int(Id) << "42";
    QTest::newRow("paperclip cell has no text") << "attachments" << 1 << int(Paperclip) << "";
    QTest::newRow("hidden cell 8")         << "plain" << 1 << 8 << "";
    // The details table declares 16 columns, 0 to 15, so 16 lies just past the end and has to give
    // empty text.
    QTest::newRow("cell 16")               << "plain" << 1 << 16 << "";
    // clang-format on
}

void TestBrowserCells::cell()
{
    QFETCH(QString, kind);
    QFETCH(int, detailsDateCol);
    QFETCH(int, column);
    QFETCH(QString, expected);
    QCOMPARE(DetailsCells::text(entry(kind), column, detailsDateCol, kToday), expected);
}

void TestBrowserCells::placeholderNeverWrittenIntoTheEntry()
{
    const dObject item = entry(QStringLiteral("placeholder"));
    for (int column = 0; column < DetailsColumn::kCellCount; ++column) {
        // The result is dropped; the call matters only for what it might change in the entry.
        // Setting 2 is the one that runs into the placeholder.
        DetailsCells::text(item, column, 2, kToday);
    }
    QCOMPARE(item.CreationDateNum, QStringLiteral("theCreationDate"));
    QCOMPARE(DetailsCells::creationDate(item), QStringLiteral("2024-05-10 09:15:00"));
}

void TestBrowserCells::listNames_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("expected");
    // clang-format off
    QTest::newRow("case ignored") << QStringList{"D", "bd", "AB", "a"} << QStringList{"All", "a", "AB", "bd", "D"};
    QTest::newRow("nothing") << QStringList{} << QStringList{"All"};
    // Names that differ only in case are both kept, and the capital goes first even though it came
    // second. The order therefore does not hang on the input.
    QTest::newRow("same name, two cases") << QStringList{"b", "B", "a"} << QStringList{"All", "a", "B", "b"};
    // The leading "All" is added without looking for the same word among the names.
    QTest::newRow("a name All stays a name") << QStringList{"all", "Zed"} << QStringList{"All", "all", "Zed"};
    // clang-format on
}

void TestBrowserCells::listNames()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, expected);
    QCOMPARE(BrowserNames::withAll(names), expected);
}

QTEST_GUILESS_MAIN(TestBrowserCells)
#include "tst_browsercells.moc"
