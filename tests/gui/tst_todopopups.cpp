/*
 * Checks the pop-up menus that set a to-do's priority and calendar, without a real menu waiting
 * for a click. A hook in place of the menu's execution records captions, check marks and position,
 * then hands back the action at a chosen place, or null for a dismissal. Calendar names come from
 * a fake store whose list and failure text the tests change as they go. A new exchange, pop-up
 * object and label are made for each run, while the store and settings live on and are set back
 * each time.
 */
#include "core/app/AppSettings.h"
#include "gui/notewin_base/ToDoPopUps.h"
#include "core/todos/CalendarExchange.h"
#include "core/todos/FakeCalendarStore.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QWidget>

#include <memory>

namespace {

const QChar s_bullet(0x2022);

struct Shown
{
    QStringList captions; // "-" for a line
    QStringList checked;
    QPoint at;
    // Adds up over all menus opened through the hook; the other fields are overwritten by each
    // one.
    int menus = 0;
};

// Records what a menu offers and picks the item at pick (-1 dismisses).
void script(ToDoPopUps& popUps, Shown& shown, int pick)
{
    // The record is held by reference and must still exist whenever a menu opens through this
    // hook, while the pick is copied.
    popUps.menuExec = [&shown, pick](QMenu& menu, const QPoint& at) -> QAction* {
        ++shown.menus;
        shown.at = at;
        shown.captions.clear();
        shown.checked.clear();
        for (QAction* action : menu.actions()) {
            shown.captions.append(action->isSeparator() ? QStringLiteral("-") : action->text());
            if (action->isChecked()) {
                shown.checked.append(action->text());
            }
        }
        // Separators count as places too. In the calendar menu 0 is None, 1 is the line and 2 the
        // first calendar; a pick past the end is not allowed.
        return pick < 0 ? nullptr : menu.actions().at(pick);
    };
}

} // namespace

class TestToDoPopUps : public QObject
{
    Q_OBJECT

private:
    // The store and settings outlast each run. Changes made to them after the pop-ups are built
    // still take effect, and several tests rely on that.
    FakeCalendarStore m_store;
    AppSettings m_settings;
    std::unique_ptr<CalendarExchange> m_exchange;
    std::unique_ptr<ToDoPopUps> m_popUps;
    std::unique_ptr<QWidget> m_window;
    // Owned by the window, its parent, and deleted with it, so the pointer is not valid between
    // cleanup() and the next init().
    QLabel* m_label = nullptr;

private Q_SLOTS:
    // Qt Test runs this before each data row as well as each plain test, so an app name, folder or
    // list of calendars changed in one run is back in place for the next.
    void init()
    {
        m_store.names = { QStringLiteral("Work"), QStringLiteral("Birthdays"), QStringLiteral("Home") };
        m_store.unavailable.clear();
        m_settings.DefaultToDoSyncStatus = true;
        m_settings.DefaultToDoAppName = QStringLiteral("iCal");
        m_settings.DefaultCalendarsPath = QStringLiteral("/calendars");
        m_exchange = std::make_unique<CalendarExchange>(m_store, m_settings);
        m_popUps = std::make_unique<ToDoPopUps>(*m_exchange, m_settings);
        m_window = std::make_unique<QWidget>();
        m_window->setGeometry(100, 80, 300, 200);
        m_label = new QLabel(m_window.get());
        // The label lies away from the window's corner, so a menu opened at the window's origin
        // would give a different point from one opened at the label's.
        m_label->setGeometry(78, 133, 67, 20);
    }

    void cleanup()
    {
        // The pop-ups were built on the exchange, so they go before it.
        m_popUps.reset();
        m_exchange.reset();
        m_window.reset();
    }

    // The label's text decides which item is checked. The caption, a dash and an empty text all
    // count as None, and the case of the letters does not matter.
    void priorityMenuChecksTheLabelsWord_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("checked");
        // clang-format off
        QTest::newRow("initial caption") << "Priority" << "None";
        QTest::newRow("no priority")     << "-"        << "None";
        QTest::newRow("empty")           << ""         << "None";
        QTest::newRow("none")            << "None"     << "None";
        QTest::newRow("low, any case")   << "lOW"      << "Low";
        QTest::newRow("medium")          << "Medium"   << "Medium";
        QTest::newRow("high")            << "HIGH"     << "High";
        // clang-format on
    }

    void priorityMenuChecksTheLabelsWord()
    {
        QFETCH(QString, label);
        QFETCH(QString, checked);
        m_label->setText(label);
        Shown shown;
        script(*m_popUps, shown, -1);
        m_popUps->ToDoPriorityBtnMouseDown(m_label);
        QCOMPARE(shown.captions, QStringList({ "None", "Low", "Medium", "High" }));
        QCOMPARE(shown.checked, QStringList { checked });
        // The expected place is the label's top left corner in screen coordinates.
        QCOMPARE(shown.at, m_label->mapToGlobal(QPoint(0, 0)));
    }

    void priorityChoiceGivesWordAndBullets_data()
    {
        QTest::addColumn<int>("pick");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("bullets");
        // clang-format off
        QTest::newRow("None")   << 0 << "None"   << "-";
        // The count of bullets is the item's place in the menu: Low at 1 gives one, High at 3
        // gives three. None gives a dash, which the label test above reads back as no priority.
        QTest::newRow("Low")    << 1 << "Low"    << QString(s_bullet);
        QTest::newRow("Medium") << 2 << "Medium" << QString(2, s_bullet);
        QTest::newRow("High")   << 3 << "High"   << QString(3, s_bullet);
        // clang-format on
    }

    void priorityChoiceGivesWordAndBullets()
    {
        QFETCH(int, pick);
        QFETCH(QString, word);
        QFETCH(QString, bullets);
        m_label->setText(QStringLiteral("High"));
        Shown shown;
        script(*m_popUps, shown, pick);
        const auto fromLabel = m_popUps->ToDoPriorityBtnMouseDown(m_label);
        // QVERIFY leaves the test when the answer is empty, before the lines below would
        // dereference it.
        QVERIFY(fromLabel);
        QCOMPARE(fromLabel->word, word);
        QCOMPARE(fromLabel->bullets, bullets);
        // A list cell's menu at the pointer answers alike.
        const auto atPointer = m_popUps->priorityAt(QPoint(40, 50), 2);
        QVERIFY(atPointer);
        QCOMPARE(atPointer->bullets, bullets);
        QCOMPARE(shown.at, QPoint(40, 50));
        // The 2 passed to priorityAt() checks Medium, whichever item is picked afterwards.
        QCOMPARE(shown.checked, QStringList { QStringLiteral("Medium") });
    }

    void dismissalAndNoTargetChangeNothing()
    {
        m_label->setText(QStringLiteral("Work"));
        Shown shown;
        script(*m_popUps, shown, -1);
        QVERIFY(!m_popUps->ToDoPriorityBtnMouseDown(m_label));
        QVERIFY(!m_popUps->ToDoCalNameMouseDown(m_label));
        QVERIFY(!m_popUps->priorityAt(QPoint(1, 1), 0));
        // Counting the menus shows that the three empty answers came from dismissing a menu, not
        // from one that never opened.
        QCOMPARE(shown.menus, 3);
        QVERIFY(!m_popUps->ToDoPriorityBtnMouseDown(nullptr));
        QVERIFY(!m_popUps->ToDoCalNameMouseDown(nullptr));
        // Without a label no menu opens at all, so the count stays at 3.
        QCOMPARE(shown.menus, 3);
    }

    void calendarMenuListsTheCalendars_data()
    {
        QTest::addColumn<bool>("sync");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QStringList>("checked");
        // The store lists Work, Birthdays and Home in that order; the menu shows them sorted,
        // below None and a line.
        const QStringList all { "None", "-", "Birthdays", "Home", "Work" };
        const QStringList bare { "None", "-" };
        // clang-format off
        QTest::newRow("none checked")       << true  << "None"  << all  << QStringList { "None" };
        QTest::newRow("name in other case") << true  << "home"  << all  << QStringList { "Home" };
        // Unlike in the priority menu, an empty label checks nothing here; None needs the word
        // itself.
        QTest::newRow("empty label")        << true  << ""      << all  << QStringList {};
        QTest::newRow("unknown name")       << true  << "Gym"   << all  << QStringList {};
        QTest::newRow("another app")        << false << "None"  << bare << QStringList { "None" };
        // clang-format on
    }

    void calendarMenuListsTheCalendars()
    {
        QFETCH(bool, sync);
        QFETCH(QString, label);
        QFETCH(QStringList, captions);
        QFETCH(QStringList, checked);
        // The sync setting stays on in this case; another app name alone is enough to leave the
        // calendars out.
        if (!sync) {
            m_settings.DefaultToDoAppName = QStringLiteral("Other");
        }
        m_label->setText(label);
        Shown shown;
        script(*m_popUps, shown, -1);
        m_popUps->ToDoCalNameMouseDown(m_label);
        QCOMPARE(shown.captions, captions);
        QCOMPARE(shown.checked, checked);
        QCOMPARE(shown.at, m_label->mapToGlobal(QPoint(0, 0)));
    }

    // A calendar may itself be called None, so the answer carries a flag beside the name. The None
    // item at place 0 gives the flag and an empty name; the calendar at place 2 gives its name
    // with the flag off.
    void calendarChoiceIsToldByItsItem_data()
    {
        QTest::addColumn<QStringList>("calendars");
        QTest::addColumn<int>("pick");
        QTest::addColumn<bool>("none");
        QTest::addColumn<QString>("name");
        const QStringList withNone { "None", "Work" };
        // clang-format off
        QTest::newRow("the None item")         << QStringList { "Home" } << 0 << true  << "";
        QTest::newRow("a calendar")            << QStringList { "Home" } << 2 << false << "Home";
        QTest::newRow("a calendar named None") << withNone               << 2 << false << "None";
        // clang-format on
    }

    void calendarChoiceIsToldByItsItem()
    {
        QFETCH(QStringList, calendars);
        QFETCH(int, pick);
        QFETCH(bool, none);
        QFETCH(QString, name);
        // The names must be replaced before the first menu opens, because once read they are kept
        // for as long as the folder is the same.
        m_store.names = calendars;
        Shown shown;
        script(*m_popUps, shown, pick);
        const auto choice = m_popUps->ToDoCalNameMouseDown(m_label);
        QVERIFY(choice);
        QCOMPARE(choice->none, none);
        QCOMPARE(choice->name, name);
    }

    void calendarNamesAreKeptUntilTheFolderChanges()
    {
        QCOMPARE(m_popUps->calendarNames(), QStringList({ "Birthdays", "Home", "Work" }));
        m_store.names = { QStringLiteral("Gym") };
        // The store has changed but the folder path has not, so the three names read first are
        // still given. The new path below is what brings a fresh reading.
        QCOMPARE(m_popUps->calendarNames(), QStringList({ "Birthdays", "Home", "Work" }));
        m_settings.DefaultCalendarsPath = QStringLiteral("/elsewhere");
        QCOMPARE(m_popUps->calendarNames(), QStringList { QStringLiteral("Gym") });

        // A folder that cannot be read lists nothing and is asked again.
        m_settings.DefaultCalendarsPath = QStringLiteral("/gone");
        m_store.unavailable = QStringLiteral("The calendars folder is missing.");
        QVERIFY(m_popUps->calendarNames().isEmpty());
        m_store.unavailable.clear();
        // The path is the same as in the failed reading just before, so getting a name here proves
        // that the empty list was not kept.
        QCOMPARE(m_popUps->calendarNames(), QStringList { QStringLiteral("Gym") });
    }
};

QTEST_MAIN(TestToDoPopUps)
#include "tst_todopopups.moc"
