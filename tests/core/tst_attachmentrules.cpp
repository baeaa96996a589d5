/*
 * Checks the decisions behind an attachment list: what row a file or folder becomes, which rows
 * may leave without a question, when a copy goes to the trash, and what opening a row does. An
 * attachment is a list of text cells indexed by column, and the state and kind cells steer the
 * rules. The rules return their decision as values such as an action, a path and a message, which
 * the slots compare. initTestCase builds a small home folder and a desktop outside it, and later
 * slots rely on these files being there.
 */
#include "core/attachments/AttachmentColumns.h"
#include "core/attachments/AttachmentReference.h"
#include "core/attachments/AttachmentRules.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace AttachmentColumns;
using Rules = AttachmentRules;

// These enums are used as column types in the tables below, which needs them known to the
// meta-type system before the first addColumn.
Q_DECLARE_METATYPE(AttachmentRules::AttachResult)
Q_DECLARE_METATYPE(AttachmentRules::OpenAction)
Q_DECLARE_METATYPE(AttachmentRules::TrashStep)

namespace {

QStringList row(const QString& name,
                const QString& path,
                const QString& state,
                const QString& kind,
                const QString& missing = QString())
{
    // Makes the full number of cells at once, so they can be set by index. Cells not set here stay
    // empty.
    QStringList cells(Count);
    cells[Name] = name;
    cells[Path] = path;
    cells[State] = state;
    cells[Kind] = kind;
    // The missing mark: with "1" in it, open() answers with a notice instead of a path.
    cells[5] = missing;
    return cells;
}

} // namespace

class TestAttachmentRules : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // These paths are empty until initTestCase has run, so they must not be used in initialisers.
    QString m_home;
    QString m_docs;
    QString m_outside;

    QString docsFile(const QString& relative) const { return m_docs + QLatin1Char('/') + relative; }

private Q_SLOTS:
    // Qt Test runs this once before the other slots and their _data slots, which is why open_data
    // can already build references from these paths.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_home = m_dir.filePath(QStringLiteral("Quillmar"));
        m_docs = m_home + QStringLiteral("/Quillmar Documents");
        m_outside = m_dir.filePath(QStringLiteral("Desktop"));
        TestFiles::write(docsFile(QStringLiteral("Work/Plan/Attachments/Report.pdf")), "pdf");
        TestFiles::write(docsFile(QStringLiteral("Work/Plan/Plan.Quillmo")), "<note/>");
        // The same file name as the stored copy, so the path alone tells which of the two a rule
        // has picked.
        TestFiles::write(m_outside + QStringLiteral("/Report.pdf"), "mine");
        TestFiles::write(m_outside + QStringLiteral("/Other.Quillmo"), "<note/>");
        QVERIFY(QDir().mkpath(m_outside + QStringLiteral("/Folder")));
    }

    void countLabel_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("label");
        // Zero drops the number altogether, and just 1 takes the singular.
        QTest::newRow("none") << 0 << "Attachments";
        QTest::newRow("one") << 1 << "1 Attachment";
        QTest::newRow("two") << 2 << "2 Attachments";
        QTest::newRow("twelve") << 12 << "12 Attachments";
    }

    void countLabel()
    {
        QFETCH(int, count);
        QTEST(Rules::countLabel(count), "label");
    }

    // The columns up to "existing" are the input and the rest the expected outcome. In a made row,
    // state "-1" marks a new copy that is not yet stored, and kind "0" is a copy, "1" a link and
    // "2" a link to an encrypted note.
    void attach_data()
    {
        QTest::addColumn<QString>("file"); // below the scratch desktop
        QTest::addColumn<bool>("folder");
        QTest::addColumn<bool>("regular");
        QTest::addColumn<bool>("note");
        QTest::addColumn<int>("encrypted"); // -1 unreadable, 0, 1
        QTest::addColumn<bool>("alias");
        QTest::addColumn<bool>("move");
        QTest::addColumn<QStringList>("existing"); // names of rows already there
        QTest::addColumn<AttachmentRules::AttachResult>("result");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("moveIn");
        QTest::addColumn<QString>("message");

        using R = AttachmentRules::AttachResult;
        // clang-format off
        QTest::newRow("copy") << "Report.pdf" << false << true << false << 0 << false << false << QStringList()
            << R::Row << "Report.pdf" << "-1" << "0" << "" << "";
        // The move is only noted in the row, as "1" in the MoveIn cell; state and kind are those
        // of a plain copy.
        QTest::newRow("copy with move flag") << "Report.pdf" << false << true << false << 0 << false << true
            << QStringList() << R::Row << "Report.pdf" << "-1" << "0" << "1" << "";
        // An alias leaves the file where it is, so the move flag is dropped, and the name is put
        // in brackets.
        QTest::newRow("alias") << "Report.pdf" << false << true << false << 0 << true << true << QStringList()
            << R::Row << "[Report.pdf alias]" << "0" << "1" << "" << "";
        // No duplicate: the file's own name "Report.pdf" is compared with the rows, and that
        // differs from the bracketed name already there.
        QTest::newRow("aliased twice") << "Report.pdf" << false << true << false << 0 << true << false
            << QStringList { "[Report.pdf alias]" } << R::Row << "[Report.pdf alias]" << "0" << "1" << "" << "";
        // A folder becomes an alias even though alias is false and a move was asked for.
        QTest::newRow("folder is an alias") << "Folder" << true << false << false << 0 << false << true
            << QStringList() << R::Row << "[Folder alias]" << "0" << "1" << "" << "";
        // A note document is linked in the same way as a folder, whatever the flags say.
        QTest::newRow("plain note link") << "Other.Quillmo" << false << true << true << 0 << false << true
            << QStringList() << R::Row << "[Other.Quillmo alias]" << "0" << "1" << "" << "";
        // Being encrypted changes the kind to "2", which later makes opening depend on the
        // unlocked state.
        QTest::newRow("encrypted note link") << "Other.Quillmo" << false << true << true << 1 << false << false
            << QStringList() << R::Row << "[Other.Quillmo alias]" << "0" << "2" << "" << "";
        // Whether such a note is encrypted is unknown, so no kind can be chosen and no row is
        // made.
        QTest::newRow("unreadable note") << "Other.Quillmo" << false << true << true << -1 << false << false
            << QStringList() << R::UnreadableNote << "" << "" << "" << ""
            << "\"Other.Quillmo\" cannot be attached: the note cannot be read.";
        // Case is ignored, the check holds for an alias too, and two matching rows still give a
        // single message.
        QTest::newRow("duplicate in another case, twice") << "Report.pdf" << false << true << false << 0 << true
            << false << QStringList { "REPORT.PDF", "report.pdf" } << R::Duplicate << "" << "" << "" << ""
            << "A file by the name of \"Report.pdf\" is already is attached.";
        QTest::newRow("pipe") << "pipe" << false << false << false << 0 << false << false << QStringList()
            << R::NotAttachable << "" << "" << "" << ""
            << "\"pipe\" cannot be attached: it is not a file or a folder.";
        // clang-format on
    }

    void attach()
    {
        QFETCH(QString, file);
        QFETCH(bool, folder);
        QFETCH(bool, regular);
        QFETCH(bool, note);
        QFETCH(int, encrypted);
        QFETCH(bool, alias);
        QFETCH(bool, move);
        QFETCH(QStringList, existing);
        QFETCH(AttachmentRules::AttachResult, result);
        QFETCH(QString, kind);

        Rules::Item item;
        item.path = m_outside + QLatin1Char('/') + file;
        item.exists = true;
        item.isFolder = folder;
        item.isRegularFile = regular;
        item.isNoteDocument = note;
        // For -1 the field keeps its default, which the rule takes as a note that cannot be read.
        if (encrypted >= 0) {
            item.noteEncrypted = encrypted == 1;
        }
        QList<QStringList> rows;
        for (const QString& name : existing) {
            // The name is what counts for the duplicate check; the path is a filler.
            rows.append(row(name, QStringLiteral("/x"), QString(), QStringLiteral("0")));
        }
        const Rules::Attach made = Rules::attach(item, alias, move, rows, m_home);
        QCOMPARE(made.result, result);
        QTEST(made.message, "message");
        // A refusal carries a message but no cells, so the checks below must not run on it.
        if (result != Rules::AttachResult::Row) {
            QVERIFY(made.row.isEmpty());
            return;
        }
        // Checked before the cells are read, because at() needs a valid index.
        QCOMPARE(made.row.size(), int(Count));
        QTEST(made.row.at(Name), "name");
        QTEST(made.row.at(State), "state");
        QTEST(made.row.at(Kind), "kind");
        QTEST(made.row.at(MoveIn), "moveIn");
        QVERIFY(made.row.at(3).isEmpty());
        QVERIFY(made.row.at(5).isEmpty());
        QVERIFY(made.row.at(Flag).isEmpty());
        // A copy keeps the plain path of the user's file. A link holds a reference text instead,
        // so it is compared by resolving it, which works because initTestCase created the linked
        // items.
        if (kind == QLatin1String("0")) {
            QCOMPARE(made.row.at(Path), item.path);
        } else {
            QCOMPARE(AttachmentReference::resolve(m_home, made.row.at(Path)), item.path);
        }
    }

    // The caption depends on one switch, whether an alias would be made.
    void captionFollowsTheCommand()
    {
        QCOMPARE(Rules::attachCaption(false), QStringLiteral("Attach"));
        QCOMPARE(Rules::attachCaption(true), QStringLiteral("Attach Alias"));
    }

    // Sorts the selection into rows that can go at once and rows with a stored file, about which
    // the user has to be asked.
    void removalPlan_data()
    {
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<QList<int>>("quiet");
        QTest::addColumn<QList<int>>("stored");
        // Rows: 0 stored copy, 1 new copy, 2 alias, 3 encrypted link, 4 stored copy with an empty kind.
        QTest::newRow("nothing selected") << QList<int>() << QList<int>() << QList<int>();
        QTest::newRow("new copy only") << QList<int> { 1 } << QList<int> { 1 } << QList<int>();
        // The result is in ascending order however the rows were selected: 3, 2 comes back as 2,
        // 3.
        QTest::newRow("links leave quietly") << QList<int> { 3, 2 } << QList<int> { 2, 3 } << QList<int>();
        // Rows 0 and 4 have a stored file and share one question, while row 1 leaves quietly.
        QTest::newRow("stored and new, one question")
            << QList<int> { 4, 1, 0 } << QList<int> { 1 } << QList<int> { 0, 4 };
        // Five rows have the indexes 0 to 4, so 9 and -1 are skipped and row 2 is still handled.
        QTest::newRow("out of range ignored") << QList<int> { 9, -1, 2 } << QList<int> { 2 } << QList<int>();
    }

    void removalPlan()
    {
        // Rows 0 and 1 are both copies and differ in the state cell: "-1" means that nothing has
        // been stored for row 1 yet. Row 4 has no kind and has to count as a copy.
        const QList<QStringList> rows {
            row(QStringLiteral("a.pdf"),
                m_docs + QStringLiteral(":Work:Plan:Attachments:a.pdf"),
                QString(),
                QStringLiteral("0")),
            row(QStringLiteral("b.pdf"), QStringLiteral("/home/u/b.pdf"), QStringLiteral("-1"), QStringLiteral("0")),
            row(QStringLiteral("[c alias]"), QStringLiteral("ref"), QStringLiteral("0"), QStringLiteral("1")),
            row(QStringLiteral("[d alias]"), QStringLiteral("ref"), QString(), QStringLiteral("2")),
            row(QStringLiteral("e.pdf"), m_docs + QStringLiteral(":Work:Plan:Attachments:e.pdf"), QString(), QString()),
        };
        QFETCH(QList<int>, selected);
        const Rules::RemovalPlan plan = Rules::removalPlan(rows, selected);
        QTEST(plan.quiet, "quiet");
        QTEST(plan.stored, "stored");
        // The question depends on the stored rows alone; quiet rows never cause one.
        QCOMPARE(plan.asks(), !plan.stored.isEmpty());
    }

    void removeExplanationIsExact()
    {
        // The comparison is exact, down to the two spaces before "Selecting".
        QCOMPARE(Rules::removeExplanation(),
                 QStringLiteral("If you choose \"Remove + Trash\" the selected attachment will be moved to the Trash "
                                "and the note will be saved.  Selecting \"Remove from List\" removes the attachment "
                                "from the note but leaves it in the attachments folder.  This cannot be undone."));
    }

    // A file goes to the trash only if it exists, lies in the note's attachments folder and is
    // used by nobody else.
    void trashStep_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("othersUse");
        QTest::addColumn<AttachmentRules::TrashStep>("step");
        using T = AttachmentRules::TrashStep;
        QTest::newRow("own copy") << "Work/Plan/Attachments/Report.pdf" << false << T::Trash;
        // The same existing file as above; use by others alone is enough to keep it.
        QTest::newRow("shared copy") << "Work/Plan/Attachments/Report.pdf" << true << T::KeepShared;
        QTest::newRow("gone") << "Work/Plan/Attachments/Gone.pdf" << false << T::KeepMissing;
        // This file does exist, so the case shows that the folder check holds by itself and
        // protects the note document.
        QTest::newRow("outside the note's folder") << "Work/Plan/Plan.Quillmo" << false << T::KeepMissing;
        QTest::newRow("no path") << "" << false << T::KeepMissing;
    }

    void trashStep()
    {
        QFETCH(QString, file);
        QFETCH(bool, othersUse);
        // An empty path has to stay empty: docsFile() would turn it into the documents folder,
        // which exists.
        const QString native = file.isEmpty() ? QString() : docsFile(file);
        QTEST(Rules::trashStep(native, docsFile(QStringLiteral("Work/Plan/Attachments")), othersUse), "step");
    }

    // A decision is either a path to open or a notice, so the path column is empty for the cases
    // that show a message or do nothing.
    void open_data()
    {
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<bool>("unlocked");
        QTest::addColumn<AttachmentRules::OpenAction>("action");
        QTest::addColumn<QString>("path"); // below the scratch folder
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("beep");
        using A = AttachmentRules::OpenAction;
        const QString docs = m_docs;
        // Made here and not in each case, against the same home that open() later resolves them
        // with.
        const QString planRef = AttachmentReference::make(m_home, docsFile(QStringLiteral("Work/Plan/Plan.Quillmo")));
        const QString folderRef = AttachmentReference::make(m_home, m_outside + QStringLiteral("/Folder"));
        const QString goneRef = AttachmentReference::make(m_home, m_outside + QStringLiteral("/Gone.txt"));
        // Stored copies are kept as the documents folder followed by parts set off with colons;
        // opening turns ":Work:Plan" into "/Work/Plan" below that folder.
        const QString stored = docs + QStringLiteral(":Work:Plan:Attachments:Report.pdf");
        // clang-format off
        QTest::newRow("stored copy") << row("Report.pdf", stored, "", "0", "0") << false << A::OpenPath
            << "Quillmar/Quillmar Documents/Work/Plan/Attachments/Report.pdf" << "" << false;
        // Rows with an empty kind open as copies, in line with how removalPlan sorts them.
        QTest::newRow("empty kind is a copy") << row("Report.pdf", stored, "", "") << false << A::OpenPath
            << "Quillmar/Quillmar Documents/Work/Plan/Attachments/Report.pdf" << "" << false;
        // State "-1" means the copy has not been made, so the path in the row is the user's own
        // file and is used as it stands.
        QTest::newRow("new copy opens the user's file")
            << row("Report.pdf", m_outside + "/Report.pdf", "-1", "0") << false << A::OpenPath
            << "Desktop/Report.pdf" << "" << false;
        QTest::newRow("copy whose file is gone")
            << row("Gone.pdf", docs + ":Work:Plan:Attachments:Gone.pdf", "", "0") << false << A::Notice << ""
            << "The attached file cannot be found." << false;
        QTest::newRow("copy with no path") << row("Report.pdf", "", "", "0") << false << A::Notice << ""
            << "The attached file cannot be found." << false;
        // Followed step by step, the parts lead from Work up to the scratch folder and down to
        // Desktop/Report.pdf, which exists. The notice therefore comes from leaving the documents
        // folder, not from a missing file.
        QTest::newRow("copy leaving the documents folder")
            << row("x", docs + ":Work:..:..:..:Desktop:Report.pdf", "", "0") << false << A::Notice << ""
            << "The attached file cannot be found." << false;
        // The note is on disk, so the lock alone stops it, and the notice comes with a beep.
        QTest::newRow("encrypted link while locked") << row("[Plan alias]", planRef, "", "2") << false << A::Notice
            << "" << "You need to unlock Quillmar before you can look an an encrypted file." << true;
        QTest::newRow("encrypted link unlocked") << row("[Plan alias]", planRef, "", "2") << true << A::OpenNote
            << "Quillmar/Quillmar Documents/Work/Plan/Plan.Quillmo" << "" << false;
        // A plain link does not ask for the unlocked state, and a note document is opened as a
        // note, not as a path.
        QTest::newRow("note link") << row("[Plan alias]", planRef, "", "1") << false << A::OpenNote
            << "Quillmar/Quillmar Documents/Work/Plan/Plan.Quillmo" << "" << false;
        // A dead link beeps and has its own text, unlike a copy whose file is gone.
        QTest::newRow("gone alias") << row("[Gone alias]", goneRef, "", "1") << false << A::Notice << ""
            << "The original file for this  alias  cannot be found." << true;
        QTest::newRow("folder alias") << row("[Folder alias]", folderRef, "", "1") << false << A::OpenPath
            << "Desktop/Folder" << "" << false;
        // The mark decides here and not the disk: the file exists, yet the notice appears, with
        // the colon path written out in full.
        QTest::newRow("marked missing") << row("Report.pdf", stored, "", "0", "1") << false << A::Notice << ""
            << "This file cannot be found: " + docsFile("Work/Plan/Attachments/Report.pdf") << false;
        // The path is good and the state unlocked, so only the kind leads to doing nothing,
        // without message or beep.
        QTest::newRow("unknown kind") << row("x", stored, "", "7") << true << A::Nothing << "" << "" << false;
        // clang-format on
    }

    void open()
    {
        QFETCH(QStringList, cells);
        QFETCH(bool, unlocked);
        QFETCH(QString, path);
        const Rules::Open decided = Rules::open(cells, m_docs, m_home, unlocked);
        QTEST(decided.action, "action");
        QTEST(decided.message, "message");
        QTEST(decided.beep, "beep");
        // An empty path is compared as it is, since filePath() would turn it into the scratch
        // folder.
        QCOMPARE(decided.path, path.isEmpty() ? QString() : m_dir.filePath(path));
    }

    void pipeIsNotAFile()
    {
        // The caller's view of a real pipe: it exists, yet is neither a file nor a folder.
        const QString pipe = m_outside + QStringLiteral("/pipe");
        // Needs the desktop folder from initTestCase and a name not yet taken, as mkfifo fails on
        // an existing one.
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        // Only asks for the type. Opening the pipe to read would wait for a writer and could hang
        // the test.
        const QFileInfo info(pipe);
        Rules::Item item;
        item.path = pipe;
        item.exists = true;
        item.isFolder = info.isDir();
        item.isRegularFile = info.isFile();
        // The "pipe" case of attach_data sets these flags by hand; here they come from the file
        // system.
        QCOMPARE(Rules::attach(item, false, false, {}, m_home).result, Rules::AttachResult::NotAttachable);
    }
};

// Runs the slots in the order they are declared, on a core application without a display.
QTEST_GUILESS_MAIN(TestAttachmentRules)
#include "tst_attachmentrules.moc"
