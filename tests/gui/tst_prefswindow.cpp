/*
 * Drives the preferences window inside a running main window and checks what it shows, what it
 * writes to the settings, and how it moves the program to another notes folder. A test starts its
 * own program instance, opens the window through it, finds controls by object name, and then
 * compares settings, recorded dialogs and files on disk. Answers to dialogs must be queued before
 * the click that raises them, because the click runs the whole exchange before it returns. Index
 * rebuilds and window closings can finish later, so those results are waited for. The folder tests
 * take paths, pointers or file bytes beforehand and compare them afterwards to prove what moved
 * and what stayed.
 */
#include "core/help/HelpPageObj.h"
#include "core/help/HelpStore.h"
#include "core/index/IndexObject.h"
#include "core/indexfile/IndexFileReader.h"
#include "core/notefile/NoteFileReader.h"
#include "core/prefs/NotesFolder.h"
#include "core/prefs/PrefsFile.h"
#include "core/prefs/PrefsPages.h"
#include "core/security/IdleLockCountdown.h"
#include "core/files/FileOps.h"
#include "core/storage/HomeLock.h"
#include "core/storage/NoteStore.h"
#include "gui/app/WidgetDialogs.h"
#include "gui/mainwin/MainWindowBookmarks.h"
#include "gui/mainwin/MainWindowHistory.h"
#include "gui/mainwin/MainWindowLoading.h"
#include "gui/mainwin/MainWindowLock.h"
#include "gui/mainwin/MainWindowPrefs.h"
#include "gui/mainwin/NoteWindowOpener.h"
#include "gui/menus/MenuBar1.h"
#include "gui/notewin/NoteWindow.h"
#include "gui/notewin/NoteWindowControls.h"
#include "gui/prefswin/PrefsFoldersPage.h"
#include "gui/text/SpellCheckEditField.h"
#include "gui/prefswin/PrefsWindow.h"
#include "support/LoadedMainWindowStart.h"
#include "support/ManualCountdownTimer.h"
#include "support/ReadOnlyDisk.h"
#include "support/ShownFileDialog.h"
#include "support/TreeSnapshot.h"
#include "support/TempPrefsLocations.h"
#include "support/TreeCopy.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

using Kind = ScriptedDialogs::Kind;

namespace {

// The inherited start() must succeed before openPrefs() is called, since that goes straight
// through main. The instance lives on the test's stack, so a test's windows, settings and scratch
// folders end with it.
struct Started : LoadedMainWindowStart
{
    // The result is used without a null check. A test that closes the window and wants another
    // calls this again, as pagesFolderAndScope does, and doesn't reuse the old pointer.
    PrefsWindow* openPrefs() { return main->preferences()._EditPreferences_Action(); }
};

// Looks a control up by type and object name, at any depth and whether or not it is visible. T has
// to fit the widget's class: asking for a QLabel by a push button's name finds nothing. The result
// is never null, so callers chain on it directly.
template <typename T> T* find(PrefsWindow* window, const char* name)
{
    T* child = window->findChild<T*>(QLatin1String(name));
    if (!child) {
        // QVERIFY can't be used here, as it returns without a value. qFatal ends the whole test
        // program, so a renamed control stops the run at once and its name is in the message.
        qFatal("no control %s", name);
    }
    return child;
}

// Select, and the folder named in the folder dialog.
void scriptFolderChoice(ScriptedDialogs& dialogs, const QString& folder)
{
    // The two answers serve two dialogs in turn: the question's button, then the folder dialog.
    // The folder isn't created here; a test that needs it on disk makes it first. A further
    // question, such as a note window's save question, needs its answer queued after this call.
    dialogs.pressCaption(QStringLiteral("Select"));
    dialogs.answer(Kind::Folder, folder);
}

// A new note window with a category, a title and some text typed in, unsaved.
NoteWindow* typedNote(Started& s, const QString& title)
{
    // Any step that fails gives nullptr, so callers must check the result before they use it.
    // Nothing is written to disk here.
    NoteWindow* window = s.main->noteWindows().NewNote_Preface();
    if (!window) {
        return nullptr;
    }
    window->activateWindow();
    // A widget gets the keyboard focus only when its window is active, so the typing waits for
    // that.
    if (!QTest::qWaitForWindowActive(window)) {
        return nullptr;
    }
    const NoteWindowControls& c = window->controls();
    // Category and title are typed into the line edits inside their controls. Moving the focus
    // from field to field also lets each one see the user leave it, as in real use.
    c.theCategory->lineEdit()->setFocus();
    QTest::keyClicks(c.theCategory->lineEdit(), QStringLiteral("Home"));
    c.theTitle->lineEdit()->setFocus();
    QTest::keyClicks(c.theTitle->lineEdit(), title);
    c.theNotes->setFocus();
    QTest::keyClicks(c.theNotes, QStringLiteral("Hello world"));
    // The dirty flag is part of the contract: the folder tests queue an answer to the save
    // question, and a note that wasn't marked as edited would close without asking and leave that
    // answer unused.
    return window->state().shown.isNoteDirty ? window : nullptr;
}

// A note "Kept" saved in the notes folder, and the folder then copied whole
// to "Backup", as a backup keeps it: Backup's path, and the note's stored path
// in *notePath; empty when the note could not be saved.
QString backupWithANote(Started& s, QString* notePath)
{
    // The typed category is "Home" and the title "Kept", so the copy holds one known note beside
    // whatever the fixture put in the folder.
    NoteWindow* window = typedNote(s, QStringLiteral("Kept"));
    if (!window) {
        return QString();
    }
    // The stored path is read after the save and before the close, while the window is still there
    // to be asked.
    window->TB_Action(QStringLiteral("Save"));
    *notePath = window->CurrentFilePath();
    window->close();
    // The index file is written apart from the note. Copying before those writes end could give a
    // backup whose index lacks the note, and the read-only case depends on that index.
    if (notePath->isEmpty() || !s.main->loading().store()->waitForIndexWrites()) {
        return QString();
    }
    // The home path ends in a slash, which cleanPath takes off: ".../Quillmar/" becomes
    // ".../Quillmar". The copy is made beside it under a different name, with the same content.
    const QString backup = s.scratch.places.path(QStringLiteral("Backup"));
    copyTree(QDir::cleanPath(s.app().QuillmarFolderPath), backup);
    return backup;
}

// Joins with a single separator, so a home path works with or without its closing slash. Nothing
// is opened, and the file need not exist yet.
QString indexFileOf(const QString& home)
{
    return QDir(home).filePath(QStringLiteral("Quillmar Index.xml"));
}

// Lists the Window menu's entries in menu order, leaving out separators and the two fixed
// commands, so that what remains can be compared by position. Without a menu the list is empty.
QStringList windowMenuTitles(App& app)
{
    QStringList titles;
    if (app.WindowMenu) {
        for (QAction* action : app.WindowMenu->actions()) {
            if (!action->isSeparator() && action->text() != QLatin1String("Minimize")
                && action->text() != QLatin1String("Zoom")) {
                titles << action->text();
            }
        }
    }
    return titles;
}

} // namespace

// Qt Test runs the private slots in the order declared, and a slot ending in "_data" fills the
// table for the slot of the same name without the ending. A new test has to be declared here to
// run. The class has no fields, so nothing carries over from one test to the next through it.
class TestPrefsWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void opensOverTheMainWindowOnHome();
    void pageButtonsHaveNames_data();
    void pageButtonsHaveNames();
    void helpNamesWhatThePreferencesHave_data();
    void helpNamesWhatThePreferencesHave();
    void toolbarAndHomeButtonsStepThroughThePages();
    void preferencesItemIsOffWhileInFront();
    void fileCloseClosesIt_data();
    void fileCloseClosesIt();
    void windowMenuPutsTheLastActivatedLast();
    void closingArmsTheLock_data();
    void closingArmsTheLock();
    void openingNormalisesSettings_data();
    void openingNormalisesSettings();
    void settingsSurviveARestart();
    void historySetDefaultsStoresOverAStoredZero();
    void outOfRangeMinutesShowClamped();
    void pagesFolderAndScope();
    void setFolderRefusesWhileTheIndexLoads();
    void setFolderCancelKeepsBothPaths();
    void setFolderChooserShowsPromptAndButton_data();
    void setFolderChooserShowsPromptAndButton();
    void setFolderOnWorkRebuildsInItsQuillmarFolder();
    void setFolderSelectsAHomeUnderAnotherName_data();
    void setFolderSelectsAHomeUnderAnotherName();
    void setFolderKeptByARefusingNoteWindow();
    void setFolderHeldByAnotherQuillmarIsRefused();
    void setFolderClosesNoteWindowsInTheOldFolder_data();
    void setFolderClosesNoteWindowsInTheOldFolder();
};

// Looks at the window as it first opens, before any click: title, kind, size, page and position.
void TestPrefsWindow::opensOverTheMainWindowOnHome()
{
    Started s;
    QVERIFY(s.start());
    PrefsWindow* prefs = s.openPrefs();
    QCOMPARE(prefs->windowTitle(), QStringLiteral("Preferences"));
    QCOMPARE(prefs->listedKind(), ListedWindow::Kind::Prefs);
    QCOMPARE(prefs->width(), 600);
    QCOMPARE(prefs->currentPage(), PrefsPages::Home);
    QCOMPARE(prefs->contentHeight(), 260);
    QCOMPARE(find<QLabel>(prefs, "HeaderFld")->text(), QStringLiteral("Quillmar Preferences"));
    // The content's top-left as the construction size centres it over the main window's content.
    const QPoint expected = PrefsPages::centredOver(s.main->preferences().mainWindowRect());
    // The central widget's corner is mapped to the screen, not the window's own position, so a
    // title bar or frame doesn't shift the value. The comparison covers the horizontal position.
    QCOMPARE(prefs->centralWidget()->mapToGlobal(QPoint(0, 0)).x(), expected.x());
    // find() returns hidden controls too, so these lines prove that the two controls exist and are
    // out of sight.
    QVERIFY(!find<QComboBox>(prefs, "AttachOption")->isVisible());
    QVERIFY(!find<QLabel>(prefs, "StaticText30")->isVisible());
    prefs->close();
}

// Each row pairs an object name with the name a screen reader should give. The last three are
// toolbar actions, not buttons with that object name, and the test has to look them up in another
// way.
void TestPrefsWindow::pageButtonsHaveNames_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("name");
    // clang-format off
    QTest::newRow("Startup")         << "BevelButton6"  << "Startup";
    QTest::newRow("Searching")       << "BevelButton12" << "Searching";
    QTest::newRow("Default Folders") << "BevelButton9"  << "Default Folders";
    QTest::newRow("History")         << "BevelButton4"  << "History";
    QTest::newRow("Window Defaults") << "BevelButton5"  << "Window Defaults";
    QTest::newRow("Themes")          << "BevelButton7"  << "Themes";
    QTest::newRow("To-Dos")          << "BevelButton8"  << "To-Dos";
    QTest::newRow("the home button") << "HomeBtn"       << "Show All";
    QTest::newRow("back")            << "PrevBtn"       << "Previous Page";
    QTest::newRow("forward")         << "NextBtn"       << "Next Page";
    // clang-format on
}

// The page buttons show pictures only: a screen reader names each by the
// page it opens, as the caption under it or its tooltip reads.
void TestPrefsWindow::pageButtonsHaveNames()
{
    QFETCH(QString, button);
    QFETCH(QString, name);
    Started s;
    QVERIFY(s.start());
    PrefsWindow* prefs = s.openPrefs();
    prefs->show();
    QVERIFY(QTest::qWaitForWindowExposed(prefs));
    // A toolbar makes its own button for an action, and that button doesn't carry the action's
    // object name. So when no button is found by name, the action is looked up and the toolbar is
    // asked for the widget that shows it. If the action is missing too, the result is null and the
    // check below fails.
    QWidget* widget = prefs->findChild<QToolButton*>(button);
    if (!widget) {
        auto* toolbar = find<QToolBar>(prefs, "PrefsWindowToolbar1");
        widget = toolbar->widgetForAction(toolbar->findChild<QAction*>(button));
    }
    QVERIFY(widget);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    prefs->close();
}

// The values are file names of help pages, compared with the names in the help store. A page with
// no quoted control name would fail the test, so such a page doesn't belong here.
void TestPrefsWindow::helpNamesWhatThePreferencesHave_data()
{
    QTest::addColumn<QString>("page");
    QTest::newRow("the preferences pages") << "prefs_general.html";
    QTest::newRow("the lock settings") << "prefs_lock.html";
    QTest::newRow("the folders") << "prefs_paths.html";
    QTest::newRow("encrypting notes") << "lock_overview.html";
}

// Every control a help page names in quotes is one the program shows: a
// caption in the preferences window or a note window, or a menu item (the
// last step of "Menu > Item").
void TestPrefsWindow::helpNamesWhatThePreferencesHave()
{
    QFETCH(QString, page);
    Started s;
    QVERIFY(s.start());
    PrefsWindow* prefs = s.openPrefs();
    NoteWindow* note = s.main->noteWindows().NewNote_Preface();
    QVERIFY(note);
    // Captions from all three windows go into one set, so a name passes wherever it appears.
    // findChildren also reaches controls on pages that aren't in front, so the test needn't turn
    // the pages.
    QSet<QString> shown;
    for (QWidget* window :
         { static_cast<QWidget*>(prefs), static_cast<QWidget*>(note), static_cast<QWidget*>(s.main) }) {
        for (const QLabel* label : window->findChildren<QLabel*>()) {
            shown.insert(label->text());
        }
        for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
            shown.insert(button->text());
        }
        // Menu texts can mark a shortcut letter, as in "&Close", while the help page says "Close",
        // so the mark is dropped from the copy of the text. Labels and buttons go in unchanged.
        for (const QAction* action : window->findChildren<QAction*>()) {
            shown.insert(action->text().remove(QLatin1Char('&')));
        }
    }
    // The menu bar is asked for through the application, as it isn't one of the three windows
    // searched above.
    for (const QAction* action : s.app().menuBar()->findChildren<QAction*>()) {
        shown.insert(action->text().remove(QLatin1Char('&')));
    }
    // The page found below is a pointer into this store's list, so the store must stay alive and
    // its list unchanged until the last use of that pointer.
    HelpStore store;
    store.OpenEvent(HelpStore::builtInSource());
    const HelpPageObj* found = nullptr;
    for (const HelpPageObj& each : store.HelpPages) {
        if (each.filename == page) {
            found = &each;
        }
    }
    QVERIFY(found);
    // Matches a name in straight quotes inside a strong element, capturing the text between the
    // quotes. Bold text without quotes isn't taken for a control name.
    static const QRegularExpression quotedName(QStringLiteral("<strong>\"([^\"<]+)\"</strong>"));
    int named = 0;
    for (auto it = quotedName.globalMatch(found->html_source); it.hasNext(); ++named) {
        const QString name = it.next().captured(1);
        // With "File > Close" the split gives "File" and "Close", and "Close" is looked up. A name
        // without " > " is a single part and is looked up whole. The failure message shows the
        // full name.
        const QString last = name.split(QStringLiteral(" > ")).last();
        QVERIFY2(shown.contains(last), qPrintable(name));
    }
    // Without this, a change in the page's markup that stopped the pattern from matching would let
    // the test pass with nothing compared.
    QVERIFY(named > 0);
    // Closing may delete the note window, so it is watched through a QPointer. The dirty flag is
    // cleared first because no answer is queued for a save question.
    const QPointer<NoteWindow> closing(note);
    note->state().shown.isNoteDirty = false;
    note->close();
    QTRY_VERIFY(!closing || !closing->isVisible());
    prefs->close();
}

void TestPrefsWindow::toolbarAndHomeButtonsStepThroughThePages()
{
    Started s;
    QVERIFY(s.start());
    PrefsWindow* prefs = s.openPrefs();
    auto* toolbar = find<QToolBar>(prefs, "PrefsWindowToolbar1");
    // A disabled action ignores trigger(), so being enabled is checked first. QVERIFY leaves just
    // the lambda when it fails: the failure is recorded, and the test goes on to its next line.
    const auto press = [&](const char* name) {
        QAction* action = toolbar->findChild<QAction*>(QLatin1String(name));
        QVERIFY(action && action->isEnabled());
        action->trigger();
    };
    QCOMPARE(toolbar->findChild<QAction*>(QStringLiteral("HomeBtn"))->toolTip(), QStringLiteral("Show All"));
    // The pages form a ring: one step back from Home wraps round to To-Dos, the last page, and one
    // step forward comes back to Home.
    press("PrevBtn");
    QCOMPARE(prefs->currentPage(), PrefsPages::ToDos);
    QCOMPARE(find<QLabel>(prefs, "HeaderFld")->text(), QStringLiteral("Quillmar Preferences : To-Do Settings"));
    QCOMPARE(prefs->contentHeight(), 170);
    press("NextBtn");
    QCOMPARE(prefs->currentPage(), PrefsPages::Home);
    // Page numbers in the order "Next" should reach them from Home. The list ends with 0, so the
    // wrap from the last page to Home is covered and the steps below start from Home again.
    const QList<int> ring = { 1, 2, 3, 4, 5, 6, 7, 0 };
    for (int page : ring) {
        press("NextBtn");
        QCOMPARE(int(prefs->currentPage()), page);
        // This checks that the window follows the height table. The fixed numbers elsewhere in the
        // test, such as 170 and 264, hold values of the table itself in place.
        QCOMPARE(prefs->contentHeight(), PrefsPages::height(PrefsPages::Page(page), true));
    }
    // A button on the home page jumps straight to its page. The button for another page is clicked
    // next without going Home first, as click() works on a button that is out of sight.
    find<QToolButton>(prefs, "BevelButton9")->click();
    QCOMPARE(prefs->currentPage(), PrefsPages::DefaultFolders);
    QCOMPARE(prefs->contentHeight(), 264);
    find<QToolButton>(prefs, "BevelButton7")->click();
    QCOMPARE(prefs->contentHeight(), 401);
    // A built-in theme: the chooser and "Set Defaults" answer, the colour rows stay below the edge.
    QVERIFY(find<QComboBox>(prefs, "ThemeName")->isEnabled());
    QVERIFY(find<QPushButton>(prefs, "PushButton6")->isEnabled());
    press("HomeBtn");
    QCOMPARE(prefs->currentPage(), PrefsPages::Home);
    QCOMPARE(prefs->contentHeight(), 260);
    prefs->close();
}

// The menu item depends on which window is in front. Each check therefore waits for the activation
// and refreshes the menu before it reads the item.
void TestPrefsWindow::preferencesItemIsOffWhileInFront()
{
    Started s;
    QVERIFY(s.start());
    MenuBar1* bar = s.app().menuBar();
    QAction* item = bar->findItem(MenuCommand::EditPreferences);
    s.main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(s.main));
    bar->refreshEnabling();
    QVERIFY(item->isEnabled());
    // Goes through the menu item itself, not the fixture's shortcut, so the item's link to the
    // window is tested as well.
    item->trigger();
    QCOMPARE(s.main->preferences().openWindows().size(), 1);
    PrefsWindow* prefs = s.main->preferences().openWindows().first();
    QVERIFY(QTest::qWaitForWindowActive(prefs));
    bar->refreshEnabling();
    QVERIFY(!item->isEnabled());
    prefs->close();
    // The window can leave the list after close() has returned, so this waits for it.
    QTRY_VERIFY(s.main->preferences().openWindows().isEmpty());
}

// The two rows close the window by different routes, the menu action and its key, and expect the
// same end.
void TestPrefsWindow::fileCloseClosesIt_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::newRow("File > Close") << false;
    QTest::newRow("Ctrl+W") << true;
}

void TestPrefsWindow::fileCloseClosesIt()
{
    QFETCH(bool, byKey);
    Started s;
    QVERIFY(s.start());
    PrefsWindow* prefs = s.openPrefs();
    prefs->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(prefs));
    // The window may be gone by the time it is checked. The QPointer turns null then, and the
    // check below accepts either deleted or hidden.
    QPointer<PrefsWindow> watched(prefs);
    QAction* close = s.app().menuBar()->findItem(MenuCommand::FileClose);
    QVERIFY(close);
    // The item catches up with the newly active window after a moment. Until it is enabled,
    // neither trigger() nor the key would do anything.
    QTRY_VERIFY(close->isEnabled());
    if (byKey) {
        // A real key press starts at the widget that has the focus. When the focus is not inside
        // the preferences window, the key goes to the window itself, so that it can't land in
        // another one.
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus && focus->window() == prefs ? focus : prefs, Qt::Key_W, Qt::ControlModifier);
    } else {
        close->trigger();
    }
    QTRY_VERIFY(!watched || !watched->isVisible());
    QTRY_VERIFY(s.main->preferences().openWindows().isEmpty());
    // The command must act on the window in front and leave the main window behind it open.
    QVERIFY(s.main->isVisible());
}

void TestPrefsWindow::windowMenuPutsTheLastActivatedLast()
{
    Started s;
    QVERIFY(s.start());
    // Fills the menu once before the other windows open. From here on the test doesn't refresh it,
    // so the later changes must come from the program.
    s.app().RefreshWindowMenu(0);
    PrefsWindow* prefs = s.openPrefs();
    QVERIFY(QTest::qWaitForWindowActive(prefs));
    NoteWindow* note = s.main->noteWindows().NewNote_Preface();
    QVERIFY(note);
    note->show();
    note->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(note));
    QVERIFY(windowMenuTitles(s.app()).indexOf(QStringLiteral("Preferences"))
            < windowMenuTitles(s.app()).indexOf(note->windowTitle()));
    // The preferences window was opened first, so if the menu kept the order of opening, the note
    // would stay last. Activating it again must move it to the end.
    prefs->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(prefs));
    QCOMPARE(windowMenuTitles(s.app()).last(), QStringLiteral("Preferences"));
    prefs->close();
    QTRY_VERIFY(!windowMenuTitles(s.app()).contains(QStringLiteral("Preferences")));
    note->close();
}

// One and two minutes count in full. The longer rows lose two minutes: 3 gives (3 - 2) * 60000 =
// 60000 and 10 gives (10 - 2) * 60000 = 480000. For 0 the timer must be stopped, and its period
// isn't compared.
void TestPrefsWindow::closingArmsTheLock_data()
{
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<int>("periodMs");

    QTest::newRow("1 minute") << "1" << 60000;
    QTest::newRow("2 minutes") << "2" << 120000;
    QTest::newRow("3 minutes less two") << "3" << 60000;
    QTest::newRow("10 minutes less two") << "10" << 480000;
    QTest::newRow("0 stops it") << "0" << 0;
}

void TestPrefsWindow::closingArmsTheLock()
{
    QFETCH(QString, minutes);
    QFETCH(int, periodMs);

    Started s;
    QVERIFY(s.start());
    // The lock takes ownership of the timer. The plain pointer is kept to look at it, and is good
    // for as long as the lock keeps this timer.
    auto owned = std::make_unique<ManualCountdownTimer>();
    ManualCountdownTimer* timer = owned.get();
    s.main->lock().replaceTimer(std::move(owned));
    // The countdown is started by hand before the window opens. With the timer already running,
    // the row for 0 shows that closing stops it, not that it never ran.
    s.main->state().isUnlocked = true;
    s.app().MinutesToLock = 5;
    s.main->lock().ArmLockTimer();
    QVERIFY(timer->isActive());

    PrefsWindow* prefs = s.openPrefs();
    // The field is emptied first, since typed keys would otherwise join the number already there.
    // The setting follows the typing at once, while the timer is compared after the window has
    // closed.
    find<QLineEdit>(prefs, "MinutesToLock")->clear();
    QTest::keyClicks(find<QLineEdit>(prefs, "MinutesToLock"), minutes);
    QCOMPARE(s.app().MinutesToLock, minutes.toInt());
    prefs->close();
    QCOMPARE(timer->isActive(), periodMs > 0);
    if (periodMs > 0) {
        QCOMPARE(timer->period(), periodMs);
        QCOMPARE(s.main->state().LockCautionCanvasControl, int(IdleLockCountdown::Counting));
    }
    s.main->state().isUnlocked = false;
}

// The columns come in pairs, a stored value and what it should be once the window has opened, for
// three settings that don't affect one another.
void TestPrefsWindow::openingNormalisesSettings_data()
{
    QTest::addColumn<QString>("attach");
    QTest::addColumn<QString>("attachAfter");
    QTest::addColumn<QString>("toDoShow");
    QTest::addColumn<QString>("toDoShowAfter");
    QTest::addColumn<QString>("sort");
    QTest::addColumn<QString>("sortAfter");

    QTest::newRow("empty") << ""
                           << "Alias"
                           << ""
                           << "Show All To-Dos"
                           << ""
                           << "c";
    // Values outside the known choices fall back to a default: "Shortcut" to "Alias", "Something"
    // to "Show All To-Dos" and "x" to "c".
    QTest::newRow("shortcut, x") << "Shortcut"
                                 << "Alias"
                                 << "Something"
                                 << "Show All To-Dos"
                                 << "x"
                                 << "c";
    // The attach option is matched without regard to case and stored in its usual spelling, so
    // "copy" becomes "Copy". The two other values are valid and must come through unchanged.
    QTest::newRow("copy in lower case") << "copy"
                                        << "Copy"
                                        << "Hide All Completed To-Dos"
                                        << "Hide All Completed To-Dos"
                                        << "a"
                                        << "a";
    QTest::newRow("other stays") << "Other"
                                 << "Other"
                                 << "Hide Completed To-Dos with Due Dates after 7 Days"
                                 << "Hide Completed To-Dos with Due Dates after 7 Days"
                                 << "c"
                                 << "c";
}

void TestPrefsWindow::openingNormalisesSettings()
{
    QFETCH(QString, attach);
    QFETCH(QString, attachAfter);
    QFETCH(QString, toDoShow);
    QFETCH(QString, toDoShowAfter);
    QFETCH(QString, sort);
    QFETCH(QString, sortAfter);

    Started s;
    QVERIFY(s.start());
    // The values have to be in place before the window opens, because opening is what corrects
    // them. The checks read the settings themselves, not just the controls.
    s.app().DefaultAttachOption = attach;
    s.app().DefaultToDoShow = toDoShow;
    s.app().DefaultHistoryMenuSort = sort;
    PrefsWindow* prefs = s.openPrefs();
    QCOMPARE(s.app().DefaultAttachOption, attachAfter);
    QCOMPARE(s.app().DefaultToDoShow, toDoShowAfter);
    QCOMPARE(s.app().DefaultHistoryMenuSort, sortAfter);
    QCOMPARE(find<QComboBox>(prefs, "DefaultToDoShow")->currentText(), toDoShowAfter);
    prefs->close();
}

// Follows a handful of settings from control to preferences file and into a fresh settings object,
// as on the next start.
void TestPrefsWindow::settingsSurviveARestart()
{
    Started s;
    QVERIFY(s.start());
    PrefsWindow* prefs = s.openPrefs();
    find<QCheckBox>(prefs, "UnlockOnStartup")->click();
    QLineEdit* minutes = find<QLineEdit>(prefs, "MinutesToLock");
    // Selecting all makes the typed digit replace the old value instead of joining it.
    minutes->selectAll();
    QTest::keyClicks(minutes, QStringLiteral("7"));
    find<QComboBox>(prefs, "DefaultHistoryMenuSort")->setCurrentIndex(1);
    QLineEdit* max = find<QLineEdit>(prefs, "DefaultHistoryMax");
    max->selectAll();
    // The field drops the "x", so "9x1" leaves "91", and the Backspace then leaves 9. The stored
    // number must follow that last edit too, which the file check shows.
    QTest::keyClicks(max, QStringLiteral("9x1"));
    QCOMPARE(max->text(), QStringLiteral("91"));
    QTest::keyClick(max, Qt::Key_Backspace);
    find<QRadioButton>(prefs, "TDS_After")->click();
    // The tick reaches the main window's state at once. The same "1,-1" must then turn up in the
    // saved file as the default for note windows.
    find<QCheckBox>(prefs, "ShowHeader")->click();
    QCOMPARE(s.main->state().NoteWindowToolbarHeaderState, QStringLiteral("1,-1"));
    prefs->close();

    // Saving is asked for here, so the file can be read straight away. The bytes are searched for
    // whole elements, which ties each value to its name, and a failure prints the element that is
    // missing.
    QVERIFY(s.app().savePreferences());
    const QByteArray file = TempPrefsLocations::readAll(s.scratch.places.places.prefsFilePath());
    for (const char* element : { "<UnlockOnStartup>true</UnlockOnStartup>",
                                 "<MinutesToLock>7</MinutesToLock>",
                                 "<DefaultHistoryMenuSort>a</DefaultHistoryMenuSort>",
                                 "<DefaultHistoryMax>9</DefaultHistoryMax>",
                                 "<DefaultStampAction>2</DefaultStampAction>",
                                 "<DefaultNoteWindowToolbarHeaderState>1,-1</DefaultNoteWindowToolbarHeaderState>" }) {
        QVERIFY2(file.contains(element), element);
    }
    // The next start reads them back.
    AppSettings next;
    // Built anew around an empty settings object but on the same scratch locations, so the values
    // can come from nowhere but the file.
    NotesFolder folder(next, s.dialogs(), s.scratch.places.places, s.app().fileOps());
    PrefsFile prefsFile(next, s.dialogs(), s.scratch.places.places, folder);
    QString error;
    QCOMPARE(prefsFile.CheckForPrefs(false, &error), PrefsFile::Status::Ok);
    QCOMPARE(next.UnlockOnStartup, true);
    QCOMPARE(next.MinutesToLock, 7);
    QCOMPARE(next.DefaultHistoryMenuSort, QStringLiteral("a"));
    QCOMPARE(next.DefaultHistoryMax, 9);
    QCOMPARE(next.DefaultStampAction, QStringLiteral("2"));
    QCOMPARE(next.DefaultNoteWindowToolbarHeaderState, QStringLiteral("1,-1"));

    // A note window opened next has no header (a new note shows it for typing in).
    NoteWindow* note = s.main->noteWindows().createWindow(nullptr);
    QVERIFY(note);
    // isHidden() tells whether the control itself was hidden, even when its window isn't on
    // screen. isVisible() would be false in both cases and prove nothing.
    QVERIFY(note->controls().theCategory->isHidden());
    QVERIFY(!note->controls().NoteWinToolBar1->isHidden());
    note->close();
}

// Separates what is shown from what is stored: a stored 0 shows as 25, yet opening the window
// leaves the 0 in place. The button then stores what the controls show.
void TestPrefsWindow::historySetDefaultsStoresOverAStoredZero()
{
    Started s;
    QVERIFY(s.start());
    s.app().DefaultHistoryMax = 0;
    s.app().DefaultHistoryMenuSort = QStringLiteral("c");
    PrefsWindow* prefs = s.openPrefs();
    QCOMPARE(find<QLineEdit>(prefs, "DefaultHistoryMax")->text(), QStringLiteral("25"));
    QCOMPARE(s.app().DefaultHistoryMax, 0);
    // The History menu chose "a" meanwhile; the pop-up still shows the other.
    s.app().DefaultHistoryMenuSort = QStringLiteral("a");
    // Both controls are written, though neither was edited: 25 replaces the 0, and the pop-up's
    // "c" replaces the "a" set behind its back.
    find<QPushButton>(prefs, "PushButton5")->click();
    QCOMPARE(s.app().DefaultHistoryMax, 25);
    QCOMPARE(s.app().DefaultHistoryMenuSort, QStringLiteral("c"));
    prefs->close();
}

// 1500 minutes show as 999, but opening the window doesn't touch the setting. The stored value
// changes when the user acts, here through the button that puts it to 0 and ticks the check box.
void TestPrefsWindow::outOfRangeMinutesShowClamped()
{
    Started s;
    QVERIFY(s.start());
    s.app().MinutesToLock = 1500;
    s.app().DefaultNoteFontSize = 0;
    PrefsWindow* prefs = s.openPrefs();
    QCOMPARE(find<QLineEdit>(prefs, "MinutesToLock")->text(), QStringLiteral("999"));
    QCOMPARE(s.app().MinutesToLock, 1500);
    find<QPushButton>(prefs, "PushButton4")->click();
    QCOMPARE(s.app().MinutesToLock, 0);
    QCOMPARE(find<QCheckBox>(prefs, "DefaultCheckOnStartup")->isChecked(), true);
    // Emptying the size field stores 0, the system's size.
    QLineEdit* size = find<QLineEdit>(prefs, "DefaultNoteFontSize");
    size->selectAll();
    QTest::keyClicks(size, QStringLiteral("12"));
    QCOMPARE(s.app().DefaultNoteFontSize, 12);
    size->clear();
    QCOMPARE(s.app().DefaultNoteFontSize, 0);
    prefs->close();
}

// Covers the folder and scope choices: a cancelled dialog, a chosen folder, both radio buttons,
// and what a second window shows.
void TestPrefsWindow::pagesFolderAndScope()
{
    Started s;
    QVERIFY(s.start());
    s.app().DefaultiPodPath.clear();
    s.app().DefaultiPodSyncOption = QStringLiteral("All");
    PrefsWindow* prefs = s.openPrefs();
    QLabel* path = find<QLabel>(prefs, "DefaultiPodPath");
    QCOMPARE(path->text(), QStringLiteral("None selected"));
    // An answer with no value stands for Cancel in the folder dialog. Both the label and the empty
    // setting must survive it.
    s.dialogs().answer(Kind::Folder, std::nullopt);
    find<QPushButton>(prefs, "PushButton2")->click();
    QCOMPARE(path->text(), QStringLiteral("None selected"));
    QVERIFY(s.app().DefaultiPodPath.isEmpty());
    const QString chosen = s.scratch.places.path(QStringLiteral("Pages"));
    QDir().mkpath(chosen);
    s.dialogs().answer(Kind::Folder, chosen);
    find<QPushButton>(prefs, "PushButton2")->click();
    // The chosen folder has no closing slash, and the setting gains one. The label shows the same
    // path with the platform's separators.
    QCOMPARE(s.app().DefaultiPodPath, chosen + QLatin1Char('/'));
    QCOMPARE(path->text(), QDir::toNativeSeparators(chosen + QLatin1Char('/')));
    find<QRadioButton>(prefs, "DefaultiPodSyncOption2")->click();
    QCOMPARE(s.app().DefaultiPodSyncOption, QStringLiteral("Open"));
    find<QRadioButton>(prefs, "DefaultiPodSyncOption1")->click();
    QCOMPARE(s.app().DefaultiPodSyncOption, QStringLiteral("All"));
    prefs->close();
    // Another window shows the choice.
    s.app().DefaultiPodSyncOption = QStringLiteral("open");
    // The setting now reads "open" in lower case, while the radio button stores "Open", so the
    // window must match it without regard to case.
    prefs = s.openPrefs();
    QVERIFY(find<QRadioButton>(prefs, "DefaultiPodSyncOption2")->isChecked());
    QCOMPARE(find<QLabel>(prefs, "DefaultiPodPath")->text(), QDir::toNativeSeparators(chosen + QLatin1Char('/')));
    prefs->close();
}

// Loading is refused in two places: the page turns its button off when shown, and the click looks
// again. The loading flag is set by hand, so no real load runs and the result doesn't hang on
// timing.
void TestPrefsWindow::setFolderRefusesWhileTheIndexLoads()
{
    Started s;
    QVERIFY(s.start());
    PrefsWindow* prefs = s.openPrefs();
    s.main->state().isIndexLoading = true;
    // The page reads the flag when it is gone to, so the flag has to be set before this call.
    prefs->GoToPage(PrefsPages::DefaultFolders);
    QVERIFY(!find<QPushButton>(prefs, "PushButton1")->isEnabled());
    QVERIFY(find<QLabel>(prefs, "AlertMsg")->isVisible());
    QVERIFY(!find<QLabel>(prefs, "StaticText17")->isVisible());
    // A load that began after the page was shown is refused at the click.
    s.main->state().isIndexLoading = false;
    prefs->GoToPage(PrefsPages::DefaultFolders);
    QVERIFY(find<QPushButton>(prefs, "PushButton1")->isEnabled());
    QVERIFY(!find<QLabel>(prefs, "AlertMsg")->isVisible());
    s.main->state().isIndexLoading = true;
    const QString home = s.app().QuillmarFolderPath;
    // The button is still enabled, as the page was shown while nothing was loading. The refusal
    // must come before the folder question, so one notice and no question are recorded.
    find<QPushButton>(prefs, "PushButton1")->click();
    QCOMPARE(s.dialogs().notices.size(), 1);
    QCOMPARE(s.dialogs().notices.first().message, find<QLabel>(prefs, "AlertMsg")->text());
    QVERIFY(s.dialogs().choices.isEmpty());
    QCOMPARE(s.app().QuillmarFolderPath, home);
    s.main->state().isIndexLoading = false;
    prefs->close();
}

// Cancels at each of the two dialogs in turn, then picks the folder in use. None of the three may
// change a path.
void TestPrefsWindow::setFolderCancelKeepsBothPaths()
{
    Started s;
    QVERIFY(s.start());
    PrefsWindow* prefs = s.openPrefs();
    prefs->GoToPage(PrefsPages::DefaultFolders);
    const QString home = s.app().QuillmarFolderPath;
    const QString docs = s.app().QuillmarDocsPath;
    QCOMPARE(find<QLabel>(prefs, "DefaultPath")->text(), QDir::toNativeSeparators(home));
    // Cancel at the question, at the folder dialog.
    s.dialogs().pressCaption(QStringLiteral("Cancel"));
    // This click stops at the question. No folder answer is queued, since the folder dialog must
    // not come up.
    find<QPushButton>(prefs, "PushButton1")->click();
    s.dialogs().pressCaption(QStringLiteral("Select"));
    s.dialogs().answer(Kind::Folder, std::nullopt);
    find<QPushButton>(prefs, "PushButton1")->click();
    QVERIFY(s.dialogs().allAnswersUsed());
    // One question warns of the rebuild and offers the choice.
    QCOMPARE(s.dialogs().choices.size(), 2);
    QCOMPARE(s.dialogs().choices.first().message, QStringLiteral("Are you sure you want select a new default folder?"));
    QVERIFY(s.dialogs().choices.first().explanation.startsWith(
        QLatin1String("Your index will be rebuilt in the new folder.  The \"Create New\" button")));
    QCOMPARE(s.dialogs().choices.first().icon, DialogIcon::Caution);
    QCOMPARE(s.app().QuillmarFolderPath, home);
    QCOMPARE(s.app().QuillmarDocsPath, docs);
    QCOMPARE(find<QLabel>(prefs, "DefaultPath")->text(), QDir::toNativeSeparators(home));
    // Choosing the folder already in use changes nothing either.
    s.dialogs().pressCaption(QStringLiteral("Select"));
    // The picked folder lacks the closing slash that the stored path has, as a folder dialog would
    // give it. It must still be recognised as the same folder.
    s.dialogs().answer(Kind::Folder, QDir::cleanPath(home));
    find<QPushButton>(prefs, "PushButton1")->click();
    QVERIFY(s.dialogs().notices.isEmpty());
    QCOMPARE(s.app().QuillmarFolderPath, home);
    QCOMPARE(s.app().QuillmarDocsPath, docs);
    prefs->close();
}

// The button's caption is used twice: it is pressed in the question, and it is also what the
// folder dialog's accept button must read.
void TestPrefsWindow::setFolderChooserShowsPromptAndButton_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("prompt");
    QTest::newRow("select")
        << "Select"
        << "Select Existing Quillmar Folder"
        << "Select the current Quillmar folder.  If you can't find it select the \"Cancel\" button.";
    QTest::newRow("create new") << "Create New"
                                << "Select Location for Quillmar Folder"
                                << "Select the location where you would like your Quillmar folder to be created.";
}

// The real folder dialog after the new-folder question: its title, the
// prompt above its buttons and the accept button named as the question's.
void TestPrefsWindow::setFolderChooserShowsPromptAndButton()
{
    QFETCH(QString, button);
    QFETCH(QString, title);
    QFETCH(QString, prompt);
    Started s;
    QVERIFY(s.start());
    PrefsWindow* prefs = s.openPrefs();
    prefs->GoToPage(PrefsPages::DefaultFolders);
    const QString home = s.app().QuillmarFolderPath;
    s.dialogs().pressCaption(button);
    QString shownTitle;
    QString shownPrompt;
    QString shownAccept;
    bool foldersOnly = false;
    // The hook puts the program's own dialog in place of a scripted answer. The timer has to be
    // set before chooseFolder(), which blocks: it fires inside the dialog's event loop, where the
    // dialog can be read and closed.
    s.dialogs().folderChooser = [&](const FileRequest& request) {
        QTimer::singleShot(0, prefs, [&] {
            QFileDialog* dialog = shownFileDialog();
            // With no dialog found, the strings stay empty and the comparisons after the click
            // fail.
            if (!dialog) {
                return;
            }
            shownTitle = dialog->windowTitle();
            const auto* label = dialog->findChild<QLabel*>(QStringLiteral("FileDialogPrompt"));
            // A prompt that exists but isn't visible is taken as empty, so being in the dialog's
            // widget tree isn't enough to pass.
            shownPrompt = label && label->isVisible() ? label->text() : QString();
            shownAccept = dialog->labelText(QFileDialog::Accept);
            foldersOnly = dialog->fileMode() == QFileDialog::Directory;
            // Ends the dialog's event loop, which lets the click return. It counts as Cancel, so
            // the notes folder must be unchanged at the end.
            dialog->reject();
        });
        return WidgetDialogs().chooseFolder(request);
    };
    find<QPushButton>(prefs, "PushButton1")->click();
    // The hook refers to this test's local variables, so it is taken away before they go out of
    // scope.
    s.dialogs().folderChooser = nullptr;
    QVERIFY(s.dialogs().allAnswersUsed());
    QCOMPARE(shownTitle, title);
    QCOMPARE(shownPrompt, prompt);
    QCOMPARE(shownAccept, button);
    QVERIFY(foldersOnly);
    QCOMPARE(s.app().QuillmarFolderPath, home);
    prefs->close();
}

// "Select" on a folder named Work moves the program to Work/Quillmar/: the
// notice, a rebuild that writes the new folder's index file, the old folder
// untouched; a note saved afterwards lands in the new folder.
void TestPrefsWindow::setFolderOnWorkRebuildsInItsQuillmarFolder()
{
    Started s;
    QVERIFY(s.start());
    const QString oldHome = s.app().QuillmarFolderPath;
    const QString oldDocs = s.app().QuillmarDocsPath;
    // A note in the old folder, whose index file then holds it.
    NoteWindow* before = typedNote(s, QStringLiteral("Before"));
    QVERIFY(before);
    before->TB_Action(QStringLiteral("Save"));
    const QString beforePath = before->CurrentFilePath();
    QVERIFY(!beforePath.isEmpty());
    before->close();
    // The index file must be complete before its bytes are kept. They are compared twice further
    // on, after the move and after a save in the new home, and a late write would look like a
    // change made by the move.
    QVERIFY(s.main->loading().store()->waitForIndexWrites());
    const QByteArray oldIndex = TempPrefsLocations::readAll(indexFileOf(oldHome));
    QVERIFY(oldIndex.contains(("<Path>" + beforePath + "</Path>").toUtf8()));
    const QString work = s.scratch.places.path(QStringLiteral("Work"));
    QVERIFY(QDir().mkpath(work));
    // The program's home is the "Quillmar" folder inside the one chosen. The home path ends in a
    // slash, while the documents path built from it does not.
    const QString newHome = work + QStringLiteral("/Quillmar/");
    PrefsWindow* prefs = s.openPrefs();
    prefs->GoToPage(PrefsPages::DefaultFolders);

    scriptFolderChoice(s.dialogs(), work);
    find<QPushButton>(prefs, "PushButton1")->click();

    QVERIFY(s.dialogs().allAnswersUsed());
    QCOMPARE(s.app().QuillmarFolderPath, newHome);
    QCOMPARE(s.app().QuillmarDocsPath, newHome + QStringLiteral("Quillmar Documents"));
    QCOMPARE(find<QLabel>(prefs, "DefaultPath")->text(), QDir::toNativeSeparators(newHome));
    // The one question and the word that an empty folder is made: no stop sign.
    QCOMPARE(s.dialogs().choices.size(), 1);
    QCOMPARE(s.dialogs().notices.size(), 1);
    QCOMPARE(s.dialogs().notices.first().message,
             QStringLiteral("\"%1\" holds no notes folder, so Quillmar makes a new, empty one inside it: \"%2\".")
                 .arg(QDir::toNativeSeparators(work), QDir::toNativeSeparators(newHome)));
    QCOMPARE(s.dialogs().notices.first().icon, DialogIcon::Caution);
    // Saves meanwhile leave the index to the rebuild, which enters them when it ends.
    QVERIFY(s.main->state().isIndexRebuilding);
    QTRY_VERIFY(!s.main->loading().isRebuilding());
    QVERIFY(!s.main->state().isIndexRebuilding);
    // Still the one notice from the move: the rebuild itself reported nothing.
    QCOMPARE(s.dialogs().notices.size(), 1);
    QVERIFY(s.main->loading().store());
    QCOMPARE(s.main->loading().store()->homePath(), newHome);
    QVERIFY(!s.main->loading().indexNeedsRebuild());
    IndexFileReader::Contents contents;
    QString error;
    // The new index file must parse, not merely exist. An error text from the reader becomes the
    // failure message.
    QVERIFY2(IndexFileReader::read(TempPrefsLocations::readAll(indexFileOf(newHome)), &contents, &error),
             qPrintable(error));
    QCOMPARE(TempPrefsLocations::readAll(indexFileOf(oldHome)), oldIndex);
    // What was bound to the old folder follows: the bookmarks file, the history.
    QCOMPARE(QFileInfo(s.main->bookmarks()->list()->filePath()).absolutePath() + QLatin1Char('/'), newHome);
    QVERIFY(s.main->history()->NoteHistory().BackStack.isEmpty());
    QVERIFY(!s.main->history()->NoteHistory().Holder);

    NoteWindow* window = typedNote(s, QStringLiteral("Moved"));
    QVERIFY(window);
    window->TB_Action(QStringLiteral("Save"));
    // The count includes the earlier notice about the new folder, so 1 means that the save raised
    // none. If it did, its text is shown.
    QVERIFY2(s.dialogs().notices.size() == 1, qPrintable(s.dialogs().notices.last().message));
    const QString path = window->CurrentFilePath();
    // Stored paths use colons and start with category and title, here "Home" and "Moved". On disk
    // the same note is looked for under "Home/Moved" in the documents folder.
    QVERIFY(path.startsWith(QStringLiteral(":Home:Moved:"), Qt::CaseInsensitive));
    // Reading the note back gets its own dialogs, so nothing it might report is mixed into the
    // records checked above.
    ScriptedDialogs quiet;
    QVERIFY(NoteFileReader(s.app().QuillmarDocsPath, quiet).MakeNoteItemFromXML(path));
    QVERIFY(!QFileInfo::exists(oldDocs + QStringLiteral("/Home/Moved")));
    // An index of 0 or more means found, and a negative one means absent. The note from the old
    // folder must be absent, because the new index covers the new folder and nothing was carried
    // over.
    QVERIFY(s.main->loading().thisIndex()->GetPathIndex(path) >= 0);
    QVERIFY(s.main->loading().thisIndex()->GetPathIndex(beforePath) < 0);
    QVERIFY(s.main->loading().store()->waitForIndexWrites());
    QVERIFY(TempPrefsLocations::readAll(indexFileOf(newHome)).contains(("<Path>" + path + "</Path>").toUtf8()));
    QCOMPARE(TempPrefsLocations::readAll(indexFileOf(oldHome)), oldIndex);
    window->close();
    prefs->close();
}

void TestPrefsWindow::setFolderSelectsAHomeUnderAnotherName_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("a copy kept as Backup") << false;
    QTest::newRow("on a disk that takes no changes") << true;
}

// "Select" on a folder that is a notes home under another name (a copy kept
// as "Backup") moves the program to that folder itself: no empty "Quillmar" is
// made inside it, and its notes are listed. On a disk that takes no changes
// the user is cautioned, no rebuild is tried, its own index file is read and
// nothing in it changes.
void TestPrefsWindow::setFolderSelectsAHomeUnderAnotherName()
{
    QFETCH(bool, readOnly);
    Started s;
    QVERIFY(s.start());
    QString path;
    const QString backup = backupWithANote(s, &path);
    QVERIFY(!backup.isEmpty());
    const QString home = backup + QLatin1Char('/');
    // Takes no changes under the backup folder, while the rest of the scratch area stays writable.
    // It is plugged in after the backup has been made, as the copy could not be written through
    // it.
    ReadOnlyDiskFileOps readOnlyDisk(backup);
    if (readOnly) {
        s.scratch.files->plug(&readOnlyDisk);
    }
    // Taken before the folder is chosen, so that any file added, removed or rewritten by the move
    // shows up as a difference.
    const QMap<QString, QByteArray> before = treeSnapshot(backup);
    PrefsWindow* prefs = s.openPrefs();
    prefs->GoToPage(PrefsPages::DefaultFolders);

    scriptFolderChoice(s.dialogs(), backup);
    find<QPushButton>(prefs, "PushButton1")->click();

    QVERIFY(s.dialogs().allAnswersUsed());
    QCOMPARE(s.app().QuillmarFolderPath, home);
    QCOMPARE(s.app().QuillmarDocsPath, home + QStringLiteral("Quillmar Documents"));
    QCOMPARE(find<QLabel>(prefs, "DefaultPath")->text(), QDir::toNativeSeparators(home));
    // Checked here and again after the loading has ended, since a nested folder could be made by
    // the switch or by the work that follows it.
    QVERIFY(!QFileInfo::exists(home + QStringLiteral("Quillmar")));
    QCOMPARE(s.dialogs().notices.size(), readOnly ? 1 : 0);
    if (readOnly) {
        QVERIFY2(s.dialogs().notices.first().message.startsWith(
                     QStringLiteral("The notes folder \"%1\" is on a disk that takes no changes")
                         .arg(QDir::toNativeSeparators(home))),
                 qPrintable(s.dialogs().notices.first().message));
    }
    // Which kind of work runs depends on the row: the read-only home has its index loaded, not
    // rebuilt. Waiting for both to be over covers the two rows.
    QTRY_VERIFY(!s.main->loading().isLoading() && !s.main->loading().isRebuilding());
    QCOMPARE(s.dialogs().notices.size(), readOnly ? 1 : 0);
    QCOMPARE(s.main->loading().store()->homePath(), home);
    QCOMPARE(s.main->loading().store()->isReadOnly(), readOnly);
    // The path was taken from the original home, yet it finds the note in the copy, because stored
    // paths count from the documents folder and don't name the home.
    QVERIFY(s.main->loading().thisIndex()->GetPathIndex(path) >= 0);
    QVERIFY(!QFileInfo::exists(home + QStringLiteral("Quillmar")));
    if (readOnly) {
        QCOMPARE(treeSnapshot(backup), before);
    }
    prefs->close();
    // The read-only disk is declared after the fixture and so is destroyed first. It is unplugged
    // here so that the fixture isn't left with a pointer to it.
    s.scratch.files->plug(nullptr);
}

// A note window that keeps its edits (Cancel at its save question) keeps the
// program in its folder: both paths, the store and the index stay.
void TestPrefsWindow::setFolderKeptByARefusingNoteWindow()
{
    Started s;
    QVERIFY(s.start());
    const QString home = s.app().QuillmarFolderPath;
    const QString docs = s.app().QuillmarDocsPath;
    const QByteArray index = TempPrefsLocations::readAll(indexFileOf(home));
    // The addresses are kept so that the end of the test can tell the same store and index from
    // new ones opened on the same folder.
    NoteStore* store = s.main->loading().store();
    const IndexObject* shown = s.main->loading().thisIndex();
    NoteWindow* window = typedNote(s, QStringLiteral("Kept"));
    QVERIFY(window);
    PrefsWindow* prefs = s.openPrefs();
    prefs->GoToPage(PrefsPages::DefaultFolders);

    // "Work" isn't created here. The test later checks that it still doesn't exist, so a refused
    // move must leave no folder behind. The Cancel queued next is for the note window's save
    // question, which follows the folder dialog.
    scriptFolderChoice(s.dialogs(), s.scratch.places.path(QStringLiteral("Work")));
    s.dialogs().answerChoice(Answer::Cancel);
    find<QPushButton>(prefs, "PushButton1")->click();

    QVERIFY(s.dialogs().allAnswersUsed());
    // Only the word, with the choice, that Work holds no notes folder.
    QCOMPARE(s.dialogs().notices.size(), 1);
    QVERIFY(s.dialogs().notices.first().message.contains(QLatin1String("holds no notes folder")));
    QVERIFY(!QFileInfo::exists(s.scratch.places.path(QStringLiteral("Work"))));
    QCOMPARE(s.app().QuillmarFolderPath, home);
    QCOMPARE(s.app().QuillmarDocsPath, docs);
    QCOMPARE(find<QLabel>(prefs, "DefaultPath")->text(), QDir::toNativeSeparators(home));
    QCOMPARE(s.main->loading().store(), store);
    QCOMPARE(s.main->loading().thisIndex(), shown);
    QVERIFY(!s.main->loading().isRebuilding());
    QVERIFY(window->isVisible());
    QVERIFY(window->state().shown.isNoteDirty);
    // The folders page must not believe that the path was changed when the move was given up.
    QVERIFY(!prefs->findChild<PrefsFoldersPage*>()->isChangedDefaultPath);
    QCOMPARE(TempPrefsLocations::readAll(indexFileOf(home)), index);
    // The note still has its edits, so closing it asks once more and needs a fresh answer.
    s.dialogs().answerChoice(Answer::DontSave);
    window->close();
    prefs->close();
}

// A notes folder another Quillmar uses is refused before any window lets go
// of the old one: the user is told who holds it, and everything stays.
void TestPrefsWindow::setFolderHeldByAnotherQuillmarIsRefused()
{
    Started s;
    QVERIFY(s.start());
    const QString home = s.app().QuillmarFolderPath;
    NoteStore* store = s.main->loading().store();
    const IndexObject* shown = s.main->loading().thisIndex();
    const QString work = s.scratch.places.path(QStringLiteral("Work"));
    const QString held = work + QStringLiteral("/Quillmar/");
    // With a documents folder inside it, "Work/Quillmar/" already counts as a notes home, so the
    // notice about making a new one doesn't come up and the notice on record is the refusal.
    QVERIFY(QDir().mkpath(held + QStringLiteral("Quillmar Documents")));
    // A second lock with its own file operations plays the other program. It must live to the end
    // of the test, as the folder is held for as long as it exists.
    FileOps otherProgram;
    HomeLock other(otherProgram, held);
    QCOMPARE(other.state(), HomeLock::State::Held);
    NoteWindow* window = typedNote(s, QStringLiteral("Kept"));
    QVERIFY(window);
    PrefsWindow* prefs = s.openPrefs();
    prefs->GoToPage(PrefsPages::DefaultFolders);

    scriptFolderChoice(s.dialogs(), work);
    // No answer is queued for a save question, although the typed note is unsaved. The refusal has
    // to come before the note window is asked to close.
    find<QPushButton>(prefs, "PushButton1")->click();

    QVERIFY(s.dialogs().allAnswersUsed());
    QCOMPARE(s.dialogs().notices.size(), 1);
    const NoticeRequest& notice = s.dialogs().notices.first();
    // The lock is held from within this very process, so the process number in the message is the
    // test program's own.
    QVERIFY2(
        notice.message.startsWith(QStringLiteral("The notes folder \"%1\" is in use by another Quillmar: process %2")
                                      .arg(QDir::toNativeSeparators(held))
                                      .arg(QCoreApplication::applicationPid())),
        qPrintable(notice.message));
    QVERIFY2(notice.explanation.contains(QDir::toNativeSeparators(home)), qPrintable(notice.explanation));
    QCOMPARE(s.app().QuillmarFolderPath, home);
    QCOMPARE(s.main->loading().store(), store);
    // The old home's own lock must not have been let go while the new one was tried.
    QVERIFY(store->holdsHome());
    QCOMPARE(s.main->loading().thisIndex(), shown);
    QVERIFY(!s.main->loading().isRebuilding());
    QVERIFY(window->isVisible());
    QVERIFY(window->state().shown.isNoteDirty);
    QVERIFY(!prefs->findChild<PrefsFoldersPage*>()->isChangedDefaultPath);
    QVERIFY(!QFileInfo::exists(held + QStringLiteral("Quillmar Index.xml")));
    s.dialogs().answerChoice(Answer::DontSave);
    window->close();
    prefs->close();
}

// The note windows close before the folder changes, as at quit: a saved
// note lands in the folder it came from, and its index file holds it.
void TestPrefsWindow::setFolderClosesNoteWindowsInTheOldFolder_data()
{
    // The second column says whether the note should be found in the old folder and its index
    // afterwards. In neither row may it reach the new folder.
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("saved");
    QTest::newRow("Save") << Answer::Save << true;
    QTest::newRow("Don't Save") << Answer::DontSave << false;
}

void TestPrefsWindow::setFolderClosesNoteWindowsInTheOldFolder()
{
    QFETCH(Answer, answer);
    QFETCH(bool, saved);
    Started s;
    QVERIFY(s.start());
    const QString oldHome = s.app().QuillmarFolderPath;
    const QString oldDocs = s.app().QuillmarDocsPath;
    const QString work = s.scratch.places.path(QStringLiteral("Work"));
    QVERIFY(QDir().mkpath(work));
    // The move closes this window, which may delete it, so it is held through a QPointer that
    // turns null.
    QPointer<NoteWindow> window = typedNote(s, QStringLiteral("Closing"));
    QVERIFY(window);
    PrefsWindow* prefs = s.openPrefs();
    prefs->GoToPage(PrefsPages::DefaultFolders);

    scriptFolderChoice(s.dialogs(), work);
    // Third in the queue: the question and the folder dialog come first, then the open note asks
    // whether to save.
    s.dialogs().answerChoice(answer);
    find<QPushButton>(prefs, "PushButton1")->click();

    QVERIFY(s.dialogs().allAnswersUsed());
    QTRY_VERIFY(!window || !window->isVisible());
    QCOMPARE(s.app().QuillmarFolderPath, work + QStringLiteral("/Quillmar/"));
    QTRY_VERIFY(!s.main->loading().isRebuilding());
    // The checks wait for the rebuild, because the new index file is read below. The note's folder
    // must exist exactly when the answer was Save.
    QCOMPARE(QFileInfo::exists(oldDocs + QStringLiteral("/Home/Closing")), saved);
    // Not even the category folder "Home" may appear in the new documents folder, which would show
    // that the save went to the wrong place.
    QVERIFY(!QFileInfo::exists(s.app().QuillmarDocsPath + QStringLiteral("/Home")));
    QCOMPARE(TempPrefsLocations::readAll(indexFileOf(oldHome)).contains("<Title>Closing</Title>"), saved);
    QVERIFY(!TempPrefsLocations::readAll(indexFileOf(s.app().QuillmarFolderPath)).contains("Closing"));
    prefs->close();
}

// Makes the QApplication that widgets need and runs the slots above. The include after it is
// required because a class with Q_OBJECT is declared in a source file, not in a header.
QTEST_MAIN(TestPrefsWindow)
#include "tst_prefswindow.moc"
