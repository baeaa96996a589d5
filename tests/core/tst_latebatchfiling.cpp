/*
 * Checks that notes filed late by a worker, on a copy of the index, end up as if they had been
 * indexed one at a time. Each row fills an installed index, starts LateBatchFiling on it, changes
 * the index or cancels, and then calls finish(), which reports whether the copy was swapped in,
 * the notes were filed after a change, or the load stopped. A second index gets the same notes and
 * the same change through plain IndexNote calls, and the two are compared by paths, statuses,
 * families, keywords and serials.
 */
#include "core/index/IndexObject.h"
#include "core/loading/LateBatchFiling.h"
#include "core/model/NoteItem.h"
#include "core/ui/CancelToken.h"

#include <QSet>
#include <QTest>
#include <QThread>

namespace {

// Few categories and titles, so that many entries share a key and the order
// among equal keys shows.
NoteItem note(int status, int n)
{
    static const QStringList categories { QStringLiteral("Work"), QStringLiteral("home"), QStringLiteral("Home") };
    static const QStringList titles { QStringLiteral("Plans"), QStringLiteral("Lists") };
    NoteItem item;
    item.Status = status;
    // The category changes with each n and the title after every three, so the pairs repeat every
    // 6 notes; "home" and "Home" differ only in case.
    item.Category = categories.at(n % categories.size());
    item.Title = titles.at((n / 3) % titles.size());
    item.DisplayName = QStringLiteral("note %1-%2").arg(status).arg(n);
    // Status and n are part of the path, so notes that share category and title still have paths
    // of their own.
    item.Path = QStringLiteral(":%1:%2:s%3n%4.Quillmo").arg(item.Category, item.Title).arg(status).arg(n);
    // Every fifth note has a keyword: n = 10 gives key3, as 10 % 7 is 3.
    item.Keyword = n % 5 == 0 ? QStringLiteral("key%1").arg(n % 7) : QString();
    item.SearchString = QStringLiteral("[4]text");
    item.Encryption = status == 1 && n % 997 == 0; // hidden while locked
    return item;
}

QList<NoteItem> notes(int status, int count)
{
    QList<NoteItem> made;
    for (int n = 0; n < count; ++n) {
        made.append(note(status, n));
    }
    return made;
}

enum class Change
{
    None,
    Updated,
    Removed,
    Added,
    Canceled,
};

// What happens to the index while the worker runs, as a save would do it.
void apply(Change change, IndexObject& index)
{
    // For n = 4 the category index is 4 % 3 = 1 and the title index 4 / 3 % 2 = 1, so the path is
    // :home:Lists:s0n4.Quillmo. The open notes run from 0 to 39 and include it.
    const QString path = note(0, 4).Path;
    switch (change) {
    case Change::Updated: {
        // An update is a removal followed by a fresh indexing under the same path, the order a
        // save uses.
        QVERIFY(index.RemoveNote(path, nullptr));
        NoteItem edited = note(0, 4);
        edited.Title = QStringLiteral("Lists");
        edited.Keyword = QStringLiteral("edited");
        QVERIFY(index.IndexNote(edited, nullptr));
        break;
    }
    case Change::Removed:
        QVERIFY(index.RemoveNote(path, nullptr));
        break;
    case Change::Added: {
        // The path is built before the title is set, so it goes on saying Lists. 100000 % 997 is
        // 300, so the note is not an encrypted one.
        NoteItem added = note(1, 100000);
        added.Title = QStringLiteral("Plans");
        QVERIFY(index.IndexNote(added, nullptr));
        break;
    }
    case Change::None:
    case Change::Canceled:
        break;
    }
}

QList<QList<int>> familyCounts(const IndexObject& index)
{
    QList<QList<int>> counts;
    for (const ListFamily& family : index.cFamilies()) {
        counts.append(family.childrenCount);
    }
    return counts;
}

// Notes what the worker saw of the copy and whether the copy's work was taken.
struct Recorded
{
    QStringList preparedPaths;
    QThread* preparedOn = nullptr;
    bool adopted = false;
};

// Keeps what it sees in its own members during prepare() and hands it to the Recorded only in
// adopt(). If adopt() is not called, the Recorded keeps its defaults, which is how the test tells
// the two cases apart.
class RecordingPreparation : public LateIndexPreparation
{
public:
    explicit RecordingPreparation(Recorded* recorded)
        : m_recorded(recorded)
    {
    }
    void prepare(const IndexObject& copy) override
    {
        m_paths = copy.pathsList();
        m_thread = QThread::currentThread();
    }
    void adopt() override
    {
        m_recorded->preparedPaths = m_paths;
        m_recorded->preparedOn = m_thread;
        m_recorded->adopted = true;
    }

private:
    // Not owned; the test declares its Recorded before the filing, so it outlives this object.
    Recorded* m_recorded;
    QStringList m_paths;
    QThread* m_thread = nullptr;
};

// Two indexes hold different entry objects for the same note, so they are compared by path and not
// by pointer.
QStringList pathsOf(const QList<dObjectPtr>& entries)
{
    QStringList paths;
    for (const dObjectPtr& entry : entries) {
        paths.append(entry->Path);
    }
    return paths;
}

} // namespace

class TestLateBatchFiling : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void filesAsOneAtATime_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<LateBatchFiling::Ending>("ending");
        QTest::newRow("nothing changes") << Change::None << LateBatchFiling::Ending::Swapped;
        QTest::newRow("a note updated") << Change::Updated << LateBatchFiling::Ending::FiledAfterChange;
        QTest::newRow("a note removed") << Change::Removed << LateBatchFiling::Ending::FiledAfterChange;
        QTest::newRow("a new note") << Change::Added << LateBatchFiling::Ending::FiledAfterChange;
        QTest::newRow("load canceled") << Change::Canceled << LateBatchFiling::Ending::Stopped;
    }

    void filesAsOneAtATime()
    {
        QFETCH(Change, change);
        QFETCH(LateBatchFiling::Ending, ending);
        const QList<NoteItem> open = notes(0, 40);
        // Two full steps and a part of one, so that the work has step boundaries at which a cancel
        // can leave it.
        const QList<NoteItem> closed = notes(1, 2 * LateBatchFiling::kStep + 300);
        const QList<NoteItem> other = notes(2, 700);

        auto installed = std::make_shared<IndexObject>();
        installed->IndexNotes(open, nullptr);
        installed->RebuildKeywordList(); // as the window's first fill does
        // Kept to show at the end that the swap fills the same IndexObject and does not put
        // another in its place.
        const IndexObject* const object = installed.get();
        // The shared pointer keeps this entry alive through the swap, as a window showing it
        // would.
        const dObjectPtr held = installed->dList().at(7);
        const QList<QList<int>> countsBefore = familyCounts(*installed);

        auto token = std::make_shared<CancelToken>();
        Recorded recorded;
        LateBatchFiling filing(installed, { closed, other }, token, std::make_unique<RecordingPreparation>(&recorded));
        QCOMPARE(filing.total(), int(closed.size() + other.size()));
        if (change == Change::Canceled) {
            token->cancel();
        }
        // Runs on the test's thread while the worker may still be busy with its copy.
        apply(change, *installed);
        if (change == Change::None) {
            // The worker's filing never shows in the installed index early.
            filing.future().waitForFinished();
            QCOMPARE(installed->dList().size(), open.size());
            QCOMPARE(familyCounts(*installed), countsBefore);
        }
        QStringList errors;
        // The installed index takes the late notes here, not when the future is done.
        const LateBatchFiling::Ending ended = filing.finish(&errors);
        QVERIFY(errors.isEmpty());
        // Both lists have to be counted, as the filed notes are divided between them.
        const qsizetype filedNow = installed->dList().size() + installed->eDItems().size();
        // A worker may get through everything before it hears the stop.
        if (change == Change::Canceled && ended == LateBatchFiling::Ending::Swapped) {
            QCOMPARE(filedNow, open.size() + closed.size() + other.size());
        } else {
            QCOMPARE(ended, ending);
        }
        // What the worker made for its copy is taken only with the copy, and
        // then it saw the index as installed.
        if (change != Change::Canceled) {
            // Without a cancel, adoption and swap must go together both ways; after a cancel only
            // the line below holds, that adoption implies a swap.
            QCOMPARE(recorded.adopted, ended == LateBatchFiling::Ending::Swapped);
        }
        QVERIFY(!recorded.adopted || ended == LateBatchFiling::Ending::Swapped);
        if (recorded.adopted) {
            QVERIFY(recorded.preparedOn != QThread::currentThread());
            QCOMPARE(recorded.preparedPaths, installed->pathsList());
        }

        // The late notes a stop left filed are whole steps from the start.
        const QList<NoteItem> late = closed + other;
        qsizetype lateFiled = late.size();
        if (change == Change::Canceled) {
            // A cancel row makes no other change, so whatever goes beyond the 40 open notes is
            // late notes. A stop after one step gives exactly kStep.
            lateFiled = filedNow - open.size();
            QVERIFY(lateFiled % LateBatchFiling::kStep == 0 || lateFiled == late.size());
        }
        // Built in the same order as the installed index: open notes, keyword list, change, late
        // notes. Another order could alter the serials and the order among equal keys.
        IndexObject expected;
        for (const NoteItem& each : open) {
            expected.IndexNote(each, nullptr);
        }
        expected.RebuildKeywordList();
        apply(change, expected);
        // After a stop only the notes that were really filed go in, so a partial load is held to
        // the same result.
        for (qsizetype i = 0; i < lateFiled; ++i) {
            expected.IndexNote(late.at(i), nullptr);
        }

        QCOMPARE(installed.get(), object);
        QCOMPARE(installed->pathsList(), expected.pathsList());
        QCOMPARE(installed->statusList(), expected.statusList());
        QCOMPARE(pathsOf(installed->eDItems()), pathsOf(expected.eDItems()));
        QCOMPARE(installed->ePaths(), expected.ePaths());
        for (const int kind : { NameFamilies::AllCategories, NameFamilies::AllTitles }) {
            QCOMPARE(installed->GetFamily(kind, {}), expected.GetFamily(kind, {}));
        }
        QCOMPARE(familyCounts(*installed), familyCounts(expected));
        // Both lists are brought up to date first, so the comparison doesn't depend on when each
        // was last built.
        installed->UpdateKeywordList();
        expected.UpdateKeywordList();
        QCOMPARE(installed->keywordList(), expected.keywordList());
        if (change != Change::Canceled) {
            QCOMPARE(installed->SerialNumber(), expected.SerialNumber());
        }
        // Every entry has a serial of its own, and what the window held is still found.
        QSet<int> serials;
        for (const QList<dObjectPtr>* entries : { &installed->dList(), &installed->eDItems() }) {
            for (const dObjectPtr& entry : *entries) {
                serials.insert(entry->ID);
            }
        }
        // A set drops duplicates, so equal sizes mean that no two entries share an ID.
        QCOMPARE(serials.size(), installed->dList().size() + installed->eDItems().size());
        if (change != Change::Removed && change != Change::Updated) {
            // Looked up by the pointer taken before the filing; an entry fetched afresh would not
            // show that old holders still work.
            QVERIFY(installed->arrays().positionOf(held.get()) >= 0);
        }
        // With nothing filed the first late note is used; its path is then in neither index, and
        // both must still answer alike.
        const QString last = late.at(lateFiled - 1 < 0 ? 0 : lateFiled - 1).Path;
        QCOMPARE(installed->GetPathIndex(last), expected.GetPathIndex(last));
    }
};

QTEST_GUILESS_MAIN(TestLateBatchFiling)
#include "tst_latebatchfiling.moc"
