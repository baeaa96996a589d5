/*
 * Checks the main window's note history by clicking rows in the notes list and then going back and
 * forward through the strip's arrow, the History menu and the arrow's own list. Each case builds a
 * fresh Browsing, so no history passes from one case to the next. A click on a row records a
 * visit, while a step or a menu choice only restores one. The cases compare the two stacks, the
 * selected row, the preview and the number of beeps after such moves.
 */
#include "core/browser/DetailsColumn.h"
#include "core/history/HistoryMenus.h"
#include "gui/browser/DetailsTableModel.h"
#include "gui/mainwin/BrowserViews.h"
#include "gui/mainwin/MainWindowHistory.h"
#include "gui/menus/MenuCommand.h"
#include "gui/ui/controls/QuillmarControls.h"
#include "support/BrowserClicks.h"
#include "support/BrowserPaneFixture.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <QTreeView>

namespace {

using BrowserClicks::clickRow;
using Element = QuillmarControls::Element;

// The main window with its lists filled, shown, and a history whose beeps are counted.
struct Browsing : BrowserPaneFixture
{
    int beeps = 0;

    // The beeper goes in after the list is filled, so beeps counts only what happens from then on.
    Browsing()
    {
        app.DefaultHistoryMax = 25; // as the preferences file gives it
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main.get()));
        pane()->PopulateInitialState(true);
        history().setBeeper([this] { ++beeps; });
    }

    MainWindowHistory& history() const { return *main->history(); }
    QTreeView* details() const { return pane()->detailsTable(); }
    QString pathAt(int row) const { return pane()->detailsModel()->cellText(row, DetailsColumn::Path); }
    // Gives an empty string when no row is selected, as ListIndex is then below zero.
    QString selectedPath() const
    {
        const int row = BrowserViews::ListIndex(details());
        return row < 0 ? QString() : pathAt(row);
    }
    QuillmarControls* strip() const { return main->controls().TopControls; }
    // Visits the notes of these rows as the user does, each by a click.
    void visit(const QList<int>& rows)
    {
        for (int row : rows) {
            clickRow(details(), row);
        }
    }
    // Keeps the stack's own order, in which the nearest step comes last.
    QStringList stack(HistoryManager::Stack which) const
    {
        QStringList paths;
        for (const auto& entry : history().NoteHistory().stack(which)) {
            paths.append(entry->Path);
        }
        return paths;
    }
};

} // namespace

class TestNavigationHistory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void backAndForwardRestoreWithoutRecording()
    {
        Browsing b;
        const QString first = b.pathAt(0);
        const QString second = b.pathAt(1);
        QVERIFY(!b.strip()->isElementEnabled(Element::Back));
        b.visit({ 0, 1 });
        // Two visits leave one path on Back: the note now shown is in Holder, not on a stack.
        QCOMPARE(b.stack(HistoryManager::Stack::Back), QStringList { first });
        QVERIFY(b.strip()->isElementEnabled(Element::Back));

        // The strip's arrow, as the user presses it; a narrower strip gives
        // the arrows' room to the search field.
        b.strip()->resize(800, b.strip()->height());
        QTest::mouseClick(b.strip(), Qt::LeftButton, {}, b.strip()->elementRect(Element::Back).center());
        QCOMPARE(b.selectedPath(), first);
        QCOMPARE(b.preview->shown.last(), first);
        QVERIFY(b.stack(HistoryManager::Stack::Back).isEmpty());
        QCOMPARE(b.stack(HistoryManager::Stack::Fwd), QStringList { second });
        // Still the two visits made by clicking; a third entry would mean that going back was
        // recorded as a visit.
        QCOMPARE(b.history().NoteHistory().HistoryMenuStack.size(), 2);
        QVERIFY(!b.main->state().SkipHistoryUpdate);
        QVERIFY(!b.main->state().SkipSearch);
        QVERIFY(b.strip()->isElementEnabled(Element::Fwd));

        // The History menu's Forward.
        QVERIFY(b.main->answersMenuCommand(MenuCommand::HistoryForward));
        QVERIFY(b.main->handleMenuCommand(MenuCommand::HistoryForward));
        QCOMPARE(b.selectedPath(), second);
        QCOMPARE(b.stack(HistoryManager::Stack::Back), QStringList { first });
        QVERIFY(b.stack(HistoryManager::Stack::Fwd).isEmpty());
        QCOMPARE(b.beeps, 0);
    }

    void nowhereToGoBeepsOnce()
    {
        Browsing b;
        const int shown = int(b.preview->shown.size());
        // The command counts as handled even with an empty stack; the single beep is its whole
        // effect.
        QVERIFY(b.main->handleMenuCommand(MenuCommand::HistoryBackward));
        QCOMPARE(b.beeps, 1);
        QCOMPARE(b.preview->shown.size(), shown);
        QVERIFY(!b.main->state().SkipHistoryUpdate);
    }

    void lostNoteSelectsNoRow()
    {
        Browsing b;
        b.visit({ 0 });
        // A copy of the held entry, so that changing its Path leaves Holder as it was for the last
        // check.
        auto gone = std::make_shared<HistoryObject>(*b.history().NoteHistory().Holder);
        gone->Path = QStringLiteral(":A:BD:gone.Quillmo");
        b.history().HistoryGoBack(gone);
        QCOMPARE(BrowserViews::ListIndex(b.details()), -1);
        // A given entry leaves the stacks as they were.
        QCOMPARE(b.history().NoteHistory().HistoryMenuStack.size(), 1);
        QCOMPARE(b.history().NoteHistory().Holder->Path, b.pathAt(0));
    }

    void historyMenuListsNewestFirstAndGoesThere()
    {
        Browsing b;
        const QString first = b.pathAt(0);
        b.visit({ 0, 1, 2 });
        MenuBar1& bar = *b.app.menuBar();
        // This call fills the History menu, so it must come before the actions are read.
        b.main->enableMenuItems(bar);
        QMenu* menu = bar.findMenu(QStringLiteral("HistoryMenu"));
        QVERIFY(menu);
        QStringList names;
        QList<QAction*> entries;
        for (QAction* action : menu->actions()) {
            names.append(action->isSeparator() ? QStringLiteral("-") : action->objectName());
            if (action->objectName() == QLatin1String("HistoryEntry")) {
                entries.append(action);
            }
        }
        // Only the first seven items are fixed here: two commands, a separator, the three visits
        // and a separator.
        QCOMPARE(
            names.mid(0, 7),
            QStringList(
                { "HistoryBackward", "HistoryForward", "-", "HistoryEntry", "HistoryEntry", "HistoryEntry", "-" }));
        const QStringList before = b.stack(HistoryManager::Stack::Back);
        // The oldest visit is listed last.
        entries.last()->trigger();
        QCOMPARE(b.selectedPath(), first);
        // The selection went from the third note to the first, yet Back still holds the same two
        // paths.
        QCOMPARE(b.stack(HistoryManager::Stack::Back), before);
        // Filled again, not added to.
        b.main->enableMenuItems(bar);
        QCOMPARE(menu->findChildren<QAction*>(QStringLiteral("HistoryEntry")).size(), 3);
    }

    void arrowListJumps()
    {
        Browsing b;
        const QString first = b.pathAt(0);
        const QString second = b.pathAt(1);
        const QString third = b.pathAt(2);
        b.visit({ 0, 1, 2 });
        // Three visits put two entries on Back, and the menu's first one is the oldest.
        QMenu* menu = b.history().HistoryContextual(HistoryManager::Stack::Back);
        QCOMPARE(menu->actions().size(), 2);
        menu->actions().first()->trigger();
        QCOMPARE(b.selectedPath(), first);
        QVERIFY(b.stack(HistoryManager::Stack::Back).isEmpty());
        // Jumping over two entries moves the third note first and then the second, so one step
        // forward leads to the second.
        QCOMPARE(b.stack(HistoryManager::Stack::Fwd), QStringList({ third, second }));
        QMenu* none = b.history().HistoryContextual(HistoryManager::Stack::Back);
        // An empty stack still gives a menu, with one disabled item in it.
        QCOMPARE(none->actions().size(), 1);
        QVERIFY(!none->actions().first()->isEnabled());
    }

    void clearHistoryKeepsTheCurrentEntry()
    {
        Browsing b;
        b.visit({ 0, 1 });
        QVERIFY(b.main->handleMenuCommand(MenuCommand::HistoryClearHistory));
        // Clearing empties the list of visits but keeps Holder, so the note on show remains the
        // current entry.
        QVERIFY(b.history().NoteHistory().HistoryMenuStack.isEmpty());
        QVERIFY(b.history().NoteHistory().Holder);
        QVERIFY(!b.strip()->isElementEnabled(Element::Back));
        QVERIFY(b.main->handleMenuCommand(MenuCommand::SortAlphabetically));
        QCOMPARE(b.app.DefaultHistoryMenuSort, QStringLiteral("a"));
    }
};

// Supplies main() with a QApplication; the moc file is included because the Q_OBJECT class is
// declared in a .cpp file.
QTEST_MAIN(TestNavigationHistory)
#include "tst_navigationhistory.moc"
