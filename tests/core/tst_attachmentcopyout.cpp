/*
 * Exercises copying attachments out to a folder, and naming and placing new attachment documents,
 * against real files in temporary folders. Each table-driven test takes its rows from a slot with
 * the same name plus _data, and every row builds its folders afresh, so no files carry over
 * between rows. For the copy tests, Folders lays out a small tree and turns short descriptions
 * such as "stored:Report.pdf" into table rows, which go to copyOut together with the selected
 * indexes. The checks then look both at the returned lists and at what is really on disk. Write
 * failures are provoked through a substitute file layer instead of real permissions.
 */
#include "core/files/FileOps.h"
#include "core/attachments/AttachmentColumns.h"
#include "core/attachments/AttachmentCopyOut.h"
#include "core/attachments/NewAttachmentDocument.h"
#include "support/FaultyFileOps.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace AttachmentColumns;

namespace {

// A documents folder with Alpha's stored copies, the user's own files
// outside it, and an empty destination.
struct Folders
{
    // Members are initialised in declaration order and the paths below are built from this one, so
    // root has to stay first and docs has to stay ahead of attachments. The whole tree is removed
    // when root is destroyed, so paths taken from a Folders are useful only while it lives.
    QTemporaryDir root;
    FileOps files;
    QString docs = root.filePath(QStringLiteral("docs"));
    QString attachments = docs + QStringLiteral("/Work/Alpha/Attachments");
    QString outside = root.filePath(QStringLiteral("outside"));
    QString out = root.filePath(QStringLiteral("out"));

    Folders()
    {
        QDir().mkpath(attachments);
        QDir().mkpath(outside);
        QDir().mkpath(out);
        // Each stored file holds "stored " plus its own name, for example "stored Budget.xlsx", so
        // comparing bytes shows which source a copy came from.
        for (const char* name : { "Report.pdf", "Budget.xlsx", "Notes.txt" }) {
            TestFiles::write(attachments + QLatin1Char('/') + QLatin1String(name), QByteArray("stored ") + name);
        }
        TestFiles::write(outside + QStringLiteral("/New.pdf"), "the user's new file");
        // Shares its name with a stored copy but not its contents, which lets a test select two
        // different sources that both want to be Report.pdf.
        TestFiles::write(outside + QStringLiteral("/Report.pdf"), "the user's report");
        TestFiles::write(outside + QStringLiteral("/Secret.pdf"), "never read");
    }

    // "stored:Report.pdf", "new:New.pdf", "alias:New.pdf", "outside:Secret.pdf".
    QStringList row(const QString& described) const
    {
        // The text before the first colon picks the case and everything after it is the file name.
        // An unknown kind falls through all branches and leaves the path blank.
        const QString kind = described.section(QLatin1Char(':'), 0, 0);
        const QString name = described.section(QLatin1Char(':'), 1);
        // Starts with Count blank cells, so any column a branch doesn't set reads as empty. The
        // content check in copyOut relies on this for State.
        QStringList cells(Count);
        cells[Name] = name;
        if (kind == QLatin1String("stored")) {
            cells[Path] = attachments + QLatin1Char('/') + name;
        } else if (kind == QLatin1String("new")) {
            cells[Path] = outside + QLatin1Char('/') + name;
            // Only this kind fills State, and copyOut uses that to tell the user's own new files
            // from stored copies.
            cells[State] = QStringLiteral("-1");
        } else if (kind == QLatin1String("alias")) {
            cells[Path] = outside + QLatin1Char('/') + name;
            cells[Kind] = QStringLiteral("1");
        } else if (kind == QLatin1String("outside")) {
            // A stored copy whose path leads out of the documents folder.
            cells[Path] = outside + QLatin1Char('/') + name;
        } else if (kind == QLatin1String("escape")) {
            // Begins with the documents folder as text, yet with colons read as separators it
            // climbs out: docs/Work, up to docs, up to the root, then outside/Secret.pdf. A plain
            // prefix comparison would accept it.
            cells[Path] = docs + QStringLiteral(":Work:..:..:outside:") + name;
        }
        return cells;
    }
};

// Lists names only, sorted, without subfolders or hidden entries.
QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

} // namespace

class TestAttachmentCopyOut : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void copyOut_data();
    void copyOut();
    void failedCopiesAreReportedOnce();
    void freeName_data();
    void freeName();
    void messages();
    void newDocumentPath_data();
    void newDocumentPath();
    void newDocumentDialog_data();
    void newDocumentDialog();
    void attachmentsFolder();
};

void TestAttachmentCopyOut::copyOut_data()
{
    QTest::addColumn<QStringList>("rows");
    // Indexes into rows, not names.
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QStringList>("already"); // files in the destination before
    QTest::addColumn<QStringList>("arrived"); // the copies made, in order
    QTest::addColumn<QStringList>("missing");

    const QStringList three = { "stored:Report.pdf", "stored:Budget.xlsx", "new:New.pdf" };
    // clang-format off
    QTest::newRow("three copies arrive") << three << QList<int> { 2, 0, 1 } << QStringList()
                                         << QStringList { "Report.pdf", "Budget.xlsx", "New.pdf" } << QStringList();
    QTest::newRow("unselected rows stay") << three << QList<int> { 1 } << QStringList()
                                          << QStringList { "Budget.xlsx" } << QStringList();
    // Gone.pdf is selected twice but expected once in missing, and its absence doesn't stop the
    // row between the two from being copied.
    QTest::newRow("a missing file, the others copy")
        << QStringList { "stored:Gone.pdf", "stored:Report.pdf", "stored:Gone.pdf" } << QList<int> { 0, 1, 2 }
        << QStringList() << QStringList { "Report.pdf" } << QStringList { "Gone.pdf" };
    QTest::newRow("a taken name gets a free one") << three << QList<int> { 0 } << QStringList { "Report.pdf" }
                                                  << QStringList { "Report 1.pdf" } << QStringList();
    // Names that differ only in case count as taken, so the result is the same on file systems
    // that do and don't distinguish case.
    QTest::newRow("taken in another case") << three << QList<int> { 0 } << QStringList { "report.PDF" }
                                           << QStringList { "Report 1.pdf" } << QStringList();
    // The destination starts empty, so the clash arises within one call: the first copy takes
    // Report.pdf and the second must notice it and become Report 1.pdf.
    QTest::newRow("two of one name both arrive") << QStringList { "stored:Report.pdf", "new:Report.pdf" }
                                                 << QList<int> { 0, 1 } << QStringList()
                                                 << QStringList { "Report.pdf", "Report 1.pdf" } << QStringList();
    // The alias appears in neither list: it isn't copied, and it isn't reported as missing either.
    QTest::newRow("an alias is skipped") << QStringList { "alias:New.pdf", "stored:Notes.txt" } << QList<int> { 0, 1 }
                                         << QStringList() << QStringList { "Notes.txt" } << QStringList();
    // The file does exist, but it is expected in missing, just like one that can't be found.
    QTest::newRow("a stored path outside the documents is never read")
        << QStringList { "outside:Secret.pdf" } << QList<int> { 0 } << QStringList() << QStringList()
        << QStringList { "Secret.pdf" };
    QTest::newRow("a stored path that climbs out is never read")
        << QStringList { "escape:Secret.pdf" } << QList<int> { 0 } << QStringList() << QStringList()
        << QStringList { "Secret.pdf" };
    QTest::newRow("nothing selected") << three << QList<int>() << QStringList() << QStringList() << QStringList();
    // clang-format on
}

void TestAttachmentCopyOut::copyOut()
{
    QFETCH(QStringList, rows);
    QFETCH(QList<int>, selected);
    QFETCH(QStringList, already);
    QFETCH(QStringList, arrived);
    QFETCH(QStringList, missing);

    Folders f;
    for (const QString& name : already) {
        TestFiles::write(f.out + QLatin1Char('/') + name, "theirs");
    }
    QList<QStringList> cells;
    for (const QString& described : rows) {
        cells.append(f.row(described));
    }
    const AttachmentCopyOut::Result result = AttachmentCopyOut::copyOut(f.files, cells, selected, f.docs, f.out);

    QStringList names;
    for (const QString& path : result.copied) {
        // Checked for every copy, because the name comparison below drops the folder and would not
        // notice a file written elsewhere.
        QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(f.out).absoluteFilePath());
        names.append(QFileInfo(path).fileName());
    }
    QCOMPARE(names, arrived);
    QCOMPARE(result.missing, missing);
    QVERIFY(result.failed.isEmpty());
    // Each copy holds its source's bytes; what was there is unchanged.
    for (int i = 0; i < selected.size(); ++i) {
        const QStringList& row = cells.value(selected.at(i));
        const QString source = row.value(Path);
        const QString name = QFileInfo(source).fileName();
        // Compares only where the copy kept its source's name. With two sources called Report.pdf,
        // the new row is left out by its State: Report.pdf in the destination came from the stored
        // row, so comparing it with the user's file would fail.
        if (arrived.contains(name) && !already.contains(name, Qt::CaseInsensitive) && row.value(State).isEmpty()) {
            QCOMPARE(TestFiles::contents(f.out + QLatin1Char('/') + name), TestFiles::contents(source));
        }
    }
    for (const QString& name : already) {
        QCOMPARE(TestFiles::contents(f.out + QLatin1Char('/') + name), QByteArray("theirs"));
    }
    // Catches stray files that the returned list doesn't mention. With one file there before and
    // one copy made, exactly two must remain.
    QCOMPARE(filesIn(f.out).size(), already.size() + arrived.size());
    // The source has to survive, so a move in place of a copy would fail here.
    QCOMPARE(TestFiles::contents(f.outside + QStringLiteral("/New.pdf")), QByteArray("the user's new file"));
}

void TestAttachmentCopyOut::failedCopiesAreReportedOnce()
{
    Folders f;
    const QList<QStringList> rows = { f.row("stored:Report.pdf"), f.row("stored:Budget.xlsx") };
    AttachmentCopyOut::Result result;
    {
        // The destination refuses every new file, as a read-only folder does.
        FaultyFileOps faulty;
        faulty.failErrno = EACCES;
        // Ignores the kind of operation and matches on path alone, so operations on the stored
        // sources still work and only those under the destination fail. The lambda holds f by
        // reference, which is fine because f outlives this block.
        faulty.failIf = [&](FaultyFileOps::Op, const QString& path) { return path.startsWith(f.out); };
        result = AttachmentCopyOut::copyOut(faulty, rows, { 0, 1 }, f.docs, f.out);
    }
    QVERIFY(result.copied.isEmpty());
    // Two rows give exactly two entries, in row order, so the first failure neither ends the run
    // nor is listed again.
    QCOMPARE(result.failed.size(), 2);
    QCOMPARE(result.failed.at(0).name, QStringLiteral("Report.pdf"));
    QCOMPARE(result.failed.at(1).name, QStringLiteral("Budget.xlsx"));
    QVERIFY(!result.failed.at(0).reason.isEmpty());
    // A failed copy must leave no partial file behind.
    QCOMPARE(filesIn(f.out), QStringList());
    const QString message = AttachmentCopyOut::failedMessage(f.out, result.failed);
    QVERIFY(message.contains(QStringLiteral("\"Report.pdf\"")));
    QVERIFY(message.contains(QStringLiteral("\"Budget.xlsx\"")));
    QCOMPARE(TestFiles::contents(f.attachments + QStringLiteral("/Report.pdf")), QByteArray("stored Report.pdf"));
}

// The counter starts at 1 and goes before the last dot, so data.tar.gz becomes data.tar 1.gz. A
// leading dot doesn't start an extension, so .profile gets its counter at the end.
void TestAttachmentCopyOut::freeName_data()
{
    QTest::addColumn<QStringList>("taken");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("free");

    // clang-format off
    QTest::newRow("free") << QStringList() << "report.pdf" << "report.pdf";
    QTest::newRow("taken") << QStringList { "report.pdf" } << "report.pdf" << "report 1.pdf";
    QTest::newRow("the next counter") << QStringList { "report.pdf", "report 1.pdf" } << "report.pdf"
                                      << "report 2.pdf";
    QTest::newRow("no extension") << QStringList { "README" } << "README" << "README 1";
    QTest::newRow("hidden name") << QStringList { ".profile" } << ".profile" << ".profile 1";
    QTest::newRow("two dots") << QStringList { "data.tar.gz" } << "data.tar.gz" << "data.tar 1.gz";
    // clang-format on
}

void TestAttachmentCopyOut::freeName()
{
    QFETCH(QStringList, taken);
    QFETCH(QString, name);
    QFETCH(QString, free);
    QTemporaryDir folder;
    for (const QString& existing : taken) {
        TestFiles::write(folder.filePath(existing), "x");
    }
    // Takes the folder and the name separately and returns a bare name, unlike targetPath, which
    // takes and returns a full path.
    QCOMPARE(AttachmentCopyOut::freeName(folder.path(), name), free);
}

void TestAttachmentCopyOut::messages()
{
    // The whole text is compared, including the two spaces between the sentences.
    QCOMPARE(AttachmentCopyOut::missingMessage(QStringLiteral("Gone.pdf")),
             QStringLiteral("The original file Gone.pdf can't be found.  This file will be skipped."));
    // The name is what follows the last separator, whether the path is written with colons or with
    // slashes.
    QCOMPARE(AttachmentCopyOut::nameOf(QStringLiteral(":Work:Alpha:Attachments:Gone.pdf")), QStringLiteral("Gone.pdf"));
    QCOMPARE(AttachmentCopyOut::nameOf(QStringLiteral("/home/u/Gone.pdf")), QStringLiteral("Gone.pdf"));
}

void TestAttachmentCopyOut::newDocumentPath_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("taken");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("made");

    // clang-format off
    QTest::newRow("spreadsheet gets its suffix") << "XL" << QStringList() << "Budget" << "Budget.fods";
    // Written in lower case here and as "Word" in the last row; both must be recognised.
    QTest::newRow("text gets its suffix") << "word" << QStringList() << "Minutes" << "Minutes.fodt";
    // A suffix typed in another case counts as present: it is kept as typed and no second one is
    // added.
    QTest::newRow("suffix typed") << "XL" << QStringList() << "Budget.FODS" << "Budget.FODS";
    QTest::newRow("a taken name gets its counter before the extension")
        << "XL" << QStringList { "Budget.fods" } << "Budget.fods" << "Budget 1.fods";
    // The suffix is added before the search for a free name: Minutes becomes Minutes.fodt, which
    // is taken, as is Minutes 1.fodt, so the result is Minutes 2.fodt.
    QTest::newRow("the next counter") << "Word" << QStringList { "Minutes.fodt", "Minutes 1.fodt" } << "Minutes"
                                      << "Minutes 2.fodt";
    // clang-format on
}

void TestAttachmentCopyOut::newDocumentPath()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, taken);
    QFETCH(QString, chosen);
    QFETCH(QString, made);
    QTemporaryDir folder;
    for (const QString& existing : taken) {
        TestFiles::write(folder.filePath(existing), "theirs");
    }
    const std::optional<NewAttachmentDocument::Kind> parsed = NewAttachmentDocument::kindOf(kind);
    // QVERIFY returns from the test on failure, so parsed is dereferenced below only when it holds
    // a value.
    QVERIFY(parsed);
    QCOMPARE(NewAttachmentDocument::targetPath(folder.filePath(chosen), *parsed), folder.filePath(made));
}

void TestAttachmentCopyOut::newDocumentDialog_data()
{
    QTest::addColumn<QString>("notePath");
    QTest::addColumn<bool>("attachmentsExist");
    QTest::addColumn<QString>("start"); // below the scratch root

    QTest::newRow("saved note with its folder") << ":Work:Alpha:Alpha.Quillmo" << true << "docs/Work/Alpha/Attachments";
    QTest::newRow("saved note without it") << ":Work:Alpha:Alpha.Quillmo" << false << "docs/Work/Alpha";
    QTest::newRow("never saved") << "" << false << "home/Desktop";
    // The Attachments folder that sits next to the desktop folder wins over the desktop folder
    // itself when it exists.
    QTest::newRow("never saved, Attachments beside the Desktop") << "" << true << "home/Attachments";
    // Two steps up from Work lead above docs, so the note's path is disregarded and the desktop
    // folder is used instead.
    QTest::newRow("a path that climbs out") << ":Work:..:..:x.Quillmo" << false << "home/Desktop";
}

void TestAttachmentCopyOut::newDocumentDialog()
{
    QFETCH(QString, notePath);
    QFETCH(bool, attachmentsExist);
    QFETCH(QString, start);
    QTemporaryDir root;
    const QString docs = root.filePath(QStringLiteral("docs"));
    QDir().mkpath(docs + QStringLiteral("/Work/Alpha"));
    QDir().mkpath(root.filePath(QStringLiteral("home/Desktop")));
    // Both Attachments folders are made together, so the note path alone decides which of them is
    // expected.
    if (attachmentsExist) {
        QDir().mkpath(docs + QStringLiteral("/Work/Alpha/Attachments"));
        QDir().mkpath(root.filePath(QStringLiteral("home/Attachments")));
    }
    QCOMPARE(NewAttachmentDocument::startFolder(docs, notePath, root.filePath(QStringLiteral("home/Desktop"))),
             root.filePath(start));

    QCOMPARE(NewAttachmentDocument::dialogTitle(NewAttachmentDocument::Kind::Spreadsheet),
             QStringLiteral("Create New Excel File"));
    QCOMPARE(NewAttachmentDocument::dialogTitle(NewAttachmentDocument::Kind::Text),
             QStringLiteral("Create New Word File"));
    QCOMPARE(NewAttachmentDocument::prompt(), QStringLiteral("Enter the name of this new file."));
    // An unknown kind gives an empty optional instead of falling back to a default.
    QVERIFY(!NewAttachmentDocument::kindOf(QStringLiteral("PowerPoint")));
}

void TestAttachmentCopyOut::attachmentsFolder()
{
    QTemporaryDir root;
    const QString docs = root.filePath(QStringLiteral("docs"));
    QDir().mkpath(docs);
    // Only docs exists on disk at this point, so the path must be worked out from the note's path
    // without Work/Alpha being there. The note's own file name is replaced by Attachments.
    QCOMPARE(NewAttachmentDocument::attachmentsFolder(docs, QStringLiteral(":Work:Alpha:Alpha.Quillmo")),
             docs + QStringLiteral("/Work/Alpha/Attachments"));
    QCOMPARE(NewAttachmentDocument::attachmentsFolder(docs, QString()), QString());
    // A path that climbs above docs yields an empty result, not a folder outside it.
    QCOMPARE(NewAttachmentDocument::attachmentsFolder(docs, QStringLiteral(":..:Alpha.Quillmo")), QString());
}

// Runs the slots under a QCoreApplication, so no display is needed. The moc include has to follow
// in this source file because the Q_OBJECT class is defined here and not in a header.
QTEST_GUILESS_MAIN(TestAttachmentCopyOut)
#include "tst_attachmentcopyout.moc"
