/*
 * Deletes notes through IndexedNoteDeletion and checks the three places that know a note: its
 * folder on disk, the index file and the index in memory. Each test starts from two notes in one
 * category, Ideas and Plans, listed in both indexes, and deletes Ideas. RecoveryCopies shows
 * whether a copy made for the deletion is still waiting or has been cleared away. One test makes
 * the write of the index file fail, and another takes the note out of memory beforehand, so that
 * the places disagree.
 */
#include "core/index/IndexObject.h"
#include "core/indexfile/IndexFileEntryRemover.h"
#include "core/deletion/IndexedNoteDeletion.h"
#include "core/model/NoteItem.h"
#include "core/storage/RecoveryCopies.h"
#include "support/DeletionFixture.h"
#include "support/FaultyFileOps.h"

#include <QDirIterator>
#include <QTest>

namespace {

// Plain paths. The tests turn them into the index file's form with storedForm, and either form has
// to lead to the same note.
const QString s_ideas = QStringLiteral(":Bob's Work:Ideas:Ideas.Quillmo");
const QString s_plans = QStringLiteral(":Bob's Work:Plans:Plans.Quillmo");

// The category is fixed because both paths lie in that folder; GetFamily is later asked for its
// titles.
NoteItem noteAt(const QString& path, const QString& title)
{
    NoteItem note;
    note.Category = QStringLiteral("Bob's Work");
    note.Title = title;
    note.Path = path;
    note.CreationDateNum = QStringLiteral("2024-01-02 03:04:05");
    note.ModDateNum = note.CreationDateNum;
    return note;
}

// Files left anywhere under a folder.
QStringList filesUnder(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        files.append(it.next());
    }
    return files;
}

} // namespace

class TestIndexedNoteDeletion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void deletesEverywhereAndLeavesNoCopies();
    void unwritableIndexLeavesTheEntryToTheNextWrite();
    void unknownToMemoryIsAWarning();

private:
    std::unique_ptr<DeletionFixture> m_fx;
    std::unique_ptr<RecoveryCopies> m_recovery;
    IndexObject m_index;
};

void TestIndexedNoteDeletion::init()
{
    m_fx = std::make_unique<DeletionFixture>();
    m_fx->writeNote(s_ideas);
    m_fx->writeNote(s_plans);
    m_fx->writeIndex({ IndexFileEntryRemover::storedForm(s_ideas), IndexFileEntryRemover::storedForm(s_plans) });
    m_recovery = std::make_unique<RecoveryCopies>(m_fx->files, m_fx->home);
    // The test object lives through all the tests, so the index is replaced here to drop what the
    // last one filed.
    m_index = IndexObject();
    QString error;
    // One note is filed by its plain path and the other by its stored form, while later lookups
    // use the plain path for both.
    QVERIFY(m_index.IndexNote(noteAt(s_ideas, "Ideas"), &error));
    QVERIFY(m_index.IndexNote(noteAt(IndexFileEntryRemover::storedForm(s_plans), "Plans"), &error));
    QCOMPARE(m_index.GetPathIndex(s_ideas) >= 0, true);
}

void TestIndexedNoteDeletion::cleanup()
{
    // Built from the fixture's files and home, so it goes before the fixture does.
    m_recovery.reset();
    m_fx.reset();
}

void TestIndexedNoteDeletion::deletesEverywhereAndLeavesNoCopies()
{
    IndexedNoteDeletion deletion(m_fx->store, &m_index);
    // Asked for by the stored form, though memory was given the plain path: the deletion has to
    // match the two.
    const auto result = deletion.DeleteNote(IndexFileEntryRemover::storedForm(s_ideas), {});

    QCOMPARE(result.outcome, NoteDeletion::Outcome::Deleted);
    QVERIFY2(result.warning.isEmpty(), qPrintable(result.warning));
    QCOMPARE(m_index.GetPathIndex(s_ideas), -1);
    QVERIFY(m_index.GetPathIndex(s_plans) >= 0);
    QCOMPARE(m_index.GetFamily(NameFamilies::TitlesOfCategory, "Bob's Work"), QStringList { "Plans" });
    QVERIFY(!m_fx->read(m_fx->index).contains("Ideas"));
    // The parent of the note's file is its own folder, Ideas, which must go too; the category's
    // folder stays, as Plans is still in it.
    QVERIFY(!QFileInfo::exists(QFileInfo(m_fx->native(s_ideas)).path()));
    QVERIFY(QFileInfo(m_fx->docs + "/Bob's Work").isDir());
    QCOMPARE(filesUnder(m_recovery->noteFolder()), QStringList());
    QCOMPARE(filesUnder(m_recovery->indexFolder()), QStringList());
}

// The index file is written in the background: a write that fails leaves the
// deletion done in the folder and in memory, its note's copy waiting, until a
// later write or the next start takes the entry out.
void TestIndexedNoteDeletion::unwritableIndexLeavesTheEntryToTheNextWrite()
{
    const QByteArray indexBefore = m_fx->read(m_fx->index);
    IndexedNoteDeletion deletion(m_fx->store, &m_index);
    NoteDeletion::Result result;
    {
        FaultyFileOps ops(m_fx->files);
        ops.failErrno = ENOSPC;
        // Just the renames that concern the index write fail. Removing the note itself goes
        // through, which is why the outcome is still Deleted.
        ops.failIf = [&](FaultyFileOps::Op op, const QString& path) {
            return op == FaultyFileOps::Op::Rename && FaultyFileOps::concernsIndexWrite(path, m_fx->index);
        };
        result = deletion.DeleteNote(s_ideas, {});
        QString why;
        // The failure shows up here and not in the deletion's result, so the wait has to happen
        // while ops is still in force.
        QVERIFY(!m_fx->store.waitForIndexWrites(false, &why));
        QVERIFY2(why.contains(qt_error_string(ENOSPC)), qPrintable(why));
    }

    QCOMPARE(result.outcome, NoteDeletion::Outcome::Deleted);
    QVERIFY(!QFileInfo::exists(m_fx->native(s_ideas)));
    QCOMPARE(m_fx->read(m_fx->index), indexBefore);
    QCOMPARE(m_index.GetPathIndex(s_ideas), -1);
    QCOMPARE(filesUnder(m_recovery->noteFolder()).size(), 1);
    QCOMPARE(filesUnder(m_recovery->indexFolder()), QStringList());

    // The next write, the disk mended, takes the entry out and ends the deletion.
    QVERIFY(m_fx->store.waitForIndexWrites());
    QVERIFY(!m_fx->read(m_fx->index).contains("Ideas"));
    QCOMPARE(filesUnder(m_recovery->noteFolder()), QStringList());
}

void TestIndexedNoteDeletion::unknownToMemoryIsAWarning()
{
    QString error;
    // Memory forgets the note first, while its folder and its index file entry remain. The
    // deletion must still carry through and report the mismatch as a warning, not as a failure.
    QVERIFY(m_index.RemoveNote(s_ideas, &error));
    IndexedNoteDeletion deletion(m_fx->store, &m_index);
    const auto result = deletion.DeleteNote(s_ideas, {});
    QCOMPARE(result.outcome, NoteDeletion::Outcome::Deleted);
    QCOMPARE(result.warning, IndexObject::outOfSyncMessage(s_ideas));
    QVERIFY(!QFileInfo::exists(m_fx->native(s_ideas)));
}

// The moc include after this is needed because the Q_OBJECT class is declared in a source file,
// not in a header.
QTEST_GUILESS_MAIN(TestIndexedNoteDeletion)
#include "tst_indexednotedeletion.moc"
