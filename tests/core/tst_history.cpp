/*
 * Records visits in a HistoryManager and checks its stacks, the menus built from them and the
 * browser states saved and restored. The current visit sits in Holder, apart from BackStack and
 * FwdStack, while HistoryMenuStack lists it along with earlier ones. Tests fill a history through
 * AddToStack, move with GoBack, GoFwd or jump, then compare the stacks by display name, bottom
 * first. The menu builders also take a function telling which note paths still exist. A made-up
 * clock keeps the order of visits independent of real time.
 */
#include "core/history/BrowserState.h"
#include "core/history/HistoryManager.h"
#include "core/history/HistoryMenus.h"
#include "core/history/HistoryObject.h"
#include "core/mainwin/BrowserRestore.h"

#include <QTest>

namespace {

using Stack = HistoryManager::Stack;

// A visit to the note at ":Cat:Title:<name>", shown as its name.
HistoryObject visit(const QString& name, const QString& search = QString())
{
    HistoryObject entry;
    entry.Category = QStringLiteral("Cat");
    entry.Title = QStringLiteral("Title");
    entry.DisplayName = name;
    // Entries are told apart by path, so another name gives another note. An empty name still
    // leaves ":Cat:Title:", which is not an empty path.
    entry.Path = QStringLiteral(":Cat:Title:") + name;
    entry.SearchString = search;
    return entry;
}

// Lists a stack from bottom to top, so the entry that a step would take next stands last.
QStringList names(const QList<HistoryManager::Entry>& entries)
{
    QStringList out;
    for (const auto& entry : entries) {
        out.append(entry->DisplayName);
    }
    return out;
}

QStringList texts(const std::vector<SearchMenuEntry>& entries)
{
    QStringList out;
    for (const SearchMenuEntry& entry : entries) {
        // The mark lets one list comparison check both an item's text and whether it is enabled.
        out.append(entry.enabled ? entry.Text : entry.Text + QStringLiteral(" [off]"));
    }
    return out;
}

// Both ends are included: numbered(5, 30) gives 26 names.
QStringList numbered(int from, int to)
{
    QStringList out;
    for (int i = from; i <= to; ++i) {
        out.append(QStringLiteral("N%1").arg(i));
    }
    return out;
}

// A history whose clock ticks one second per recording.
HistoryManager ticking()
{
    // The count sits behind a shared pointer so that the lambda can raise it without being
    // mutable, and copies of the lambda go on from the same value. The first reading is 1000, the
    // next 1001.
    auto now = std::make_shared<double>(1000);
    return HistoryManager([now] { return (*now)++; });
}

bool everyNote(const QString&)
{
    return true;
}

} // namespace

class TestHistory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void recording_data()
    {
        // The limit is passed with each visit. The other columns give the names visited, then the
        // history menu, the back stack and the current entry expected at the end.
        QTest::addColumn<int>("limit");
        QTest::addColumn<QStringList>("visits");
        QTest::addColumn<QStringList>("menu");
        QTest::addColumn<QStringList>("back");
        QTest::addColumn<QString>("current");
        // clang-format off
        QTest::newRow("first visit") << 25 << QStringList { "N1" } << QStringList { "N1" } << QStringList() << "N1";
        QTest::newRow("three notes") << 25 << numbered(1, 3) << numbered(1, 3) << numbered(1, 2) << "N3";
        // Going to N1 again neither moves it to the top nor makes it current: N3 stays, as if the
        // last visit had not happened.
        QTest::newRow("a note on the back stack again changes nothing")
            << 25 << QStringList { "N1", "N2", "N3", "N1" } << numbered(1, 3) << numbered(1, 2) << "N3";
        // The limit counts the back stack: N5 to N29 are 25 entries. The menu also lists the
        // current N30 and so holds 26.
        QTest::newRow("limit 25, 30 visits") << 25 << numbered(1, 30) << numbered(5, 30) << numbered(5, 29) << "N30";
        // Even with no room on the back stack the current entry stays, in Holder and in the menu.
        QTest::newRow("limit 0 keeps one entry") << 0 << numbered(1, 4) << QStringList { "N4" } << QStringList() << "N4";
        QTest::newRow("a negative limit counts as 0")
            << -3 << numbered(1, 4) << QStringList { "N4" } << QStringList() << "N4";
        QTest::newRow("no note path is never recorded") << 25 << QStringList { "" } << QStringList() << QStringList() << "";
        // clang-format on
    }
    void recording()
    {
        QFETCH(int, limit);
        QFETCH(QStringList, visits);
        HistoryManager history = ticking();
        for (const QString& name : visits) {
            HistoryObject entry = visit(name);
            // visit() builds a path even from an empty name, so the path has to be cleared here to
            // get a visit without a note.
            if (name.isEmpty()) {
                entry.Path.clear();
            }
            history.AddToStack(entry, limit);
        }
        QTEST(names(history.HistoryMenuStack), "menu");
        QTEST(names(history.BackStack), "back");
        // Holder is null until something has been recorded, as in the row whose one visit has no
        // path.
        QTEST(history.Holder ? history.Holder->DisplayName : QString(), "current");
    }

    void droppedVisitsAskForNoRedraw()
    {
        // AddToStack returns whether the caller should redraw, which is not the same as whether a
        // stack changed.
        HistoryManager history = ticking();
        QVERIFY(history.AddToStack(visit("N1"), 25));
        QVERIFY(history.AddToStack(visit("N2"), 25));
        QVERIFY(!history.AddToStack(visit("N1"), 25));
        // The same state as the current one changes no stack but redraws.
        QVERIFY(history.AddToStack(visit("N2"), 25));
        QCOMPARE(names(history.BackStack), QStringList { "N1" });
        // The display name is still "N3" here, so it is the missing path alone that gets the visit
        // dropped.
        HistoryObject empty = visit("N3");
        empty.Path.clear();
        QVERIFY(!history.AddToStack(empty, 25));
    }

    void pathsDifferingInCaseCountAsOne()
    {
        HistoryManager history = ticking();
        history.AddToStack(visit("note"), 25);
        HistoryObject upper = visit("other");
        // Another display name but the same path in capitals, so the menu must not gain a second
        // entry.
        upper.Path = QStringLiteral(":CAT:TITLE:NOTE");
        history.AddToStack(upper, 25);
        QCOMPARE(history.HistoryMenuStack.size(), 1);
        // Moves on to another note, which puts the entry for the first path on the back stack,
        // where the next check needs it.
        history.AddToStack(visit("N2"), 25);
        // Its path is on the back stack in another case: dropped.
        QVERIFY(!history.AddToStack(visit("note"), 25));
        QVERIFY(history.listedEntry(QStringLiteral(":cat:title:NOTE")));
    }

    void anotherSearchOfTheCurrentNoteIsANewState()
    {
        HistoryManager history = ticking();
        history.AddToStack(visit("N1"), 25);
        history.AddToStack(visit("N3"), 25);
        // Same path, other search text: the state without the search goes to the back stack, so
        // that a step back can return to it. The menu goes by path and still lists N3 once.
        history.AddToStack(visit("N3", "fish"), 25);
        QCOMPARE(names(history.BackStack), QStringList({ "N1", "N3" }));
        QCOMPARE(history.Holder->SearchString, QStringLiteral("fish"));
        QCOMPARE(names(history.HistoryMenuStack), QStringList({ "N1", "N3" }));
    }

    void stepping()
    {
        HistoryManager history = ticking();
        // With nothing recorded, both steps return null.
        QVERIFY(!history.GoBack());
        QVERIFY(!history.GoFwd());
        for (const QString& name : numbered(1, 3)) {
            history.AddToStack(visit(name), 25);
        }
        // A step returns the entry that has just become current, not the one left behind.
        QCOMPARE(history.GoBack()->DisplayName, QStringLiteral("N2"));
        QCOMPARE(history.GoBack()->DisplayName, QStringLiteral("N1"));
        // At the oldest entry the step returns null and Holder stays, so a caller can ask again
        // without losing its place.
        QVERIFY(!history.GoBack());
        QCOMPARE(history.Holder->DisplayName, QStringLiteral("N1"));
        // N3 was left first and lies at the bottom; N2 is on top and comes next when going
        // forward.
        QCOMPARE(names(history.FwdStack), QStringList({ "N3", "N2" }));
        QCOMPARE(history.GoFwd()->DisplayName, QStringLiteral("N2"));
        // A new visit after going back empties the forward stack.
        history.AddToStack(visit("N4"), 25);
        // N2 was current when N4 was recorded, so N2 joins N1 on the back stack while N3, the way
        // forward, is gone.
        QVERIFY(history.FwdStack.isEmpty());
        QCOMPARE(names(history.BackStack), QStringList({ "N1", "N2" }));
    }

    void clearingKeepsTheCurrentEntry()
    {
        HistoryManager history = ticking();
        for (const QString& name : numbered(1, 3)) {
            history.AddToStack(visit(name), 25);
        }
        history.ClearHistory();
        QVERIFY(!history.GoBack());
        QCOMPARE(history.Holder->DisplayName, QStringLiteral("N3"));
        history.AddToStack(visit("N4"), 25);
        // Clearing emptied the stacks but kept N3 in Holder, so the next visit can still push it
        // and one step back works again.
        QCOMPARE(names(history.BackStack), QStringList { "N3" });
    }

    void menu_data()
    {
        QTest::addColumn<QString>("sort");
        QTest::addColumn<QStringList>("expected");
        // The visits are Beta, alpha, Gamma, so newest first is their reverse.
        QTest::newRow("c: newest first") << "c" << QStringList({ "Gamma", "alpha", "Beta" });
        QTest::newRow("empty: newest first") << "" << QStringList({ "Gamma", "alpha", "Beta" });
        // Sorting by name ignores case. By character code alpha would come last, as small letters
        // follow capitals.
        QTest::newRow("a: by name") << "a" << QStringList({ "alpha", "Beta", "Gamma" });
        QTest::newRow("A: by name") << "A" << QStringList({ "alpha", "Beta", "Gamma" });
    }
    void menu()
    {
        QFETCH(QString, sort);
        HistoryManager history = ticking();
        for (const char* name : { "Beta", "alpha", "Gamma" }) {
            history.AddToStack(visit(QString::fromLatin1(name)), 25);
        }
        const auto entries = HistoryMenus::BuildHistoryMenu(history, sort, everyNote);
        QTEST(texts(entries), "expected");
        QCOMPARE(entries.front().Tag, HistoryMenus::EntryTag);
        // An item's Name holds the note's path, which leads back to the listed entry, so choosing
        // an item does not depend on its text.
        QCOMPARE(entries.front().Name, history.listedEntry(entries.front().Name)->Path);
    }

    void menuLeavesOutNotesTheIndexLost()
    {
        // All recorded within one second: newest first still.
        HistoryManager history([] { return 5.0; });
        for (const char* name : { "one", "gone", "two" }) {
            history.AddToStack(visit(QString::fromLatin1(name)), 25);
        }
        const auto known = [](const QString& path) { return !path.endsWith(QStringLiteral("gone")); };
        QCOMPARE(texts(HistoryMenus::BuildHistoryMenu(history, "c", known)), QStringList({ "two", "one" }));
        // The menu hides the lost note but leaves it on the stack, unlike the arrow lists, which
        // remove such entries.
        QCOMPARE(history.HistoryMenuStack.size(), 3);
        const auto none = [](const QString&) { return false; };
        QVERIFY(HistoryMenus::BuildHistoryMenu(history, "c", none).empty());
        // Where the plain builder returns an empty list, the submenu shows one disabled item in
        // its place.
        QCOMPARE(texts(HistoryMenus::historySubmenu(history, "c", none)), QStringList { "No History [off]" });
    }

    void equalNamesGiveOneItemEach()
    {
        HistoryManager history = ticking();
        HistoryObject first = visit("Same");
        HistoryObject second = visit("Same");
        second.Path = QStringLiteral(":Other:Same");
        history.AddToStack(first, 25);
        history.AddToStack(second, 25);
        // Sorted by name the two items are equal. Both must remain, and their paths in Name tell
        // them apart.
        const auto entries = HistoryMenus::BuildHistoryMenu(history, "a", everyNote);
        QCOMPARE(entries.size(), size_t(2));
        QVERIFY(entries.at(0).Name != entries.at(1).Name);
    }

    void arrowLists_data()
    {
        // The number is cast to Stack: 1 stands for the back stack and 2 for the forward stack.
        QTest::addColumn<int>("stack");
        QTest::addColumn<QString>("sort");
        QTest::addColumn<QStringList>("expected");
        // Back stack Beta, Gamma, Alpha (top), current Delta; forward stack
        // Zeta (bottom), Epsilon (top).
        QTest::newRow("back, visiting order") << 1 << "c" << QStringList({ "Beta", "Gamma", "Alpha" });
        // The back list keeps the stack's own order, while the forward list turns it round so that
        // the next step stands first.
        QTest::newRow("forward, next first") << 2 << "c" << QStringList({ "Epsilon", "Zeta" });
        QTest::newRow("back, A to Z") << 1 << "a" << QStringList({ "Alpha", "Beta", "Gamma" });
        // Sorting by name also runs the opposite way for the forward list, so Zeta comes before
        // Epsilon.
        QTest::newRow("forward, Z to A") << 2 << "a" << QStringList({ "Zeta", "Epsilon" });
    }
    void arrowLists()
    {
        QFETCH(int, stack);
        QFETCH(QString, sort);
        HistoryManager history = ticking();
        for (const char* name : { "Beta", "Gamma", "Alpha", "Delta", "Epsilon", "Zeta" }) {
            history.AddToStack(visit(QString::fromLatin1(name)), 25);
        }
        // Six visits leave Zeta current. Two steps back put Zeta and then Epsilon on the forward
        // stack and make Delta current.
        history.GoBack();
        history.GoBack();
        const auto entries = HistoryMenus::arrowMenu(&history, Stack(stack), sort, everyNote);
        QTEST(texts(entries), "expected");
        // The list's order is the menu's own; the stacks keep theirs.
        QCOMPARE(names(history.BackStack), QStringList({ "Beta", "Gamma", "Alpha" }));
        for (const SearchMenuEntry& entry : entries) {
            // An item keeps its entry's index in the unsorted stack. In the A to Z list Alpha
            // stands first, yet its position is 2, and that is the number a jump needs.
            QCOMPARE(history.stack(Stack(stack)).at(HistoryMenus::stackPosition(entry))->DisplayName, entry.Text);
        }
    }

    void arrowListsPruneLostNotes()
    {
        // A null history is accepted and gives the same disabled item as an empty stack.
        QCOMPARE(texts(HistoryMenus::arrowMenu(nullptr, Stack::Back, "c", everyNote)),
                 QStringList { "No History [off]" });
        HistoryManager history = ticking();
        for (const char* name : { "gone1", "kept", "gone2", "now" }) {
            history.AddToStack(visit(QString::fromLatin1(name)), 25);
        }
        const auto known = [](const QString& path) { return !path.contains(QStringLiteral("gone")); };
        // Building the list also takes lost notes off the stack itself, so a later step back
        // cannot reach them. "now" is current and therefore not in the list.
        QCOMPARE(texts(HistoryMenus::arrowMenu(&history, Stack::Back, "c", known)), QStringList { "kept" });
        QCOMPARE(names(history.BackStack), QStringList { "kept" });
        const auto none = [](const QString&) { return false; };
        const auto empty = HistoryMenus::arrowMenu(&history, Stack::Back, "c", none);
        QCOMPARE(texts(empty), QStringList { "No History [off]" });
        // The disabled item answers -1, which is no index of a stack.
        QCOMPARE(HistoryMenus::stackPosition(empty.front()), -1);
        QVERIFY(history.BackStack.isEmpty());
    }

    void jumping_data()
    {
        QTest::addColumn<QStringList>("back");
        QTest::addColumn<QStringList>("forward"); // bottom first
        QTest::addColumn<int>("stack");
        // Positions count from the bottom, so 0 is the entry farthest from the current one on both
        // stacks.
        QTest::addColumn<int>("position");
        QTest::addColumn<QStringList>("newBack");
        QTest::addColumn<QStringList>("newForward");
        QTest::addColumn<QString>("current");
        // From Delta, the entries passed over go to the forward stack in the order they are left:
        // Delta, Gamma, Beta. Beta ends on top, as if GoBack had been called three times.
        QTest::newRow("back to the oldest") << QStringList({ "Alpha", "Beta", "Gamma" }) << QStringList() << 1 << 0
                                            << QStringList() << QStringList({ "Delta", "Gamma", "Beta" }) << "Alpha";
        // From Gamma, both Gamma and the skipped Delta move to the back stack, and Epsilon becomes
        // current.
        QTest::newRow("forward to the farthest")
            << QStringList({ "Alpha", "Beta" }) << QStringList({ "Epsilon", "Delta" }) << 2 << 0
            << QStringList({ "Alpha", "Beta", "Gamma", "Delta" }) << QStringList() << "Epsilon";
        // Position 3 lies beyond a stack of one entry. The empty last column stands for the null
        // that jump returns.
        QTest::newRow("a position the stack lacks changes nothing")
            << QStringList({ "Alpha" }) << QStringList() << 1 << 3 << QStringList({ "Alpha" }) << QStringList() << "";
    }
    void jumping()
    {
        QFETCH(QStringList, back);
        QFETCH(QStringList, forward);
        QFETCH(int, stack);
        QFETCH(int, position);
        QFETCH(QString, current);
        HistoryManager history = ticking();
        // The rows do not name the current entry before the jump; this picks the one that fits
        // their expected stacks.
        const QString holder = forward.isEmpty() ? QStringLiteral("Delta") : QStringLiteral("Gamma");
        // The forward column is bottom first, so it is reversed to give the order of visits. In
        // the second row that is Alpha, Beta, Gamma, Delta, Epsilon, and two steps back then leave
        // Gamma current with Epsilon under Delta.
        for (const QString& name : back + QStringList { holder } + QList(forward.rbegin(), forward.rend())) {
            history.AddToStack(visit(name), 25);
        }
        for (qsizetype i = 0; i < forward.size(); ++i) {
            history.GoBack();
        }
        const HistoryManager::Entry chosen = history.jump(Stack(stack), position);
        QCOMPARE(chosen ? chosen->DisplayName : QString(), current);
        QTEST(names(history.BackStack), "newBack");
        QTEST(names(history.FwdStack), "newForward");
        // After a failed jump the entry that was current before must still be in Holder.
        QCOMPARE(history.Holder->DisplayName, current.isEmpty() ? holder : current);
        if (!chosen) {
            return;
        }
        // Forward steps then walk the rest of the visits in order.
        QStringList walked;
        // GoFwd returns null at the end, which stops the loop. In the first row it gives Beta,
        // Gamma, Delta, the reverse of the forward stack.
        while (const auto next = history.GoFwd()) {
            walked.append(next->DisplayName);
        }
        QFETCH(QStringList, newForward);
        QCOMPARE(walked, QStringList(newForward.rbegin(), newForward.rend()));
    }

    void recordingTheBrowser()
    {
        BrowserState state;
        state.category = QStringLiteral("Work");
        state.title = QStringLiteral("Plans");
        state.status = 2;
        state.searchText = QStringLiteral("fish");
        state.lockToggle = true;
        state.dScroll = 7;
        // No row is set yet, so path and display name stay empty although a category and title are
        // known. AddToStack drops such an entry.
        QCOMPARE(HistoryObject::fromBrowser(state, true).Path, QString());
        QCOMPARE(HistoryObject::fromBrowser(state, true).DisplayName, QString());
        state.rowPath = QStringLiteral(":Work:Plans:a.Quillmo");
        state.rowCategory = QStringLiteral("Work");
        state.rowTitle = QStringLiteral("Plans");
        state.rowText = QStringLiteral("first");
        const HistoryObject entry = HistoryObject::fromBrowser(state, true);
        // The display name joins the row's category, title and text with " - ".
        QCOMPARE(entry.DisplayName, QStringLiteral("Work - Plans - first"));
        QCOMPARE(entry.Path, state.rowPath);
        QCOMPARE(entry.dScroll, 7);
        QVERIFY(entry.isUnlocked);
    }

    void restoringNeverShowsNotesLockedSince_data()
    {
        // Whether the notes were unlocked when recorded, whether they are at the restore, and
        // whether the restored state may count as unlocked.
        QTest::addColumn<bool>("then");
        QTest::addColumn<bool>("now");
        QTest::addColumn<bool>("shown");
        QTest::newRow("unlocked then and now") << true << true << true;
        QTest::newRow("locked since") << true << false << false;
        // Both must be true: unlocking later does not turn a state recorded while locked into an
        // unlocked one.
        QTest::newRow("unlocked since") << false << true << false;
    }
    void restoringNeverShowsNotesLockedSince()
    {
        QFETCH(bool, then);
        QFETCH(bool, now);
        HistoryObject entry = visit("N1", QStringLiteral("fish"));
        entry.isUnlocked = then;
        entry.Status = 3;
        // The present lock state is passed in at the restore, because the entry knows only the one
        // it was recorded with. Search text and status come back unchanged either way.
        const BrowserTableState state = entry.tableState(now);
        QTEST(state.isUnlocked, "shown");
        QCOMPARE(state.searchString, QStringLiteral("fish"));
        QCOMPARE(state.status, 3);
        // The restore selects the row itself, after the scroll positions.
        QVERIFY(state.path.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestHistory)
#include "tst_history.moc"
