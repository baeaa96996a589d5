/*
 * Checks searching, listing and range lookup over an in-memory index. Most tests read one shared
 * index of seven small notes, filled once in initTestCase() and left unchanged afterwards; tests
 * that need another cipher state, special text or thousands of entries build their own. Requests
 * go to IndexQuery or IndexLists, and the rows that come back are flattened into a string of
 * paths, so one comparison covers content, order and repeats. The two long scans work out their
 * expected rows with a plain loop over the same index.
 */
#include "core/index/IndexLists.h"
#include "core/index/IndexObject.h"
#include "core/index/IndexQuery.h"
#include "core/ui/controls/SearchString.h"
#include "support/IndexTestNotes.h"

#include <QScopeGuard>
#include <QSemaphore>
#include <QSet>
#include <QTest>
#include <QThreadPool>

using namespace IndexTestNotes;

namespace {

struct Spec
{
    int status;
    QString category;
    QString title;
    QString path;
    QString words;
    QString keyword;
    QString attachments;
    bool flag = false;
    QList<ToDoObject> toDos;
};

NoteItem make(const Spec& spec)
{
    NoteItem item = note(spec.status, spec.category, spec.title, spec.path);
    // The number in brackets is the length of the note's own words, which come first; title and
    // category follow. Note A gives "[14]Budget meeting Plans Work", where 14 covers "Budget
    // meeting". This lets a search scoped to notes skip the title. The last three texts go into
    // one arg() call, so a percent sign in one of them is not taken for a place marker.
    item.SearchString
        = QStringLiteral("[%1]%2 %3 %4").arg(spec.words.size()).arg(spec.words, spec.title, spec.category);
    item.Keyword = spec.keyword;
    item.AttachmentNames = spec.attachments;
    item.Flag = spec.flag;
    item.ToDos = spec.toDos;
    return item;
}

// Status 0 in index order: B F G C A; status 1: D; status 2: E.
void fill(IndexObject* index)
{
    const QList<NoteItem> notes {
        make({ 0, "Work", "Plans", "A", "Budget meeting", "big red car", "", true, { toDo("call bank", false) } }),
        make({ 0, "Home", "Plans", "B", "garden plan", "car red", "", false, { toDo("mow", true) } }),
        make({ 0, "Work", "Notes", "C", "tax forms", "", "receipt.pdf", false, {} }),
        make({ 1, "Work", "Plans", "D", "old budget", "", "", true, {} }),
        make({ 2, "work", "Misc", "E", "apple pie recipe", "", "", false, { toDo("bake", false), toDo("buy", true) } }),
        make({ 0, "Home", "Recipes", "F", "apple tart pie", "", "", false, {} }),
        encryptedNote(0, "Home", "Secret", "G"),
    };
    QStringList errors;
    index->IndexNotes(notes, &errors);
    // A failure here is recorded but returns only from fill(); the calling test carries on with
    // whatever was indexed.
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
}

// An entry that occurs twice is printed twice, as in "B A E E", so repeated to-do rows show up in
// a comparison. The paths used here contain no blanks, which keeps the joined text unambiguous.
QString paths(const QList<dObjectPtr>& entries)
{
    QStringList parts;
    for (const dObjectPtr& entry : entries) {
        parts.append(entry->Path);
    }
    return parts.join(QLatin1Char(' '));
}

} // namespace

class TestIndexQuery : public QObject
{
    Q_OBJECT

    FakeCipher m_cipher { true };
    // Must stay below m_cipher, whose address it takes: members are built in the order they are
    // declared and destroyed in reverse.
    IndexObject m_index { &m_cipher };

private Q_SLOTS:
    void initTestCase()
    {
        fill(&m_index);
        // The positions that follow from this order, B at 0 up to E at 6, are what the ranges test
        // relies on.
        QCOMPARE(paths(m_index.dList()), QStringLiteral("B F G C A D E"));
    }

    void query_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("scope");
        QTest::addColumn<bool>("flagged");
        QTest::addColumn<QString>("toDo");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("categories");
        // clang-format off
        QTest::newRow("status 0") << "" << "" << 0 << "" << "" << false << "" << "B F G C A" << "Home Work";
        // "All" in any case means the same as an empty filter, for category and title alike.
        QTest::newRow("status 1") << "All" << "all" << 1 << "" << "" << false << "" << "D" << "Work";
        QTest::newRow("status 2") << "" << "" << 2 << "" << "" << false << "" << "E" << "work";
        // Status 3 spans all the statuses in the index. E is filed under "work", yet it matches
        // "Work" and adds no second name, because names are compared without case and listed in
        // the form first met.
        QTest::newRow("all statuses, one category") << "Work" << "" << 3 << "" << "" << false << "" << "C A D E" << "Work";
        QTest::newRow("status 5") << "" << "" << 5 << "" << "" << false << "" << "" << "";
        QTest::newRow("category") << "work" << "" << 0 << "" << "" << false << "" << "C A" << "Work";
        QTest::newRow("category and title") << "Work" << "Plans" << 0 << "" << "" << false << "" << "A" << "Work";
        QTest::newRow("title across categories") << "All" << "plans" << 0 << "" << "" << false << "" << "B A" << "Home Work";
        QTest::newRow("title nobody has") << "All" << "Nothing" << 3 << "" << "" << false << "" << "" << "";
        QTest::newRow("unknown category") << "Garden" << "" << 0 << "" << "" << false << "" << "" << "";
        QTest::newRow("flagged only") << "" << "" << 3 << "" << "" << true << "" << "A D" << "Work";
        // To-do code 3 takes open and finished items, and E has one of each, so it appears twice.
        // Code 1 below keeps the open ones, and code 2 the finished ones.
        QTest::newRow("any to-do") << "" << "" << 3 << "" << "" << false << "3" << "B A E E" << "Home Work";
        QTest::newRow("open to-dos") << "" << "" << 3 << "" << "" << false << "1" << "A E" << "Work";
        QTest::newRow("all to-dos done") << "" << "" << 3 << "" << "" << false << "2" << "B" << "Home";
        // Each term has to be found, but in any field and as part of a word: A has "budget" in its
        // text and "plan" in its title "Plans". B has "plan" but no "budget" and drops out.
        QTest::newRow("two terms, any field") << "" << "" << 3 << "budget plan" << "" << false << "" << "A D" << "Work";
        QTest::newRow("case ignored") << "" << "" << 3 << "BUDGET" << "" << false << "" << "A D" << "Work";
        QTest::newRow("term in keyword") << "" << "" << 0 << "big" << "" << false << "" << "A" << "Work";
        QTest::newRow("term in attachment") << "" << "" << 0 << "RECEIPT" << "" << false << "" << "C" << "Work";
        QTest::newRow("kind:title") << "" << "" << 0 << "plans kind:title" << "" << false << "" << "B A" << "Home Work";
        QTest::newRow("kind:category") << "" << "" << 0 << "home kind:Category" << "" << false << "" << "B F G" << "Home";
        // Only the note's own words count here. B holds "garden plan", while A has "Plans" in its
        // title alone and is left out.
        QTest::newRow("kind:notes") << "" << "" << 0 << "plan kind:notes" << "" << false << "" << "B" << "Home";
        QTest::newRow("kind:note") << "" << "" << 0 << "plans kind:note" << "" << false << "" << "" << "";
        QTest::newRow("kind:att") << "" << "" << 0 << "receipt kind:att" << "" << false << "" << "C" << "Work";
        // "tax" is in C's text but not in its attachment name "receipt.pdf", so the scoped search
        // must come back empty.
        QTest::newRow("kind:attachments") << "" << "" << 0 << "tax kind:attachments" << "" << false << "" << "" << "";
        QTest::newRow("kind:todos") << "" << "" << 3 << "bank kind:todos" << "" << false << "" << "A" << "Work";
        // Within the keyword scope the words count as one phrase: A has "big red car", while B has
        // "car red" and is not found.
        QTest::newRow("kind:keyword phrase") << "" << "" << 0 << "red car kind:keyword" << "" << false << "" << "A" << "Work";
        QTest::newRow("kind:encrypted") << "" << "" << 0 << "secret kind:encrypted" << "" << false << "" << "G" << "Home";
        QTest::newRow("scope naming no field") << "" << "" << 0 << "x kind:nothing" << "" << false << "" << "" << "";
        // With the scope word taken out no term is left, so the search restricts nothing and the
        // whole of status 0 is returned.
        QTest::newRow("lone scope word") << "" << "" << 0 << "kind:title" << "" << false << "" << "B F G C A" << "Home Work";
        QTest::newRow("default scope") << "" << "" << 0 << "plans" << "title" << false << "" << "B A" << "Home Work";
        // "plans" would find B and A by title, the default scope. The scope word in the text wins,
        // and no note of status 0 has "plans" among its own words.
        QTest::newRow("scope word beats default") << "" << "" << 0 << "plans kind:notes" << "title" << false << "" << "" << "";
        // Unquoted terms may stand in any order and apart, so "apple tart pie" in F matches too.
        // The quoted form in the next row needs them side by side and keeps only E.
        QTest::newRow("terms anywhere") << "" << "" << 3 << "pie apple" << "" << false << "" << "F E" << "Home work";
        QTest::newRow("quoted phrase") << "" << "" << 3 << "\"apple pie\"" << "" << false << "" << "E" << "work";
        QTest::newRow("exact phrase") << "" << "" << 3 << SearchString::applyExactPhrase("=apple pie") << "" << false << "" << "E" << "work";
        QTest::newRow("exact phrase with scope") << "" << "" << 3 << SearchString::applyExactPhrase("=apple pie kind:notes") << "" << false << "" << "E" << "work";
        QTest::newRow("empty term after phrase") << "" << "" << 3 << "\"apple pie\" recipe" << "" << false << "" << "E" << "work";
        // The second blank produces an empty term, which must be ignored and not spoil the match.
        QTest::newRow("two blanks") << "" << "" << 3 << "apple  tart" << "" << false << "" << "F" << "Home";
        QTest::newRow("search with filters") << "Work" << "" << 3 << "plans" << "" << true << "" << "A D" << "Work";
        QTest::newRow("nothing holds it") << "" << "" << 3 << "zebra" << "" << false << "" << "" << "";
        // clang-format on
    }

    void query()
    {
        QFETCH(QString, category);
        QFETCH(QString, title);
        QFETCH(int, status);
        QFETCH(QString, search);
        QFETCH(QString, scope);
        QFETCH(bool, flagged);
        QFETCH(QString, toDo);
        QFETCH(QString, expected);
        QFETCH(QString, categories);

        IndexQuery::Request request;
        request.category = category;
        request.title = title;
        request.status = status;
        request.searchText = search;
        request.defaultScope = scope;
        request.flaggedOnly = flagged;
        request.toDoCode = toDo;
        const IndexQryResult result = IndexQuery::QryIndex(m_index, request);
        QCOMPARE(paths(result.dItemList), expected);
        QCOMPARE(result.cNames.join(QLatin1Char(' ')), categories);
        QVERIFY(!result.OtherResults);
    }

    // Both rows stem from the single entry E, so each must carry its own to-do, in the order of
    // the note, while the title is still listed once.
    void toDoRowsCarryOneToDoEach()
    {
        IndexQuery::Request request;
        request.status = 2;
        request.toDoCode = QStringLiteral("3");
        const IndexQryResult result = IndexQuery::QryIndex(m_index, request);
        QCOMPARE(result.dItemList.size(), 2);
        QCOMPARE(result.dItemList.at(0)->asToDoEntry()->toDoDisplayName, QStringLiteral("bake"));
        QCOMPARE(result.dItemList.at(1)->asToDoEntry()->toDoDisplayName, QStringLiteral("buy"));
        QCOMPARE(result.tNames, QStringList { "Misc" });
    }

    // Compares addresses, not contents: a row without to-do expansion is the index's own record.
    // The request leaves the status at its default, and the single row expected depends on that
    // leaving out D, which is also Work and Plans but has status 1.
    void keptEntriesAreTheIndexRecords()
    {
        IndexQuery::Request request;
        request.category = QStringLiteral("Work");
        request.title = QStringLiteral("Plans");
        const IndexQryResult result = IndexQuery::QryIndex(m_index, request);
        QCOMPARE(result.dItemList.size(), 1);
        QCOMPARE(result.dItemList.first().get(), m_index.dList().at(m_index.GetPathIndex("A")).get());
    }

    void lockedIndexHidesEncrypted()
    {
        // Declared before the index that is given its address, so that it outlives it. Indexing
        // the encrypted note with a locked cipher must still report no error, as fill() checks;
        // the entry just may not be found.
        FakeCipher locked(false);
        IndexObject index(&locked);
        fill(&index);
        IndexQuery::Request request;
        request.searchText = QStringLiteral("secret kind:encrypted");
        QCOMPARE(IndexQuery::QryIndex(index, request).dItemList.size(), 0);
    }

    // Unscoped searches compare case-folded text kept with each record; a term
    // must be found where a case-insensitive match of one field finds it.
    void foldedSearch_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("expected");
        // clang-format off
        QTest::newRow("accented capitals") << QStringLiteral("CAFÉ") << "P";
        QTest::newRow("accented small letters") << QStringLiteral("ærø") << "P";
        // \U takes exactly eight hex digits, so "bc" are plain letters. U+10428 is the small form
        // of U+10400, which note Q contains; each takes two UTF-16 units, so folding unit by unit
        // would miss the match.
        QTest::newRow("outside the basic plane") << QStringLiteral("\U00010428bc") << "Q";
        QTest::newRow("same case outside the plane") << QStringLiteral("\U00010400BC") << "Q";
        // Note R ends in the final sigma, whereas the capital sigma becomes the ordinary small one
        // in lower case. The two meet only through case folding, which maps both to the same
        // letter.
        QTest::newRow("greek final sigma folds") << QStringLiteral("ΟΔΟΣ") << "R";
        // R has the attachment "list.pdf" and the keyword "big". Fields joined without a boundary
        // would read "pdfbig" and give a false match.
        QTest::newRow("across two fields") << QStringLiteral("pdfbig") << "";
        QTest::newRow("attachment then keyword") << QStringLiteral("list.pdf") << "R";
        // "caf" alone would find P; the NUL behind it must count as part of the term and prevent
        // that.
        QTest::newRow("NUL in a term") << QStringLiteral("caf") + QChar(0) << "";
        // All three notes share the title, so this row shows the order of the index, R P Q, and
        // not the order P Q R in which they were added.
        QTest::newRow("title word") << QStringLiteral("TRIPS") << "R P Q";
        // clang-format on
    }

    void foldedSearch()
    {
        QFETCH(QString, search);
        QFETCH(QString, expected);
        IndexObject index;
        const QList<NoteItem> notes {
            make({ 0, "Travel", "Trips", "P", QStringLiteral("Café in Ærø"), "", "", false, {} }),
            make({ 0, "Travel", "Trips", "Q", QStringLiteral("\U00010400bc letters"), "", "", false, {} }),
            make({ 0, "Travel", "Trips", "R", QStringLiteral("οδος"), "big", "list.pdf", false, {} }),
        };
        index.IndexNotes(notes, nullptr);
        IndexQuery::Request request;
        request.status = 3;
        request.searchText = search;
        QCOMPARE(paths(IndexQuery::QryIndex(index, request).dItemList), expected);
    }

    // Showing and hiding encrypted entries changes what a search sees.
    void searchFollowsTheEncryptedEntries()
    {
        FakeCipher cipher(false);
        IndexObject index(&cipher);
        fill(&index);
        IndexQuery::Request request;
        request.status = 3;
        request.searchText = QStringLiteral("SECRET");
        QCOMPARE(paths(IndexQuery::QryIndex(index, request).dItemList), QString());
        // The cipher's state alone does not alter the index. The entry becomes searchable through
        // ToggleCryption(), and the text kept for searching has to follow the change both ways.
        cipher.unlocked = true;
        QVERIFY(index.ToggleCryption(IndexObject::ShowEncrypted, nullptr));
        QCOMPARE(paths(IndexQuery::QryIndex(index, request).dItemList), QStringLiteral("G"));
        QVERIFY(index.ToggleCryption(IndexObject::HideEncrypted, nullptr));
        QCOMPARE(paths(IndexQuery::QryIndex(index, request).dItemList), QString());
    }

    void longScanKeepsOrder_data()
    {
        QTest::addColumn<bool>("poolBusy");
        QTest::newRow("pool idle") << false;
        // Another job holds every thread of the pool until the scan is over.
        QTest::newRow("pool busy") << true;
    }

    // Enough entries for the scan to be spread over threads; order and count
    // must be those of a plain scan.
    void longScanKeepsOrder()
    {
        QFETCH(bool, poolBusy);
        IndexObject index;
        QList<NoteItem> notes;
        for (int i = 0; i < 5000; ++i) {
            // Every third note gets status 0 and the rest status 1, so index order differs from
            // creation order. The even ones, 2500 of 5000, hold the search word.
            Spec spec { i % 3 == 0 ? 0 : 1,
                        "Cat",
                        QStringLiteral("T%1").arg(i, 4, 10, QLatin1Char('0')),
                        QStringLiteral("p%1").arg(i),
                        i % 2 == 0 ? "a Needle here" : "hay" };
            notes.append(make(spec));
        }
        index.IndexNotes(notes, nullptr);
        QThreadPool* pool = QThreadPool::globalInstance();
        QSemaphore held;
        QSemaphore release;
        // Each job reports through held and then blocks on release. Acquiring one permit per
        // thread makes sure the pool is really full before the search starts, so a scan that
        // waited for a pool thread would hang here.
        if (poolBusy) {
            for (int i = 0; i < pool->maxThreadCount(); ++i) {
                pool->start([&] {
                    held.release();
                    release.acquire();
                });
            }
            held.acquire(pool->maxThreadCount());
        }
        // A failed check returns early, so the threads are freed by a guard. It is declared after
        // the semaphores and hence runs before they are destroyed, and it waits for the jobs,
        // which use them by reference. With an idle pool it releases 0 permits.
        const auto freePool = qScopeGuard([&] {
            release.release(poolBusy ? pool->maxThreadCount() : 0);
            pool->waitForDone();
        });
        IndexQuery::Request request;
        request.status = 3;
        request.searchText = QStringLiteral("needle");
        const IndexQryResult result = IndexQuery::QryIndex(index, request);
        QStringList expected;
        for (const dObjectPtr& entry : index.dList()) {
            if (entry->Path.mid(1).toInt() % 2 == 0) {
                expected.append(entry->Path);
            }
        }
        QCOMPARE(result.dItemList.size(), 2500);
        QCOMPARE(paths(result.dItemList), expected.join(QLatin1Char(' ')));
    }

    // A title in several categories, at every status: the scan spreads many
    // runs of positions over its threads, and the rows come in the order of
    // the runs (status by status, category by category), each name listed
    // once in the form first met.
    void longScanOverManyRuns()
    {
        IndexObject index;
        QList<NoteItem> notes;
        const QStringList categories { "Cat A", "cat b", "Cat C", "CAT A" };
        // Remainders by 3, 4, 5 and 7 mix the status, category, title and text. "Cat A" and "CAT
        // A" are one category in two spellings, which makes 3 statuses times 3 categories, or 9
        // runs for the title "same".
        for (int i = 0; i < 6000; ++i) {
            const QString category = categories.at(i % categories.size());
            const QString title = i % 5 == 0 ? QStringLiteral("Other") : (i % 2 == 0 ? "Same" : "SAME");
            Spec spec { i % 3, category, title, QStringLiteral("p%1").arg(i), i % 7 == 0 ? "hay" : "a Needle here" };
            notes.append(make(spec));
        }
        index.IndexNotes(notes, nullptr);
        IndexQuery::Request request;
        request.status = 3;
        request.category = QStringLiteral("All");
        request.title = QStringLiteral("same");
        request.searchText = QStringLiteral("needle");
        const IndexQryResult result = IndexQuery::QryIndex(index, request);

        QStringList expected;
        QStringList expectedCategories;
        QStringList expectedTitles;
        QSet<QString> seen;
        // One set serves both kinds of name. The prefix "c" or "t" keeps a category and a title
        // with the same text from hiding each other.
        const auto listOnce = [&](const QString& name, QStringList* names, const QString& kind) {
            if (!seen.contains(kind + name.toCaseFolded())) {
                seen.insert(kind + name.toCaseFolded());
                names->append(name);
            }
        };
        for (int status = 0; status < 3; ++status) {
            for (const QString& category : index.GetFamily(NameFamilies::CategoriesOfTitle, QStringLiteral("same"))) {
                const auto [first, last] = index.arrays().keyRange(status, category, QStringLiteral("same"));
                // A negative first means that the status has no such key. Without the test, a
                // range of -1 to -1 would run once and read position -1.
                for (int i = first; first >= 0 && i <= last; ++i) {
                    const dObject& entry = *index.dList().at(i);
                    if (entry.Path.mid(1).toInt() % 7 != 0) {
                        expected.append(entry.Path);
                        listOnce(entry.cName, &expectedCategories, QStringLiteral("c"));
                        listOnce(entry.tName, &expectedTitles, QStringLiteral("t"));
                    }
                }
            }
        }
        // Of 6000 notes, 1200 are titled "Other" and 686 of the remaining 4800 say "hay", which
        // leaves 4114 rows.
        QVERIFY(expected.size() > 2048);
        QCOMPARE(paths(result.dItemList), expected.join(QLatin1Char(' ')));
        QCOMPARE(expectedCategories.size(), 3);
        QCOMPARE(result.cNames, expectedCategories);
        QCOMPARE(expectedTitles.size(), 1);
        QCOMPARE(result.tNames, expectedTitles);
    }

    void lists_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("showEncrypted");
        QTest::addColumn<bool>("sort");
        QTest::addColumn<QString>("categories");
        QTest::addColumn<QString>("titles");
        QTest::addColumn<QString>("entries");
        // clang-format off
        QTest::newRow("details of status 0") << "details" << 0 << true << false << "Home Work" << "Plans Recipes Secret Notes" << "B F G C A";
        // Hiding encrypted entries removes G and, with it, the title "Secret", which no other note
        // has.
        QTest::newRow("details without encrypted") << "Details" << 0 << false << false << "Home Work" << "Plans Recipes Notes" << "B F C A";
        QTest::newRow("details of status 1") << "details" << 1 << true << false << "Work" << "Plans" << "D";
        QTest::newRow("details of all") << "details" << 3 << true << false << "Home Work" << "Plans Recipes Secret Notes Misc" << "B F G C A D E";
        QTest::newRow("category any case") << "Category" << 3 << true << false << "Home Work" << "" << "";
        QTest::newRow("title sorted") << "title" << 0 << true << true << "" << "Notes Plans Recipes Secret" << "";
        // The sort flag is set but has no effect for this kind: titles stay in the order first
        // met, Plans from B up to Notes from C. The "title" row above does sort them.
        QTest::newRow("cat&title never sorted") << "cat&Title" << 0 << true << true << "Home Work" << "Plans Recipes Secret Notes" << "";
        QTest::newRow("unknown kind") << "everything" << 0 << true << true << "" << "" << "";
        QTest::newRow("status with no entries") << "details" << 4 << true << false << "" << "" << "";
        // clang-format on
    }

    void lists()
    {
        QFETCH(QString, kind);
        QFETCH(int, status);
        QFETCH(bool, showEncrypted);
        QFETCH(bool, sort);
        QFETCH(QString, categories);
        QFETCH(QString, titles);
        QFETCH(QString, entries);
        const IndexQryResult result = IndexLists::GetIndexList(m_index, kind, status, showEncrypted, sort);
        QCOMPARE(result.cNames.join(QLatin1Char(' ')), categories);
        QCOMPARE(result.tNames.join(QLatin1Char(' ')), titles);
        QCOMPARE(paths(result.dItemList), entries);
    }

    void emptyIndexListsNothing()
    {
        const IndexObject empty;
        QCOMPARE(IndexLists::GetIndexList(empty, QStringLiteral("details"), 3, true, false).dItemList.size(), 0);
        // The pair -1, -1 stands for "no range"; callers must test for it before using either
        // number as a position.
        QCOMPARE(IndexLists::GetIndexRange(empty, 0, {}, {}), std::make_pair(-1, -1));
    }

    void ranges_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        // clang-format off
        QTest::newRow("status block") << 0 << "" << "Plans" << 0 << 4;
        // Without a category the title is ignored, as in the row above. "All" as title also sets
        // no limit, so Work starts at C, position 3.
        QTest::newRow("category runs to block end") << 0 << "Work" << "All" << 3 << 4;
        // The range begins at the key but ends with the status block, not with the key: Home and
        // Recipes is only F at position 1, yet the last position is 4.
        QTest::newRow("key runs to block end") << 0 << "Home" << "Recipes" << 1 << 4;
        QTest::newRow("last status") << 2 << "" << "" << 6 << 6;
        QTest::newRow("missing key") << 0 << "Home" << "Nothing" << -1 << -1;
        QTest::newRow("status out of range") << 7 << "" << "" << -1 << -1;
        // clang-format on
    }

    void ranges()
    {
        QFETCH(int, status);
        QFETCH(QString, category);
        QFETCH(QString, title);
        QFETCH(int, first);
        QFETCH(int, last);
        QCOMPARE(IndexLists::GetIndexRange(m_index, status, category, title), std::make_pair(first, last));
    }
};

QTEST_GUILESS_MAIN(TestIndexQuery)
#include "tst_indexquery.moc"
