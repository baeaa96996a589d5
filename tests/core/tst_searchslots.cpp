/*
 * Checks which of the eight slots a saved table state goes to and that it comes back unchanged.
 * The view and the status number choose the slots. Slot 3 also takes the notes view's saves at
 * lower statuses until one is made at status 3, so the result depends on the order of the saves.
 */
#include "core/browser/SavedSelections.h"

#include <QTest>

using View = SavedSelections::View;

namespace {

SavedTableState named(const QString& category)
{
    SavedTableState state;
    state.cName = category;
    return state;
}

// The category names of slots 0 to 7, "-" for an empty slot.
QStringList slotNames(const SavedSelections& store)
{
    QStringList names;
    for (int slot = 0; slot < store.size(); ++slot) {
        const std::optional<SavedTableState> state = store.at(slot);
        // An unset optional is an empty slot; a saved state without a category name would show as
        // an empty string instead.
        names.append(state ? state->cName : QStringLiteral("-"));
    }
    return names;
}

} // namespace

class TestSearchSlots : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstSaveMakesEightSlots()
    {
        SavedSelections store;
        QCOMPARE(store.size(), 0);
        QVERIFY(!store.at(0));
        QVERIFY(!store.hasSlot(0));
        // A new store has no slots at all; the first save makes all eight at once. Status 1 fills
        // slot 1, and slot 3 too, as no save at status 3 came before.
        store.save(named("A"), View::Notes, 1);
        QCOMPARE(store.size(), SavedSelections::SlotCount);
        QCOMPARE(slotNames(store), QStringList({ "-", "A", "-", "A", "-", "-", "-", "-" }));
    }

    void saves_data()
    {
        QTest::addColumn<QList<int>>("views"); // View per save
        QTest::addColumn<QList<int>>("statuses");
        QTest::addColumn<QStringList>("expected"); // slots after the saves, named by save number
        // clang-format off
        QTest::newRow("open saves fill slot 3 until one at All")
            << QList<int>{0, 0, 0, 0} << QList<int>{0, 0, 3, 0}
            << QStringList{"s3", "-", "-", "s2", "-", "-", "-", "-"};
        // s0 at status 3 ends the double saves, so s1 and s2 reach slots 1 and 2 alone.
        QTest::newRow("after All, slot 3 stays") << QList<int>{0, 0, 0} << QList<int>{3, 1, 2}
            << QStringList{"-", "s1", "s2", "s0", "-", "-", "-", "-"};
        // s0 goes to slots 1 and 3, s1 to 2 and 3, and s2 to 6 and 7.
        QTest::newRow("search-mode save leaves slots 1 and 2")
            << QList<int>{0, 0, 2} << QList<int>{1, 2, 1}
            << QStringList{"-", "s0", "s1", "s1", "-", "-", "s2", "s2"};
        QTest::newRow("to-do view save goes to slot 5")
            << QList<int>{1, 2} << QList<int>{2, 1}
            << QStringList{"-", "-", "-", "-", "-", "s0", "s1", "s1"};
        // Status 4 picks no slot, yet the save still makes the eight empty ones.
        QTest::newRow("status outside the slider") << QList<int>{0} << QList<int>{4}
            << QStringList{"-", "-", "-", "-", "-", "-", "-", "-"};
        // clang-format on
    }
    void saves()
    {
        QFETCH(QList<int>, views);
        QFETCH(QList<int>, statuses);
        QFETCH(QStringList, expected);
        SavedSelections store;
        for (int i = 0; i < views.size(); ++i) {
            store.save(named(QStringLiteral("s%1").arg(i)), View(views.at(i)), statuses.at(i));
        }
        QCOMPARE(slotNames(store), expected);
    }

    void allAutoSetEndsAtTheFirstSaveAtAll()
    {
        // slotsFor changes the caller's flag through the pointer, so the order of these calls
        // matters: the status 3 call clears it, and the same first call then gives slot 0 without
        // 3.
        bool allAuto = true;
        QCOMPARE(SavedSelections::slotsFor(View::Notes, 0, &allAuto), QList<int>({ 0, 3 }));
        QCOMPARE(SavedSelections::slotsFor(View::Search, 0, &allAuto), QList<int>({ 6, 7 }));
        QVERIFY(allAuto);
        QCOMPARE(SavedSelections::slotsFor(View::Notes, 3, &allAuto), QList<int>({ 3 }));
        QVERIFY(!allAuto);
        QCOMPARE(SavedSelections::slotsFor(View::Notes, 0, &allAuto), QList<int>({ 0 }));
    }

    void savedRowsAndPositionsKept()
    {
        SavedSelections store;
        SavedTableState state = named("A");
        state.tName = "BD";
        state.FocusName = "DetailsTable";
        state.dIndexes = { 2, 5, 9 };
        state.dScrollPos = 4;
        store.save(state, View::Notes, 0);
        const std::optional<SavedTableState> back = store.at(0);
        QVERIFY(back);
        QCOMPARE(back->dIndexes, QList<int>({ 2, 5, 9 }));
        QCOMPARE(back->dScrollPos, 4);
        QCOMPARE(back->FocusName, QString("DetailsTable"));
    }
};

QTEST_GUILESS_MAIN(TestSearchSlots)
#include "tst_searchslots.moc"
