/*
 * Checks how a print report is turned into RTF text and how a name is chosen for the exported
 * file. The writer tests build a report by hand, or from a note with to-dos, pass it to
 * RtfWriter::write and compare the bytes after the font and colour tables. The naming tests go
 * from a note's category, title and file name to a base name, then to a name not yet taken in a
 * folder. The tests share no state.
 */
#include "core/output/PrintReport.h"
#include "core/output/RtfFileName.h"
#include "core/output/RtfWriter.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// Runs are entries separated by semicolons: colour, font, size, bold, italic, underline, start,
// length. With no runs, the whole text takes the font and size passed to write().
PrintReport::Report report(const QString& text, const QString& runs = QString())
{
    return { text, runs };
}

QByteArray body(const QByteArray& rtf)
{
    // What follows the tables, less the closing brace.
    const qsizetype start = rtf.indexOf("}\n") + 2;
    // The first "}\n" has to be the end of the last table. A line break between the font table and
    // the colour table would make the result start too early.
    return rtf.mid(start, rtf.size() - start - 1);
}

NoteItem named(const QString& category, const QString& title, const QString& fileName)
{
    NoteItem n;
    n.Category = category;
    n.Title = title;
    n.FileName = fileName;
    return n;
}

} // namespace

// Qt Test runs the private slots; one ending in _data supplies rows to the slot of the same name,
// which is then called once per row.
class TestRtfExport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void documentHasHeaderAndTables();
    void characters_data();
    void characters();
    void runsBecomeControlWords();
    void laterRunWinsAndRunsCountCodePoints();
    void reportOfANoteWithToDos();
    void baseNames_data();
    void baseNames();
    void longNamesAreCutWholeCharacters();
    void seriesNeverNamesAnExistingFile();
};

void TestRtfExport::documentHasHeaderAndTables()
{
    const QByteArray rtf = RtfWriter::write(report(QStringLiteral("x")), QStringLiteral("Sans"), 12);
    QVERIFY(rtf.startsWith("{\\rtf1\\ansi\\deff0"));
    QVERIFY(rtf.contains("{\\fonttbl{\\f0\\fnil Sans;}}"));
    QVERIFY(rtf.contains("{\\colortbl;\\red0\\green0\\blue0;}"));
    QCOMPARE(body(rtf), QByteArray("\\f0\\fs24\\cf1\\b0\\i0\\ulnone x"));
    QVERIFY(rtf.endsWith('}'));
    // A size that is none falls back; one too large is cut.
    QCOMPARE(body(RtfWriter::write(report(QStringLiteral("x")), QStringLiteral("Sans"), 0)),
             QByteArray("\\f0\\fs24\\cf1\\b0\\i0\\ulnone x"));
    // \fs counts half points, so 12 becomes fs24, and the cut size fs3276 is 1638 points.
    QCOMPARE(body(RtfWriter::write(report(QStringLiteral("x"), QStringLiteral("#000000,Sans,99999,0,0,0,0,1")),
                                   QStringLiteral("Sans"),
                                   12)),
             QByteArray("\\f0\\fs3276\\cf1\\b0\\i0\\ulnone x"));
}

void TestRtfExport::characters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("written");

    QTest::newRow("escapes") << QStringLiteral("a\\b{c}d") << QByteArray("a\\\\b\\{c\\}d");
    QTest::newRow("bullet") << QStringLiteral("\u2022 x") << QByteArray("\\u8226? x");
    QTest::newRow("emoji is two units") << QStringLiteral("\U0001F600") << QByteArray("\\u-10179?\\u-8704?");
    QTest::newRow("accent") << QStringLiteral("caf\u00e9") << QByteArray("caf\\u233?");
    QTest::newRow("a par per line") << QStringLiteral("a\rb\r\rc") << QByteArray("a\\par\nb\\par\n\\par\nc");
    QTest::newRow("LF and CRLF are one line end") << QStringLiteral("a\nb\r\nc") << QByteArray("a\\par\nb\\par\nc");
    QTest::newRow("tab") << QStringLiteral("a\tb") << QByteArray("a\\tab b");
    // The literal is split because "\x7fb" would be read as a single hex escape.
    QTest::newRow("other controls left out") << QStringLiteral("a\x01\x7f"
                                                               "b")
                                             << QByteArray("ab");
}

void TestRtfExport::characters()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, written);
    const QByteArray rtf = RtfWriter::write(report(text), QStringLiteral("Sans"), 12);
    QCOMPARE(body(rtf), QByteArray("\\f0\\fs24\\cf1\\b0\\i0\\ulnone ") + written);
    for (const char c : rtf) {
        // Without the cast, a byte from 0x80 up would be negative where char is signed, and would
        // pass.
        QVERIFY(uchar(c) < 0x80);
    }
}

void TestRtfExport::runsBecomeControlWords()
{
    const QByteArray rtf = RtfWriter::write(
        report(QStringLiteral("To-Dos:\rok"), QStringLiteral("#4169E1,Serif,14,1,1,1,0,7;#000000,Sans,9,0,0,0,8,2")),
        QStringLiteral("Sans"),
        12);
    QVERIFY(rtf.contains("{\\fonttbl{\\f0\\fnil Sans;}{\\f1\\fnil Serif;}}"));
    QVERIFY(rtf.contains("{\\colortbl;\\red0\\green0\\blue0;\\red65\\green105\\blue225;}"));
    // The first run covers characters 0 to 6 and the second starts at 8. The line end at 7 belongs
    // to neither and is written before the second run's control words.
    QCOMPARE(body(rtf),
             QByteArray("\\f1\\fs28\\cf2\\b\\i\\ul To-Dos:\\par\n"
                        "\\f0\\fs18\\cf1\\b0\\i0\\ulnone ok"));
}

void TestRtfExport::laterRunWinsAndRunsCountCodePoints()
{
    // "\U0001F600" is one character for the runs; a run without font or size keeps the text's.
    const QByteArray rtf = RtfWriter::write(
        report(QStringLiteral("\U0001F600ab"), QStringLiteral("#000000,Sans,12,1,0,0,0,3;#FF0000,,0,0,0,1,1,1;junk")),
        QStringLiteral("Sans"),
        10);
    // Counted in UTF-16 units, position 1 would be the emoji's second half; counted in code points
    // it is "a". The size argument 10 would give fs20, so fs24 on "a" shows that a run of size 0
    // does not take it. The entry "junk" has no effect.
    QCOMPARE(body(rtf),
             QByteArray("\\f0\\fs24\\cf1\\b\\i0\\ulnone \\u-10179?\\u-8704?"
                        "\\f0\\fs24\\cf2\\b0\\i0\\ul a"
                        "\\f0\\fs24\\cf1\\b\\i0\\ulnone b"));
}

void TestRtfExport::reportOfANoteWithToDos()
{
    NoteItem note = named(QStringLiteral("Work"), QStringLiteral("Plans"), QStringLiteral("Plans.Quillmo"));
    note.CreationDateNum = QStringLiteral("2008-03-07 14:05:09");
    note.Note = QStringLiteral("Buy {milk}");
    ToDoObject toDo;
    toDo.todoText = QStringLiteral("call");
    note.ToDos = { toDo };
    PrintReport::Options options;
    options.toDoOption = 1;
    options.font = QStringLiteral("Sans");
    options.size = 12;
    options.locale = QLocale::c();
    // The font passed here matches the one in the options, so the report's text uses \f0.
    const QByteArray rtf = RtfWriter::write(PrintReport::BuildPrintFieldNew({ note }, options), options.font, 12);
    QVERIFY(rtf.contains("\\f0\\fs24\\cf1\\b\\i0\\ulnone Category: Work\\par\n"));
    QVERIFY(rtf.contains("\\cf2\\b\\i0\\ul To-Dos:"));
    QVERIFY(rtf.contains("\\red65\\green105\\blue225;"));
    QVERIFY(rtf.contains("Buy \\{milk\\}"));
}

void TestRtfExport::baseNames_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("name");

    // clang-format off
    QTest::newRow("worked example") << "Work" << "Plans" << "Plans.Quillmo" << "Work-Plans-Plans.rtf";
    QTest::newRow("a dot cuts") << "Work" << "v1.2 plan" << "v1.Quillmo" << "Work-v1.rtf";
    QTest::newRow("slash") << "A/B" << "C" << "C.Quillmo" << "A-B-C-C.rtf";
    QTest::newRow("controls") << "A\x01" "B" << "C\nD" << "E.Quillmo" << "A-B-C-D-E.rtf";
    QTest::newRow("blanks at the ends") << "  Work" << "Plans" << "P. x" << "Work-Plans-P.rtf";
    QTest::newRow("leading dot is untitled") << ".hidden" << "T" << "T.Quillmo" << "Untitled.rtf";
    QTest::newRow("non-ASCII kept") << "Caf\u00e9" << "\U0001F600" << "x.Quillmo" << "Caf\u00e9-\U0001F600-x.rtf";
    // clang-format on
}

void TestRtfExport::baseNames()
{
    QFETCH(QString, category);
    QFETCH(QString, title);
    QFETCH(QString, fileName);
    QFETCH(QString, name);
    QCOMPARE(RtfFileName::suggested(named(category, title, fileName)), name);
}

void TestRtfExport::longNamesAreCutWholeCharacters()
{
    // 198 ASCII bytes then a four-byte character: the character does not fit.
    const NoteItem note
        = named(QString(197, QLatin1Char('a')), QStringLiteral("\U0001F600b"), QStringLiteral("x.Quillmo"));
    const QString base = RtfFileName::baseName(note);
    // The "-" brings the name to 198 bytes, and the emoji would make it 202. The limit counts
    // UTF-8 bytes, not characters.
    QCOMPARE(base, QString(197, QLatin1Char('a')) + QLatin1Char('-'));
    QVERIFY(base.toUtf8().size() <= RtfFileName::kMaxBaseBytes);

    const NoteItem wide = named(QString(150, QChar(0x00e9)), QStringLiteral("t"), QStringLiteral("x.Quillmo"));
    // Each of these letters takes two bytes, so 100 of the 150 fill 200 bytes.
    QCOMPARE(RtfFileName::baseName(wide), QString(100, QChar(0x00e9)));
}

void TestRtfExport::seriesNeverNamesAnExistingFile()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString base = QStringLiteral("X");
    QCOMPARE(RtfFileName::freeIn(folder.path(), base), QStringLiteral("X.rtf"));
    TestFiles::write(folder.filePath(QStringLiteral("X.rtf")), "old");
    QCOMPARE(RtfFileName::freeIn(folder.path(), base), QStringLiteral("X 1.rtf"));
    // Names are taken without regard to case.
    TestFiles::write(folder.filePath(QStringLiteral("x 1.RTF")), "old");
    QCOMPARE(RtfFileName::freeIn(folder.path(), base), QStringLiteral("X 2.rtf"));
    // Asking for a free name must leave the files already there untouched.
    QCOMPARE(TestFiles::contents(folder.filePath(QStringLiteral("X.rtf"))), QByteArray("old"));
}

// Runs with a QCoreApplication, so no display is needed. The .moc include below is required
// because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestRtfExport)
#include "tst_rtfexport.moc"
