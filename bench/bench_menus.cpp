// Measures the main window's menus on a corpus made by bench_corpus, with the
// main window started as the program starts it, in front, on a throwaway
// desktop whose Documents/Quillmar is the corpus (a symbolic link):
//  - enabling pass: the menu bar's refresh with the main window in front, as
//    before every key press, with every note listed and with the to-do view
//    on, each with one row selected and with 1,000;
//  - row menu: the details table's right-click menu with 1,000 rows
//    selected, in the notes view and in the to-do view, from the call until
//    the menu would show (the seam then opens its Keywords submenu, timed
//    apart, and chooses nothing, so nothing runs);
//  - Keywords submenu: the Bookmarks menu's "Keywords" filled as it opens.
// A corpus's notes have no keywords, so the loaded index is given them in
// memory first: the shown notes take 5,000 distinct keywords in turn (as many
// as there are notes on a smaller corpus) and the keyword list is rebuilt.
// Nothing is saved. Prints one Markdown table of medians beside their
// targets; a failed check or any dialog ends with exit code 1.
//
//   bench_menus <home folder> [--runs=N] [--keywords=N]
// (run with QT_QPA_PLATFORM=offscreen)
#include "BenchDesktop.h"
#include "BenchEventLoop.h"
#include "BenchOutput.h"
#include "SilentDialogs.h"
#include "core/index/IndexObject.h"
#include "core/mainwin/BrowserRestore.h"
#include "core/mainwin/ToDoViewSwitch.h"
#include "core/prefs/PrefsLocations.h"
#include "gui/app/App.h"
#include "gui/app/SelectedRows.h"
#include "gui/browser/ToDoViewModel.h"
#include "gui/mainwin/BrowserPane.h"
#include "gui/mainwin/BrowserViews.h"
#include "gui/mainwin/DetailsContextMenu.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowBulk.h"
#include "gui/mainwin/MainWindowLoading.h"
#include "gui/mainwin/MainWindowMenus.h"
#include "gui/mainwin/SearchPart.h"
#include "gui/mainwin/SearchToDoView.h"
#include "gui/menus/MenuBar1.h"
#include "gui/startup/Startup.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QItemSelectionModel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <functional>

namespace {

using BenchEventLoop::median;
using BenchEventLoop::settle;
using BenchEventLoop::waitFor;

using BenchOutput::option;
using BenchOutput::out;

// The n-th keyword given; every seventh starts with a capital, so the
// submenu's order ignoring case has work to do.
QString keywordOf(int n)
{
    const QString word = QStringLiteral("keyword %1").arg(n, 4, 10, QLatin1Char('0'));
    return n % 7 == 0 ? word.left(1).toUpper() + word.mid(1) : word;
}

// The actions of a menu and of its submenus, separators left out.
int actionCount(const QMenu& menu)
{
    int count = 0;
    for (const QAction* action : menu.actions()) {
        if (action->menu()) {
            count += actionCount(*action->menu());
        } else if (!action->isSeparator()) {
            ++count;
        }
    }
    return count;
}

class Bench
{
public:
    Bench(const QString& corpus, int runs)
        : m_corpus(corpus)
        , m_runs(runs)
    {
    }

    bool open()
    {
        const std::optional<PrefsLocations> places = corpusDesktop(m_dir.path(), m_corpus);
        if (!places) {
            return check(false, QStringLiteral("the corpus could not be linked"));
        }
        m_chain._Startup();
        app()->prefsLocations = *places;
        auto silent = std::make_unique<SilentDialogs>();
        m_dialogs = silent.get();
        app()->setDialogs(std::move(silent));
        bool opened = false;
        app()->Event_Open([&] {
            window()->Event_Open();
            opened = true;
        });
        if (!check(
                waitFor([&] { return opened && window()->state().MainWindowOpen && !window()->loading().isLoading(); },
                        600000),
                QStringLiteral("the window opened with its index loaded"))) {
            return false;
        }
        // The menu bar asks the active window: the main window is in front.
        window()->activateWindow();
        return check(waitFor([&] { return QApplication::activeWindow() == window(); }, 10000),
                     QStringLiteral("the main window is in front"))
            && check(app()->menuBar() != nullptr, QStringLiteral("the menu bar exists"));
    }

    // The shown notes take the keywords in turn; returns how many are listed.
    int giveKeywords(int wanted)
    {
        IndexObject* index = window()->loading().thisIndex();
        const QList<dObjectPtr>& entries = index->dList();
        const int distinct = std::min(wanted, int(entries.size()));
        for (int i = 0; i < entries.size(); ++i) {
            entries.at(i)->Keyword = keywordOf(i % distinct);
        }
        index->RebuildKeywordList();
        const int listed = int(index->keywordList().size());
        check(listed == distinct, QStringLiteral("the index lists %1 keywords (%2)").arg(distinct).arg(listed));
        return listed;
    }

    // Every status listed, the first row selected and its note shown.
    void listAll()
    {
        BrowserTableState all;
        all.status = 3;
        window()->browser().SetTableState(all);
        BrowserViews::selectOnly(details(), 0);
        settle();
        check(details()->model()->rowCount() > 0 && window()->shownNote()->CurrentNoteItem.has_value(),
              QStringLiteral("the details table lists notes and shows the first"));
    }

    void showToDoView()
    {
        window()->searchPart()->toDoView().ToggleToDos(ToDoViewSwitch::Mode::On);
        settle();
        check(window()->state().ToDoFlag && firstToDoRow() >= 0, QStringLiteral("the to-do view lists to-dos"));
    }

    // The first row of the view that is a to-do, not a group's row; -1 when none.
    int firstToDoRow() const
    {
        const ToDoViewModel& rows = *window()->browserPane()->toDoModel();
        for (int row = 0; row < rows.rowCount(); ++row) {
            if (!rows.isGroupRow(row)) {
                return row;
            }
        }
        return -1;
    }

    // Rows first to first + count - 1 selected (fewer when the table ends
    // before), first the current row; returns how many.
    int selectRows(int first, int count)
    {
        QAbstractItemModel* model = details()->model();
        const int last = std::min(model->rowCount(), first + count) - 1;
        QItemSelectionModel* selection = details()->selectionModel();
        selection->setCurrentIndex(model->index(first, 0), QItemSelectionModel::NoUpdate);
        selection->select(QItemSelection(model->index(first, 0), model->index(last, model->columnCount() - 1)),
                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        settle();
        const int selected = last - first + 1;
        check(int(GetSelectedRowNumbers(details()).size()) == selected,
              QStringLiteral("%1 rows selected").arg(selected));
        return selected;
    }

    void enablingPass(const QString& view, const char* target)
    {
        MenuBar1& bar = *app()->menuBar();
        QList<double> times;
        for (int run = 0; run <= m_runs; ++run) {
            QElapsedTimer clock;
            clock.start();
            bar.refreshEnabling();
            const double ms = clock.nsecsElapsed() / 1e6;
            // The first run warms the caches.
            if (run > 0) {
                times.append(ms);
            }
        }
        // The window's own say reached the bar: Edit Note needs a selected row naming a note.
        const QAction* editNote = bar.findItem(MenuCommand::EditEditNote);
        check(editNote && editNote->isEnabled(), QStringLiteral("Edit Note is enabled (%1)").arg(view));
        const QAction* sort = bar.findItem(MenuCommand::ViewSortDetails);
        check(sort && sort->isEnabled() != window()->state().ToDoFlag,
              QStringLiteral("Sort Details follows the view (%1)").arg(view));
        row(QStringLiteral("Enabling pass, %1").arg(view), times, target);
    }

    void rowMenu(const QString& view, int selected, int keywords, const char* target)
    {
        auto* menu = window()->findChild<DetailsContextMenu*>();
        if (!check(menu != nullptr, QStringLiteral("the details table has its row menu"))) {
            return;
        }
        QElapsedTimer clock;
        double shownMs = -1;
        double keywordsMs = -1;
        int shownActions = 0;
        int shownKeywords = 0;
        menu->menuExec = [&](QMenu& shown, const QPoint&) -> QAction* {
            shownMs = clock.nsecsElapsed() / 1e6;
            // Then its Keywords submenu opened, as the pointer would open it.
            if (QMenu* sub = shown.findChild<QMenu*>(QStringLiteral("Keywords"))) {
                QElapsedTimer opening;
                opening.start();
                Q_EMIT sub->aboutToShow();
                keywordsMs = opening.nsecsElapsed() / 1e6;
                shownKeywords = int(sub->actions().size());
            }
            shownActions = actionCount(shown);
            return nullptr;
        };
        QList<double> times;
        QList<double> keywordTimes;
        for (int run = 0; run <= m_runs; ++run) {
            shownMs = -1;
            clock.start();
            const bool handled = menu->HandleCMMenuItems(QStringLiteral("DetailsTable"));
            if (!check(handled && shownMs >= 0, QStringLiteral("the row menu shows (%1)").arg(view))) {
                break;
            }
            if (run > 0) {
                times.append(shownMs);
                keywordTimes.append(keywordsMs);
            }
            settle();
        }
        menu->menuExec = nullptr;
        check(shownKeywords == keywords,
              QStringLiteral("the row menu lists %1 keywords (%2, %3)").arg(keywords).arg(shownKeywords).arg(view));
        check(!window()->bulk().isBusy(), QStringLiteral("nothing ran from the row menu (%1)").arg(view));
        row(QStringLiteral("Row menu, %1, %2 rows selected (%3 items)").arg(view).arg(selected).arg(shownActions),
            times,
            target);
        row(QStringLiteral("… its Keywords submenu opened"), keywordTimes, "≤ 100 ms");
    }

    void keywordsSubmenu(int keywords, const char* target)
    {
        QMenu* menu = app()->menuBar()->findMenu(QStringLiteral("BookmarksKeywords"));
        auto* menus = window()->findChild<MainWindowMenus*>();
        if (!check(menu && menus, QStringLiteral("the Bookmarks menu has its Keywords submenu"))) {
            return;
        }
        QList<double> filled;
        QList<double> laidOut;
        for (int run = 0; run <= m_runs; ++run) {
            QElapsedTimer clock;
            clock.start();
            menus->fillKeywords(*menu);
            const double fillMs = clock.nsecsElapsed() / 1e6;
            // What the menu works out before it can show: each item's size.
            const QSize size = menu->sizeHint();
            const double layoutMs = clock.nsecsElapsed() / 1e6;
            if (run > 0) {
                filled.append(fillMs);
                laidOut.append(layoutMs);
            }
            check(size.isValid(), QStringLiteral("the Keywords submenu has a size"));
        }
        check(int(menu->actions().size()) == keywords,
              QStringLiteral("the Keywords submenu lists %1 keywords (%2)").arg(keywords).arg(menu->actions().size()));
        row(QStringLiteral("Keywords submenu filled, %1 keywords").arg(keywords), filled, target);
        row(QStringLiteral("… and laid out for showing"), laidOut, "");
    }

    bool print()
    {
        if (!m_dialogs->notices.isEmpty()) {
            check(false, QStringLiteral("dialogs: ") + m_dialogs->notices.join(QStringLiteral(" | ")));
        }
        out() << "| Step | Median | Target |\n|---|---:|---|\n";
        for (const QString& line : std::as_const(m_rows)) {
            out() << line << '\n';
        }
        out().flush();
        return !m_failed;
    }

    QTreeView* details() const { return window()->browserPane()->detailsTable(); }
    int listed() const { return details()->model()->rowCount(); }

private:
    App* app() const { return m_chain.app(); }
    MainWindow* window() const { return m_chain.mainWindow(); }

    bool check(bool ok, const QString& what)
    {
        if (!ok) {
            out() << "check failed: " << what << '\n';
            m_failed = true;
        }
        return ok;
    }

    void row(const QString& step, const QList<double>& times, const char* target)
    {
        const double ms = median(times);
        m_rows.append(QStringLiteral("| %1 | %2 ms | %3 |")
                          .arg(step, QString::number(ms, 'f', ms < 10 ? 2 : 1), QString::fromUtf8(target)));
    }

    QString m_corpus;
    int m_runs;
    QTemporaryDir m_dir;
    StartupChain m_chain;
    SilentDialogs* m_dialogs = nullptr;
    QStringList m_rows;
    bool m_failed = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const QStringList args = application.arguments();
    if (args.size() < 2) {
        out() << "usage: bench_menus <home folder> [--runs=N] [--keywords=N]\n";
        return 2;
    }
    Bench bench(QDir(args.at(1)).absolutePath(), std::max(2, option(args, QStringLiteral("runs"), 7)));
    if (!bench.open()) {
        bench.print();
        return 1;
    }
    const int keywords = bench.giveKeywords(std::max(1, option(args, QStringLiteral("keywords"), 5000)));

    bench.listAll();
    const int notes = bench.listed();
    bench.enablingPass(QStringLiteral("%1 notes listed, one selected").arg(notes), "≤ 10 ms");
    const int selected = bench.selectRows(0, 1000);
    bench.enablingPass(QStringLiteral("%1 notes listed, %2 selected").arg(notes).arg(selected), "≤ 10 ms");
    bench.rowMenu(QStringLiteral("notes view"), selected, keywords, "≤ 30 ms");
    bench.keywordsSubmenu(keywords, "≤ 100 ms");

    bench.showToDoView();
    const int toDoRows = bench.listed();
    bench.selectRows(bench.firstToDoRow(), 1);
    bench.enablingPass(QStringLiteral("to-do view, %1 rows, one selected").arg(toDoRows), "≤ 10 ms");
    const int toDosSelected = bench.selectRows(bench.firstToDoRow(), 1000);
    bench.enablingPass(QStringLiteral("to-do view, %1 rows, %2 selected").arg(toDoRows).arg(toDosSelected), "≤ 10 ms");
    bench.rowMenu(QStringLiteral("to-do view"), toDosSelected, keywords, "≤ 30 ms");
    return bench.print() ? 0 : 1;
}
