#include "core/indexfile/IndexFileWriter.h"
#include "core/index/IndexObject.h"
#include "core/notefile/NoteFileParser.h"
#include "core/notefile/NoteFileWriter.h"
#include "core/notewin_base/NoteSaver.h"
#include "core/security/NoteCipher.h"
#include "core/storage/NoteStore.h"
#include "support/FakeNoteWindow.h"
#include "support/FaultyFileOps.h"
#include "support/FileSizeLimit.h"
#include "support/ScriptedDialogs.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QDateTime s_longAgo(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC);

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

// A saver whose file steps can be told to fail or to look around first.
class TestSaver : public NoteSaver
{
public:
    using NoteSaver::NoteSaver;

    QString failStep; // "index", "index garbage", "note garbage"
    std::function<void()> beforeNoteWrite;
    int indexWrites = 0;

protected:
    bool writeNoteFile(const QString& previous, const QString& target, const QByteArray& bytes, QString* error) override
    {
        if (beforeNoteWrite) {
            beforeNoteWrite();
        }
        if (failStep == QLatin1String("note garbage")) {
            return NoteSaver::writeNoteFile(previous, target, "<Quillmar><broken", error);
        }
        return NoteSaver::writeNoteFile(previous, target, bytes, error);
    }
    bool writeIndexFile(const QByteArray& bytes, QString* error) override
    {
        ++indexWrites;
        if (failStep == QLatin1String("index")) {
            *error = QStringLiteral("injected index failure");
            return false;
        }
        if (failStep == QLatin1String("index garbage")) {
            NoteSaver::writeIndexFile("<QuillmarIndex><broken", error);
            *error = QStringLiteral("injected: the index did not read back");
            return false;
        }
        return NoteSaver::writeIndexFile(bytes, error);
    }
};

class TestSavePipeline : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_home;
    QString m_docs;
    std::unique_ptr<NoteStore> m_store;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<IndexObject> m_index;
    std::unique_ptr<TestSaver> m_saver;
    NoteCipher m_cipher;
    QTemporaryDir m_saltDir;

    QString native(const QString& stored) const
    {
        return m_docs + QString(stored).replace(QLatin1Char(':'), QLatin1Char('/'));
    }

    QString indexPath() const { return m_store->indexFilePath(); }

    FakeNoteWindow window(const QString& category, const QString& title, const QString& text)
    {
        return FakeNoteWindow::make(category, title, text);
    }

    std::optional<NoteItem> saveNew(FakeNoteWindow& w) { return w.saveNewWith(*m_saver); }

    std::optional<NoteItem> update(FakeNoteWindow& w, const NoteItem& current)
    {
        return w.updateWith(*m_saver, current);
    }

    int noteFileCount() const
    {
        int count = 0;
        QDirIterator it(m_docs, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            ++count;
        }
        return count;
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

    int indexEntriesFor(const QString& path) const
    {
        return QString::fromUtf8(readAll(indexPath()))
            .count(QStringLiteral("<Path>") + path + QStringLiteral("</Path>"));
    }

    // A rewrite of the index file gives it a new modification time, so an
    // index file dated in the past shows whether anything wrote it.
    void backdateIndex()
    {
        QFile file(indexPath());
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(s_longAgo, QFileDevice::FileModificationTime));
    }
    QDateTime indexWrittenAt() const
    {
        return QFileInfo(indexPath()).fileTime(QFileDevice::FileModificationTime);
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_cipher.setNewSaltLimits({ 1, 8 });
        m_cipher.setSaltFilePath(m_saltDir.filePath(QStringLiteral("salt")));
        SecurityError error;
        QVERIFY2(m_cipher.unlock(QStringLiteral("save password"), &error), qPrintable(error.message));
    }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_home = m_dir->filePath(QStringLiteral("home"));
        m_docs = m_home + QStringLiteral("/Quillmar Documents");
        QVERIFY(QDir().mkpath(m_docs));
        m_store = std::make_unique<NoteStore>(m_docs, m_home);
        m_dialogs = std::make_unique<ScriptedDialogs>();
        m_index = std::make_unique<IndexObject>();
        m_saver = std::make_unique<TestSaver>(*m_store, *m_dialogs, &m_cipher, m_index.get());
        m_saver->setClock([] { return QDateTime(QDate(2026, 5, 4), QTime(10, 20, 30)); });
        if (!m_cipher.isUnlocked()) {
            SecurityError error;
            QVERIFY(m_cipher.unlock(QStringLiteral("save password"), &error));
        }
    }

    void newNoteIsFiledWrittenAndIndexed()
    {
        FakeNoteWindow w = window(
            QStringLiteral("Work"), QStringLiteral("Meeting notes"), QStringLiteral("Meeting notes\nSecond, line."));
        w.rows = { FakeNoteWindow::row(QStringLiteral("A"), QStringLiteral("true"), QStringLiteral("•")),
                   FakeNoteWindow::row(QStringLiteral("B"), QStringLiteral("false"), QStringLiteral("•••")),
                   FakeNoteWindow::row(QStringLiteral("C"), QStringLiteral("TRUE"), QStringLiteral("-")) };
        const auto saved = saveNew(w);
        QVERIFY2(saved, qPrintable(m_saver->errorString()));
        const QString path = QStringLiteral(":Work:Meeting notes:Meeting notes.Quillmo");
        QCOMPARE(saved->Path, path);
        QVERIFY(QFileInfo(native(path)).isFile());
        QVERIFY(QFileInfo(native(QStringLiteral(":Work:Meeting notes:Attachments"))).isDir());
        QCOMPARE(saved->Note, QStringLiteral("Meeting notes\rSecond, line."));
        QCOMPARE(saved->DisplayName, QStringLiteral("Meeting notes "));
        QCOMPARE(saved->SaveCtr, 1);
        QCOMPARE(saved->Version, 200);
        QCOMPARE(saved->Kind, QStringLiteral("Quillmar"));
        QCOMPARE(saved->CreationDateNum, QStringLiteral("2026-05-04 10:20:30"));
        QCOMPARE(saved->ModDateNum, saved->CreationDateNum);
        QCOMPARE(saved->ToDos.size(), 3);
        QCOMPARE(saved->ToDos.at(1).priority, QStringLiteral("High"));
        QCOMPARE(saved->ToDoState, QStringLiteral("1"));
        QCOMPARE(saved->SearchString, QStringLiteral("[25]meeting notes second line Meeting notes Work  A B C"));
        QCOMPARE(w.path, path);
        QCOMPARE(w.savedCount, 1);
        QCOMPARE(indexEntriesFor(path), 1);
        QVERIFY(m_index->GetPathIndex(path) >= 0);
        QCOMPARE(recoveryFileCount(), 0);

        const auto second = saveNew(w);
        QVERIFY(second);
        QCOMPARE(second->Path, QStringLiteral(":Work:Meeting notes:Meeting notes 1.Quillmo"));
    }

    void searchTextWithoutAttachmentsOrToDos()
    {
        FakeNoteWindow w = window(QStringLiteral("Home"), QStringLiteral("List"), QStringLiteral("Milk"));
        const auto saved = saveNew(w);
        QVERIFY(saved);
        QCOMPARE(saved->SearchString, QStringLiteral("[4]milk List Home  "));
        QCOMPARE(saved->ToDoState, QStringLiteral("0"));
    }

    void updateRewritesTheSameFile()
    {
        FakeNoteWindow w = window(QStringLiteral("Work"), QStringLiteral("Plans"), QStringLiteral("Agenda"));
        const auto first = saveNew(w);
        QVERIFY(first);
        w.text = QStringLiteral("Agenda\nmore");
        const auto second = update(w, *first);
        QVERIFY2(second, qPrintable(m_saver->errorString()));
        QCOMPARE(second->Path, first->Path);
        QCOMPARE(second->Note, QStringLiteral("Agenda\rmore"));
        QCOMPARE(second->SaveCtr, 2);
        QCOMPARE(indexEntriesFor(first->Path), 1);
        QCOMPARE(m_index->pathsList().count(first->Path), 1);
        QCOMPARE(recoveryFileCount(), 0);
    }

    void updateMovesToItsNewFolder()
    {
        FakeNoteWindow w = window(QStringLiteral("Work"), QStringLiteral("Plans"), QStringLiteral("Agenda"));
        const auto first = saveNew(w);
        QVERIFY(first);
        w.title = QStringLiteral("Done");
        w.current.reset();
        w.path = first->Path;
        NoteSaver::Request request;
        request.window = &w;
        request.updateExisting = true;
        const auto moved = m_saver->SaveNote(request);
        QVERIFY2(moved, qPrintable(m_saver->errorString()));
        QCOMPARE(moved->Path, QStringLiteral(":Work:Done:Agenda.Quillmo"));
        QVERIFY(!QFileInfo::exists(native(first->Path)));
        QVERIFY(!QFileInfo::exists(native(QStringLiteral(":Work:Plans"))));
        QCOMPARE(indexEntriesFor(first->Path), 0);
        QCOMPARE(indexEntriesFor(moved->Path), 1);
        QCOMPARE(m_index->pathsList(), QStringList { moved->Path });
    }

    void earlierEditionGetsTheCurrentExtension()
    {
        NoteItem old;
        old.Category = QStringLiteral("Work");
        old.Title = QStringLiteral("Plans");
        old.DisplayName = QStringLiteral("Agenda");
        old.Note = QStringLiteral("Agenda");
        old.SearchString = QStringLiteral("[6]agenda");
        old.Path = QStringLiteral(":Work:Plans:Agenda.brevix");
        old.FileName = QStringLiteral("Agenda.brevix");
        QDir().mkpath(native(QStringLiteral(":Work:Plans")));
        QFile file(native(old.Path));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(NoteFileWriter::document(old, {}));
        file.close();
        QVERIFY(IndexFileWriter::appendEntry(*m_store, indexPath(), old, nullptr));
        QVERIFY(m_index->IndexNote(old, nullptr));

        NoteItem source = *NoteFileParser::parseNoteFile(readAll(native(old.Path))).item;
        source.Path = old.Path;
        source.Flag = true;
        NoteSaver::Request request;
        request.sourceNote = source;
        request.updateExisting = true;
        request.previousSaveCtr = source.SaveCtr;
        const auto saved = m_saver->SaveNote(request);
        QVERIFY2(saved, qPrintable(m_saver->errorString()));
        QCOMPARE(saved->Path, QStringLiteral(":Work:Plans:Agenda.Quillmo"));
        QCOMPARE(saved->FileName, QStringLiteral("Agenda.brevix"));
        QVERIFY(saved->Flag);
        QVERIFY(!QFileInfo::exists(native(old.Path)));
        QCOMPARE(indexEntriesFor(old.Path), 0);
        QCOMPARE(indexEntriesFor(saved->Path), 1);
    }

    void encryptedNoteIsSealedOnDiskAndPlainForTheCaller()
    {
        FakeNoteWindow w = window(QStringLiteral("Private"), QStringLiteral("Diary"), QStringLiteral("Dear diary"));
        w.encrypted = true;
        NoteItem current;
        current.Note = QStringLiteral("Dear diary");
        const QStringList attachmentPaths { QStringLiteral(":Encrypted Notes:Attachments:photo.jpg") };
        w.attachments = { { QStringLiteral("photo.jpg"), m_docs + attachmentPaths.first() } };
        ToDoObject toDo;
        toDo.todoText = QStringLiteral("Burn it");
        current.ToDos = { toDo };
        w.current = current;
        w.kind = NoteFieldSource::WindowKind::MainWindow;
        const auto saved = saveNew(w);
        QVERIFY2(saved, qPrintable(m_saver->errorString()));
        QCOMPARE(saved->Path, QStringLiteral(":Encrypted Notes:Encrypted Note.Quillmo"));
        const QByteArray bytes = readAll(native(saved->Path));
        for (const char* secret : { "Diary", "Private", "diary", "photo", "Burn" }) {
            QVERIFY2(!bytes.contains(secret), secret);
        }
        const NoteItem stored = *NoteFileParser::parseNoteFile(bytes).item;
        QVERIFY(stored.SearchString.startsWith(QStringLiteral("[10]")));
        QCOMPARE(saved->Title, QStringLiteral("Diary"));
        QCOMPARE(saved->Category, QStringLiteral("Private"));
        QCOMPARE(saved->Note, QStringLiteral("Dear diary"));
        QCOMPARE(saved->ToDos.first().todoText, QStringLiteral("Burn it"));
        QCOMPARE(saved->AttachmentNames, QStringLiteral("photo.jpg"));
        QCOMPARE(saved->AttachmentPaths, attachmentPaths);
        QCOMPARE(saved->SearchString, QStringLiteral("[10]dear diary Diary Private photo.jpg Burn it"));
        QCOMPARE(saved->eMethod, QStringLiteral("1"));
        QVERIFY(!saved->isEncoded);
        // The window's own lists were never sealed.
        QCOMPARE(w.current->ToDos.first().todoText, QStringLiteral("Burn it"));
        QCOMPARE(w.attachments.first().at(1), m_docs + attachmentPaths.first());

        // Saved again from the record it returned: still sealed exactly once.
        NoteSaver::Request again;
        again.sourceNote = *saved;
        again.updateExisting = true;
        const auto resaved = m_saver->SaveNote(again);
        QVERIFY2(resaved, qPrintable(m_saver->errorString()));
        QCOMPARE(resaved->AttachmentNames, QStringLiteral("photo.jpg"));
        QCOMPARE(resaved->AttachmentPaths, attachmentPaths);
        QCOMPARE(resaved->ToDos.first().todoText, QStringLiteral("Burn it"));
    }

    void lockedNotesRefuseBeforeAnythingChanges()
    {
        FakeNoteWindow w = window(QStringLiteral("Private"), QStringLiteral("Diary"), QStringLiteral("Dear diary"));
        w.encrypted = true;
        const auto first = saveNew(w);
        QVERIFY(first);
        const QByteArray fileBefore = readAll(native(first->Path));
        const QByteArray indexBefore = readAll(indexPath());
        const qsizetype hiddenBefore = m_index->eDItems().size();
        m_cipher.lock();
        const auto refused = update(w, *first);
        QVERIFY(!refused);
        QCOMPARE(m_dialogs->notices.last().message, NoteSaver::lockedMessage());
        QCOMPARE(readAll(native(first->Path)), fileBefore);
        QCOMPARE(readAll(indexPath()), indexBefore);
        QCOMPARE(m_index->eDItems().size(), hiddenBefore);
        QCOMPARE(recoveryFileCount(), 0);
    }

    void failuresKeepThePreviousVersion_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("newTitle");
        QTest::addColumn<QString>("message");
        const QString failed = NoteSaver::failureMessage();
        QTest::newRow("full disk while writing the note") << "full disk"
                                                          << "Plans" << failed;
        QTest::newRow("full disk while writing a moved note") << "full disk"
                                                              << "Elsewhere" << failed;
        QTest::newRow("folder's parent is a regular file")
            << "parent file"
            << "Blocked"
            << "The sub folders of \"Work\" and \"Blocked\" could not be created.  "
               "The saving of this note is being stopped.";
        QTest::newRow("index write fails") << "index"
                                           << "Plans" << failed;
        QTest::newRow("index write fails after a move") << "index"
                                                        << "Elsewhere" << failed;
        QTest::newRow("written file does not read back") << "note garbage"
                                                         << "Plans" << failed;
        QTest::newRow("moved file does not read back") << "note garbage"
                                                       << "Elsewhere" << failed;
    }
    void failuresKeepThePreviousVersion()
    {
        QFETCH(QString, fault);
        QFETCH(QString, newTitle);
        QFETCH(QString, message);
        FakeNoteWindow w = window(QStringLiteral("Work"), QStringLiteral("Plans"), QStringLiteral("Agenda"));
        const auto first = saveNew(w);
        QVERIFY(first);
        const QByteArray fileBefore = readAll(native(first->Path));
        const QByteArray indexBefore = readAll(indexPath());
        const QStringList memoryBefore = m_index->pathsList();

        w.title = newTitle;
        w.current = first;
        w.text = QStringLiteral("Agenda\r") + QString(30000, u'x');
        w.path = first->Path;
        std::unique_ptr<FileSizeLimit> limit;
        if (fault == QLatin1String("full disk")) {
            limit = std::make_unique<FileSizeLimit>(12000);
        } else if (fault == QLatin1String("parent file")) {
            QFile blocker(native(QStringLiteral(":Work:Blocked")));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        } else {
            m_saver->failStep = fault;
        }
        NoteSaver::Request request;
        request.window = &w;
        request.updateExisting = true;
        const auto saved = m_saver->SaveNote(request);
        limit.reset();
        QVERIFY(!saved);
        QCOMPARE(readAll(native(first->Path)), fileBefore);
        QCOMPARE(readAll(indexPath()), indexBefore);
        QCOMPARE(m_index->pathsList(), memoryBefore);
        QCOMPARE(w.path, first->Path);
        QCOMPARE(m_dialogs->notices.last().message, message);
        QVERIFY(!QFileInfo::exists(native(QStringLiteral(":Work:Elsewhere:Agenda.Quillmo"))));
        QCOMPARE(recoveryFileCount(), 0);
    }

    // Every file operation of a save fails once, in turn: a save either
    // completes or leaves the previous bytes, the index file and the
    // in-memory index as they were.
    void failingAnyOperationKeepsThePreviousVersion_data()
    {
        QTest::addColumn<bool>("update");
        QTest::newRow("new note") << false;
        QTest::newRow("update") << true;
    }
    void failingAnyOperationKeepsThePreviousVersion()
    {
        QFETCH(bool, update);
        FakeNoteWindow w = window(QStringLiteral("Work"), QStringLiteral("Plans"), QStringLiteral("Agenda"));
        std::optional<NoteItem> shown = saveNew(w);
        QVERIFY(shown);
        for (int k = 1;; ++k) {
            const QByteArray fileBefore = readAll(native(shown->Path));
            const QByteArray indexBefore = readAll(indexPath());
            const QStringList memoryBefore = m_index->pathsList();
            const int notesBefore = noteFileCount();
            FakeNoteWindow other = window(QStringLiteral("Home"), QStringLiteral("Garden"), QStringLiteral("Seeds"));
            std::optional<NoteItem> saved;
            int operations = 0;
            {
                FaultyFileOps ops;
                ops.failAt = k;
                ops.failErrno = ENOSPC;
                if (update) {
                    w.text = QStringLiteral("Agenda %1").arg(k);
                    saved = w.updateWith(*m_saver, *shown);
                } else {
                    saved = saveNew(other);
                }
                operations = ops.count;
            }
            if (operations < k) {
                QVERIFY2(saved, qPrintable(m_saver->errorString()));
                break;
            }
            if (saved) {
                if (update) {
                    shown = saved;
                }
                continue;
            }
            QCOMPARE(readAll(native(shown->Path)), fileBefore);
            QCOMPARE(readAll(indexPath()), indexBefore);
            QCOMPARE(m_index->pathsList(), memoryBefore);
            QCOMPARE(recoveryFileCount(), 0);
            QCOMPARE(noteFileCount(), notesBefore);
        }
    }

    void newNoteThatFailsLeavesNoFile_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("index write fails") << "index";
        QTest::newRow("written file does not read back") << "note garbage";
    }
    void newNoteThatFailsLeavesNoFile()
    {
        QFETCH(QString, fault);
        m_saver->failStep = fault;
        FakeNoteWindow w = window(QStringLiteral("Work"), QStringLiteral("Plans"), QStringLiteral("Agenda"));
        QVERIFY(!saveNew(w));
        QVERIFY(!QFileInfo::exists(native(QStringLiteral(":Work:Plans:Agenda.Quillmo"))));
        QVERIFY(m_index->pathsList().isEmpty());
        QVERIFY(w.path.isEmpty());
        QCOMPARE(w.savedCount, 0);
    }

    void newNoteLeavesTheIndexAsItWas_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("index write fails") << "index";
        QTest::newRow("index changed but did not read back") << "index garbage";
        QTest::newRow("written file does not read back") << "note garbage";
    }
    void newNoteLeavesTheIndexAsItWas()
    {
        QFETCH(QString, fault);
        FakeNoteWindow first = window(QStringLiteral("Work"), QStringLiteral("Plans"), QStringLiteral("Agenda"));
        QVERIFY(saveNew(first));
        const QString indexPath = m_store->indexFilePath();
        const QByteArray before = readAll(indexPath);
        QVERIFY(!before.isEmpty());

        m_saver->failStep = fault;
        FakeNoteWindow second = window(QStringLiteral("Home"), QStringLiteral("Garden"), QStringLiteral("Seeds"));
        QVERIFY(!saveNew(second));
        QCOMPARE(readAll(indexPath), before);
        QCOMPARE(m_index->pathsList().size(), 1);
        QCOMPARE(recoveryFileCount(), 0);
    }

    void aCrashBeforeTheWriteLeavesTheOldFileWhole()
    {
        FakeNoteWindow w = window(QStringLiteral("Work"), QStringLiteral("Plans"), QStringLiteral("Agenda"));
        const auto first = saveNew(w);
        QVERIFY(first);
        const QByteArray fileBefore = readAll(native(first->Path));
        bool looked = false;
        m_saver->beforeNoteWrite = [&] {
            // The moment the program could stop: the old file is whole and
            // copies of it and of the index wait for the recovery offer.
            looked = true;
            QCOMPARE(readAll(native(first->Path)), fileBefore);
            QCOMPARE(m_store->recovery().leftCopies(RecoveryCopies::Kind::Index).size(), 0);
            QCOMPARE(recoveryFileCount(), 2);
        };
        w.current = first;
        QVERIFY(update(w, *first));
        QVERIFY(looked);
    }

    void updateWritesTheIndexOnce()
    {
        FakeNoteWindow w = window(QStringLiteral("Work"), QStringLiteral("Plans"), QStringLiteral("Agenda"));
        const auto first = saveNew(w);
        QVERIFY(first);
        FakeNoteWindow other = window(QStringLiteral("Home"), QStringLiteral("Garden"), QStringLiteral("Seeds"));
        QVERIFY(saveNew(other));
        backdateIndex();
        const QByteArray indexBefore = readAll(indexPath());
        m_saver->indexWrites = 0;
        bool looked = false;
        m_saver->beforeNoteWrite = [&] {
            // The old entry is out of memory, but the file is not rewritten
            // for that: the new entry goes in with the only write.
            looked = true;
            QCOMPARE(m_index->pathsList().count(first->Path), 0);
            QCOMPARE(indexWrittenAt(), s_longAgo);
            QCOMPARE(readAll(indexPath()), indexBefore);
        };
        w.current = first;
        w.text = QStringLiteral("Agenda\nmore");
        const auto second = update(w, *first);
        QVERIFY2(second, qPrintable(m_saver->errorString()));
        QVERIFY(looked);
        QCOMPARE(m_saver->indexWrites, 1);
        QVERIFY(indexWrittenAt() != s_longAgo);
        QCOMPARE(indexEntriesFor(first->Path), 1);
        QCOMPARE(indexEntriesFor(QStringLiteral(":Home:Garden:Seeds.Quillmo")), 1);
        QVERIFY(QString::fromUtf8(readAll(indexPath())).contains(QStringLiteral("[11]agenda more")));
        QCOMPARE(m_index->pathsList().count(first->Path), 1);
        QCOMPARE(recoveryFileCount(), 0);
    }

    void failedUpdateNeverRewritesTheIndex_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("writesTried");
        QTest::newRow("index write fails") << "index" << 1;
        QTest::newRow("written file does not read back") << "note garbage" << 0;
    }
    void failedUpdateNeverRewritesTheIndex()
    {
        QFETCH(QString, fault);
        QFETCH(int, writesTried);
        FakeNoteWindow w = window(QStringLiteral("Work"), QStringLiteral("Plans"), QStringLiteral("Agenda"));
        const auto first = saveNew(w);
        QVERIFY(first);
        backdateIndex();
        const QByteArray indexBefore = readAll(indexPath());
        const QStringList memoryBefore = m_index->pathsList();
        m_saver->indexWrites = 0;
        m_saver->failStep = fault;
        w.current = first;
        w.text = QStringLiteral("Agenda\nmore");
        QVERIFY(!update(w, *first));
        QCOMPARE(m_saver->indexWrites, writesTried);
        QCOMPARE(readAll(indexPath()), indexBefore);
        QCOMPARE(indexWrittenAt(), s_longAgo);
        QCOMPARE(m_index->pathsList(), memoryBefore);
        QCOMPARE(recoveryFileCount(), 0);
    }

    void pathsOutsideTheDocumentsFolderAreRefused()
    {
        NoteItem source;
        source.Title = QStringLiteral("Escape");
        source.Path = QStringLiteral(":..:..:outside.Quillmo");
        NoteSaver::Request request;
        request.sourceNote = source;
        request.updateExisting = true;
        QVERIFY(!m_saver->SaveNote(request));
        QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("outside.Quillmo"))));
        QCOMPARE(m_dialogs->notices.last().message, NoteSaver::failureMessage());
    }

    void saveAsNewFromANoteWindowKeepsTheWindow()
    {
        FakeNoteWindow w = window(QStringLiteral("Work"), QStringLiteral("Plans"), QStringLiteral("Agenda"));
        w.rows = { FakeNoteWindow::row(QStringLiteral("A"), QStringLiteral("false"), QStringLiteral("-")) };
        w.path = QStringLiteral(":Work:Plans:Shown.Quillmo");
        NoteSaver::Request request;
        request.window = &w;
        request.saveAsNewFromMenu = true;
        const auto saved = m_saver->SaveNote(request);
        QVERIFY(saved);
        QVERIFY(saved->ToDos.isEmpty());
        QCOMPARE(saved->ToDoState, QStringLiteral("0"));
        QCOMPARE(w.path, QStringLiteral(":Work:Plans:Shown.Quillmo"));
        QCOMPARE(w.savedCount, 0);
    }

    void quietFailureShowsNothing()
    {
        FakeNoteWindow w;
        w.kind = NoteFieldSource::WindowKind::Other;
        NoteSaver::Request request;
        request.window = &w;
        request.quiet = true;
        QVERIFY(!m_saver->SaveNote(request));
        QVERIFY(m_dialogs->notices.isEmpty());
        request.quiet = false;
        QVERIFY(!m_saver->SaveNote(request));
        QCOMPARE(m_dialogs->notices.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestSavePipeline)
#include "tst_savepipeline.moc"
