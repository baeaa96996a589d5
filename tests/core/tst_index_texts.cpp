#include "core/index/FoldedText.h"
#include "core/index/IndexEntryBuilder.h"
#include "core/index/IndexingArrays.h"
#include "core/index/SealedTexts.h"
#include "core/index/SearchText.h"
#include "core/index/TextPool.h"

#include <QRandomGenerator>
#include <QTest>

// The compact forms in which the index keeps its texts: what goes in comes
// back exactly, and equal texts are held once.
class TestIndexTexts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A search text gives back the text as written from its folded bytes and
    // packed case changes, whatever letters the changes are made of.
    void searchTextGivesBackTheWrittenText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("changesKept");

        // clang-format off
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("nothing to fold") << QStringLiteral("plain words, 42.") << false;
        QTest::newRow("capitals of ASCII") << QStringLiteral("The Cat sat On the MAT") << true;
        QTest::newRow("capital at the very start") << QStringLiteral("A") << true;
        QTest::newRow("capital at the very end") << QStringLiteral("end of texT") << true;
        QTest::newRow("gap over a seven-bit number")
            << QStringLiteral("A") + QString(300, QLatin1Char('x')) + QStringLiteral("B") << true;
        QTest::newRow("letters of two bytes") << QStringLiteral("Ærø and ΟΔΟΣ, Café") << true;
        QTest::newRow("a letter the capital rule misses (Kelvin sign)") << QStringLiteral("5 \u212A and K") << true;
        QTest::newRow("a title-case letter") << QStringLiteral("\u01C5 and \u01C4") << true;
        QTest::newRow("outside the basic plane") << QStringLiteral("\U00010400 and \U00010428") << true;
        QTest::newRow("a lone surrogate") << QStringLiteral("A") + QChar(0xD800) + QStringLiteral("B") << true;
        QTest::newRow("field breaks") << QStringLiteral("Big") + QChar(0) + QStringLiteral("List") << true;
        QTest::newRow("a sealed field") << QStringLiteral("QM1.1.8.TeNclu6Gn0OUKDESZL3v-A.56-sNSYcCQvyXWbhlRL6TQ") << true;
        QTest::newRow("capitals only") << QString(40, QLatin1Char('Q')) << true;
        QTest::newRow("letters the capital rule misses, throughout: kept as written")
            << QString(10, QChar(0x212A)) << false;
        // clang-format on
    }
    void searchTextGivesBackTheWrittenText()
    {
        QFETCH(QString, text);
        QFETCH(bool, changesKept);
        const SearchText search(text);
        QCOMPARE(search.toString(), text);
        QCOMPARE(search.folded(), FoldedText::fold(text));
        QCOMPARE(!search.caseChanges().isEmpty(), changesKept);
        // A change takes a byte or two: the changes never outgrow the text.
        QVERIFY(search.caseChanges().size() <= 2 * text.size());
        QVERIFY(search == SearchText(text));
        // Part of a longer text, without a string of its own.
        const QString longer = QStringLiteral("Before ") + text;
        SearchText part;
        part.assign(QStringView(longer).sliced(7));
        QCOMPARE(part.toString(), text);
        QVERIFY(part == search);
    }

    // A search text's block is its own: a copy holds an equal one of its own
    // (nothing is shared, so nothing is counted), a move hands the block on
    // and leaves an empty text, and an empty text holds no block at all.
    void searchTextKeepsItsOwnBlock_data()
    {
        QTest::addColumn<QString>("text");

        QTest::newRow("empty") << QString();
        QTest::newRow("nothing to fold") << QStringLiteral("plain words");
        QTest::newRow("case changes") << QStringLiteral("The Cat sat On the MAT");
        QTest::newRow("kept as written") << QString(10, QChar(0x212A));
    }
    void searchTextKeepsItsOwnBlock()
    {
        QFETCH(QString, text);
        SearchText original(text);
        QCOMPARE(original.heapBlock() == nullptr, text.isEmpty());
        QCOMPARE(original.isEmpty(), text.isEmpty());

        SearchText copy(original);
        QCOMPARE(copy.toString(), text);
        QVERIFY(copy == original);
        QCOMPARE(copy.pairs(), original.pairs());
        QCOMPARE(copy.caseChanges(), original.caseChanges());
        QCOMPARE(copy.heapBlock() == original.heapBlock(), text.isEmpty());

        const void* block = original.heapBlock();
        SearchText moved(std::move(original));
        QCOMPARE(moved.heapBlock(), block);
        QCOMPARE(moved.toString(), text);
        QVERIFY(original.isEmpty()); // NOLINT: read after the move on purpose
        QVERIFY(original.heapBlock() == nullptr);
        QCOMPARE(original.folded(), QByteArrayView());

        // Assigned over, the copy reads the new text; emptied, it lets its block go.
        copy = moved;
        copy = copy; // NOLINT: assigned to itself on purpose
        QCOMPARE(copy.toString(), text);
        copy = QStringLiteral("Other Words");
        QCOMPARE(copy.toString(), QStringLiteral("Other Words"));
        QCOMPARE(moved.toString(), text);
        copy = QString();
        QVERIFY(copy.heapBlock() == nullptr);
        QCOMPARE(copy.toString(), QString());
    }

    // Equal texts end up in one block; values, and empty or null texts, stay
    // as they were.
    void poolHoldsEqualTextsOnce_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("held");

        QTest::newRow("one day, three times") << QStringList { "12/4/2016", "12/4/2016", "12/4/2016" } << 1;
        QTest::newRow("two priorities") << QStringList { "Low", "High", "Low", "High" } << 2;
        QTest::newRow("case tells texts apart") << QStringList { "low", "Low" } << 2;
        QTest::newRow("empty texts are not held") << QStringList { "", QString(), "Low" } << 1;
    }
    void poolHoldsEqualTextsOnce()
    {
        QFETCH(QStringList, texts);
        QFETCH(int, held);
        QStringList copies;
        for (const QString& text : std::as_const(texts)) {
            // A block of its own, as a note record's text would have.
            copies.append(text.isNull() ? QString() : QString(text.constData(), text.size()));
        }
        TextPool pool;
        for (QString& copy : copies) {
            pool.share(copy);
        }
        QCOMPARE(pool.size(), qsizetype(held));
        for (qsizetype i = 0; i < texts.size(); ++i) {
            QCOMPARE(copies.at(i), texts.at(i));
            QCOMPARE(copies.at(i).isNull(), texts.at(i).isNull());
            for (qsizetype j = 0; j < i; ++j) {
                if (!texts.at(i).isEmpty() && texts.at(i) == texts.at(j)) {
                    QCOMPARE(copies.at(i).constData(), copies.at(j).constData());
                }
            }
        }
    }

    // Index texts (a to-do's priority and due day) are held once the same way.
    void poolHoldsEqualIndexTextsOnce_data() { poolHoldsEqualTextsOnce_data(); }
    void poolHoldsEqualIndexTextsOnce()
    {
        QFETCH(QStringList, texts);
        QFETCH(int, held);
        QList<IndexText> copies(texts.cbegin(), texts.cend()); // a block each
        TextPool pool;
        for (IndexText& copy : copies) {
            pool.share(copy);
        }
        QCOMPARE(pool.size(), qsizetype(held));
        for (qsizetype i = 0; i < texts.size(); ++i) {
            QCOMPARE(copies.at(i), texts.at(i));
            for (qsizetype j = 0; j < i; ++j) {
                QCOMPARE(copies.at(i).sharesWith(copies.at(j)), texts.at(i) == texts.at(j));
            }
        }
    }

    // Entries filed with equal names, to-do priorities and due days hold one
    // block of each, their records' names too; the texts read the same.
    void filedEntriesShareTheirNames()
    {
        IndexingArrays arrays;
        QList<IndexingArrays::Item> items;
        for (int i = 0; i < 3; ++i) {
            auto toDos = std::make_shared<IndexToDoLists>();
            toDos->toDoStrings = { QStringLiteral("call") };
            toDos->toDoStatuses = { false };
            toDos->toDoExternalUIDs = { QString() };
            toDos->toDoPriorities = { QString::fromLatin1("High") };
            toDos->toDoDueDates = { QString::fromLatin1("12/4/2016") };
            toDos->ToDoLastModDates = { 0.0 };
            const auto [entry, record] = IndexEntryBlock::make(toDos);
            entry->cName = QString::fromLatin1("Work");
            entry->tName = QString::fromLatin1("Plans");
            entry->Path = QStringLiteral("Work:Plans %1.Quillmo").arg(i);
            if (i == 2) {
                arrays.insert(entry, record); // one at a time, after the batch
            } else {
                items.append({ entry, record });
            }
        }
        arrays.insertMany(items);
        QCOMPARE(arrays.size(), 3);
        const dObject& first = *arrays.dList().at(0);
        for (int i = 0; i < arrays.size(); ++i) {
            const dObject& entry = *arrays.dList().at(i);
            const ssObject& record = *arrays.sList().at(i);
            QCOMPARE(entry.cName, QStringLiteral("Work"));
            QCOMPARE(entry.tName, QStringLiteral("Plans"));
            QCOMPARE(entry.cName.constData(), first.cName.constData());
            QCOMPARE(entry.tName.constData(), first.tName.constData());
            QCOMPARE(record.cName().constData(), first.cName.constData());
            QCOMPARE(record.tName().constData(), first.tName.constData());
            QCOMPARE(entry.toDoPriorities().at(0), QStringLiteral("High"));
            QCOMPARE(entry.toDoDueDates().at(0), QStringLiteral("12/4/2016"));
            QCOMPARE(entry.toDoPriorities().at(0).constData(), first.toDoPriorities().at(0).constData());
            QCOMPARE(entry.toDoDueDates().at(0).constData(), first.toDoDueDates().at(0).constData());
            QCOMPARE(arrays.pathIndex(entry.Path.toUpper()), i);
            QCOMPARE(arrays.pathCount(entry.Path), 1);
        }
    }

    // Records filed with names that fold alike hold one block of folded
    // names, whether filed in a batch or one at a time; a record whose
    // keyword sets it apart keeps its own, and each reads as it was folded.
    void filedRecordsShareTheirFoldedNames_data()
    {
        QTest::addColumn<QStringList>("keywords");
        QTest::addColumn<QList<int>>("sharing"); // per record, the first record of its block

        QTest::newRow("alike") << QStringList { "", "", "" } << QList<int> { 0, 0, 0 };
        QTest::newRow("a keyword apart") << QStringList { "", "Home", "" } << QList<int> { 0, 1, 0 };
        QTest::newRow("equal keywords") << QStringList { "Home", "Home", "" } << QList<int> { 0, 0, 2 };
    }
    void filedRecordsShareTheirFoldedNames()
    {
        QFETCH(QStringList, keywords);
        QFETCH(QList<int>, sharing);
        IndexingArrays arrays;
        QList<IndexingArrays::Item> items;
        QList<ssObjectPtr> records;
        for (int i = 0; i < keywords.size(); ++i) {
            const auto [entry, record] = IndexEntryBlock::make(IndexToDoLists::sharedEmpty());
            entry->cName = QStringLiteral("Work");
            entry->tName = QStringLiteral("Plans");
            entry->Keyword = keywords.at(i);
            entry->Path = QStringLiteral("Work:Plans %1.Quillmo").arg(i);
            record->foldSearchText();
            records.append(record);
            if (i == keywords.size() - 1) {
                arrays.insert(entry, record); // one at a time, after the batch
            } else {
                items.append({ entry, record });
            }
        }
        arrays.insertMany(items);
        for (int i = 0; i < records.size(); ++i) {
            IndexEntryBlock alone(IndexToDoLists::sharedEmpty());
            alone.entry.cName = QStringLiteral("Work");
            alone.entry.tName = QStringLiteral("Plans");
            alone.entry.Keyword = keywords.at(i);
            alone.record.foldSearchText();
            QCOMPARE(records.at(i)->foldedText, alone.record.foldedText);
            QCOMPARE(records.at(i)->foldedPairs, alone.record.foldedPairs);
            // As addresses: QCOMPARE reads two char pointers as texts.
            const void* block = records.at(i)->foldedText.constData();
            QCOMPARE(block, static_cast<const void*>(records.at(sharing.at(i))->foldedText.constData()));
            if (sharing.at(i) == i) {
                for (int j = 0; j < i; ++j) {
                    QVERIFY(records.at(i)->foldedText.constData() != records.at(j)->foldedText.constData());
                }
            }
        }
    }

    // A batch large enough to be shared on every core pools as one entry
    // after another would: the same order, equal texts in one block each,
    // and that block the first entry's of its value.
    void largeBatchSharesAsOneAtATime()
    {
        const QStringList names { "Work", "work", "Home", "Plans", "Ideas", "" };
        const QStringList priorities { "High", "Medium", "-" };
        const QStringList days { "12/4/2016", "1/1/2017", "" };
        const QStringList keywords { "", "", "Home", "Urgent" };
        QRandomGenerator random(7);
        QList<IndexingArrays::Item> items;
        QList<IndexingArrays::Item> copies;
        for (int i = 0; i < 6000; ++i) {
            auto toDos = std::make_shared<IndexToDoLists>();
            const int count = random.bounded(3);
            for (int j = 0; j < count; ++j) {
                toDos->toDoStrings.append(QStringLiteral("to-do %1").arg(j));
                toDos->toDoStatuses.append(false);
                toDos->toDoExternalUIDs.append(QString());
                toDos->toDoPriorities.append(QString(priorities.at(random.bounded(priorities.size()))));
                toDos->toDoDueDates.append(QString(days.at(random.bounded(days.size()))));
                toDos->ToDoLastModDates.append(0.0);
            }
            const auto make = [&](const std::shared_ptr<IndexToDoLists>& lists,
                                  const QString& c,
                                  const QString& t,
                                  const QString& keyword) {
                const auto [entry, record] = IndexEntryBlock::make(lists);
                entry->Status = i % 3;
                entry->cName = QString(c.constData(), c.size()); // a block of its own
                entry->tName = QString(t.constData(), t.size());
                entry->Keyword = keyword;
                entry->Path = QStringLiteral("Work:Plans %1.Quillmo").arg(i);
                record->foldSearchText();
                return IndexingArrays::Item { entry, record };
            };
            const QString c = names.at(random.bounded(names.size()));
            const QString t = names.at(random.bounded(names.size()));
            const QString keyword = keywords.at(random.bounded(keywords.size()));
            items.append(make(toDos, c, t, keyword));
            copies.append(make(std::make_shared<IndexToDoLists>(*toDos), c, t, keyword));
        }
        // The block each value had first, before filing pools them.
        QHash<QString, const void*> firstName;
        QHash<IndexText, const void*> firstFolded;
        QHash<QString, const void*> firstToDoText;
        const auto keepFirst = [](auto& firsts, const auto& value, const void* block) {
            if (!firsts.contains(value)) {
                firsts.insert(value, block);
            }
        };
        for (const auto& [entry, record] : std::as_const(items)) {
            keepFirst(firstName, entry->cName, entry->cName.constData());
            keepFirst(firstName, entry->tName, entry->tName.constData());
            keepFirst(firstFolded, record->foldedText, record->foldedText.constData());
            for (const IndexTextList* texts : { &entry->toDos->toDoPriorities, &entry->toDos->toDoDueDates }) {
                for (const IndexText& text : *texts) {
                    keepFirst(firstToDoText, text.toString(), text.constData());
                }
            }
        }

        IndexingArrays batch;
        batch.insertMany(items);
        IndexingArrays oneByOne;
        for (const auto& [entry, record] : std::as_const(copies)) {
            oneByOne.insert(entry, record);
        }
        QCOMPARE(batch.pathsList(), oneByOne.pathsList());
        for (int i = 0; i < batch.size(); ++i) {
            const dObject& entry = *batch.dList().at(i);
            const ssObject& record = *batch.sList().at(i);
            QCOMPARE(entry.cName, oneByOne.dList().at(i)->cName);
            QCOMPARE(record.foldedText, oneByOne.sList().at(i)->foldedText);
            QCOMPARE(static_cast<const void*>(entry.cName.constData()), firstName.value(entry.cName));
            QCOMPARE(static_cast<const void*>(entry.tName.constData()), firstName.value(entry.tName));
            QCOMPARE(static_cast<const void*>(record.cName().constData()), firstName.value(entry.cName));
            QCOMPARE(static_cast<const void*>(record.foldedText.constData()), firstFolded.value(record.foldedText));
            for (const IndexTextList* texts : { &entry.toDos->toDoPriorities, &entry.toDos->toDoDueDates }) {
                for (const IndexText& text : *texts) {
                    QCOMPARE(static_cast<const void*>(text.constData()), firstToDoText.value(text.toString()));
                }
            }
        }
    }

    // Batches filed one after another, large or small, share as one entry
    // after another would: every text takes the block of the first of its
    // value in either batch, the first batch's where it had one, and a
    // date stamp (packed, with no block) stays as it is.
    void batchesShareWithWhatIsHeld_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");

        QTest::newRow("one large batch") << 0 << 6000;
        QTest::newRow("a large batch after a large one") << 5000 << 6000;
        QTest::newRow("a large batch after a small one") << 40 << 6000;
        QTest::newRow("a small batch after a large one") << 6000 << 30;
    }
    void batchesShareWithWhatIsHeld()
    {
        QFETCH(int, first);
        QFETCH(int, second);
        const QStringList names { "Work", "work", "Home", "Plans", "2022-09-25 08:12:48", "" };
        const QStringList texts { "High", "12/4/2016", "2021-01-02 03:04:05", "2021-06-07 08:09:10", "" };
        QRandomGenerator random(11);
        const auto make = [&](int i) {
            auto toDos = std::make_shared<IndexToDoLists>();
            for (int j = 0; j < random.bounded(3); ++j) {
                toDos->toDoStrings.append(QStringLiteral("to-do %1").arg(j));
                toDos->toDoStatuses.append(false);
                toDos->toDoExternalUIDs.append(QString());
                toDos->toDoPriorities.append(QString(texts.at(random.bounded(texts.size()))));
                toDos->toDoDueDates.append(QString(texts.at(random.bounded(texts.size()))));
                toDos->ToDoLastModDates.append(0.0);
            }
            const auto [entry, record] = IndexEntryBlock::make(toDos);
            entry->Status = i % 3;
            entry->cName = QString(names.at(random.bounded(names.size())));
            entry->tName = QString(names.at(random.bounded(names.size())));
            entry->Path = QStringLiteral("Work:Plans %1.Quillmo").arg(i);
            record->foldSearchText();
            return IndexingArrays::Item { entry, record };
        };
        QList<IndexingArrays::Item> items;
        for (int i = 0; i < first + second; ++i) {
            items.append(make(i));
        }
        // The block each value had first, before filing pools them, and
        // every text as it read.
        QHash<QString, const void*> firsts;
        QStringList before;
        const auto eachText = [](const IndexingArrays::Item& item, auto visit) {
            visit(item.first->cName);
            visit(item.first->tName);
            visit(item.second->foldedText);
            for (const IndexTextList* list : { &item.first->toDos->toDoPriorities, &item.first->toDos->toDoDueDates }) {
                for (const IndexText& text : *list) {
                    visit(text);
                }
            }
        };
        for (const IndexingArrays::Item& item : std::as_const(items)) {
            eachText(item, [&](const IndexText& text) {
                before.append(text.toString());
                if (!firsts.contains(text.toString())) {
                    firsts.insert(text.toString(), text.constData());
                }
            });
        }
        IndexingArrays arrays;
        arrays.insertMany(items.mid(0, first));
        arrays.insertMany(items.mid(first));
        QCOMPARE(arrays.size(), first + second);
        QStringList after;
        for (const IndexingArrays::Item& item : std::as_const(items)) {
            eachText(item, [&](const IndexText& text) {
                after.append(text.toString());
                QCOMPARE(static_cast<const void*>(text.constData()), firsts.value(text.toString()));
            });
        }
        QCOMPARE(after, before);
    }
};

QTEST_GUILESS_MAIN(TestIndexTexts)
#include "tst_index_texts.moc"
