#include "core/mainwin/MainWindowState.h"
#include "core/mainwin/ToDoViewSwitch.h"

#include <QTest>

using Mode = ToDoViewSwitch::Mode;
using Step = ToDoViewSwitch::Next::Step;

Q_DECLARE_METATYPE(ToDoViewSwitch::Mode)
Q_DECLARE_METATYPE(ToDoViewSwitch::Next::Step)

class TestToDoViewSwitch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QTest calls the slot ending in _data to fill the table for the slot of the same name, so the
    // two names have to match.
    void codes_data();
    void codes();
    void switching_data();
    void switching();
    void collapsedGroupsAreForgottenWhenTheViewComesOn();
};

void TestToDoViewSwitch::codes_data()
{
    QTest::addColumn<bool>("option");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QString>("code");
    // clang-format off
    QTest::newRow("plain: open to-dos")          << false << false << "1";
    // Shift has an effect just together with option.
    QTest::newRow("shift alone: open to-dos")    << false << true  << "1";
    QTest::newRow("option: every to-do")         << true  << false << "3";
    QTest::newRow("option and shift: done ones") << true  << true  << "2";
    // clang-format on
}

void TestToDoViewSwitch::codes()
{
    QFETCH(bool, option);
    QFETCH(bool, shift);
    QFETCH(QString, code);
    // Checked directly and again as stored by a switch-on, which shows that apply passes both keys
    // on in the right order.
    QCOMPARE(ToDoViewSwitch::codeFor(option, shift), code);
    MainWindowState state;
    ToDoViewSwitch::apply(state, Mode::On, { 0, false, option, shift });
    QCOMPARE(state.ToDoCode, code);
}

// Each row starts from a window state, switches once and checks what the
// window is told and what it keeps.
void TestToDoViewSwitch::switching_data()
{
    QTest::addColumn<bool>("onBefore");
    // The second of the four numbers is the status to go back to: switching on fills it, and
    // leaving returns it and sets it to 0. The returnStatus column is compared for Leave rows
    // only; the 0 in the other rows is filler.
    QTest::addColumn<QList<int>>("lastBefore");
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("searching");
    QTest::addColumn<Step>("step");
    QTest::addColumn<int>("returnStatus");
    QTest::addColumn<QList<int>>("lastAfter");
    QTest::addColumn<bool>("onAfter");
    using L = QList<int>;
    // clang-format off
    QTest::newRow("on from Closed keeps Closed to go back to")     << false << L{0, 0, 0, 0} << Mode::Toggle << 1 << false << Step::Show  << 0 << L{0, 1, 0, 1} << true;
    // The current status 3 is not kept here; the 2 already in the list is copied into the second
    // place.
    QTest::newRow("on while searching keeps the search's status")  << false << L{0, 0, 2, 2} << Mode::Toggle << 3 << true  << Step::Show  << 0 << L{0, 2, 2, 1} << true;
    // The view is already on, so status 3 must not replace the kept 1, or the way back would be
    // lost.
    QTest::newRow("refreshing keeps the status to go back to")     << true  << L{0, 1, 0, 1} << Mode::On     << 3 << false << Step::Show  << 0 << L{0, 1, 0, 1} << true;
    QTest::newRow("again while on shows it again")                 << true  << L{0, 2, 0, 1} << Mode::Again  << 3 << false << Step::Show  << 0 << L{0, 2, 0, 1} << true;
    QTest::newRow("off goes back to the kept status")              << true  << L{0, 1, 0, 1} << Mode::Toggle << 3 << false << Step::Leave << 1 << L{0, 0, 0, 0} << false;
    // Returns the kept 2 and clears it, but unlike the row above leaves the last two numbers
    // alone.
    QTest::newRow("off while searching stays in the search mode")  << true  << L{0, 2, 2, 1} << Mode::Off    << 3 << true  << Step::Leave << 2 << L{0, 0, 2, 1} << false;
    QTest::newRow("off when off moves nothing")                    << false << L{0, 0, 0, 0} << Mode::Off    << 2 << false << Step::None  << 0 << L{0, 0, 0, 0} << false;
    QTest::newRow("again when off moves nothing")                  << false << L{0, 0, 2, 2} << Mode::Again  << 2 << true  << Step::None  << 0 << L{0, 0, 2, 2} << false;
    // clang-format on
}

void TestToDoViewSwitch::switching()
{
    QFETCH(bool, onBefore);
    QFETCH(QList<int>, lastBefore);
    QFETCH(Mode, mode);
    QFETCH(int, status);
    QFETCH(bool, searching);
    MainWindowState state;
    state.ToDoFlag = onBefore;
    // A view that is on starts with "3", while Show without keys must store "1", so a refresh that
    // kept the old code would fail. Leave has to empty both this and the sort string.
    state.ToDoCode = onBefore ? QStringLiteral("3") : QString();
    state.LastToDoSortString = onBefore ? QStringLiteral("Status/Due Date/Priority") : QString();
    state.LastStatus = lastBefore;

    const ToDoViewSwitch::Next next = ToDoViewSwitch::apply(state, mode, { status, searching, false, false });
    QTEST(next.step, "step");
    QTEST(state.LastStatus, "lastAfter");
    QTEST(state.ToDoFlag, "onAfter");
    if (next.step == Step::Leave) {
        QTEST(next.returnStatus, "returnStatus");
        QVERIFY(state.ToDoCode.isEmpty());
        QVERIFY(state.LastToDoSortString.isEmpty());
    } else if (next.step == Step::Show) {
        QCOMPARE(state.ToDoCode, QStringLiteral("1"));
    }
}

void TestToDoViewSwitch::collapsedGroupsAreForgottenWhenTheViewComesOn()
{
    MainWindowState state;
    state.HierarchicalToDoListCollapsedRows = QStringList { "Today" };
    // A new state has the view off, so the first Toggle switches it on; the empty braces mean no
    // search and no keys.
    ToDoViewSwitch::apply(state, Mode::Toggle, {});
    QVERIFY(state.HierarchicalToDoListCollapsedRows.isEmpty());
    // Switching off keeps them, as refills do; only the next switch-on forgets.
    state.HierarchicalToDoListCollapsedRows = QStringList { "Tomorrow" };
    // The same state now has the view on, so this Toggle switches it off.
    ToDoViewSwitch::apply(state, Mode::Toggle, {});
    QCOMPARE(state.HierarchicalToDoListCollapsedRows, QStringList { "Tomorrow" });
}

QTEST_GUILESS_MAIN(TestToDoViewSwitch)
#include "tst_todoviewswitch.moc"
