#include "core/index/EntryTextPool.h"
#include "core/index/IndexEntryBuilder.h"
#include "core/index/IndexObject.h"
#include "core/index/IndexSlabs.h"
#include "core/index/IndexTextList.h"
#include "core/index/SearchText.h"
#include "support/IndexTestNotes.h"

#include <QTest>

#include <thread>
#include <vector>

using namespace IndexTestNotes;

// The room the loaded index's lasting blocks take: they lie packed in slabs,
// a slab goes back to the system with its last block, and what comes and
// goes (a note saved) stays with malloc.
class TestIndexSlabs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        if (!IndexSlabs::enabled()) {
            QSKIP("every block is malloc's under AddressSanitizer");
        }
    }

    // Blocks made on a thread that has ended, let go of on another, give
    // every slab back, however many slabs (and lone large blocks) they took.
    void slabsGoBackWithTheirLastBlock_data()
    {
        QTest::addColumn<int>("blocks");
        QTest::addColumn<int>("size");
        QTest::newRow("one small block") << 1 << 24;
        QTest::newRow("several slabs of small blocks") << 200000 << 40;
        QTest::newRow("blocks too large for a slab") << 5 << 300000;
    }
    void slabsGoBackWithTheirLastBlock()
    {
        QFETCH(int, blocks);
        QFETCH(int, size);
        const std::size_t before = IndexSlabs::mappedBytes();
        std::vector<void*> made;
        std::thread filler([&] {
            const IndexSlabs::Scope inSlabs(true);
            for (int i = 0; i < blocks; ++i) {
                auto* block = static_cast<char*>(IndexSlabs::allocate(std::size_t(size), 8));
                block[0] = char(i);
                block[size - 1] = char(i);
                made.push_back(block);
            }
        });
        filler.join();
        QVERIFY(IndexSlabs::mappedBytes() >= before + std::size_t(blocks) * std::size_t(size));
        for (int i = 0; i < blocks; ++i) {
            const auto* block = static_cast<const char*>(made[std::size_t(i)]);
            QCOMPARE(reinterpret_cast<std::uintptr_t>(block) % 8, std::uintptr_t(0));
            QCOMPARE(block[0], char(i)); // no block overlaps another
            QCOMPARE(block[size - 1], char(i));
            QVERIFY(IndexSlabs::holds(block));
        }
        for (void* block : made) {
            IndexSlabs::release(block);
        }
        QCOMPARE(IndexSlabs::mappedBytes(), before);
    }

    // The index's texts and lists made in a scope come back as they went in
    // and outlive it; copied or grown outside it, they stay whole.
    void textsAndListsInSlabsHoldTheirValues()
    {
        const QString title = QStringLiteral("Plans for the Ærø trip");
        const QString longText = QString(200000, QLatin1Char('x')) + QStringLiteral(" End");
        IndexText text;
        IndexTextList list;
        SearchText search;
        {
            const IndexSlabs::Scope inSlabs(true);
            text = IndexText(title);
            list.append(IndexText(QStringLiteral("first")));
            search = longText;
            QVERIFY(IndexSlabs::holds(text.heapBlock()));
            QVERIFY(IndexSlabs::holds(list.heapBlock()));
            QVERIFY(IndexSlabs::holds(search.heapBlock()));
        }
        for (int i = 0; i < 100; ++i) {
            list.append(IndexText(QString::number(i)));
        }
        QVERIFY(IndexSlabs::holds(list.heapBlock())); // grown where it was made
        const SearchText copied = search;
        QVERIFY(!IndexSlabs::holds(copied.heapBlock()));
        QCOMPARE(QString(text), title);
        QCOMPARE(QString(list.at(0)), QStringLiteral("first"));
        QCOMPARE(QString(list.at(100)), QStringLiteral("99"));
        QCOMPARE(search.toString(), longText);
        QCOMPARE(copied.toString(), longText);
    }

    // A load builds its entries in the slabs, equal names shared through the
    // pool; a note filed on its own, as a save files it, lies with malloc.
    void loadedEntriesLieInSlabsASavedOneDoesNot()
    {
        EntryTextPool pool;
        NoteItem item
            = note(0, QStringLiteral("Work"), QStringLiteral("Plans"), QStringLiteral(":Work:Plans:a.Quillmo"));
        item.ToDos = { toDo(QStringLiteral("call"), false, QStringLiteral("5/1/2024")) };
        IndexEntryBuilder::Built first;
        IndexEntryBuilder::Built second;
        {
            const IndexSlabs::Scope inSlabs(true);
            QVERIFY(IndexEntryBuilder::build(item, 1, nullptr, &first, nullptr, &pool));
            QVERIFY(IndexEntryBuilder::build(item, 2, nullptr, &second, nullptr, &pool));
        }
        QVERIFY(IndexSlabs::holds(first.entry.get()));
        QVERIFY(IndexSlabs::holds(first.entry->Path.heapBlock()));
        QVERIFY(first.entry->cName.sharesWith(second.entry->cName));
        QVERIFY(first.entry->tName.sharesWith(second.entry->tName));
        QVERIFY(first.record->foldedText.sharesWith(second.record->foldedText));
        QCOMPARE(QString(first.entry->toDos->toDoStrings.at(0)), QStringLiteral("call"));

        IndexObject index;
        QVERIFY(index.IndexNote(item, nullptr));
        const dObjectPtr saved = index.dList().at(0);
        QVERIFY(!IndexSlabs::holds(saved.get()));
        QVERIFY(!IndexSlabs::holds(saved->Path.heapBlock()));
        QCOMPARE(QString(saved->tName), QStringLiteral("Plans"));
    }
};

QTEST_GUILESS_MAIN(TestIndexSlabs)
#include "tst_indexslabs.moc"
