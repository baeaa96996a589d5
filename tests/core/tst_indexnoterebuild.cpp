/*
 * Checks how a note whose file is found empty is restored from its index entry. A helper saves a
 * complete note through the fixture and then truncates its file, which leaves the index entry as
 * the source for the rebuild. One test examines the rebuilt record alone. The others go through a
 * NoteFileReader whose hooks rebuild the record and write it back, first with working writes, then
 * with failing writes followed by a retry. They share the fixture in m_fx, which is made anew
 * before each run.
 */
#include "core/notewin_base/IndexNoteRebuild.h"
#include "core/notefile/NoteFileParser.h"
#include "core/notefile/NoteFileReader.h"
#include "support/SaveFixture.h"

#include <QFile>
#include <QTest>

class TestIndexNoteRebuild : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<SaveFixture> m_fx;

    // Notes and index entries carry stored paths with colons, such as ":Work:Plans:Other.Quillmo",
    // so a path must pass through here before QFile or QFileInfo can use it.
    QString native(const QString& stored) const { return m_fx->native(stored); }
    int indexEntriesFor(const QString& path) { return m_fx->indexEntriesFor(path); }

    // A note saved, indexed, and then found empty on disk: its stored path.
    QString emptiedNote(bool encrypted)
    {
        NoteItem source;
        source.Category = QStringLiteral("Work");
        source.Title = QStringLiteral("Plans");
        source.Status = 1;
        source.Encryption = encrypted;
        source.Flag = true;
        source.Keyword = QStringLiteral("budget");
        source.CreationDateNum = QStringLiteral("2025-03-04 05:06:07");
        source.ModDateNum = QStringLiteral("2025-04-05 06:07:08");
        // The \r ends the first line. DisplayName below holds that line with a blank in place of
        // the \r, and this is the text a rebuild is expected to return as the note; the second
        // line is lost with the file.
        source.Note = QStringLiteral("First line of the plans\rSecond line that the index does not keep");
        source.DisplayName = QStringLiteral("First line of the plans ");
        source.Kind = QStringLiteral("Quillmar");
        ToDoObject toDo;
        toDo.todoText = QStringLiteral("Call the bank");
        toDo.priority = QStringLiteral("High");
        toDo.dueDate = QStringLiteral("2025-05-01");
        source.ToDos = { toDo };
        NoteSaver::Request request;
        request.sourceNote = source;
        const std::optional<NoteItem> saved = m_fx->saver.SaveNote(request);
        // QVERIFY expands to a bare return and so cannot stand in a function that returns a value.
        // Failures give an empty path instead, which callers must check before using it.
        if (!saved) {
            qWarning("fixture note not saved: %s", qPrintable(m_fx->saver.errorString()));
            return {};
        }
        // Opening with Truncate is enough to cut the file to 0 bytes. Nothing is written, and the
        // QFile closes itself when the function returns.
        QFile file(native(saved->Path));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            return {};
        }
        return saved->Path;
    }

    // The reader with the Rebuild answer written back, as the note book sets it up.
    NoteFileReader reader()
    {
        NoteFileReader::Hooks hooks;
        // The lambdas reach m_fx through this when they are called, not when they are made, so a
        // reader must be used within the test that created it, before init() swaps the fixture.
        hooks.isListedInIndex = [this](const QString& stored) { return m_fx->index.GetPathIndex(stored) >= 0; };
        hooks.RebuildNoteItemFromIndex = [this](const QString& stored) -> std::optional<NoteItem> {
            const std::optional<NoteItem> rebuilt = IndexNoteRebuild::RebuildNoteItemFromIndex(m_fx->index, stored);
            if (!rebuilt) {
                return std::nullopt;
            }
            // The reader gets the result of the write-back, not the rebuilt record itself, so a
            // failed save also reaches it as an empty optional.
            return IndexNoteRebuild::writeBack(
                m_fx->saver, &m_fx->index, &m_fx->cipher, *rebuilt, m_fx->docs, m_fx->dialogs);
        };
        return NoteFileReader(m_fx->docs, m_fx->dialogs, hooks);
    }

private Q_SLOTS:
    // Runs before each test function and also before each data row, so the plain and encrypted
    // rows never see each other's files or index entries.
    void init() { m_fx = std::make_unique<SaveFixture>(SaveFixture::Cipher::Unlocked, SaveFixture::Index::WithCipher); }

    void recordComesFromTheIndexEntry_data()
    {
        QTest::addColumn<bool>("encrypted");
        QTest::newRow("plain note") << false;
        QTest::newRow("encrypted note, unlocked") << true;
    }

    void recordComesFromTheIndexEntry()
    {
        QFETCH(bool, encrypted);
        const QString path = emptiedNote(encrypted);
        QVERIFY(!path.isEmpty());

        const std::optional<NoteItem> rebuilt = IndexNoteRebuild::RebuildNoteItemFromIndex(m_fx->index, path);

        QVERIFY(rebuilt);
        QVERIFY(rebuilt->SaveImmediate);
        QCOMPARE(rebuilt->Path, path);
        QCOMPARE(rebuilt->Category, QStringLiteral("Work"));
        QCOMPARE(rebuilt->Title, QStringLiteral("Plans"));
        QCOMPARE(rebuilt->Status, 1);
        QCOMPARE(rebuilt->Encryption, encrypted);
        QVERIFY(!rebuilt->isEncoded);
        QCOMPARE(rebuilt->Note, QStringLiteral("First line of the plans "));
        QCOMPARE(rebuilt->CreationDateNum, QStringLiteral("2025-03-04 05:06:07"));
        QCOMPARE(rebuilt->ModDateNum, QStringLiteral("2025-04-05 06:07:08"));
        // Compared with the index's own record instead of a literal, so that one check serves both
        // the plain and the encrypted row.
        QCOMPARE(rebuilt->eMethod, m_fx->index.dList().at(m_fx->index.GetPathIndex(path))->eMethod);
        QVERIFY(rebuilt->Flag);
        QCOMPARE(rebuilt->Keyword, QStringLiteral("budget"));
        QCOMPARE(rebuilt->ToDos.size(), 1);
        QCOMPARE(rebuilt->ToDos.first().todoText, QStringLiteral("Call the bank"));
        QCOMPARE(rebuilt->ToDos.first().priority, QStringLiteral("High"));
        QCOMPARE(rebuilt->ToDos.first().dueDate, QStringLiteral("2025-05-01"));
        QCOMPARE(rebuilt->ToDoState, QStringLiteral("1"));
        QVERIFY(rebuilt->AttachmentPaths.isEmpty());

        // Category and title match the saved note but the path is not in the index: the lookup
        // goes by the full path and yields no record.
        QVERIFY(!IndexNoteRebuild::RebuildNoteItemFromIndex(m_fx->index, QStringLiteral(":Work:Plans:Other.Quillmo")));
    }

    void rebuildAnswerWritesTheNoteBack_data()
    {
        QTest::addColumn<bool>("encrypted");
        QTest::newRow("plain note") << false;
        QTest::newRow("encrypted note, unlocked") << true;
    }

    void rebuildAnswerWritesTheNoteBack()
    {
        QFETCH(bool, encrypted);
        const QString path = emptiedNote(encrypted);
        QVERIFY(!path.isEmpty());
        QCOMPARE(QFileInfo(native(path)).size(), 0);
        // The answer has to be queued before the read, because the reader asks for it while it
        // handles the empty file.
        m_fx->dialogs.answerChoice(Answer::Rebuild);

        const std::optional<NoteItem> read = reader().MakeNoteItemFromXML(path);

        QVERIFY(m_fx->dialogs.allAnswersUsed());
        QVERIFY(m_fx->dialogs.notices.isEmpty());
        QVERIFY(read);
        QCOMPARE(read->Path, path);
        // The rebuilt record starts with SaveImmediate set, as the test above shows. After the
        // write-back it must be cleared, since the note is on disk again.
        QVERIFY(!read->SaveImmediate);
        QCOMPARE(read->Encryption, encrypted);
        // The empty file was replaced by the note as the index knew it.
        const NoteFileParser::Result onDisk = NoteFileParser::parseNoteFile(m_fx->read(native(path)));
        QVERIFY(onDisk.item);
        QCOMPARE(onDisk.item->Encryption, encrypted);
        QCOMPARE(onDisk.item->Flag, true);
        QCOMPARE(onDisk.item->Status, 1);
        QCOMPARE(onDisk.item->ToDos.size(), 1);
        // The plain row must show the text in the parsed file, while the encrypted row must not:
        // writing back may not turn an encrypted note into readable text.
        QCOMPARE(onDisk.item->Note.contains(QStringLiteral("First line")), !encrypted);
        QCOMPARE(indexEntriesFor(path), 1);
        const int position = m_fx->index.GetPathIndex(path);
        QVERIFY(position >= 0);
        QCOMPARE(m_fx->index.dList().at(position)->DisplayName, QStringLiteral("First line of the plans "));
        QCOMPARE(m_fx->index.dList().at(position)->tName, QStringLiteral("Plans"));
        QCOMPARE(m_fx->index.pathsList().size(), 1);
        QCOMPARE(m_fx->recoveryFileCount(), 0);
    }

    void failedWriteBackLosesNothing()
    {
        const QString path = emptiedNote(false);
        QVERIFY(!path.isEmpty());
        // Pending index writes must finish before the snapshot is taken, or a late one could
        // change the file and make the byte comparison below fail for no reason.
        QVERIFY(m_fx->store.waitForIndexWrites());
        const QByteArray indexBefore = m_fx->read(m_fx->indexPath());
        // Held by pointer so that the test can end the fault midway: it must live through the
        // first read and be gone before the retry.
        auto ops = std::make_unique<FaultyFileOps>(m_fx->files);
        m_fx->failNoteWrites(*ops);
        m_fx->dialogs.answerChoice(Answer::Rebuild);

        const std::optional<NoteItem> read = reader().MakeNoteItemFromXML(path);

        QVERIFY(!read);
        QCOMPARE(m_fx->dialogs.notices.size(), 1);
        QCOMPARE(m_fx->dialogs.notices.first().message, NoteSaver::failureMessage());
        QCOMPARE(QFileInfo(native(path)).size(), 0);
        QCOMPARE(m_fx->read(m_fx->indexPath()), indexBefore);
        QVERIFY(m_fx->index.GetPathIndex(path) >= 0);
        // The index still holds the abstract: "Rebuild" can be tried again.
        ops.reset();
        // Drops the notice of the first attempt, so that the empty list checked below speaks for
        // the retry alone.
        m_fx->dialogs.notices.clear();
        m_fx->dialogs.answerChoice(Answer::Rebuild);
        QVERIFY(reader().MakeNoteItemFromXML(path));
        QVERIFY(m_fx->dialogs.notices.isEmpty());
        QVERIFY(QFileInfo(native(path)).size() > 0);
    }
};

// The guiless main creates a QCoreApplication, so no display is needed. The class has Q_OBJECT
// inside a .cpp file, which is why the moc output is included after it.
QTEST_GUILESS_MAIN(TestIndexNoteRebuild)
#include "tst_indexnoterebuild.moc"
