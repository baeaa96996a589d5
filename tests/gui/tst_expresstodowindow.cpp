/*
 * Tests the small to-do window for new and edited to-dos: its layout with and without the calendar
 * row, its menus, its due date sheet and the entry it gives back. Before each run a fresh calendar
 * exchange and pop-up helper are built on a fake store, and the helper's menu call is replaced so
 * that a test picks an item by its index. A test then makes a window on a fixed clock, works its
 * controls and saves. The entry exists after a save; cancelling or closing the window gives none.
 */
#include "core/app/AppSettings.h"
#include "core/todos/ToDoObject.h"
#include "gui/mainwin/ExpressToDoWindow.h"
#include "gui/notewin_base/ToDoPopUps.h"
#include "gui/ui/controls/DateEditField.h"
#include "gui/ui/controls/DateTimeControl.h"
#include "core/todos/CalendarExchange.h"
#include "core/todos/FakeCalendarStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// The window takes its time from here, so completion captions and the default due date come out
// the same on any day.
const QDateTime s_now(QDate(2009, 3, 9), QTime(10, 30));

template <typename T> T* part(QWidget* window, const char* name)
{
    T* found = window->findChild<T*>(QString::fromLatin1(name));
    Q_ASSERT(found);
    return found;
}

// The completion date is stored as text in another form than the window writes for a new tick, so
// a test can tell a kept date from a fresh one.
ToDoObject stored(bool done, const QString& priority)
{
    ToDoObject toDo;
    toDo.todoText = QStringLiteral("pay");
    toDo.status = done;
    toDo.completedDate = done ? QStringLiteral("3/4/2008") : QString();
    toDo.priority = priority;
    return toDo;
}

} // namespace

class TestExpressToDoWindow : public QObject
{
    Q_OBJECT

private:
    // The exchange is built on the store and the settings, and the pop-ups on the exchange. The
    // windows in turn use the pop-ups, so these members have to outlive any window a test makes.
    FakeCalendarStore m_store;
    AppSettings m_settings;
    std::unique_ptr<CalendarExchange> m_exchange;
    std::unique_ptr<ToDoPopUps> m_popUps;
    int m_pick = -1; // the menu item chosen next; -1 dismisses
    // The captions of the last menu opened; cleared each time, so a check sees one menu and not a
    // sum of several.
    QStringList m_menuCaptions;

    // The calendars flag decides whether the window has its calendar row. The caller owns the
    // window, which is destroyed at the end of the test, before cleanup() takes the pop-ups away.
    std::unique_ptr<ExpressToDoWindow> window(bool calendars)
    {
        auto made = std::make_unique<ExpressToDoWindow>(*m_popUps, calendars, nullptr, [] { return s_now; });
        made->setHeading(QStringLiteral("Work : Budget\nFirst line"));
        return made;
    }

    // Replaces the text, presses Save and returns what the window then reports; callers check that
    // there is an entry before they read it.
    std::optional<ExpressToDoWindow::Entry> save(ExpressToDoWindow& shown, const QString& text)
    {
        part<QPlainTextEdit>(&shown, "ToDoString")->setPlainText(text);
        QTest::mouseClick(part<QPushButton>(&shown, "BevelButton1"), Qt::LeftButton);
        return shown.entry();
    }

private Q_SLOTS:
    // Captions such as "Mar 9, 2009" and the month name "March" depend on the locale, so it is
    // fixed before any window is made.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // Runs before every data row as well as every plain test. That is what undoes calendarChoice()
    // replacing the store's names, and a pick left over from an earlier row.
    void init()
    {
        m_store.names = { QStringLiteral("Home"), QStringLiteral("Work") };
        m_settings.DefaultToDoSyncStatus = true;
        m_settings.DefaultToDoAppName = QStringLiteral("iCal");
        m_exchange = std::make_unique<CalendarExchange>(m_store, m_settings);
        m_popUps = std::make_unique<ToDoPopUps>(*m_exchange, m_settings);
        m_pick = -1;
        m_popUps->menuExec = [this](QMenu& menu, const QPoint&) -> QAction* {
            m_menuCaptions.clear();
            for (QAction* action : menu.actions()) {
                m_menuCaptions.append(action->text());
            }
            return m_pick < 0 ? nullptr : menu.actions().at(m_pick);
        };
    }

    void cleanup()
    {
        // Torn down in the reverse of the order in init(), because the pop-ups were built on the
        // exchange.
        m_popUps.reset();
        m_exchange.reset();
    }

    void layoutFollowsTheCalendarRow_data()
    {
        QTest::addColumn<bool>("calendars");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("cancelTop");
        QTest::addColumn<int>("saveTop");
        // clang-format off
        QTest::newRow("no calendar exchange") << false << 182 << 126 << 154;
        // The calendar row adds 23 pixels throughout: 182 to 205 in height, 126 to 149 for Cancel
        // and 154 to 177 for Save.
        QTest::newRow("calendar exchange")    << true  << 205 << 149 << 177;
        // clang-format on
    }

    void layoutFollowsTheCalendarRow()
    {
        QFETCH(bool, calendars);
        QFETCH(int, height);
        QFETCH(int, cancelTop);
        QFETCH(int, saveTop);
        const auto shown = window(calendars);
        QCOMPARE(shown->windowTitle(), QStringLiteral("New To-Do"));
        QCOMPARE(shown->size(), QSize(291, height));
        QCOMPARE(part<QPushButton>(shown.get(), "BevelButton2")->y(), cancelTop);
        QCOMPARE(part<QPushButton>(shown.get(), "BevelButton1")->y(), saveTop);
        for (const char* name : { "ToDoCalNameLabel", "ToDoCalNameLabel1", "ToDoCalName", "ToDoCalNameBtn" }) {
            // The four controls exist in both layouts and are merely hidden without calendars, so
            // they can be looked up either way.
            QCOMPARE(part<QWidget>(shown.get(), name)->isHidden(), !calendars);
        }
        // The engraved twins repeat their captions one pixel lower.
        for (const char* name : { "ToDoCompletedLabel", "ToDoPriorityLabel", "ToDoDueDateLabel", "ToDoCalNameLabel" }) {
            auto* dark = part<QLabel>(shown.get(), name);
            auto* light = part<QLabel>(shown.get(), (QByteArray(name) + "1").constData());
            QCOMPARE(light->text(), dark->text());
            QCOMPARE(light->pos(), dark->pos() + QPoint(0, 1));
        }
        QCOMPARE(part<QLabel>(shown.get(), "StaticText3")->text(), part<QLabel>(shown.get(), "StaticText2")->text());
        QCOMPARE(part<QLabel>(shown.get(), "ToDoDueDateCalendarBtn")->focusPolicy(), Qt::NoFocus);
        shown->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
        QVERIFY(part<QPlainTextEdit>(shown.get(), "ToDoString")->hasFocus());
        // Every control lies inside the window.
        for (QWidget* child : shown->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // Hidden controls are skipped because their place does not matter while they are not
            // shown.
            if (!child->isHidden()) {
                QVERIFY2(shown->rect().contains(child->geometry()), qPrintable(child->objectName()));
            }
        }
    }

    void newToDoResults_data()
    {
        QTest::addColumn<int>("priorityPick"); // -2: no menu; -1: dismissed
        QTest::addColumn<bool>("tick");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("priority");
        QTest::addColumn<QString>("caption");
        // clang-format off
        QTest::newRow("untouched")          << -2 << false << "Priority" << "-"      << "";
        QTest::newRow("menu dismissed")     << -1 << false << "Priority" << "-"      << "";
        // The label and the result differ here: choosing None shows "None" but saves "-", the same
        // value as when the menu was never opened and the label still reads "Priority".
        QTest::newRow("None chosen")        << 0  << false << "None"     << "-"      << "";
        QTest::newRow("High chosen")        << 3  << false << "High"     << "High"   << "";
        QTest::newRow("ticked done")        << -2 << true  << "Priority" << "-"      << "Mar 9, 2009";
        // clang-format on
    }

    void newToDoResults()
    {
        QFETCH(int, priorityPick);
        QFETCH(bool, tick);
        QFETCH(QString, label);
        QFETCH(QString, priority);
        QFETCH(QString, caption);
        const auto shown = window(false);
        // With -2 the menu stays closed. With -1 it does open, and m_pick below zero makes the
        // replaced call answer null, so the two rows take different paths to the same result.
        if (priorityPick > -2) {
            m_pick = priorityPick;
            QTest::mouseClick(part<QLabel>(shown.get(), "ToDoPriorityBtn"), Qt::LeftButton);
            QCOMPARE(m_menuCaptions, QStringList({ "None", "Low", "Medium", "High" }));
        }
        QCOMPARE(part<QLabel>(shown.get(), "ToDoPriority")->text(), label);
        if (tick) {
            part<QCheckBox>(shown.get(), "ToDoStatus")->setChecked(true);
        }
        QCOMPARE(part<QCheckBox>(shown.get(), "ToDoStatus")->text(), caption);
        const auto result = save(*shown, QStringLiteral("call"));
        QVERIFY(result);
        QCOMPARE(result->text, QStringLiteral("call"));
        QCOMPARE(result->priority, priority);
        QCOMPARE(result->statusCaption, caption);
        QCOMPARE(result->completedAt.has_value(), tick);
        QCOMPARE(result->statusChanged, tick);
        if (tick) {
            // The completion time is the clock's full date and time, though the caption shows just
            // the day.
            QCOMPARE(*result->completedAt, s_now);
        }
        QVERIFY(!result->dueDate);
        QVERIFY(!result->calendar);
        QVERIFY(!shown->isVisible());
    }

    // Ticking writes a caption and a completion time; clearing the box has to take both back, and
    // a to-do that ends as it began counts as unchanged.
    void tickedAndClearedAgain()
    {
        const auto shown = window(false);
        auto* box = part<QCheckBox>(shown.get(), "ToDoStatus");
        box->setChecked(true);
        box->setChecked(false);
        const auto result = save(*shown, QStringLiteral("call"));
        QVERIFY(result);
        QVERIFY(result->statusCaption.isEmpty());
        QVERIFY(!result->completedAt);
        QVERIFY(!result->statusChanged);
    }

    void editedToDoResults_data()
    {
        QTest::addColumn<bool>("done");
        QTest::addColumn<QString>("storedPriority");
        QTest::addColumn<bool>("toggle");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("changed");
        // clang-format off
        QTest::newRow("done, untouched")      << true  << "-"   << false << "3/4/2008" << false;
        // Clearing the box empties the caption and reports a change, so the old completion date
        // does not come back with a to-do that is open again.
        QTest::newRow("done, box cleared")    << true  << "Low" << true  << ""         << true;
        // The lower-case "low" has to come back as it was stored: a priority the user did not
        // touch is not rewritten to the menu's spelling.
        QTest::newRow("open, box ticked")     << false << "low" << true  << "Mar 9, 2009" << true;
        // clang-format on
    }

    void editedToDoResults()
    {
        QFETCH(bool, done);
        QFETCH(QString, storedPriority);
        QFETCH(bool, toggle);
        QFETCH(QString, caption);
        QFETCH(bool, changed);
        const auto shown = window(true);
        // The due date is passed beside the to-do and not read from it, which is why stored() sets
        // none.
        shown->fill(stored(done, storedPriority), QDate(2009, 3, 7));
        auto* box = part<QCheckBox>(shown.get(), "ToDoStatus");
        QCOMPARE(box->isChecked(), done);
        QCOMPARE(part<QPlainTextEdit>(shown.get(), "ToDoString")->toPlainText(), QStringLiteral("pay"));
        QCOMPARE(part<QLabel>(shown.get(), "ToDoPriority")->text(), storedPriority);
        // The calendar label is not filled from the to-do.
        QCOMPARE(part<QLabel>(shown.get(), "ToDoCalName")->text(), QStringLiteral("None"));
        if (toggle) {
            box->setChecked(!done);
        }
        // An untouched to-do keeps its stored "3/4/2008" letter for letter, while a fresh tick
        // writes the clock's day in the locale's form.
        QCOMPARE(box->text(), caption);
        const auto result = save(*shown, QStringLiteral("pay now"));
        QVERIFY(result);
        QCOMPARE(result->statusChanged, changed);
        QCOMPARE(result->priority, storedPriority);
        QCOMPARE(result->dueDate, std::optional<QDate>(QDate(2009, 3, 7)));
        // Without a choice from the menu there is no calendar in the result, even though the row
        // is shown and its label reads "None".
        QVERIFY(!result->calendar);
    }

    void calendarChoice_data()
    {
        QTest::addColumn<QStringList>("calendars");
        QTest::addColumn<QList<int>>("picks"); // in turn; -1 dismisses
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("calendar"); // empty: none
        const QStringList usual { "Home", "Work" };
        // clang-format off
        QTest::newRow("a calendar")            << usual << QList<int> { 3 }     << "Work" << "Work";
        QTest::newRow("then None")             << usual << QList<int> { 3, 0 }  << "None" << "";
        QTest::newRow("dismissed keeps it")    << usual << QList<int> { 2, -1 } << "Home" << "Home";
        // The label looks the same as for no calendar, but the result must hold a calendar called
        // "None". The window therefore cannot work out the choice from the label's text.
        QTest::newRow("a calendar named None") << QStringList { "None" } << QList<int> { 2 } << "None" << "None";
        // clang-format on
    }

    void calendarChoice()
    {
        QFETCH(QStringList, calendars);
        QFETCH(QList<int>, picks);
        QFETCH(QString, label);
        QFETCH(QString, calendar);
        // Set before the window is made and its menu opened, in place of the names from init().
        m_store.names = calendars;
        const auto shown = window(true);
        for (const int pick : picks) {
            m_pick = pick;
            QTest::mouseClick(part<QLabel>(shown.get(), "ToDoCalName"), Qt::LeftButton);
        }
        QCOMPARE(part<QLabel>(shown.get(), "ToDoCalName")->text(), label);
        const auto result = save(*shown, QStringLiteral("call"));
        QVERIFY(result);
        QCOMPARE(result->calendar.value_or(QString()), calendar);
    }

    void dueDateFromTheCalendarSheet()
    {
        const auto shown = window(false);
        shown->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
        auto* field = part<DateEditField>(shown.get(), "ToDoDueDate");
        QVERIFY(!field->GetFieldDate().isValid());
        QTest::mouseClick(part<QLabel>(shown.get(), "ToDoDueDateCalendarBtn"), Qt::LeftButton);
        // A QPointer turns null when its object is deleted, so it can show that the sheet is gone
        // and not just hidden.
        QPointer<DateTimeControl> sheet = shown->findChild<DateTimeControl*>();
        QVERIFY(sheet);
        // An empty field opens the sheet on today.
        QCOMPARE(sheet->findChild<QComboBox*>(QStringLiteral("MonthPopup"))->currentText(), QStringLiteral("March"));
        QTest::mouseClick(sheet->findChild<QToolButton*>(QStringLiteral("OKBtn")), Qt::LeftButton);
        // OK was pressed without picking a day, so the field takes the day the sheet opened on,
        // March 9, without the time.
        QCOMPARE(field->GetFieldDate(), s_now.date());
        // The sheet is deleted from the event loop, hence the retry. It has to be gone before the
        // next one opens, or findChild() could return the old sheet.
        QTRY_VERIFY(sheet.isNull());

        // Cancel leaves the field as it was.
        QTest::mouseClick(part<QLabel>(shown.get(), "ToDoDueDateCalendarBtn"), Qt::LeftButton);
        sheet = shown->findChild<DateTimeControl*>();
        QVERIFY(sheet);
        QTest::mouseClick(sheet->findChild<QToolButton*>(QStringLiteral("CancelBtn")), Qt::LeftButton);
        QTRY_VERIFY(sheet.isNull());
        const auto result = save(*shown, QStringLiteral("call"));
        QVERIFY(result);
        // Still the date from the first sheet: the cancelled second one neither cleared nor
        // changed it.
        QCOMPARE(result->dueDate, std::optional<QDate>(s_now.date()));
    }

    void cancelCloseAndKeys_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel") << "Cancel";
        QTest::newRow("close box") << "close";
        QTest::newRow("Escape, then close box") << "Escape";
        QTest::newRow("Return, then close box") << "Return";
    }

    void cancelCloseAndKeys()
    {
        QFETCH(QString, how);
        const auto shown = window(false);
        shown->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
        part<QPlainTextEdit>(shown.get(), "ToDoString")->setPlainText(QStringLiteral("call"));
        // Attached before anything can end the window, so it counts every ending, including one
        // set off by a key.
        QSignalSpy finished(shown.get(), &QDialog::finished);
        if (how == QLatin1String("Cancel")) {
            QTest::mouseClick(part<QPushButton>(shown.get(), "BevelButton2"), Qt::LeftButton);
        } else {
            if (how != QLatin1String("close")) {
                // The focus is put on Save so that a key which did press the focused button would
                // end the window and be noticed.
                part<QPushButton>(shown.get(), "BevelButton1")->setFocus();
                QTest::keyClick(shown.get(), how == QLatin1String("Escape") ? Qt::Key_Escape : Qt::Key_Return);
                // Neither key presses a button.
                QVERIFY(shown->isVisible());
                QCOMPARE(finished.count(), 0);
            }
            shown->close();
        }
        // One ending in every row: closing must not report twice, and the keys must not have added
        // one of their own.
        QCOMPARE(finished.count(), 1);
        // Text had been typed, so the missing entry shows that these endings discard it and do not
        // save it.
        QVERIFY(!shown->entry());
    }
};

QTEST_MAIN(TestExpressToDoWindow)
#include "tst_expresstodowindow.moc"
