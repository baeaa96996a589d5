/*
 * Checks a cache of browser lists against the same lists worked out anew from the index. Each test
 * fills an IndexObject, asks a BrowserListCache for lists by status, and compares entries, names
 * and date orders with what IndexQuery, IndexLists or a plain stable sort give. Where the index
 * changes in between, the cache has been filled beforehand, so a list left over from the earlier
 * state shows up as a difference. The last test hands over lists made on a copy of the index,
 * which needs a fixed order: prime on the copy, swap the copy in, then adopt.
 */
#include "core/browser/BrowserListCache.h"
#include "core/browser/BrowserListPriming.h"
#include "core/browser/DetailsCells.h"
#include "core/index/IndexLists.h"
#include "core/index/IndexObject.h"
#include "core/index/IndexQuery.h"
#include "support/BrowserFixture.h"
#include "support/IndexTestNotes.h"

#include <QTest>

#include <algorithm>
#include <numeric>

using namespace IndexTestNotes;

namespace {

// The fixture's notes and more: a third status, a status outside the slider's
// (listed only by the whole index's list), an encrypted note shown in the
// clear, names that differ only in letter case, and more tied dates.
QList<NoteItem> notes()
{
    // The fixture's notes come first and keep their positions: one test edits the item at index 2
    // and another splits the list after the first three.
    QList<NoteItem> all = BrowserFixture::notes();
    NoteItem other = note(2, QStringLiteral("work"), QStringLiteral("old"), QStringLiteral("work:old:lower.Quillmo"));
    other.ModDateNum = QStringLiteral("2024-04-01 12:00:00");
    all.append(other);
    NoteItem otherAgain
        = note(2, QStringLiteral("Home"), QStringLiteral("Garden"), QStringLiteral("Home:Garden:b.Quillmo"));
    otherAgain.ModDateNum = QStringLiteral("2024-05-10 09:00:00");
    all.append(otherAgain);
    NoteItem odd = note(5, QStringLiteral("Odd"), QStringLiteral("Status"), QStringLiteral("Odd:Status:five.Quillmo"));
    all.append(odd);
    NoteItem sealed
        = encryptedNote(0, QStringLiteral("Vault"), QStringLiteral("Keys"), QStringLiteral("Vault:Keys:k.Quillmo"));
    sealed.ModDateNum = QStringLiteral("2024-05-09 18:00:00");
    all.append(sealed);
    NoteItem sealedAlone
        = encryptedNote(1, QStringLiteral("A"), QStringLiteral("BD"), QStringLiteral("A:BD:s.Quillmo"));
    all.append(sealedAlone);
    return all;
}

// Keeps the list order, so a failed comparison reports a readable path and not a pointer.
QStringList pathsOf(const QList<dObjectPtr>& entries)
{
    QStringList paths;
    for (const dObjectPtr& entry : entries) {
        paths.append(entry->Path);
    }
    return paths;
}

// A stable sort of the list order on the date texts: what a details fill on
// the date key gives, worked out the slow way.
std::vector<int> textOrder(const QList<dObjectPtr>& entries, int dateCol, int direction)
{
    std::vector<int> order(std::size_t(entries.size()));
    // The result holds positions into entries, not entries: 2, 0, 1 means that the third entry is
    // shown first.
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const QString& da = DetailsCells::sortableDate(*entries.at(a), dateCol);
        const QString& db = DetailsCells::sortableDate(*entries.at(b), dateCol);
        // Descending swaps the operands instead of reversing the ascending result, so equal dates
        // keep their list order both ways. For the dates b, a, b ascending gives 1, 0, 2 and
        // descending 0, 2, 1; a reversal would give 2, 0, 1.
        return direction == -1 ? db < da : da < db;
    });
    return order;
}

// Compares everything the cache offers for one status with a fresh result. A failing QCOMPARE or
// QVERIFY returns from this function alone, so the callers look at QTest::currentTestFailed() and
// stop by themselves.
void compareWithFresh(BrowserListCache& cache, const IndexObject& index, int status)
{
    IndexQuery::Request request;
    request.status = status;
    const IndexQryResult fresh = IndexQuery::QryIndex(index, request);
    // Held until the end, because dateOrder knows a list by its identity: an equal list built here
    // would get no order.
    const IndexQryResult kept = cache.plainQuery(index, status);
    QCOMPARE(pathsOf(kept.dItemList), pathsOf(fresh.dItemList));
    QVERIFY(kept.dItemList == fresh.dItemList); // the index's own entries
    QCOMPARE(kept.cNames, fresh.cNames);
    QCOMPARE(kept.tNames, fresh.tNames);
    // Both settings are asked of the same cache in turn, so a result kept for one and handed out
    // for the other would differ from the fresh one.
    for (const bool showEncrypted : { true, false }) {
        QCOMPARE(cache.categories(index, status, showEncrypted),
                 IndexLists::GetIndexList(index, QStringLiteral("category"), status, showEncrypted, false).cNames);
        const IndexQryResult listed
            = IndexLists::GetIndexList(index, QStringLiteral("details"), status, showEncrypted, false);
        const IndexQryResult keptListed = cache.detailsList(index, status, showEncrypted);
        QCOMPARE(pathsOf(keptListed.dItemList), pathsOf(listed.dItemList));
        QCOMPARE(keptListed.cNames, listed.cNames);
        QCOMPARE(keptListed.tNames, listed.tNames);
    }
    // Column 1 is the modification date, column 2 the creation date. The look-up comes after the
    // category and details calls, so it also shows that those did not displace the plain list.
    for (const int dateCol : { 1, 2 }) {
        for (const int direction : { -1, 1 }) {
            const std::vector<int>* order = cache.dateOrder(kept.dItemList, dateCol, direction);
            if (kept.dItemList.isEmpty()) {
                // An empty list has no order at all: a null pointer, not a pointer to an empty
                // vector.
                QVERIFY(!order);
                continue;
            }
            QVERIFY(order);
            QCOMPARE(*order, textOrder(kept.dItemList, dateCol, direction));
        }
    }
}

// Builds the notes anew and returns a copy, which a test can edit without touching the index. An
// unknown path gives a default NoteItem.
NoteItem byPath(const QString& path)
{
    const QList<NoteItem> all = notes();
    for (const NoteItem& note : all) {
        if (note.Path == path) {
            return note;
        }
    }
    return {};
}

} // namespace

// Each slot builds its own index and cache, so nothing kept passes from one test or data row to
// the next.
class TestBrowserListCache : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keptListsEqualAFreshQuery_data();
    void keptListsEqualAFreshQuery();
    void onlyKeptListsHaveAnOrder();
    void theWholeListIsTheKeptOneWhereTheyAgree();
    void aDateOfAnotherShapeLeavesTheSortToTheTable();
    void switchedOffWorksEverythingOutAfresh();
    void primedListsAreTakenOverWhileInStep_data();
    void primedListsAreTakenOverWhileInStep();
};

void TestBrowserListCache::keptListsEqualAFreshQuery_data()
{
    // The statuses in the order they are asked for, with 3 for the whole index. The same visits
    // run before and after the change; an empty change repeats them on an untouched index.
    QTest::addColumn<QList<int>>("visits");
    QTest::addColumn<QString>("change");
    // The order of visits decides how an order is reached: a status after all
    // three filters the kept order, all three after each status merges theirs.
    // clang-format off
    QTest::newRow("each status, then all")     << QList<int> { 0, 1, 2, 3 } << QString();
    QTest::newRow("all, then each status")     << QList<int> { 3, 0, 1, 2 } << QString();
    QTest::newRow("open and all, to and fro")  << QList<int> { 0, 3, 0, 3 } << QString();
    QTest::newRow("a note removed")            << QList<int> { 0, 1, 2, 3 } << QStringLiteral("remove");
    QTest::newRow("a save changed a date")     << QList<int> { 3, 0, 1, 2 } << QStringLiteral("redate");
    QTest::newRow("a save changed the key")    << QList<int> { 0, 3, 1 } << QStringLiteral("rekey");
    QTest::newRow("a note added")              << QList<int> { 3, 2 } << QStringLiteral("add");
    QTest::newRow("the index loaded again")    << QList<int> { 0, 3 } << QStringLiteral("reload");
    QTest::newRow("the encrypted notes hidden") << QList<int> { 3, 0, 1 } << QStringLiteral("hide");
    // clang-format on
}

void TestBrowserListCache::keptListsEqualAFreshQuery()
{
    QFETCH(QList<int>, visits);
    QFETCH(QString, change);
    FakeCipher cipher(true);
    // The index is given a pointer to the cipher, so the cipher is declared first and outlives it.
    IndexObject index(&cipher);
    QStringList errors;
    index.IndexNotes(notes(), &errors);
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
    BrowserListCache cache;
    // This round fills the cache. Without it the second round would have no earlier lists that
    // could wrongly come back.
    for (const int status : visits) {
        compareWithFresh(cache, index, status);
        if (QTest::currentTestFailed()) {
            return;
        }
    }

    QString error;
    if (change == QLatin1String("remove")) {
        QVERIFY(index.RemoveNote(QStringLiteral("A:Plans:bar.Quillmo"), &error));
    } else if (change == QLatin1String("redate") || change == QLatin1String("rekey")) {
        NoteItem saved = byPath(QStringLiteral("AB:D:banana.Quillmo"));
        // A save is played as a removal and a new indexing under the same path. The new date moves
        // the note in the date order; rekey also sets its status and category, which bears on the
        // status lists and the category names.
        QVERIFY(index.RemoveNote(saved.Path, &error));
        saved.ModDateNum = QStringLiteral("2024-05-11 07:00:00");
        if (change == QLatin1String("rekey")) {
            saved.Status = 1;
            saved.Category = QStringLiteral("Work");
        }
        QVERIFY2(index.IndexNote(saved, &error), qPrintable(error));
    } else if (change == QLatin1String("add")) {
        NoteItem added = note(2, QStringLiteral("New"), QStringLiteral("One"), QStringLiteral("New:One:n.Quillmo"));
        // The same date as the "work:old" note of status 2, so the two tie and their order rests
        // on the list order alone.
        added.ModDateNum = QStringLiteral("2024-04-01 12:00:00");
        QVERIFY2(index.IndexNote(added, &error), qPrintable(error));
    } else if (change == QLatin1String("reload")) {
        // The same notes go in again, so the paths equal the earlier ones. It takes the comparison
        // of the entries themselves in compareWithFresh to tell a list kept from before the
        // reload.
        index.Initialize();
        index.IndexNotes(notes(), &errors);
    } else if (change == QLatin1String("hide")) {
        // No note is added, removed or saved here, yet the lists change, so the cache has to
        // notice this kind of change as well.
        QVERIFY2(index.ToggleCryption(IndexObject::HideEncrypted, &error), qPrintable(error));
    }
    for (const int status : visits) {
        compareWithFresh(cache, index, status);
        if (QTest::currentTestFailed()) {
            return;
        }
    }
}

void TestBrowserListCache::onlyKeptListsHaveAnOrder()
{
    IndexObject index;
    BrowserFixture::fill(&index);
    BrowserListCache cache;
    const IndexQryResult open = cache.plainQuery(index, 0);
    QVERIFY(cache.dateOrder(open.dItemList, 1, -1));
    // The same entries in a list of their own are not known.
    QList<dObjectPtr> copy;
    // Appending one by one gives the copy storage of its own; a plain assignment would share the
    // storage of the kept list.
    for (const dObjectPtr& entry : open.dItemList) {
        copy.append(entry);
    }
    QVERIFY(!cache.dateOrder(copy, 1, -1));
    // The directions are -1 and 1. With 0 even a known list gives null.
    QVERIFY(!cache.dateOrder(open.dItemList, 1, 0));
    // Once the index changes, the kept lists go at the next look-up.
    QString error;
    QVERIFY(index.RemoveNote(open.dItemList.first()->Path, &error));
    // Asking for another status is enough to drop the list of status 0. The local variable still
    // holds that list, so it can be offered to dateOrder once more.
    cache.plainQuery(index, 1);
    QVERIFY(!cache.dateOrder(open.dItemList, 1, -1));
}

void TestBrowserListCache::theWholeListIsTheKeptOneWhereTheyAgree()
{
    IndexObject index;
    BrowserFixture::fill(&index);
    BrowserListCache cache;
    for (int status = 0; status <= 3; ++status) {
        const IndexQryResult listed = cache.detailsList(index, status, false);
        // Getting an order shows that detailsList returned the kept list itself and not an equal
        // one. An empty list is let through, since it has no order to show.
        QVERIFY(listed.dItemList.isEmpty() || cache.dateOrder(listed.dItemList, 1, -1));
        QVERIFY(listed.dItemList
                == IndexLists::GetIndexList(index, QStringLiteral("details"), status, false, false).dItemList);
    }
}

void TestBrowserListCache::aDateOfAnotherShapeLeavesTheSortToTheTable()
{
    QList<NoteItem> all = notes();
    // Without leading zeros the text order no longer follows time: "2024-4-1" sorts after
    // "2024-10-1", because 4 is greater than 1. One such date makes the cache give no order for
    // the column.
    all[2].ModDateNum = QStringLiteral("2024-4-1 12:00");
    IndexObject index;
    QStringList errors;
    index.IndexNotes(all, &errors);
    BrowserListCache cache;
    const IndexQryResult open = cache.plainQuery(index, 0);
    QVERIFY(!cache.dateOrder(open.dItemList, 1, -1));
    // The creation dates all have the shape.
    QVERIFY(cache.dateOrder(open.dItemList, 2, -1));
    QCOMPARE(*cache.dateOrder(open.dItemList, 2, -1), textOrder(open.dItemList, 2, -1));
}

void TestBrowserListCache::switchedOffWorksEverythingOutAfresh()
{
    IndexObject index;
    BrowserFixture::fill(&index);
    BrowserListCache cache;
    // Set before the first query, so there is no list from an enabled phase.
    cache.setEnabled(false);
    for (int status = 0; status <= 3; ++status) {
        IndexQuery::Request request;
        request.status = status;
        const IndexQryResult kept = cache.plainQuery(index, status);
        QVERIFY(kept.dItemList == IndexQuery::QryIndex(index, request).dItemList);
        QVERIFY(!cache.dateOrder(kept.dItemList, 1, -1));
    }
}

void TestBrowserListCache::primedListsAreTakenOverWhileInStep_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("enabled");
    // The lists are primed for a copy that takes the index's place, as the
    // late notes' worker does; a save after the swap leaves them behind.
    // clang-format off
    QTest::newRow("open notes, the copy swapped in")   << 0 << QString() << true;
    QTest::newRow("all three, the copy swapped in")    << 3 << QString() << true;
    QTest::newRow("a note removed after the swap")     << 0 << QStringLiteral("remove") << true;
    QTest::newRow("the encrypted notes hidden after")  << 1 << QStringLiteral("hide") << true;
    QTest::newRow("the cache switched off")            << 0 << QString() << false;
    // clang-format on
}

void TestBrowserListCache::primedListsAreTakenOverWhileInStep()
{
    QFETCH(int, status);
    QFETCH(QString, change);
    QFETCH(bool, enabled);
    FakeCipher cipher(true);
    const QList<NoteItem> all = notes();
    IndexObject installed(&cipher);
    QStringList errors;
    // The index starts with three notes; the copy below receives the rest, so the primed lists
    // describe a fuller index than the one the cache has seen.
    installed.IndexNotes(all.mid(0, 3), &errors);
    BrowserListCache cache;
    cache.setEnabled(enabled);
    cache.plainQuery(installed, status); // what the window shows first

    IndexObject copy = installed;
    copy.IndexNotes(all.mid(3), &errors);
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
    BrowserListCache primed;
    primed.prime(copy, status, true, 1, -1);
    const QList<dObjectPtr> made = primed.plainQuery(copy, status).dItemList;
    // A copy of the order, since the pointer refers to data inside primed, which is moved from
    // below.
    const std::vector<int> madeOrder = *primed.dateOrder(made, 1, -1);
    // The copy moves into place and leaves an empty index behind. The primed lists must still
    // count as in step after this move.
    installed = std::exchange(copy, IndexObject(&cipher));
    cache.adopt(std::move(primed));
    // The adopting cache has taken the lists out of primed, and this holds for the switched-off
    // cache too.
    QVERIFY(!primed.dateOrder(made, 1, -1));

    QString error;
    if (change == QLatin1String("remove")) {
        QVERIFY(installed.RemoveNote(QStringLiteral("A:Plans:bar.Quillmo"), &error));
    } else if (change == QLatin1String("hide")) {
        QVERIFY2(installed.ToggleCryption(IndexObject::HideEncrypted, &error), qPrintable(error));
    }
    const QList<dObjectPtr> shown = cache.plainQuery(installed, status).dItemList;
    // In step, the primed list itself comes back, with the order made for it.
    const bool taken = enabled && change.isEmpty();
    // Equal data pointers mean one shared list, which equal contents would not prove. The local
    // made keeps the primed storage alive, so its address cannot be reused by a new list.
    QCOMPARE(shown.constData() == made.constData(), taken);
    if (taken) {
        QCOMPARE(*cache.dateOrder(shown, 1, -1), madeOrder);
    }
    if (!enabled) {
        // Off, it kept nothing of what was primed.
        IndexQuery::Request request;
        request.status = status;
        QVERIFY(shown == IndexQuery::QryIndex(installed, request).dItemList);
        QVERIFY(!cache.dateOrder(shown, 1, -1));
        return;
    }
    // The other statuses were not the ones primed, so this covers adopted lists and newly worked
    // out ones side by side.
    for (int each = 0; each <= 3; ++each) {
        compareWithFresh(cache, installed, each);
        if (QTest::currentTestFailed()) {
            return;
        }
    }

    // The window's own object does the same through the late notes' worker.
    IndexObject next = installed;
    // This time with encrypted notes hidden, column 2 and ascending. Again prepare runs on the
    // copy before the swap and adopt after it, now on a cache that already holds lists.
    BrowserListPriming priming(cache, { status, false, 2, 1 });
    priming.prepare(next);
    installed = std::exchange(next, IndexObject(&cipher));
    priming.adopt();
    for (int each = 0; each <= 3; ++each) {
        compareWithFresh(cache, installed, each);
        if (QTest::currentTestFailed()) {
            return;
        }
    }
}

// Runs on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestBrowserListCache)
#include "tst_browserlistcache.moc"
