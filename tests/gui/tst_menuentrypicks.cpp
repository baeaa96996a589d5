#include "core/browser/SearchMenuEntry.h"
#include "gui/mainwin/MainWindowHistory.h"
#include "gui/menus/MenuBar1.h"
#include "gui/mainwin/MainWindowControls.h"
#include "gui/ui/controls/QuillmarControls.h"
#include "support/NoteWindowsStart.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>

#include <functional>

namespace {

const QStringList s_titles { QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma") };
constexpr int kRounds = 20;

} // namespace

struct Started : NoteWindowsStart
{
    QStringList bookmarkPaths; // the note each bookmark was taken on, in menu order

    bool start()
    {
        if (!NoteWindowsStart::start(s_titles)) {
            return false;
        }
        // Three visits for the History menu, a bookmark on each note.
        for (const QString& title : s_titles) {
            BrowserClicks::clickRow(details(), rowOf(title));
            dialogs->answer(ScriptedDialogs::Kind::Text, title + QStringLiteral(" mark"));
            QAction* add = app().menuBar()->findItem(QStringLiteral("BookmarksAddBookmark"));
            if (!add || !add->isEnabled()) {
                return false;
            }
            add->trigger();
            bookmarkPaths.append(pathOf(title));
        }
        return dialogs->allAnswersUsed();
    }

    QString selectedPath() const
    {
        const QModelIndexList rows = details()->selectionModel()->selectedRows();
        return rows.size() == 1 ? main->browserPane()->detailsModel()->cellText(rows.first().row(), DetailsColumn::Path)
                                : QString();
    }
};

namespace {

enum class Menu
{
    History,
    Bookmarks,
};

QMenu* menuOf(MenuBar1& bar, Menu menu)
{
    return bar.findMenu(menu == Menu::History ? QStringLiteral("HistoryMenu") : QStringLiteral("BookmarksMenu"));
}

QString entryName(Menu menu)
{
    return menu == Menu::History ? QStringLiteral("HistoryEntry") : QStringLiteral("BookmarkItem");
}

// The entries the open menu shows, in menu order.
QList<QAction*> shownEntries(const QMenu& menu, Menu which)
{
    QList<QAction*> entries;
    for (QAction* action : menu.actions()) {
        if (action->objectName() == entryName(which) && action->isVisible()) {
            entries.append(action);
        }
    }
    return entries;
}

// The note each entry goes to, as the menu lists them now.
QStringList targets(Started& s, Menu which)
{
    if (which == Menu::Bookmarks) {
        return s.bookmarkPaths;
    }
    QStringList paths;
    for (const SearchMenuEntry& entry : s.main->history()->historyEntries()) {
        paths.append(entry.Name);
    }
    return paths;
}

QMenuBar* barOf(QWidget* window)
{
    return window == nullptr ? nullptr : window->findChild<QMenuBar*>();
}

// Picks entry `pick` of the open menu (by a click, or by Return on it):
// no entry the menu showed goes while it closes on the choice, and the
// browser shows the entry's note.
void pickEntry(Started& s, QMenu& shown, Menu which, int pick, const std::function<void(QAction* entry)>& choose)
{
    const QList<QAction*> entries = shownEntries(shown, which);
    const QStringList paths = targets(s, which);
    QCOMPARE(entries.size(), paths.size());
    QVERIFY(entries.size() >= 2);
    const int at = pick % int(entries.size());
    const QList<QPointer<QAction>> watched(entries.cbegin(), entries.cend());
    choose(entries.at(at));
    for (const QPointer<QAction>& entry : watched) {
        QVERIFY2(entry, qPrintable(QStringLiteral("pick %1").arg(pick)));
    }
    QTRY_VERIFY(!shown.isVisible());
    QCOMPARE(s.selectedPath(), paths.at(at));
}

bool clickTitle(QMenuBar* bar, QMenu* menu)
{
    const QRect title = bar->actionGeometry(menu->menuAction());
    if (!title.isValid()) {
        return false;
    }
    QTest::mouseClick(bar, Qt::LeftButton, {}, title.center());
    return QTest::qWaitFor([menu] { return menu->isVisible(); });
}

} // namespace

Q_DECLARE_METATYPE(Menu)

// The entries that the History and Bookmarks menus get afresh as they open,
// picked as a user picks them, by mouse on the menu bar and by keys only, in
// the main window and in a note window, round after round: each pick goes
// to its note, and no entry is deleted while its menu is open or while its
// own choice runs (the sanitizer run catches a use after that).
class TestMenuEntryPicks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void pickByMouse_data();
    void pickByMouse();
    void pickByKeys_data();
    void pickByKeys();
    void keywordsPickedAgainAndAgain();
    void rightMovesAlongTheBar_data();
    void rightMovesAlongTheBar();

private:
    std::unique_ptr<Started> m_f;
};

void TestMenuEntryPicks::initTestCase()
{
    m_f = std::make_unique<Started>();
    QVERIFY(m_f->start());
    QVERIFY(!barOf(m_f->main)->isNativeMenuBar());
}

void TestMenuEntryPicks::cleanup()
{
    QVERIFY(dropNoteWindows());
    m_f->main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_f->main));
    QVERIFY(m_f->dialogs->notices.isEmpty());
}

void TestMenuEntryPicks::pickByMouse_data()
{
    QTest::addColumn<Menu>("menu");
    QTest::addColumn<bool>("inNoteWindow");
    QTest::newRow("History, main window") << Menu::History << false;
    QTest::newRow("Bookmarks, main window") << Menu::Bookmarks << false;
    QTest::newRow("History, note window") << Menu::History << true;
    QTest::newRow("Bookmarks, note window") << Menu::Bookmarks << true;
}

// Open, one Escape (the bar stays active), open again, click an entry.
void TestMenuEntryPicks::pickByMouse()
{
    QFETCH(Menu, menu);
    QFETCH(bool, inNoteWindow);
    Started& s = *m_f;
    QWidget* window = inNoteWindow ? static_cast<QWidget*>(s.editActive(QStringLiteral("Beta"))) : s.main;
    QVERIFY(window);
    QMenuBar* bar = barOf(window);
    QMenu* shown = menuOf(*s.app().menuBar(), menu);
    QVERIFY(bar && shown);
    for (int round = 0; round < kRounds; ++round) {
        QVERIFY(clickTitle(bar, shown));
        QTest::keyClick(shown, Qt::Key_Escape);
        QTRY_VERIFY(!shown->isVisible());
        QVERIFY(clickTitle(bar, shown));
        pickEntry(s, *shown, menu, round, [shown](QAction* entry) {
            QTest::mouseClick(shown, Qt::LeftButton, {}, shown->actionGeometry(entry).center());
        });
        if (QTest::currentTestFailed()) {
            return;
        }
    }
}

void TestMenuEntryPicks::pickByKeys_data()
{
    QTest::addColumn<Menu>("menu");
    QTest::newRow("History") << Menu::History;
    QTest::newRow("Bookmarks") << Menu::Bookmarks;
}

// In the main window: Alt+F opens the File menu, Right goes along the bar to
// the menu, Escape closes it and leaves the bar active, Down opens it again,
// Down goes to the entry and Return picks it.
void TestMenuEntryPicks::pickByKeys()
{
    QFETCH(Menu, menu);
    Started& s = *m_f;
    QWidget* window = s.main;
    QMenuBar* bar = barOf(window);
    QMenu* file = s.app().menuBar()->findMenu(QStringLiteral("FileMenu"));
    QMenu* shown = menuOf(*s.app().menuBar(), menu);
    QVERIFY(bar && file && shown);
    for (int round = 0; round < kRounds; ++round) {
        // The offscreen platform leaves a closed menu the active window.
        window->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), window);
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : window;
        QTest::keyClick(focus, Qt::Key_F, Qt::AltModifier);
        QTRY_VERIFY(file->isVisible());
        for (int step = 0; step < 10 && !shown->isVisible(); ++step) {
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Right);
        }
        QTRY_VERIFY(shown->isVisible());
        QTest::keyClick(shown, Qt::Key_Escape);
        QTRY_VERIFY(!shown->isVisible());
        QCOMPARE(bar->activeAction(), shown->menuAction());
        QTest::keyClick(bar, Qt::Key_Down);
        QTRY_VERIFY(shown->isVisible());
        pickEntry(s, *shown, menu, round, [shown](QAction* entry) {
            for (int step = 0; step < 20 && shown->activeAction() != entry; ++step) {
                QTest::keyClick(shown, Qt::Key_Down);
            }
            QCOMPARE(shown->activeAction(), entry);
            QTest::keyClick(shown, Qt::Key_Return);
        });
        if (QTest::currentTestFailed()) {
            return;
        }
    }
}

// The Keywords submenu is filled each time it opens; a keyword picked from
// it searches, and the next opening lists the same keyword once.
void TestMenuEntryPicks::keywordsPickedAgainAndAgain()
{
    Started& s = *m_f;
    QMenuBar* bar = barOf(s.main);
    QMenu* bookmarks = menuOf(*s.app().menuBar(), Menu::Bookmarks);
    QMenu* keywords = s.app().menuBar()->findMenu(QStringLiteral("BookmarksKeywords"));
    QVERIFY(keywords);
    for (int round = 0; round < 5; ++round) {
        s.main->controls().TopControls->SetText(QString());
        QVERIFY(clickTitle(bar, bookmarks));
        QTest::mouseClick(bookmarks, Qt::LeftButton, {}, bookmarks->actionGeometry(keywords->menuAction()).center());
        QTRY_VERIFY(keywords->isVisible());
        const QList<QAction*> entries = keywords->actions();
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.first()->text(), QStringLiteral("Garden"));
        QPointer<QAction> entry = entries.first();
        QTest::mouseClick(keywords, Qt::LeftButton, {}, keywords->actionGeometry(entry).center());
        QVERIFY(entry);
        QTRY_VERIFY(!bookmarks->isVisible());
        QCOMPARE(s.main->controls().TopControls->GetText(), QStringLiteral("Garden kind:keyword"));
    }
}

void TestMenuEntryPicks::rightMovesAlongTheBar_data()
{
    QTest::addColumn<bool>("inNoteWindow");
    QTest::newRow("main window") << false;
    QTest::newRow("note window") << true;
}

// Alt+F opens File; Right opens Edit beside it, Left goes back to File.
void TestMenuEntryPicks::rightMovesAlongTheBar()
{
    QFETCH(bool, inNoteWindow);
    Started& s = *m_f;
    QWidget* window = inNoteWindow ? static_cast<QWidget*>(s.editActive(QStringLiteral("Beta"))) : s.main;
    QVERIFY(window);
    QMenu* file = s.app().menuBar()->findMenu(QStringLiteral("FileMenu"));
    QMenu* edit = s.app().menuBar()->findMenu(QStringLiteral("EditMenu"));
    QVERIFY(file && edit);
    QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : window;
    QTest::keyClick(focus, Qt::Key_F, Qt::AltModifier);
    QTRY_COMPARE(QApplication::activePopupWidget(), file);
    QTest::keyClick(file, Qt::Key_Right);
    QTRY_COMPARE(QApplication::activePopupWidget(), edit);
    QTest::keyClick(edit, Qt::Key_Left);
    QTRY_COMPARE(QApplication::activePopupWidget(), file);
    QTest::keyClick(file, Qt::Key_Escape);
    QTRY_VERIFY(!file->isVisible());
}

QTEST_MAIN(TestMenuEntryPicks)
#include "tst_menuentrypicks.moc"
