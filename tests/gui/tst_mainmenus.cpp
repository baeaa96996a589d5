#include "core/browser/DetailsColumn.h"
#include "core/index/IndexObject.h"
#include "core/mainwin/BrowserRestore.h"
#include "gui/app/App.h"
#include "gui/mainwin/BrowserPane.h"
#include "gui/mainwin/DetailsContextMenu.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowBulk.h"
#include "gui/mainwin/MainWindowLoading.h"
#include "gui/mainwin/MainWindowMenus.h"
#include "gui/mainwin/NoteWindowOpener.h"
#include "gui/mainwin/SearchPart.h"
#include "gui/menus/MenuBar1.h"
#include "gui/notewin/NoteWindow.h"
#include "support/BrowserClicks.h"
#include "support/MainWindowStart.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFiles.h"
#include "gui/ui/controls/QuillmarControls.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

namespace {

// A new user's start with two Open, unflagged notes, Alpha and Beta, brought
// in from files, and the strip on All.
struct Started : MainWindowStart
{
    QTemporaryDir outside;

    bool start()
    {
        if (!openWindow()) {
            return false;
        }
        if (!QTest::qWaitFor([this] { return main->state().MainWindowOpen && !main->loading().isLoading(); })) {
            return false;
        }
        for (const QString& title : { QStringLiteral("Alpha"), QStringLiteral("Beta") }) {
            QByteArray bytes = TestFiles::fixture(QStringLiteral("notes/plain-note.Quillmo"));
            bytes.replace("<Title>Plans</Title>", "<Title>" + title.toUtf8() + "</Title>");
            bytes.replace("<Status>1</Status>", "<Status>0</Status>");
            bytes.replace("<Flag>true</Flag>", "<Flag>false</Flag>");
            const QString path = outside.filePath(title + QStringLiteral(".Quillmo"));
            TestFiles::write(path, bytes);
            app().Event_OpenDocument(path);
        }
        BrowserTableState all;
        all.status = 3;
        main->browser().SetTableState(all);
        main->activateWindow();
        return QTest::qWaitForWindowActive(main) && details()->model()->rowCount() == 2;
    }
    QTreeView* details() const { return main->browserPane()->detailsTable(); }
    void select(const QStringList& titles) const
    {
        const QStringList rows = BrowserClicks::rowsOf(details(), DetailsColumn::Title);
        for (int i = 0; i < titles.size(); ++i) {
            BrowserClicks::clickRow(
                details(), int(rows.indexOf(titles.at(i))), i == 0 ? Qt::NoModifier : Qt::ControlModifier);
        }
    }
    QAction* item(const QString& name) const
    {
        app().menuBar()->refreshEnabling();
        return app().menuBar()->findItem(name);
    }
    QString statusCaption() const { return app().menuBar()->findMenu(QStringLiteral("EditChangeStatusTo"))->title(); }
    bool flagged(const QString& title) const
    {
        for (const dObjectPtr& entry : main->loading().thisIndex()->dList()) {
            if (entry->tName == title) {
                return entry->Flag;
            }
        }
        return false;
    }
};

QStringList texts(const QMenu& menu)
{
    QStringList lines;
    for (const QAction* action : menu.actions()) {
        const QString text = action->isSeparator() ? QStringLiteral("-") : action->text();
        lines.append(action->isEnabled() ? text : text + QStringLiteral(" [off]"));
    }
    return lines;
}

} // namespace

class TestMainMenus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void captionsFollowTheSelection();
    void keysRefreshFirst();
    void noteWindowPutsCaptionsBack();
    void historySortStored();
    void rowMenuRunsItsCommand();
    void keywordsFillAsTheyOpen();
};

// Two rows then none: the flag item keeps "Toggle Flags" while disabled.
void TestMainMenus::captionsFollowTheSelection()
{
    Started s;
    QVERIFY(s.start());
    s.select({ QStringLiteral("Alpha"), QStringLiteral("Beta") });
    QCOMPARE(s.item(QStringLiteral("EditToggleFlag"))->text(), QStringLiteral("Toggle Flags"));
    QVERIFY(s.item(QStringLiteral("EditToggleFlag"))->isEnabled());
    QCOMPARE(s.statusCaption(), QStringLiteral("Change Statuses to"));
    QVERIFY(s.item(QStringLiteral("FileGetInfo"))->isEnabled());
    auto* menus = s.main->findChild<MainWindowMenus*>();
    QVERIFY(menus);
    const MenuEnabling::State state = menus->snapshot(*s.app().menuBar());
    QCOMPARE(state.selectedRows, 2);
    QCOMPARE(state.rowNotes, 2);
    QCOMPARE(state.notesActedOn, 2);
    QVERIFY(state.noteShown);

    s.details()->clearSelection();
    s.details()->setCurrentIndex(QModelIndex());
    QAction* flag = s.item(QStringLiteral("EditToggleFlag"));
    QVERIFY(!flag->isEnabled());
    QCOMPARE(flag->text(), QStringLiteral("Toggle Flags"));
    QCOMPARE(s.statusCaption(), QStringLiteral("Change Status to"));
    QVERIFY(!s.item(QStringLiteral("ChangeStatusToOpen"))->isEnabled());
    // Items whose features are still to come stay disabled.
    for (const char* name : { "FileDuplicate", "FileExport", "EditEditNote", "FileUpdateiPod" }) {
        QVERIFY2(!s.item(QLatin1String(name))->isEnabled(), name);
    }
}

// A key is matched to a shortcut only after the items are brought up to date.
void TestMainMenus::keysRefreshFirst()
{
    Started s;
    QVERIFY(s.start());
    s.select({ QStringLiteral("Alpha"), QStringLiteral("Beta") });
    QAction* flag = s.app().menuBar()->findItem(QStringLiteral("EditToggleFlag"));
    flag->setText(QStringLiteral("stale"));
    flag->setEnabled(false);
    QKeyEvent key(QEvent::ShortcutOverride, Qt::Key_F, Qt::ControlModifier);
    QApplication::sendEvent(s.main, &key);
    QCOMPARE(flag->text(), QStringLiteral("Toggle Flags"));
    QVERIFY(flag->isEnabled());
}

// The bar is shared: a note window in front shows its own captions again.
void TestMainMenus::noteWindowPutsCaptionsBack()
{
    Started s;
    QVERIFY(s.start());
    s.select({ QStringLiteral("Alpha"), QStringLiteral("Beta") });
    s.main->state().TriggerUndo = QStringLiteral("Typing");
    QCOMPARE(s.item(QStringLiteral("EditUndo"))->text(), QStringLiteral("Undo Typing"));
    QCOMPARE(s.item(QStringLiteral("EditToggleFlag"))->text(), QStringLiteral("Toggle Flags"));
    QCOMPARE(s.item(QStringLiteral("ViewSortDetails"))->text(), QStringLiteral("Sort Details by Date Created"));

    QVERIFY(s.main->shownNote()->CurrentNoteItem);
    QPointer<NoteWindow> window
        = s.main->noteWindows().EditNote(*s.main->shownNote()->CurrentNoteItem, QString(), true);
    QVERIFY(window);
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QCOMPARE(s.item(QStringLiteral("EditUndo"))->text(), QStringLiteral("&Undo"));
    QCOMPARE(s.item(QStringLiteral("EditToggleFlag"))->text(), QStringLiteral("Toggle Flag"));
    QCOMPARE(s.item(QStringLiteral("ViewSortDetails"))->text(), QStringLiteral("Show Date Created in Details"));
    QCOMPARE(s.statusCaption(), QStringLiteral("Change Status To"));
    window->close();
}

void TestMainMenus::historySortStored()
{
    Started s;
    QVERIFY(s.start());
    s.app().DefaultHistoryMenuSort.clear();
    QVERIFY(s.item(QStringLiteral("SortChronologically"))->isChecked());
    QVERIFY(!s.item(QStringLiteral("SortAlphabetically"))->isChecked());
    QCOMPARE(s.app().DefaultHistoryMenuSort, QStringLiteral("c"));
}

// A right-click on a row shows its menu; a command answered by the menu bar
// runs, one still to come is disabled.
void TestMainMenus::rowMenuRunsItsCommand()
{
    Started s;
    QVERIFY(s.start());
    s.select({ QStringLiteral("Alpha"), QStringLiteral("Beta") });
    auto* rowMenu = s.main->findChild<DetailsContextMenu*>();
    QVERIFY(rowMenu);
    QStringList shown;
    rowMenu->menuExec = [&shown](QMenu& menu, const QPoint&) -> QAction* {
        shown = texts(menu);
        for (QAction* action : menu.actions()) {
            if (action->text() == QLatin1String("Toggle Flags")) {
                return action;
            }
        }
        return nullptr;
    };
    QSignalSpy done(&s.main->bulk(), &MainWindowBulk::jobFinished);
    const QModelIndex alpha = s.details()->currentIndex();
    QVERIFY(alpha.isValid());
    QTest::mousePress(s.details()->viewport(), Qt::RightButton, {}, s.details()->visualRect(alpha).center());
    QCOMPARE(shown,
             QStringList({ "Edit Notes",
                           "New To-Do...",
                           "-",
                           "Bookmarks",
                           "Keywords",
                           "History",
                           "-",
                           "Sort by Date Created",
                           "Get Info",
                           "Toggle Flags",
                           "Change Statuses to",
                           "-",
                           "Duplicate",
                           "Print...",
                           "-",
                           "Delete..." }));
    QVERIFY(done.count() > 0 || done.wait(20000));
    QVERIFY(s.flagged(QStringLiteral("Alpha")));
    QVERIFY(s.flagged(QStringLiteral("Beta")));
}

// The Keywords submenu lists the index's keywords when it opens; one chosen
// searches the notes' keywords for it.
void TestMainMenus::keywordsFillAsTheyOpen()
{
    Started s;
    QVERIFY(s.start());
    QMenu* keywords = s.app().menuBar()->findMenu(QStringLiteral("BookmarksKeywords"));
    QVERIFY(keywords);
    Q_EMIT keywords->aboutToShow();
    QStringList shown = texts(*keywords);
    QCOMPARE(shown, QStringList({ "Garden" }));
    // Filled afresh each time: no entry twice.
    Q_EMIT keywords->aboutToShow();
    QCOMPARE(texts(*keywords), shown);

    keywords->actions().first()->trigger();
    QCOMPARE(s.main->searchPart()->strip().GetText(), QStringLiteral("Garden kind:keyword"));
}

QTEST_MAIN(TestMainMenus)
#include "tst_mainmenus.moc"
