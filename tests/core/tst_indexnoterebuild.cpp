#include "core/index/IndexObject.h"
#include "core/notewin_base/IndexNoteRebuild.h"
#include "core/notefile/NoteFileParser.h"
#include "core/notefile/NoteFileReader.h"
#include "core/notewin_base/NoteSaver.h"
#include "core/security/NoteCipher.h"
#include "core/storage/NoteStore.h"
#include "support/ScriptedDialogs.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A saver whose note write can be told to fail.
class FailingSaver : public NoteSaver
{
public:
    using NoteSaver::NoteSaver;
    bool failNoteWrite = false;

protected:
    bool writeNoteFile(const QString& previous, const QString& target, const QByteArray& bytes, QString* error) override
    {
        if (failNoteWrite) {
            *error = QStringLiteral("injected note failure");
            return false;
        }
        return NoteSaver::writeNoteFile(previous, target, bytes, error);
    }
};

} // namespace

class TestIndexNoteRebuild : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_home;
    QString m_docs;
    std::unique_ptr<NoteStore> m_store;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<IndexObject> m_index;
    std::unique_ptr<FailingSaver> m_saver;
    NoteCipher m_cipher;
    QTemporaryDir m_saltDir;

    QString native(const QString& stored) const
    {
        return m_docs + QString(stored).replace(QLatin1Char(':'), QLatin1Char('/'));
    }
    int indexEntriesFor(const QString& path) const
    {
        return QString::fromUtf8(readAll(m_store->indexFilePath()))
            .count(QStringLiteral("<Path>") + path + QStringLiteral("</Path>"));
    }
    int recoveryFileCount() const
    {
        int count = 0;
        QDirIterator it(m_home + QStringLiteral("/Temporary Items"), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            ++count;
        }
        return count;
    }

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
        const std::optional<NoteItem> saved = m_saver->SaveNote(request);
        if (!saved) {
            qWarning("fixture note not saved: %s", qPrintable(m_saver->errorString()));
            return {};
        }
        QFile file(native(saved->Path));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            return {};
        }
        return saved->Path;
    }

    // The reader as the main window sets it up.
    NoteFileReader reader()
    {
        NoteFileReader::Hooks hooks;
        hooks.isListedInIndex = [this](const QString& stored) { return m_index->GetPathIndex(stored) >= 0; };
        hooks.RebuildNoteItemFromIndex = [this](const QString& stored) -> std::optional<NoteItem> {
            const std::optional<NoteItem> rebuilt = IndexNoteRebuild::RebuildNoteItemFromIndex(*m_index, stored);
            if (!rebuilt) {
                return std::nullopt;
            }
            return IndexNoteRebuild::writeBack(*m_saver, m_index.get(), &m_cipher, *rebuilt, m_docs, *m_dialogs);
        };
        return NoteFileReader(m_docs, *m_dialogs, hooks);
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_cipher.setNewSaltLimits({ 1, 8 });
        m_cipher.setSaltFilePath(m_saltDir.filePath(QStringLiteral("salt")));
        SecurityError error;
        QVERIFY2(m_cipher.unlock(QStringLiteral("rebuild password"), &error), qPrintable(error.message));
    }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_home = m_dir->filePath(QStringLiteral("home"));
        m_docs = m_home + QStringLiteral("/Quillmar Documents");
        QVERIFY(QDir().mkpath(m_docs));
        m_store = std::make_unique<NoteStore>(m_docs, m_home);
        m_dialogs = std::make_unique<ScriptedDialogs>();
        m_index = std::make_unique<IndexObject>(&m_cipher);
        m_saver = std::make_unique<FailingSaver>(*m_store, *m_dialogs, &m_cipher, m_index.get());
    }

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

        const std::optional<NoteItem> rebuilt = IndexNoteRebuild::RebuildNoteItemFromIndex(*m_index, path);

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
        QCOMPARE(rebuilt->eMethod, m_index->dList().at(m_index->GetPathIndex(path))->eMethod);
        QVERIFY(rebuilt->Flag);
        QCOMPARE(rebuilt->Keyword, QStringLiteral("budget"));
        QCOMPARE(rebuilt->ToDos.size(), 1);
        QCOMPARE(rebuilt->ToDos.first().todoText, QStringLiteral("Call the bank"));
        QCOMPARE(rebuilt->ToDos.first().priority, QStringLiteral("High"));
        QCOMPARE(rebuilt->ToDos.first().dueDate, QStringLiteral("2025-05-01"));
        QCOMPARE(rebuilt->ToDoState, QStringLiteral("1"));
        QVERIFY(rebuilt->AttachmentPaths.isEmpty());

        QVERIFY(!IndexNoteRebuild::RebuildNoteItemFromIndex(*m_index, QStringLiteral(":Work:Plans:Other.Quillmo")));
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
        m_dialogs->answerChoice(QStringLiteral("Rebuild"));

        const std::optional<NoteItem> read = reader().MakeNoteItemFromXML(path);

        QVERIFY(m_dialogs->allAnswersUsed());
        QVERIFY(m_dialogs->notices.isEmpty());
        QVERIFY(read);
        QCOMPARE(read->Path, path);
        QVERIFY(!read->SaveImmediate);
        QCOMPARE(read->Encryption, encrypted);
        // The empty file was replaced by the note as the index knew it.
        const NoteFileParser::Result onDisk = NoteFileParser::parseNoteFile(readAll(native(path)));
        QVERIFY(onDisk.item);
        QCOMPARE(onDisk.item->Encryption, encrypted);
        QCOMPARE(onDisk.item->Flag, true);
        QCOMPARE(onDisk.item->Status, 1);
        QCOMPARE(onDisk.item->ToDos.size(), 1);
        QCOMPARE(onDisk.item->Note.contains(QStringLiteral("First line")), !encrypted);
        QCOMPARE(indexEntriesFor(path), 1);
        const int position = m_index->GetPathIndex(path);
        QVERIFY(position >= 0);
        QCOMPARE(m_index->dList().at(position)->DisplayName, QStringLiteral("First line of the plans "));
        QCOMPARE(m_index->dList().at(position)->tName, QStringLiteral("Plans"));
        QCOMPARE(m_index->pathsList().size(), 1);
        QCOMPARE(recoveryFileCount(), 0);
    }

    void failedWriteBackLosesNothing()
    {
        const QString path = emptiedNote(false);
        QVERIFY(!path.isEmpty());
        const QByteArray indexBefore = readAll(m_store->indexFilePath());
        m_saver->failNoteWrite = true;
        m_dialogs->answerChoice(QStringLiteral("Rebuild"));

        const std::optional<NoteItem> read = reader().MakeNoteItemFromXML(path);

        QVERIFY(!read);
        QCOMPARE(m_dialogs->notices.size(), 1);
        QCOMPARE(m_dialogs->notices.first().message, NoteSaver::failureMessage());
        QCOMPARE(QFileInfo(native(path)).size(), 0);
        QCOMPARE(readAll(m_store->indexFilePath()), indexBefore);
        QVERIFY(m_index->GetPathIndex(path) >= 0);
        // The index still holds the abstract: "Rebuild" can be tried again.
        m_saver->failNoteWrite = false;
        m_dialogs->notices.clear();
        m_dialogs->answerChoice(QStringLiteral("Rebuild"));
        QVERIFY(reader().MakeNoteItemFromXML(path));
        QVERIFY(m_dialogs->notices.isEmpty());
        QVERIFY(QFileInfo(native(path)).size() > 0);
    }
};

QTEST_GUILESS_MAIN(TestIndexNoteRebuild)
#include "tst_indexnoterebuild.moc"
