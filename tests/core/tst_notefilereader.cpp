/*
 * Drives the note file reader over real files in a temporary documents folder and checks both the
 * note returned and what the user is told. A test typically writes a file, sets hooks in place of
 * the index and calls MakeNoteItemFromXML. Scripted dialog answers must be queued before the read;
 * questions and notices are counted after it. Missing, empty, damaged and special files are kept
 * apart, since the quiet argument doesn't hold back the notice for all of them.
 */
#include "core/notefile/NoteFileParser.h"
#include "core/notefile/NoteFileReader.h"
#include "support/PipeGuard.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFiles.h"
#include "support/UnreadableFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <sys/stat.h>

namespace {

QByteArray fixture(const QString& name)
{
    return TestFiles::fixture(QStringLiteral("notes/") + name);
}

using TestFiles::contents;

} // namespace

class TestNoteFileReader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void readsByAnyPathForm_data();
    void readsByAnyPathForm();
    void movedFileNamesItsRealPlace();
    void missingFile_data();
    void missingFile();
    void emptyFile_data();
    void emptyFile();
    void emptyFileNotInIndex();
    void emptyFileExplainsTheRebuild();
    void damagedFile_data();
    void damagedFile();
    void problemsNameTheirCause_data();
    void problemsNameTheirCause();
    void encryptedNoteStaysAsStored();

private:
    QString put(const QString& relative, const QByteArray& bytes);

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_docs;
};

// Qt Test calls this before each test function and each data row, so no file carries over.
// Assigning the new QTemporaryDir destroys the old one, which removes its folder, so m_docs has to
// be set again from the new one.
void TestNoteFileReader::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_docs = m_dir->filePath(QStringLiteral("Quillmar/Quillmar Documents"));
    QVERIFY(QDir().mkpath(m_docs));
}

QString TestNoteFileReader::put(const QString& relative, const QByteArray& bytes)
{
    const QString path = QDir(m_docs).filePath(relative);
    TestFiles::write(path, bytes);
    return path;
}

void TestNoteFileReader::readsByAnyPathForm_data()
{
    QTest::addColumn<QString>("argument");
    // The folder is made anew for each row, so the absolute path isn't known here. An empty
    // argument tells the test body to use the path that put returns.
    QTest::newRow("absolute") << QString();
    QTest::newRow("stored") << QStringLiteral(":Work:Plans:Plan.Quillmo");
    QTest::newRow("backslash stored") << QStringLiteral("\\Work\\Plans\\Plan.Quillmo");
}

void TestNoteFileReader::readsByAnyPathForm()
{
    QFETCH(QString, argument);
    const QString path = put(QStringLiteral("Work/Plans/Plan.Quillmo"), fixture(QStringLiteral("plain-note.Quillmo")));
    ScriptedDialogs dialogs;
    NoteFileReader reader(m_docs, dialogs);
    const auto item = reader.MakeNoteItemFromXML(argument.isEmpty() ? path : argument);
    QVERIFY(item);
    QCOMPARE(item->Title, QStringLiteral("Plans"));
    QCOMPARE(item->Path, QStringLiteral(":Work:Plans:Plan.Quillmo"));
    QVERIFY(dialogs.notices.isEmpty());
}

void TestNoteFileReader::movedFileNamesItsRealPlace()
{
    const QString path = put(QStringLiteral("Other/Moved.Quillmo"), fixture(QStringLiteral("plain-note.Quillmo")));
    ScriptedDialogs dialogs;
    NoteFileReader reader(m_docs, dialogs);
    const auto item = reader.MakeNoteItemFromXML(path);
    QVERIFY(item);
    // The fixture itself carries :Work:Plans:Plan.Quillmo, so this value can only come from where
    // the file lies. Taking the path from the XML would point the note at a place that holds no
    // file.
    QCOMPARE(item->Path, QStringLiteral(":Other:Moved.Quillmo"));

    const QString old
        = put(QStringLiteral("Letters/Aunt May's/Reply.brevix"), fixture(QStringLiteral("earlier-edition.brevix")));
    const auto letter = reader.MakeNoteItemFromXML(old);
    QVERIFY(letter);
    QCOMPARE(letter->Path, QStringLiteral(":Letters:Aunt May's:Reply.brevix"));
}

void TestNoteFileReader::missingFile_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<bool>("quiet");
    QTest::addColumn<bool>("told");
    QTest::newRow("quiet") << ":Gone:Gone.Quillmo" << true << false;
    QTest::newRow("shown") << ":Gone:Gone.Quillmo" << false << true;
    // Read as the colon form, this climbs two folders above the documents folder. It must be
    // answered like a missing note, with the same notice and no item.
    QTest::newRow("escaping path") << ":..:..:etc:passwd" << false << true;
    QTest::newRow("empty path") << "" << false << true;
}

void TestNoteFileReader::missingFile()
{
    QFETCH(QString, argument);
    QFETCH(bool, quiet);
    QFETCH(bool, told);
    ScriptedDialogs dialogs;
    NoteFileReader reader(m_docs, dialogs);
    QVERIFY(!reader.MakeNoteItemFromXML(argument, quiet));
    QCOMPARE(dialogs.notices.size(), told ? 1 : 0);
    if (told) {
        QVERIFY(dialogs.notices[0].message.startsWith(QStringLiteral(
            "The index is out of sync.  You should rebuild your index immediately: there is no note file at ")));
        QVERIFY(dialogs.notices[0].message.endsWith(QLatin1Char('.')));
        QVERIFY(!dialogs.notices[0].message.contains(QStringLiteral("MakeNoteItemFromXML")));
    }
}

void TestNoteFileReader::emptyFile_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("withHooks");
    QTest::addColumn<bool>("expectItem");
    QTest::addColumn<QString>("notice");
    QTest::newRow("cancel") << Answer::Cancel << true << false << "";
    QTest::newRow("rebuild") << Answer::Rebuild << true << true << "";
    // Without its hook an answer can't be carried out, so the reader returns no item and shows one
    // notice saying so, whereas Cancel ends without a notice.
    QTest::newRow("rebuild not yet available") << Answer::Rebuild << false << false << "cannot be rebuilt";
    QTest::newRow("delete") << Answer::Delete << true << false << "";
    QTest::newRow("delete not yet available") << Answer::Delete << false << false << "cannot be deleted";
}

void TestNoteFileReader::emptyFile()
{
    QFETCH(Answer, answer);
    QFETCH(bool, withHooks);
    QFETCH(bool, expectItem);
    QFETCH(QString, notice);
    const QString path = put(QStringLiteral("Work/Empty/Empty.Quillmo"), QByteArray());
    ScriptedDialogs dialogs;
    dialogs.answerChoice(answer);
    QString deleted;
    NoteFileReader::Hooks hooks;
    // The file is reported as listed so that the choice is offered; emptyFileNotInIndex covers the
    // other branch, where a notice replaces the question.
    hooks.isListedInIndex = [](const QString& stored) { return stored == u":Work:Empty:Empty.Quillmo"; };
    if (withHooks) {
        hooks.RebuildNoteItemFromIndex = [](const QString& stored) {
            NoteItem item;
            item.Path = stored;
            item.Note = QStringLiteral("abstract");
            item.SaveImmediate = true;
            return std::optional<NoteItem>(item);
        };
        hooks.deleteNote = [&deleted](const QString& stored) { deleted = stored; };
    }
    NoteFileReader reader(m_docs, dialogs, hooks);
    const auto item = reader.MakeNoteItemFromXML(path);
    QCOMPARE(bool(item), expectItem);
    QVERIFY(dialogs.allAnswersUsed());
    QCOMPARE(dialogs.asked.size(), 1);
    QVERIFY(dialogs.asked[0].message.startsWith(QStringLiteral("The file you selected is empty.")));
    if (item) {
        QVERIFY(item->SaveImmediate);
        QCOMPARE(item->Note, QStringLiteral("abstract"));
    }
    // The delete hook runs in one row only, Delete with hooks. It merely records the path, so the
    // file still being there at the end shows that the reader doesn't remove it by itself.
    QCOMPARE(deleted.isEmpty(), !(answer == Answer::Delete && withHooks));
    QCOMPARE(dialogs.notices.size(), notice.isEmpty() ? 0 : 1);
    if (!notice.isEmpty()) {
        QVERIFY(dialogs.notices[0].message.contains(notice));
    }
    QVERIFY(QFileInfo::exists(path));

    // Quiet: no question at all.
    ScriptedDialogs quietDialogs;
    // Quiet on a listed empty file gives no question, no notice and no item, even in the row whose
    // rebuild hook could supply one.
    NoteFileReader quietReader(m_docs, quietDialogs, hooks);
    QVERIFY(!quietReader.MakeNoteItemFromXML(path, true));
    QVERIFY(quietDialogs.asked.isEmpty() && quietDialogs.notices.isEmpty());
}

void TestNoteFileReader::emptyFileExplainsTheRebuild()
{
    const QString path = put(QStringLiteral("Work/Empty/Empty.Quillmo"), QByteArray());
    // Keeps the explanation of each choice and then passes the request on, so that the scripted
    // Cancel is still the answer the reader gets.
    struct Recorder : ScriptedDialogs
    {
        QStringList explanations;
        Answer choose(const ChoiceRequest& request) override
        {
            explanations.append(request.explanation);
            return ScriptedDialogs::choose(request);
        }
    } dialogs;
    dialogs.answerChoice(Answer::Cancel);
    // No hooks are set here and the question still comes: leaving isListedInIndex unset doesn't
    // count as the file being unlisted.
    NoteFileReader reader(m_docs, dialogs);
    QVERIFY(!reader.MakeNoteItemFromXML(path));
    QCOMPARE(dialogs.explanations,
             QStringList { QStringLiteral("Rebuilding will give you a maximum of 75 characters of the note.") });
}

void TestNoteFileReader::emptyFileNotInIndex()
{
    const QString path = put(QStringLiteral("Loose.Quillmo"), QByteArray());
    ScriptedDialogs dialogs;
    NoteFileReader::Hooks hooks;
    hooks.isListedInIndex = [](const QString&) { return false; };
    NoteFileReader reader(m_docs, dialogs, hooks);
    QVERIFY(!reader.MakeNoteItemFromXML(path));
    QVERIFY(dialogs.asked.isEmpty());
    QCOMPARE(dialogs.notices.size(), 1);
    QCOMPARE(dialogs.notices[0].message, QStringLiteral("There was a problem reading the note file: ") + path);
}

void TestNoteFileReader::damagedFile_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<bool>("quiet");
    QTest::addColumn<bool>("silent");
    QTest::addColumn<bool>("told");
    QTest::newRow("broken") << "broken.Quillmo" << false << false << true;
    // Quiet holds back the notice for a missing file but not for a damaged one. The isSilent hook
    // does hold it back, as the next row shows.
    QTest::newRow("broken, quiet still tells") << "broken.Quillmo" << true << false << true;
    QTest::newRow("broken while silent") << "broken.Quillmo" << false << true << false;
    QTest::newRow("declares entities") << "with-dtd.Quillmo" << false << false << true;
}

void TestNoteFileReader::damagedFile()
{
    QFETCH(QString, fixture);
    QFETCH(bool, quiet);
    QFETCH(bool, silent);
    QFETCH(bool, told);
    // The fetched variable named fixture hides the helper inside this function, so the leading
    // colons are needed to reach it.
    const QByteArray bytes = ::fixture(fixture);
    const QString path = put(QStringLiteral("Bad/Bad.Quillmo"), bytes);
    ScriptedDialogs dialogs;
    NoteFileReader::Hooks hooks;
    hooks.isSilent = [silent] { return silent; };
    NoteFileReader reader(m_docs, dialogs, hooks);
    QVERIFY(!reader.MakeNoteItemFromXML(path, quiet));
    QCOMPARE(dialogs.notices.size(), told ? 1 : 0);
    if (told) {
        QCOMPARE(dialogs.notices[0].message, QStringLiteral("There was a problem reading the note file: ") + path);
        QVERIFY(dialogs.notices[0].explanation.endsWith(
            QStringLiteral("If rebuilding your index (File > Index > Rebuild... > Index File) doesn't bring the "
                           "note back, open the file in a text editor to salvage its text, then delete it.")));
    }
    // A failed read must leave the bytes as they were, since the advice above is to salvage the
    // text from them.
    QCOMPARE(contents(path), bytes);
}

void TestNoteFileReader::problemsNameTheirCause_data()
{
    QTest::addColumn<QString>("problem");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("cause");
    QTest::addColumn<bool>("deletionOffered");
    // clang-format off
    QTest::newRow("unreadable") << "unreadable" << fixture("plain-note.Quillmo") << "The system says: Permission denied." << false;
    // The test reads with quiet set, yet this empty file is reported because the hook says it
    // isn't in the index. A listed one goes unreported in emptyFile.
    QTest::newRow("empty") << "empty" << QByteArray() << "The file is empty." << true;
    QTest::newRow("cut off") << "cut off" << fixture("broken.Quillmo") << "The file ends before its note does" << true;
    QTest::newRow("not XML") << "damaged" << QByteArray("<Quillmar><Title>A</Note></Quillmar>")
                             << "the XML reader says: Opening and ending tag mismatch" << true;
    // The test makes the file one byte larger than the limit. With the limit at the 64 MB the text
    // names, that is told as 65 MB, so the size is rounded up and doesn't read as equal to the
    // limit.
    QTest::newRow("too large") << "too large" << fixture("plain-note.Quillmo")
                               << "The file is too large to be a note: it holds 65 MB, and no note comes near 64 MB." << false;
    // What stands at a note's place in the documents folder is read only when
    // it is a file of its own, and never waited on.
    QTest::newRow("a link") << "link" << fixture("plain-note.Quillmo") << "The file is a link." << false;
    QTest::newRow("a named pipe") << "pipe" << QByteArray() << "a named pipe" << false;
    QTest::newRow("a folder") << "folder" << QByteArray() << "It is not a file of its own" << false;
    // clang-format on
}

// Each file that is there but gives no note is named after a blank, with its
// cause; a file that is only unreadable is never offered for deletion.
void TestNoteFileReader::problemsNameTheirCause()
{
    QFETCH(QString, problem);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, cause);
    QFETCH(bool, deletionOffered);
    const QString path = put(QStringLiteral("Loose/Loose.Quillmo"), bytes);
    const bool tooLarge = problem == QLatin1String("too large");
    if (tooLarge) {
        // A sparse file: a note followed by zeros, past the largest size a note has.
        QVERIFY(QFile::resize(path, NoteFileParser::kLargestNoteFile + 1));
    }
    const bool special
        = problem == QLatin1String("link") || problem == QLatin1String("pipe") || problem == QLatin1String("folder");
    if (special) {
        // A regular file was already written at this path, and a link, pipe or folder can't be
        // made there until it is gone. The link leads to a readable note, so its refusal comes
        // from being a link and not from the content.
        QVERIFY(QFile::remove(path));
        const QString other = put(QStringLiteral("Other/Other.Quillmo"), bytes);
        QVERIFY(problem == QLatin1String("link")       ? QFile::link(other, path)
                    : problem == QLatin1String("pipe") ? ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0
                                                       : QDir().mkpath(path));
    }
    // Held in an optional so that it lasts through the read and can be ended by the reset below,
    // before the file is opened again to compare its bytes.
    std::optional<UnreadableFile> unreadable;
    if (problem == QLatin1String("unreadable")) {
        unreadable.emplace(path);
        // Permissions don't stop every account: root can read the file all the same, and then the
        // expected cause can't appear.
        if (!unreadable->holds()) {
            QSKIP("This system lets the test read a file it took the permissions of.");
        }
    }
    ScriptedDialogs dialogs;
    NoteFileReader::Hooks hooks;
    hooks.isListedInIndex = [](const QString&) { return false; };
    NoteFileReader reader(m_docs, dialogs, hooks);

    // Opening a named pipe for reading normally blocks until something opens it for writing, so
    // the guard has to be in place before the read. Whether it was released then tells a read that
    // waited from one that turned the pipe down.
    PipeGuard guard(path);
    QVERIFY(!reader.MakeNoteItemFromXML(path, true));
    QVERIFY2(!guard.released(), "the read waited on a named pipe");

    QVERIFY(dialogs.asked.isEmpty());
    QCOMPARE(dialogs.notices.size(), 1);
    const NoticeRequest& notice = dialogs.notices.first();
    QCOMPARE(notice.message, QStringLiteral("There was a problem reading the note file: ") + path);
    QVERIFY2(notice.explanation.contains(cause), qPrintable(notice.explanation));
    // Checks the wording both ways: rows that allow deletion must mention it, and the others must
    // not contain the word at all.
    QCOMPARE(notice.explanation.contains(QLatin1String("delete"), Qt::CaseInsensitive), deletionOffered);
    unreadable.reset();
    if (special) {
        QCOMPARE(contents(QDir(m_docs).filePath(QStringLiteral("Other/Other.Quillmo"))), bytes);
    } else if (tooLarge) {
        // The grown file is mostly zeros, so its size and its first bytes are compared instead of
        // the whole content.
        QCOMPARE(QFileInfo(path).size(), NoteFileParser::kLargestNoteFile + 1);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.read(bytes.size()), bytes);
    } else {
        QCOMPARE(contents(path), bytes);
    }
}

void TestNoteFileReader::encryptedNoteStaysAsStored()
{
    // The reader reports the note as encrypted but doesn't decrypt it: title and note must equal
    // the stored text, so a caller gets them in their stored form.
    const QByteArray bytes("<Quillmar><Quillmo><Encryption>true</Encryption><Title>qx1:AbCd</Title>"
                           "<Note>qx1:EfGh</Note><Version>2.0.0</Version></Quillmo></Quillmar>");
    const QString path = put(QStringLiteral("Encrypted Notes/Secret.Quillmo"), bytes);
    ScriptedDialogs dialogs;
    NoteFileReader reader(m_docs, dialogs);
    const auto item = reader.MakeNoteItemFromXML(path);
    QVERIFY(item);
    QVERIFY(item->Encryption);
    QCOMPARE(item->Title, QStringLiteral("qx1:AbCd"));
    QCOMPARE(item->Note, QStringLiteral("qx1:EfGh"));
}

QTEST_GUILESS_MAIN(TestNoteFileReader)
#include "tst_notefilereader.moc"
