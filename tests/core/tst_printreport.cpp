/*
 * Checks the text and the style runs that PrintReport makes from notes. bodyOf() gives one note's
 * text with its to-do section; BuildPrintFieldNew() puts a header before the body and shifts the
 * body's runs by the header's length. The helpers build notes, to-dos and options with fixed
 * values, and places() reduces a run string to start and length pairs, so that offsets compare as
 * numbers. Printed lines are parted by carriage returns, and run positions count from the start of
 * the text they come with.
 */
#include "core/output/PrintReport.h"
#include "core/text/CodePoints.h"

#include <QTest>

namespace {

ToDoObject toDo(const QString& text, bool done)
{
    ToDoObject t;
    t.todoText = text;
    t.status = done;
    return t;
}

// Leaves AttachmentNames and StyleString unset; a test that needs them sets them on the returned
// note.
NoteItem note(const QString& text, QList<ToDoObject> toDos = {})
{
    NoteItem n;
    n.Category = QStringLiteral("Work");
    n.Title = QStringLiteral("Plans");
    n.Status = 0;
    n.CreationDateNum = QStringLiteral("2008-03-07 14:05:09");
    n.Note = text;
    n.ToDos = std::move(toDos);
    return n;
}

PrintReport::Options options(int toDoOption)
{
    // The C locale keeps the date text independent of the machine's settings. includeAttachments
    // keeps its default here; headerLines() sets it.
    PrintReport::Options o;
    o.toDoOption = toDoOption;
    o.font = QStringLiteral("Sans");
    o.size = 12;
    o.locale = QLocale::c();
    return o;
}

// start,length of each run.
QList<QPair<int, int>> places(const QString& runs)
{
    QList<QPair<int, int>> out;
    for (const QString& entry : runs.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList f = entry.split(QLatin1Char(','));
        // Start and length are the seventh and eighth fields, so an entry needs at least eight.
        // toInt() turns a field that is no number into 0.
        out.append({ f.at(6).toInt(), f.at(7).toInt() });
    }
    return out;
}

} // namespace

class TestPrintReport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sectionOfTheWorkedExample();
    void reportMovesRunsByTheHeader();
    void secondBlockStartsWithThreeReturns();
    void sectionFollowsTheOption_data();
    void sectionFollowsTheOption();
    void headerLines_data();
    void headerLines();
    void ownRunsAreMovedCutAndKeptWhole();
};

void TestPrintReport::sectionOfTheWorkedExample()
{
    const NoteItem n
        = note(QStringLiteral("ab"), { toDo(QStringLiteral("wxyz"), false), toDo(QStringLiteral("abcd"), true) });
    const PrintReport::Report body = PrintReport::bodyOf(n, options(1));
    // "ab", two returns, the heading's 7 characters and a return make 12; the first to-do adds 15
    // + 4 and a return (32), the second 17 + 4, which gives 53.
    QCOMPARE(CodePoints::length(body.text), 53);
    // The two returns before the heading belong to no run, so the first run starts at 4. The run
    // of a to-do's text is one longer than the text and takes in the return after it: 27 + 5 = 32,
    // where the next label starts. The last run is 5 long as well and ends at 54.
    QCOMPARE(places(body.styleRuns),
             (QList<QPair<int, int>> { { 4, 7 }, { 12, 15 }, { 27, 5 }, { 32, 17 }, { 49, 5 } }));
    QCOMPARE(body.text, QStringLiteral("ab\r\rTo-Dos:\r> Status[Open] wxyz\r> Status[Closed] abcd"));
    const QStringList runs = body.styleRuns.split(QLatin1Char(';'));
    QCOMPARE(runs.at(0), QStringLiteral("#4169E1,Sans,12,1,0,1,4,7"));
    QCOMPARE(runs.at(1), QStringLiteral("#4169E1,Sans,12,1,0,0,12,15"));
    QCOMPARE(runs.at(2), QStringLiteral("#000000,Sans,12,0,0,0,27,5"));
}

void TestPrintReport::reportMovesRunsByTheHeader()
{
    const NoteItem n
        = note(QStringLiteral("ab"), { toDo(QStringLiteral("wxyz"), false), toDo(QStringLiteral("abcd"), true) });
    const PrintReport::Report report = PrintReport::BuildPrintFieldNew({ n }, options(1));
    // h is the header's length and so the shift of the body's runs. indexOf() counts UTF-16 units
    // and CodePoints::length() code points; they agree here because the text has no surrogate
    // pairs.
    const int h = int(report.text.indexOf(QStringLiteral("ab\r\rTo-Dos:")));
    QVERIFY(report.text.startsWith(QStringLiteral("Category: Work\rTitle: Plans\rStatus: Open\rCreated: ")));
    QVERIFY(report.text.left(h).endsWith(QStringLiteral("\r\r")));
    QCOMPARE(CodePoints::length(report.text), h + 53);
    // The last text run reached one past the text: it is cut to it.
    QCOMPARE(places(report.styleRuns),
             (QList<QPair<int, int>> {
                 { 0, h }, { h + 4, 7 }, { h + 12, 15 }, { h + 27, 5 }, { h + 32, 17 }, { h + 49, 4 } }));
    QVERIFY(report.styleRuns.startsWith(QStringLiteral("#000000,Sans,12,1,0,0,0,")));
}

void TestPrintReport::secondBlockStartsWithThreeReturns()
{
    const NoteItem first = note(QStringLiteral("one"));
    const NoteItem second = note(QStringLiteral("two"));
    const PrintReport::Report alone = PrintReport::BuildPrintFieldNew({ first }, options(2));
    const PrintReport::Report both = PrintReport::BuildPrintFieldNew({ first, second }, options(2));
    const int firstLength = CodePoints::length(alone.text);
    QCOMPARE(both.text.left(firstLength), alone.text);
    QVERIFY(both.text.mid(firstLength).startsWith(QStringLiteral("\r\r\rCategory: Work")));
    const QList<QPair<int, int>> runs = places(both.styleRuns);
    // Option 2 leaves out the to-dos and the notes have no runs of their own, so just the two
    // header runs remain.
    QCOMPARE(runs.size(), 2);
    QCOMPARE(runs.at(1).first, firstLength);
    // Both notes have the same header fields, so the second run is longer only by the three
    // returns that part the blocks, which it covers.
    QCOMPARE(runs.at(1).second, runs.at(0).second + 3);
    QVERIFY(PrintReport::BuildPrintFieldNew({}, options(0)).text.isEmpty());
}

// Option 0 lists the open to-dos, 1 the open ones and then the closed ones, 2 none. With nothing
// to list, the heading and the returns before it go too.
void TestPrintReport::sectionFollowsTheOption_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<QList<bool>>("done");
    QTest::addColumn<QString>("section");
    QTest::newRow("open only, all done: no section") << 0 << QList<bool> { true, true } << QString();
    QTest::newRow("open only") << 0 << QList<bool> { true, false } << QStringLiteral("\r\rTo-Dos:\r> Status[Open] t1");
    // t0 is done and t1 is open, so t1 is printed first although it comes second in the note.
    QTest::newRow("all, open first") << 1 << QList<bool> { true, false }
                                     << QStringLiteral("\r\rTo-Dos:\r> Status[Open] t1\r> Status[Closed] t0");
    QTest::newRow("none") << 2 << QList<bool> { false } << QString();
    QTest::newRow("all, no to-dos") << 1 << QList<bool> {} << QString();
}

void TestPrintReport::sectionFollowsTheOption()
{
    QFETCH(int, option);
    QFETCH(QList<bool>, done);
    QFETCH(QString, section);
    QList<ToDoObject> toDos;
    for (int i = 0; i < done.size(); ++i) {
        toDos.append(toDo(QStringLiteral("t%1").arg(i), done.at(i)));
    }
    const PrintReport::Report body = PrintReport::bodyOf(note(QStringLiteral("x"), toDos), options(option));
    QCOMPARE(body.text, QStringLiteral("x") + section);
    // The note brings no runs of its own, so there are runs exactly when there is a section.
    QCOMPARE(body.styleRuns.isEmpty(), section.isEmpty());
}

void TestPrintReport::headerLines_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("created");
    QTest::addColumn<bool>("attachments");
    QTest::addColumn<QString>("names");
    QTest::addColumn<QString>("header");
    QTest::newRow("closed") << 1 << "2008-03-07 14:05:09" << false << "a.txt"
                            << "Category: Work\rTitle: Plans\rStatus: Closed\rCreated: 07 Mar 2008 at 14:05\r\r";
    QTest::newRow("attachments asked for")
        << 2 << "2008-03-07 14:05:09" << true << "a.txt:b.txt"
        << "Category: Work\rTitle: Plans\rStatus: Other\rCreated: 07 Mar 2008 at 14:05\rAttachments: a.txt:b.txt\r\r";
    QTest::newRow("attachments asked for, none")
        << 0 << "2008-03-07 14:05:09" << true << ""
        << "Category: Work\rTitle: Plans\rStatus: Open\rCreated: 07 Mar 2008 at 14:05\r\r";
    // A date that cannot be read leaves the label with nothing after it, not even the " at ".
    QTest::newRow("unreadable creation date") << 0 << "theCreationDate" << false << ""
                                              << "Category: Work\rTitle: Plans\rStatus: Open\rCreated: \r\r";
}

void TestPrintReport::headerLines()
{
    QFETCH(int, status);
    QFETCH(QString, created);
    QFETCH(bool, attachments);
    QFETCH(QString, names);
    QFETCH(QString, header);
    // An empty body and option 2 make the header the whole text, so it can be compared in full.
    NoteItem n = note(QString());
    n.Status = status;
    n.CreationDateNum = created;
    n.AttachmentNames = names;
    PrintReport::Options o = options(2);
    o.includeAttachments = attachments;
    o.locale = QLocale(QLocale::English, QLocale::UnitedKingdom);
    // The short date format comes from Qt's locale data, which can differ between Qt versions, so
    // the date written in the rows is replaced by what the running Qt gives. The row with the
    // unreadable date has nothing to replace.
    const QString shortDate = o.locale.toString(QDate(2008, 3, 7), QLocale::ShortFormat);
    header.replace(QStringLiteral("07 Mar 2008"), shortDate);
    QCOMPARE(PrintReport::BuildPrintFieldNew({ n }, o).text, header);
}

void TestPrintReport::ownRunsAreMovedCutAndKeptWhole()
{
    NoteItem n = note(QStringLiteral("hello"));
    n.StyleString = QStringLiteral("#FF0000,Serif,18,0,1,0,0,3;#00FF00,Serif,9,1,0,0,3,99;broken,entry;"
                                   "#0000FF,Serif,9,0,0,0,x,2");
    const PrintReport::Report report = PrintReport::BuildPrintFieldNew({ n }, options(2));
    const int h = int(report.text.indexOf(QStringLiteral("hello")));
    const QStringList runs = report.styleRuns.split(QLatin1Char(';'));
    // The header's run and three of the four entries: "broken,entry" has too few fields and is
    // dropped.
    QCOMPARE(runs.size(), 4);
    QCOMPARE(runs.at(1), QStringLiteral("#FF0000,Serif,18,0,1,0,%1,3").arg(h));
    // Start 3 with length 99 would end at 102, but the body has 5 characters, so the length is cut
    // to 5 - 3 = 2.
    QCOMPARE(runs.at(2), QStringLiteral("#00FF00,Serif,9,1,0,0,%1,2").arg(h + 3));
    // A start that is no number counts as 0.
    QCOMPARE(runs.at(3), QStringLiteral("#0000FF,Serif,9,0,0,0,%1,2").arg(h));
}

QTEST_GUILESS_MAIN(TestPrintReport)
#include "tst_printreport.moc"
