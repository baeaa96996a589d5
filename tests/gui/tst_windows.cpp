/*
 * Drives the program's window handling with small fake windows and checks the Window menu, the
 * front window, minimising and the lookups by title or path. A Fixture runs the start-up chain and
 * leaves the main window hidden, so a test decides which windows are on screen. Notes from
 * openNote() take rising creation numbers, which set their order in the menu. RefreshWindowMenu(0)
 * builds the menu, and describe() turns it into strings to compare. Checks that depend on
 * activation or closing retry while events are processed, because no explicit refresh follows
 * those steps.
 */
#include "gui/app/App.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/menus/MenuBar1.h"
#include "gui/startup/Startup.h"
#include "gui/windows/WindowRegistry.h"
#include "gui/windows/wMenuItem.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace {

// Being both a QWidget and a ListedWindow, it is shown and activated like a real window and also
// reports the kind and path that the lists and lookups ask for.
class FakeWindow : public QWidget, public ListedWindow
{
public:
    // No creation number is taken here. A window built directly, as the Preferences ones are,
    // keeps its initial number until something else gives it one.
    FakeWindow(Kind kind, const QString& title, const QString& path = QString())
        : m_kind(kind)
        , m_path(path)
    {
        setWindowTitle(title);
        resize(200, 100);
    }
    Kind listedKind() const override { return m_kind; }
    QString CurrentFilePath() const override { return m_path; }

private:
    Kind m_kind;
    QString m_path;
};

// A note window the way a note window opens: it takes the next creation number.
std::unique_ptr<FakeWindow> openNote(App& app, const QString& title, const QString& path = QString())
{
    // The caller owns the window. Tests declare their Fixture first, so the notes are destroyed
    // before the application they were numbered by.
    auto note = std::make_unique<FakeWindow>(ListedWindow::Kind::Note, title, path);
    // Set before show(), so code that reacts to the window appearing already finds its number.
    note->WindowCreationOrder = app.TakeWindowCreationNumber();
    note->show();
    return note;
}

// "Caption|key|x" per entry, x marking the check mark; "-" for a separator.
QStringList describe(const QMenu* menu)
{
    QStringList lines;
    for (const QAction* action : menu->actions()) {
        // The key is read from the property, not from shortcut(), because the two can differ: the
        // tenth window shows 10 but has no shortcut. An unset property reads as empty, which gives
        // "Zoom|" and "-|".
        lines << (action->isSeparator() ? QStringLiteral("-") : action->text()) + QLatin1Char('|')
                + action->property("quillmarShortcutText").toString()
                + (action->isChecked() ? QStringLiteral("|x") : QString());
    }
    return lines;
}

// The start-up chain without the Open event: application, bar, handlers, hidden main window.
struct Fixture
{
    // The comma operator runs _Startup() before app() is read and dereferenced.
    Fixture()
        : chain(std::make_unique<StartupChain>())
        , app(*(chain->_Startup(), chain->app()))
        , main(chain->mainWindow())
    {
    }
    // Members are initialised in the order declared here, so chain has to stay ahead of app and
    // main, which are both obtained from it.
    std::unique_ptr<StartupChain> chain;
    App& app;
    MainWindow* main;
};

} // namespace

// Each test builds its own Fixture, so no menu, creation number or minimised list carries over
// from one to the next.
class TestWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void modesBeforeTheMenuExistsDoNothing();
    void listsWindowsInCreationOrderWithCheckOnFront();
    void choosingAnEntryBringsItsWindowFront();
    void hiddenAndOtherWindowsAreNotListed();
    void preferencesActivationMovesItLast();
    void tenthWindowShowsTen();
    void minimizeAndZoomActOnFrontWindow();
    void activationRestoresMinimizedNoteWindows();
    void lookups();
    void floatingWindowsAreNeverFront();
    void noMenuShowsSeparatorText();
};

void TestWindows::modesBeforeTheMenuExistsDoNothing()
{
    Fixture f;
    auto note = openNote(f.app, QStringLiteral("A"));
    // Modes 1 and 2 work on a menu that is already there. Before mode 0 has run they must neither
    // create one nor add to the eight menus in the bar.
    f.app.RefreshWindowMenu(1);
    f.app.RefreshWindowMenu(2);
    QVERIFY(!f.app.WindowMenu);
    QCOMPARE(f.app.menuBar()->topLevelMenus().size(), 8);

    f.app.RefreshWindowMenu(0);
    const QStringList built = describe(f.app.WindowMenu);
    // Numbers outside the known modes must leave the entries as they were built.
    f.app.RefreshWindowMenu(3);
    f.app.RefreshWindowMenu(-1);
    QCOMPARE(describe(f.app.WindowMenu), built);
    // Building twice never puts a second Window menu in the bar.
    f.app.RefreshWindowMenu(0);
    QCOMPARE(f.app.menuBar()->topLevelMenus().size(), 9);
}

void TestWindows::listsWindowsInCreationOrderWithCheckOnFront()
{
    Fixture f;
    // Number 0 puts the main window ahead of the notes, so it is listed first with key 1 whenever
    // it is visible.
    QCOMPARE(f.main->WindowCreationOrder, 0);
    f.main->show();
    auto a = openNote(f.app, QStringLiteral("Work/Plans/A"));
    auto b = openNote(f.app, QStringLiteral("Work/Plans/B"));
    f.app.RefreshWindowMenu(0);
    QCOMPARE(describe(f.app.WindowMenu),
             QStringList({ "Minimize|M", "Zoom|", "-|", "Quillmar|1", "Work/Plans/A|2", "Work/Plans/B|3|x" }));
    // Minimize, Zoom and the separator take indexes 0 to 2, so window entries start at 3: the main
    // window is 3, A is 4 and B is 5.
    const QList<QAction*> entries = f.app.WindowMenu->actions();
    QCOMPARE(entries.at(0)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_M));
    QVERIFY(entries.at(2)->isSeparator());
    QCOMPARE(entries.at(3)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_1));
    QCOMPARE(entries.at(5)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_3));
    // The entry must point at the window itself; a matching caption alone would not show which
    // window it brings forward.
    QCOMPARE(qobject_cast<wMenuItem*>(entries.at(4))->theWindow.data(), a.get());

    // Bringing the main window forward moves only the check mark.
    QApplication::setActiveWindow(f.main);
    // The order stays 1, 2, 3 although the main window is now in front, so the list follows
    // creation and not stacking.
    QTRY_COMPARE(describe(f.app.WindowMenu),
                 QStringList({ "Minimize|M", "Zoom|", "-|", "Quillmar|1|x", "Work/Plans/A|2", "Work/Plans/B|3" }));
}

void TestWindows::choosingAnEntryBringsItsWindowFront()
{
    Fixture f;
    auto a = openNote(f.app, QStringLiteral("A"));
    auto b = openNote(f.app, QStringLiteral("B"));
    f.app.RefreshWindowMenu(0);
    QCOMPARE(f.app.GetFrontWindow(), b.get());
    // Index 3 is the first window entry, here A, because the main window is hidden and not listed.
    f.app.WindowMenu->actions().at(3)->trigger();
    // Compared without a retry: the front window and the check mark must be right as soon as
    // trigger() returns.
    QCOMPARE(f.app.GetFrontWindow(), a.get());
    QCOMPARE(describe(f.app.WindowMenu), QStringList({ "Minimize|M", "Zoom|", "-|", "A|1|x", "B|2" }));
    // The flag must not stay set on the window after the choice has been carried out.
    QVERIFY(!a->KillChangeEvent);
}

void TestWindows::hiddenAndOtherWindowsAreNotListed()
{
    Fixture f;
    auto a = openNote(f.app, QStringLiteral("A"));
    auto hidden = openNote(f.app, QStringLiteral("Hidden"));
    hidden->hide();
    // A plain QWidget has no ListedWindow part, so it is left out even though it is visible.
    QWidget help;
    help.setWindowTitle(QStringLiteral("Quillmar Help"));
    help.show();
    // The Prefs kind is not enough to be listed when the title is "Settings"; the same kind titled
    // "Preferences" is listed in preferencesActivationMovesItLast().
    FakeWindow notReallyPrefs(ListedWindow::Kind::Prefs, QStringLiteral("Settings"));
    notReallyPrefs.show();
    f.app.RefreshWindowMenu(0);
    // The first listed window counts as the front one.
    QCOMPARE(describe(f.app.WindowMenu), QStringList({ "Minimize|M", "Zoom|", "-|", "A|1|x" }));

    // A window that closes leaves the menu.
    a->close();
    // The unique_ptr still holds the window, so closing it must be enough to drop the entry. The
    // three fixed items remain.
    QTRY_COMPARE(f.app.WindowMenu->actions().size(), 3);
}

void TestWindows::preferencesActivationMovesItLast()
{
    Fixture f;
    FakeWindow prefs(ListedWindow::Kind::Prefs, QStringLiteral("Preferences"));
    // Built while no window is listed, so the entries checked below have to arrive through showing
    // and activation.
    f.app.RefreshWindowMenu(0);
    prefs.show();
    QApplication::setActiveWindow(&prefs);
    auto a = openNote(f.app, QStringLiteral("A"));
    QApplication::setActiveWindow(a.get());
    // mid(3) skips the fixed items. Preferences was activated before A opened, so it comes first.
    QTRY_COMPARE(describe(f.app.WindowMenu).mid(3), QStringList({ "Preferences|1", "A|2|x" }));
    QApplication::setActiveWindow(&prefs);
    // The second activation places Preferences behind A, and the key numbers follow the new order.
    QTRY_COMPARE(describe(f.app.WindowMenu).mid(3), QStringList({ "A|1", "Preferences|2|x" }));
}

void TestWindows::tenthWindowShowsTen()
{
    Fixture f;
    std::vector<std::unique_ptr<FakeWindow>> notes;
    for (int i = 0; i < 10; ++i) {
        notes.push_back(openNote(f.app, QStringLiteral("N%1").arg(i)));
    }
    f.app.RefreshWindowMenu(0);
    const QList<QAction*> entries = f.app.WindowMenu->actions();
    // Three fixed items and ten notes make 13, so index 11 is the ninth note and index 12 the
    // tenth.
    QCOMPARE(entries.size(), 13);
    QCOMPARE(entries.at(11)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_9));
    QCOMPARE(entries.at(12)->property("quillmarShortcutText").toString(), QStringLiteral("10"));
    // No two-key chord that would make Ctrl+1 wait for a second key.
    QVERIFY(entries.at(12)->shortcut().isEmpty());
}

void TestWindows::minimizeAndZoomActOnFrontWindow()
{
    Fixture f;
    auto a = openNote(f.app, QStringLiteral("A"));
    auto b = openNote(f.app, QStringLiteral("B"));
    f.app.RefreshWindowMenu(0);
    // Both actions are fetched once and used again after windows have changed state, which relies
    // on menu updates keeping these two objects alive.
    QAction* minimize = f.app.WindowMenu->actions().at(0);
    QAction* zoom = f.app.WindowMenu->actions().at(1);

    zoom->trigger();
    QVERIFY(b->isMaximized());
    QVERIFY(!a->isMaximized());

    minimize->trigger();
    QVERIFY(b->isMinimized());
    QVERIFY(!a->isMinimized());
    QCOMPARE(f.app.MinimizedWindowList.size(), 1);
    QCOMPARE(f.app.MinimizedWindowList.first().data(), b.get());
    // The next one in front is the one that remains on screen.
    QCOMPARE(f.app.GetFrontWindow(), a.get());
    // B is out of the way now, so the same command reaches A.
    minimize->trigger();
    QVERIFY(a->isMinimized());

    // The same commands by item name, for an item that carries them.
    auto c = openNote(f.app, QStringLiteral("C"));
    // C opened last and is in front, so the named commands must act on it as the menu entries did
    // on B.
    f.app.menuBar()->dispatch(QStringLiteral("WindowZoom"));
    QVERIFY(c->isMaximized());
    f.app.menuBar()->dispatch(QStringLiteral("WindowMinimize"));
    QVERIFY(c->isMinimized());
}

void TestWindows::activationRestoresMinimizedNoteWindows()
{
    Fixture f;
    f.main->show();
    auto a = openNote(f.app, QStringLiteral("A"));
    auto b = openNote(f.app, QStringLiteral("B"));
    // The main window is minimised between the two notes, so the restore has to pick out the notes
    // and not just take one end of the list.
    a->showMinimized();
    f.main->showMinimized();
    b->showMinimized();
    QCOMPARE(f.app.MinimizedWindowList.size(), 3);

    f.app.Event_Activate();
    QVERIFY(!a->isMinimized());
    QVERIFY(!b->isMinimized());
    QVERIFY(f.main->isMinimized());
    // The list is emptied completely, even though the main window was in it and stays minimised.
    QVERIFY(f.app.MinimizedWindowList.isEmpty());
    // Restored newest first: the later-minimised B is shown before A, so A ends in front.
    QCOMPARE(f.app.windowRegistry().windows().first(), a.get());
}

void TestWindows::lookups()
{
    Fixture f;
    auto a = openNote(f.app, QStringLiteral("  Work/Plans/Ideas "), QStringLiteral("Work:Plans:Ideas.Quillmo"));
    auto hiddenNote = openNote(f.app, QStringLiteral("Hidden"), QStringLiteral("Other:Hidden.Quillmo"));
    hiddenNote->hide();
    FakeWindow shownPrefs(ListedWindow::Kind::Prefs, QStringLiteral("Preferences"));
    // Has the same title as shownPrefs but is never shown, so a search limited to visible windows
    // has to pass it over.
    FakeWindow hiddenPrefs(ListedWindow::Kind::Prefs, QStringLiteral("Preferences"));
    shownPrefs.show();

    // IsWindowOpen() ignores spaces around the title, respects letter case, counts hidden windows
    // and needs the whole title, not just its beginning.
    QVERIFY(f.app.IsWindowOpen(QStringLiteral("Work/Plans/Ideas")));
    QVERIFY(!f.app.IsWindowOpen(QStringLiteral("work/plans/ideas")));
    QVERIFY(f.app.IsWindowOpen(QStringLiteral("Hidden")));
    QVERIFY(!f.app.IsWindowOpen(QStringLiteral("Work/Plans/Ideas 1")));

    // Paths are compared without regard to letter case, and a hidden note does not count as found.
    QCOMPARE(f.app.CheckForThisNoteWindow(QStringLiteral("work:plans:ideas.quillmo")), a.get());
    QCOMPARE(f.app.CheckForThisNoteWindow(QStringLiteral("Other:Hidden.Quillmo")), nullptr);

    // With true the title search covers visible windows only; with false it finds hidden ones too.
    // Letter case is ignored in both.
    QCOMPARE(f.app.GetWindowByTitle(QStringLiteral("preferences"), true), &shownPrefs);
    QCOMPARE(f.app.GetWindowByTitle(QStringLiteral("HIDDEN"), false), hiddenNote.get());
    QCOMPARE(f.app.GetWindowByTitle(QStringLiteral("Hidden"), true), nullptr);

    // The hidden note is left out of the list, the count and the last note window alike.
    QCOMPARE(f.app.GetAllOpenNoteWindodws(), QList<QWidget*> { a.get() });
    QCOMPARE(f.app.GetCountOfNoteWindows(), 1);
    QCOMPARE(f.app.GetLastNoteWindow(), a.get());

    // The main window comes forward by its title even while hidden.
    QVERIFY(!f.main->isVisible());
    f.app.BringWindowFront(QStringLiteral("QUILLMAR"));
    QVERIFY(f.main->isVisible());
    QCOMPARE(f.app.GetFrontWindow(), f.main);
}

void TestWindows::floatingWindowsAreNeverFront()
{
    Fixture f;
    QWidget addressBook(nullptr, Qt::Tool);
    addressBook.setWindowTitle(QStringLiteral("Address Book"));
    addressBook.show();
    QCOMPARE(f.app.GetFrontWindow(), nullptr);
    // Although no window counts as front, the command still reaches the floating window, the only
    // one on screen.
    f.app.MinimizeFrontWindow();
    QVERIFY(addressBook.isMinimized());
    // A floating window is not listed among the minimised windows to restore.
    QVERIFY(f.app.MinimizedWindowList.isEmpty());
}

// Each menu of the main window's bar, the Window menu among them, opened by a
// click on its title: no separator in it or its submenus carries a text,
// which some styles draw beside the line.
void TestWindows::noMenuShowsSeparatorText()
{
    Fixture f;
    f.main->show();
    auto a = openNote(f.app, QStringLiteral("A"));
    f.app.RefreshWindowMenu(0);
    f.main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.main));
    QMenuBar* bar = f.main->menuBar();
    QStringList titles;
    for (QAction* title : bar->actions()) {
        if (!title->menu() || !title->isVisible()) {
            continue;
        }
        titles << title->menu()->title();
        // Opening the menu with a real click means its items are checked in the state they have
        // when shown.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(title).center());
        QTRY_COMPARE(QApplication::activePopupWidget(), title->menu());
        // A work list rather than recursion: submenus are added at the end and inspected without
        // being opened.
        QList<QMenu*> menus { title->menu() };
        while (!menus.isEmpty()) {
            const QMenu* menu = menus.takeFirst();
            for (QAction* item : menu->actions()) {
                QVERIFY2(!item->isSeparator() || item->text().isEmpty(),
                         qPrintable(menu->title() + QStringLiteral(": ") + item->text()));
                if (item->menu()) {
                    menus.append(item->menu());
                }
            }
        }
        // The popup must be gone before the next title is clicked, or that click would go to the
        // open menu.
        QTest::keyClick(title->menu(), Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activePopupWidget());
    }
    // Guards against a loop that skipped every title and so passed without checking anything.
    QVERIFY2(titles.contains(QStringLiteral("Window")), qPrintable(titles.join(QLatin1Char(','))));
}

QTEST_MAIN(TestWindows)
#include "tst_windows.moc"
