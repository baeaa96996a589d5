/*
 * Drives the menus of note windows, the main window and the help window, and checks which items
 * are enabled, how they read and what they do. One application start, made before the first test,
 * is shared by the tests, and init and cleanup put back the state they touch in between. A test
 * brings a window to the front, looks an item up after the bar's enabling has been refreshed,
 * triggers it and then compares the window, the clipboard, the stored file or the record kept by
 * the scripted dialogs. Many tests are tables whose rows hold small step or expectation strings
 * split at ";". An answer to a dialog has to be queued before the command that asks for it, and
 * cleanup fails when one is left over.
 */
#include "core/browser/DetailsColumn.h"
#include "core/mainwin/BrowserRestore.h"
#include "core/notefile/NoteFileReader.h"
#include "core/notewin_base/ToDoListCell.h"
#include "gui/app/App.h"
#include "gui/app/QtPageSetupDialogs.h"
#include "gui/attachments/AttachmentListModel.h"
#include "gui/attachments/AttachmentListView.h"
#include "gui/browser/DetailsTableModel.h"
#include "gui/help/HelpWindow.h"
#include "gui/mainwin/BrowserPane.h"
#include "gui/mainwin/InfoWindow.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowControls.h"
#include "gui/mainwin/MainWindowLoading.h"
#include "gui/mainwin/MainWindowLock.h"
#include "gui/mainwin/NoteWindowOpener.h"
#include "gui/mainwin/PreviewPane.h"
#include "gui/mainwin/PreviewTextEditing.h"
#include "gui/menus/HelpBar.h"
#include "gui/menus/MenuBar1.h"
#include "gui/notewin/FindInNote.h"
#include "gui/notewin/NoteTextMenu.h"
#include "gui/notewin/NoteWinToolBar.h"
#include "gui/notewin/NoteWindow.h"
#include "gui/notewin/NoteWindowMenus.h"
#include "gui/notewin/NoteWindowTextTools.h"
#include "gui/notewin/NoteWindowToDos.h"
#include "gui/text/SpellCheckEditField.h"
#include "platform/keystore/MemoryKeyStore.h"
#include "support/BrowserClicks.h"
#include "support/MainWindowStart.h"
#include "support/NoteWindowsStart.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedPageSetup.h"
#include "support/TestFiles.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMimeData>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QRadioButton>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextCursor>
#include <QToolBar>
#include <QTreeView>
#include <QTreeWidget>

#include <algorithm>
#include <memory>

namespace {

// A new user's start with two Open notes in Work, Alpha and Beta, brought in
// from files, the strip on All, and the key store in memory.
struct Started : NoteWindowsStart
{
    // Points to the object handed over to the application in start(), so that tests can queue
    // answers and read what was asked. Null until start() has run, and not to be deleted here.
    ScriptedPageSetup* pageSetup = nullptr;

    // Puts the key store and the scripted page setup in place first and runs the base start last,
    // so that the base start already finds both. Its result is the base start's.
    bool start()
    {
        app().setKeyStore(std::make_unique<MemoryKeyStore>());
        auto setup = std::make_unique<ScriptedPageSetup>();
        // The plain pointer has to be taken before the move, as the unique pointer is empty
        // afterwards.
        pageSetup = setup.get();
        app().setPageSetupDialogs(std::move(setup));
        return NoteWindowsStart::start();
    }
    // Dereferenced without a check, so the application must already have its menu bar when this is
    // called.
    MenuBar1& bar() const { return *app().menuBar(); }
};

// Answers the items it is given and records what it ran.
class FakePart : public MenuCommandTarget
{
public:
    // The names this part claims, spelled as MenuCommands::nameOf gives them. An empty list claims
    // no command.
    explicit FakePart(QStringList names)
        : m_names(std::move(names))
    {
    }
    // The names in the order they were run, with repeats kept, so a test can compare the whole
    // sequence.
    QStringList ran;
    bool answersMenuCommand(MenuCommand command) const override
    {
        return m_names.contains(MenuCommands::nameOf(command));
    }
    // Reports the command as handled without looking at m_names. partsAreAskedFirst relies on
    // this: a toggle taken here must leave the window's own flag alone.
    bool handleMenuCommand(MenuCommand command) override
    {
        ran.append(MenuCommands::nameOf(command));
        return true;
    }

private:
    QStringList m_names;
};

// Every action a window's menu bar reaches, submenus and the Window menu
// included, with the window's own actions and key shortcuts: which name
// holds which key.
void collectKeys(QWidget* window, const QMenu* menu, QMultiHash<QKeySequence, QString>& keys)
{
    // Walks the menu depth first. Items without a shortcut add nothing, and an item with several
    // shortcuts is entered once under each of them.
    for (QAction* action : menu->actions()) {
        for (const QKeySequence& key : action->shortcuts()) {
            // The hash takes several values for one key, so a second holder is kept beside the
            // first instead of replacing it. That is what lets a clash show up.
            keys.insert(key, menu->title() + QStringLiteral(" > ") + action->text());
        }
        // A submenu starts its names afresh with its own title, not with the path to it: an item
        // in Attachments... is entered as "Attachments... > Attach a File...", the form
        // noShortcutTakenTwice compares with.
        if (action->menu()) {
            collectKeys(window, action->menu(), keys);
        }
    }
}

// Merges three sources: the menus of the window's bar, the actions added to the window itself and
// its QShortcut objects. An action reached both through a menu and through the window would be
// entered twice and count as two holders.
QMultiHash<QKeySequence, QString> keysOf(QWidget* window)
{
    QMultiHash<QKeySequence, QString> keys;
    const QMenuBar* bar = window->findChild<QMenuBar*>();
    // A window without a menu bar gives an empty list here and is still searched for its own
    // actions and shortcuts.
    for (QAction* top : bar ? bar->actions() : QList<QAction*>()) {
        if (top->menu()) {
            collectKeys(window, top->menu(), keys);
        }
    }
    for (QAction* action : window->actions()) {
        for (const QKeySequence& key : action->shortcuts()) {
            keys.insert(key, action->text());
        }
    }
    // findChildren searches the whole tree below the window, so shortcuts that belong to inner
    // widgets count as well. They have no caption, hence the object name.
    for (const QShortcut* shortcut : window->findChildren<QShortcut*>()) {
        keys.insert(shortcut->key(), shortcut->objectName());
    }
    return keys;
}

// Waits until the window system has really made the window active, and gives false when that does
// not happen in time. Keyboard focus and the choice of front window both depend on it, so tests
// check the result before they go on.
bool activate(QWidget* window)
{
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

// The keys are sent to the given widget and land at its present caret. The focus is asked for but
// not waited for; a test that depends on the window's own record of the focused field waits for
// that itself.
void typeInto(QWidget* widget, const QString& text)
{
    widget->setFocus();
    QTest::keyClicks(widget, text);
}

} // namespace

// Qt Test runs the private slots in the order they are declared, with init and cleanup around each
// data row, and pairs a slot ending in _data with the test of the same name. A new table test
// needs both slots declared here.
class TestNoteWindowMenus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void enabling_data();
    void enabling();
    void standardEditsFollowTheFocusedField_data();
    void standardEditsFollowTheFocusedField();
    void frontWindowCommands_data();
    void frontWindowCommands();
    void lastPasteInTheTextMenu();
    void newDocumentsInTheTextMenu();
    void newNoteKeepsTheStatus();
    void saveACopy_data();
    void saveACopy();
    void aCopyKeepsItsFileName();
    void toggleFlagTwice();
    void changeStatus_data();
    void changeStatus();
    void windowStyleDefault_data();
    void windowStyleDefault();
    void undo_data();
    void undo();
    void undoNamesItsStep_data();
    void undoNamesItsStep();
    void textMenuByKeys();
    void menusLeftForAnotherField();
    void findAndFindNext();
    void lockRefusedWhileLoading();
    void closeAndSaveShortcut();
    void noShortcutTakenTwice();
    void partsAreAskedFirst();
    void pageSetup();
    void pageSetupDescriptions_data();
    void pageSetupDescriptions();
    void screenshot();

private:
    NoteWindow* newNote();
    NoteWindow* open(const QString& title);
    FakePart* addPart(NoteWindow* window, const QStringList& names);
    // The item after the menu bar has asked the front window, or null.
    QAction* item(const QString& name) const;
    // Chooses an item as the menu bar does; false when it is missing or disabled.
    bool trigger(const QString& name) const;
    void dropWindows();

    // Built once in initTestCase and not rebuilt between tests, so a change that init and cleanup
    // do not put back carries over to the next test.
    std::unique_ptr<Started> m_f;
    // Owns the fake parts, while the windows get plain pointers to them. Holding them by unique
    // pointer keeps their addresses fixed when the vector grows.
    std::vector<std::unique_ptr<FakePart>> m_parts;
    // Keeps objects made inside a step alive until cleanup, such as the stand-alone preferences
    // widget whose presence the enabling checks depend on.
    std::vector<std::unique_ptr<QObject>> m_keep;
    // Set by the beeper that open and newNote install in their window, and cleared by init. A beep
    // from a window opened another way is not recorded here.
    bool m_beeped = false;
};

// When a check fails here, Qt Test skips the tests that follow, so they can use m_f without
// checking it.
void TestNoteWindowMenus::initTestCase()
{
    // Set before the application starts, so that its default locale does not follow the machine's.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    m_f = std::make_unique<Started>();
    QVERIFY(m_f->start());
}

void TestNoteWindowMenus::init()
{
    m_f->showAll();
    // A note left in the preview by the test before would otherwise be there at the start, and
    // tests that wait for CurrentNoteItem to be filled would go on before their own click had
    // loaded anything.
    m_f->main->preview().clearToNoNote();
    m_f->main->state().isIndexLoading = false;
    m_beeped = false;
}

void TestNoteWindowMenus::cleanup()
{
    // The windows go before the parts, because they hold plain pointers to them. Clearing m_parts
    // first would leave those pointers dangling while the windows are being dropped.
    dropWindows();
    m_parts.clear();
    m_keep.clear();
    // An answer left over means that a dialog the test counted on was not opened, so this fails
    // tests that would otherwise pass without having reached the dialog.
    QVERIFY(m_f->dialogs->allAnswersUsed());
    QVERIFY(m_f->pageSetup->allAnswersUsed());
    // Tests compare exact counts and lists, such as one notice or three page setup starts, so the
    // records have to be empty when the next one begins.
    m_f->dialogs->notices.clear();
    m_f->dialogs->asked.clear();
    m_f->pageSetup->startedFrom.clear();
    // saveACopy and lockRefusedWhileLoading switch this on to provoke a refusal and leave it for
    // cleanup to switch off.
    m_f->main->state().isIndexLoading = false;
}

void TestNoteWindowMenus::dropWindows()
{
    QVERIFY(dropNoteWindows());
}

// Opens a note that has no file yet and brings it to the front. Null when there is no window or it
// does not become active, so callers check the result before using it.
NoteWindow* TestNoteWindowMenus::newNote()
{
    NoteWindow* window = m_f->main->noteWindows().NewNote_Preface();
    if (!window || !activate(window)) {
        return nullptr;
    }
    // Installed once the window is up, so a beep while it was opening does not count. From here on
    // m_beeped tells whether a command was refused or had nothing to do.
    window->menus().setBeeper([this] { m_beeped = true; });
    return window;
}

// Opens the stored note with this title in a note window and brings it to the front, with the same
// null result and the same beeper as newNote.
NoteWindow* TestNoteWindowMenus::open(const QString& title)
{
    NoteWindow* window = m_f->edit(title);
    if (!window || !activate(window)) {
        return nullptr;
    }
    window->menus().setBeeper([this] { m_beeped = true; });
    return window;
}

// Stores the part first and then lends it to the window. The returned pointer is good until
// cleanup clears m_parts, so it must not be kept from one test to the next.
FakePart* TestNoteWindowMenus::addPart(NoteWindow* window, const QStringList& names)
{
    m_parts.push_back(std::make_unique<FakePart>(names));
    window->menus().addPart(m_parts.back().get());
    return m_parts.back().get();
}

QAction* TestNoteWindowMenus::item(const QString& name) const
{
    // Enabling and captions depend on the front window, its focus and its selection, so they are
    // worked out anew before each look. Without this an item would still show the state of an
    // earlier refresh.
    m_f->bar().refreshEnabling();
    // A menu name is tried before an item name. For a menu its title's action is returned, so
    // "TextMenu=0" in a table tests whether the whole menu is off. An unknown name gives null from
    // findItem.
    if (QMenu* menu = m_f->bar().findMenu(name)) {
        return menu->menuAction();
    }
    return m_f->bar().findItem(name);
}

// Goes through item, so the state tested is the one for the window now in front. The command has
// run when this returns, so its result can be checked on the next line.
bool TestNoteWindowMenus::trigger(const QString& name) const
{
    QAction* action = item(name);
    // QAction::trigger does nothing on a disabled action. Without this check a test that expects
    // no change would pass without having run its command.
    if (!action || !action->isEnabled()) {
        qWarning("%s is missing or disabled", qPrintable(name));
        return false;
    }
    action->trigger();
    return true;
}

void TestNoteWindowMenus::standardEditsFollowTheFocusedField_data()
{
    QTest::addColumn<QString>("window"); // main, note or help
    QTest::addColumn<QString>("field"); // the focused control's name
    QTest::addColumn<QString>("expected"); // "Item=1" enabled, "Item=0" disabled
    QTest::addColumn<bool>("byKeys"); // the menu bar then takes the focus, as Alt+F gives it
    // The list for a field that can be edited. In the test each pair is split at "=", so
    // "EditCut=1" asks for the item EditCut and wants it enabled.
    const QString all = QStringLiteral("EditCut=1;EditCopy=1;EditPaste=1;EditClear=1;EditSelectAll=1");
    const QString readOnly = QStringLiteral("EditCut=0;EditCopy=1;EditPaste=0;EditClear=0;EditSelectAll=1;EditUndo=0");
    // clang-format off
    QTest::newRow("note window, Category") << "note" << "theCategory" << all << false;
    QTest::newRow("note window, Title") << "note" << "theTitle" << all << false;
    QTest::newRow("note window, Keyword") << "note" << "theKeyword" << all << false;
    QTest::newRow("note window, the note text") << "note" << "theNotes" << all << false;
    // The preview's header shows its fields read-only.
    const QString shownOnly = QStringLiteral("EditCut=0;EditCopy=1;EditPaste=0;EditClear=0;EditSelectAll=1");
    QTest::newRow("preview, Category") << "main" << "theCategoryDisplay" << shownOnly << false;
    QTest::newRow("preview, Title") << "main" << "theTitleDisplay" << shownOnly << false;
    QTest::newRow("help window, its read-only page") << "help" << "htmlFld" << readOnly << false;
    // The search field can be edited, so it gets the full list, with one more pair appended for
    // Undo: nothing has been typed there yet.
    QTest::newRow("help window, its search field") << "help" << "search" << all + ";EditUndo=0" << false;
    // The rows by keys repeat the lists of the rows without keys. Moving the focus to the bar must
    // not change which field the commands belong to.
    QTest::newRow("note window, the note text, bar by keys") << "note" << "theNotes" << all << true;
    QTest::newRow("note window, Title, bar by keys") << "note" << "theTitle" << all << true;
    QTest::newRow("preview, Title, bar by keys") << "main" << "theTitleDisplay" << shownOnly << true;
    // clang-format on
}

// Cut, Copy, Paste, Clear and Select All are enabled as far as the focused
// text field allows them, and act on that field; the help page, read-only,
// allows Copy and Select All.
void TestNoteWindowMenus::standardEditsFollowTheFocusedField()
{
    QFETCH(QString, window);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    QFETCH(bool, byKeys);
    QWidget* front = nullptr;
    std::unique_ptr<HelpWindow> help;
    QTemporaryDir helpHome;
    if (window == QLatin1String("note")) {
        front = open(QStringLiteral("Alpha"));
    } else if (window == QLatin1String("main")) {
        // The click leads to the note being shown in the preview, but possibly only after events
        // have run, so the test waits for the note item before it looks for the header fields.
        BrowserClicks::clickRow(m_f->details(), m_f->rowOf(QStringLiteral("Alpha")));
        QTRY_VERIFY(m_f->main->shownNote()->CurrentNoteItem.has_value());
        front = m_f->main;
        QVERIFY(activate(front));
    } else {
        help = std::make_unique<HelpWindow>(m_f->app().helpBar(),
                                            m_f->app().desktopServices(),
                                            m_f->app().dialogs(),
                                            m_f->app().fileOps(),
                                            helpHome.path(),
                                            QUrl());
        // The unique pointer owns this window. Had it also deleted itself on closing, it would be
        // deleted twice.
        help->setAttribute(Qt::WA_DeleteOnClose, false);
        help->show();
        front = help.get();
        QVERIFY(activate(front));
    }
    QVERIFY(front);
    // The name OvalSearchField1 belongs to a container, and the focus has to go to the line edit
    // inside it. The other fields are found by their own object names.
    QWidget* target = field == QLatin1String("search")
        ? static_cast<QWidget*>(front->findChild<QWidget*>(QStringLiteral("OvalSearchField1"))->findChild<QLineEdit*>())
        : front->findChild<QWidget*>(field);
    QVERIFY(target);
    // The text each field holds, and how to read it.
    auto* box = qobject_cast<QComboBox*>(target);
    auto* line = qobject_cast<QLineEdit*>(target);
    auto* text = qobject_cast<QTextEdit*>(target);
    // A target has to be a combo box, a line edit or a text edit. The text edit is the last case
    // and is used unchecked, so a new row with another kind of field needs a branch here and
    // below.
    const auto contents = [&] { return box ? box->currentText() : line ? line->text() : text->toPlainText(); };
    // A field that shows nothing yet gets a word of its own.
    if (contents().isEmpty() && box) {
        // With an empty field the later checks would compare an empty text with an empty text and
        // prove nothing about Select All, Cut or Paste.
        box->setEditText(QStringLiteral("Garden"));
    } else if (contents().isEmpty() && line) {
        line->setText(QStringLiteral("Garden"));
    } else if (contents().isEmpty()) {
        text->setPlainText(QStringLiteral("Garden"));
    }
    const QString before = contents();
    QVERIFY(!before.isEmpty());
    target->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(target->hasFocus() || (box && box->hasFocus()));
    if (byKeys) {
        QMenuBar* bar = front->findChild<QMenuBar*>();
        QVERIFY(bar);
        // Gives the bar the focus with the reason Qt uses for menu bars, so the field loses it as
        // it does when a user goes to the menus by keyboard.
        bar->setFocus(Qt::MenuBarFocusReason);
        QTRY_VERIFY(bar->hasFocus());
    }

    // The help window has a bar of its own, separate from the shared one that item asks. Both are
    // refreshed before the lookup, so the same expectations can be checked on either.
    const auto find = [&](const QString& name) -> QAction* {
        if (help) {
            m_f->app().helpBar().refreshEnabling();
            return m_f->app().helpBar().findItem(name);
        }
        return item(name);
    };
    // The items are looked up one at a time, each after a refresh of its own.
    for (const QString& pair : expected.split(QLatin1Char(';'))) {
        const QString name = pair.section(QLatin1Char('='), 0, 0);
        QAction* action = find(name);
        QVERIFY2(action, qPrintable(name));
        QVERIFY2(action->isEnabled() == (pair.section(QLatin1Char('='), 1) == QLatin1String("1")), qPrintable(pair));
    }

    // Each acts on that field.
    QApplication::clipboard()->clear();
    // Select All comes first because Cut and Copy need a selection, and the texts compared below
    // are the whole contents of the field.
    find(QStringLiteral("EditSelectAll"))->trigger();
    // Where Cut is allowed, the text goes to the clipboard, the field becomes empty, and Paste
    // brings the same text back. Where it is not, Copy has to fill the clipboard and leave the
    // field as it was.
    if (find(QStringLiteral("EditCut"))->isEnabled()) {
        find(QStringLiteral("EditCut"))->trigger();
        QCOMPARE(contents(), QString());
        QCOMPARE(QApplication::clipboard()->text(), before);
        // Looked up again and not kept from before: after the cut the selection is gone and the
        // clipboard is filled, so the enabling has to be worked out anew.
        find(QStringLiteral("EditPaste"))->trigger();
        QCOMPARE(contents(), before);
    } else {
        find(QStringLiteral("EditCopy"))->trigger();
        QCOMPARE(QApplication::clipboard()->text(), before);
        QCOMPARE(contents(), before);
    }
    // Cut and Paste marked the note as changed. The mark is taken off so that the window goes into
    // cleanup as unchanged. For the main and help windows the cast gives null and this is skipped.
    if (QWidget* note = qobject_cast<NoteWindow*>(front)) {
        static_cast<NoteWindow*>(note)->state().shown.isNoteDirty = false;
    }
}

void TestNoteWindowMenus::undoNamesItsStep_data()
{
    QTest::addColumn<QString>("window"); // note or main (the preview)
    QTest::addColumn<bool>("byKeys"); // Alt+E opens the Edit menu, else a click on its title
    QTest::addColumn<QString>("steps"); // type:<text>, bold (all the text), undo
    QTest::addColumn<QStringList>("captions"); // Edit > Undo after each step
    // Typing records a step at each blank: " ", "two ", "words ".
    const QString steps = QStringLiteral("type: two words ;bold;undo;undo;undo;undo");
    // One caption for each of the six steps. Typing leaves three undo steps and bold a fourth on
    // top. The first undo takes the bold back, the second "words ", the third "two ", each with
    // typing still below it. The fourth takes the leading blank, and with no step left the plain
    // "&Undo" returns.
    const QStringList captions {
        "Undo Typing", "Undo Make Bold", "Undo Typing", "Undo Typing", "Undo Typing", "&Undo"
    };
    QTest::newRow("a note window, a click on Edit") << "note" << false << steps << captions;
    QTest::newRow("a note window, Alt+E") << "note" << true << steps << captions;
    QTest::newRow("the main window, a click on Edit") << "main" << false << steps << captions;
    QTest::newRow("the main window, Alt+E") << "main" << true << steps << captions;
}

// Edit > Undo, in the Edit menu of the window's own menu bar as the user opens
// it, names the step it takes back, in a note window as in the main window,
// and after an undo the step that is now next.
void TestNoteWindowMenus::undoNamesItsStep()
{
    QFETCH(QString, window);
    QFETCH(bool, byKeys);
    QFETCH(QString, steps);
    QFETCH(QStringList, captions);
    QTextEdit* notes = nullptr;
    NoteWindow* note = nullptr;
    QWidget* front = nullptr;
    if (window == QLatin1String("note")) {
        note = open(QStringLiteral("Alpha"));
        QVERIFY(note);
        notes = note->controls().theNotes;
        front = note;
    } else {
        BrowserClicks::clickRow(m_f->details(), m_f->rowOf(QStringLiteral("Alpha")));
        QTRY_VERIFY(m_f->main->shownNote()->CurrentNoteItem.has_value());
        QVERIFY(activate(m_f->main));
        notes = m_f->main->controls().theNotes;
        front = m_f->main;
    }
    QMenuBar* bar = front->findChild<QMenuBar*>();
    // The menu belongs to the shared bar, while the title that is clicked lies in the front
    // window's own bar. That is why the position is asked of bar and the items of edit.
    QMenu* edit = m_f->bar().findMenu(QStringLiteral("EditMenu"));
    QVERIFY(bar && edit);
    notes->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(notes->hasFocus());
    // Typing goes on after the stored text, so undoing the typed steps must leave exactly the text
    // kept in seed.
    notes->moveCursor(QTextCursor::End);
    const QString seed = notes->toPlainText();

    // The Edit menu as the user opens it, and its Undo item in it.
    const auto openEdit = [&]() -> QAction* {
        if (byKeys) {
            // Sent to whichever widget has the focus, as real keys are, so that Alt+E has to work
            // from the note text and not just on the bar.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::AltModifier);
        } else {
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(edit->menuAction()).center());
        }
        // Waits for the menu to become the active popup and gives null when it does not, which the
        // callers turn into a failure.
        if (!QTest::qWaitFor([&] { return QApplication::activePopupWidget() == edit; })) {
            return nullptr;
        }
        // Undo is searched for in the opened menu and not through item, because item would refresh
        // the enabling itself. Here the caption has to be right through the opening of the menu
        // alone.
        const QList<QAction*> items = edit->actions();
        const auto undo = std::find_if(items.begin(), items.end(), [](const QAction* action) {
            return action->objectName() == QLatin1String("EditUndo");
        });
        return undo == items.end() ? nullptr : *undo;
    };
    // Escape closes the menu and then leaves the bar, back to the text.
    const auto closeEdit = [&] {
        QTest::keyClick(edit, Qt::Key_Escape);
        if (bar->hasFocus()) {
            QTest::keyClick(bar, Qt::Key_Escape);
        }
    };

    QStringList seen;
    for (const QString& step : steps.split(QLatin1Char(';'))) {
        if (step.startsWith(QLatin1String("type:"))) {
            // Cuts off the five characters of "type:" and keeps the rest as it stands, with the
            // blanks at both ends that separate the undo steps.
            QTest::keyClicks(notes, step.mid(5));
        } else if (step == QLatin1String("bold")) {
            // With everything selected the style change covers existing text and so makes one undo
            // step of its own.
            notes->selectAll();
            QVERIFY(trigger(QStringLiteral("TextStylesBold")));
        } else {
            QAction* undo = openEdit();
            QVERIFY(undo);
            QVERIFY(undo->isEnabled());
            QTest::mouseClick(edit, Qt::LeftButton, {}, edit->actionGeometry(undo).center());
            QTRY_VERIFY(!edit->isVisible());
        }
        // The menu and the bar have to give the focus back before the next step, or the next Alt+E
        // would not start from the text.
        QTRY_VERIFY(notes->hasFocus());
        // Opened once more just to read the caption, then closed without choosing. An undo step
        // therefore opens the menu twice, once to act and once to read.
        QAction* undo = openEdit();
        QVERIFY2(undo, qPrintable(step));
        seen << undo->text();
        closeEdit();
        QTRY_VERIFY(!edit->isVisible());
        QTRY_VERIFY(notes->hasFocus());
    }
    QCOMPARE(seen, captions);
    // Four undos answer the three typed steps and the bold, so the text has to be back at its
    // start. This compares the plain text and says nothing of formats.
    QCOMPARE(notes->toPlainText(), seed);
    if (note) {
        note->state().shown.isNoteDirty = false;
    } else {
        // The preview keeps its changed state in its own editing object, not in a note window's
        // state, so it is marked clean there.
        m_f->main->previewPane()->editing().markClean();
    }
}

// Alt+E from the note text, then Right: the Text menu opens beside Edit with
// its items on, and Bold chosen there makes the selection bold.
void TestNoteWindowMenus::textMenuByKeys()
{
    NoteWindow* note = open(QStringLiteral("Alpha"));
    QVERIFY(note);
    QTextEdit* notes = note->controls().theNotes;
    notes->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(notes->hasFocus());
    // The selection has to survive the focus moving to the menus, since Bold is chosen while a
    // popup is open.
    notes->selectAll();
    QMenu* edit = m_f->bar().findMenu(QStringLiteral("EditMenu"));
    QMenu* text = m_f->bar().findMenu(QStringLiteral("TextMenu"));
    QVERIFY(edit && text);
    QTest::keyClick(notes, Qt::Key_E, Qt::AltModifier);
    QTRY_COMPARE(QApplication::activePopupWidget(), edit);
    // Sent to the open Edit menu, which has to close and hand over to its neighbour in the bar.
    // The wait that follows fails when another menu lies next to Edit.
    QTest::keyClick(edit, Qt::Key_Right);
    QTRY_COMPARE(QApplication::activePopupWidget(), text);
    const QList<QAction*> items = text->actions();
    const auto bold = std::find_if(items.begin(), items.end(), [](const QAction* action) {
        return action->objectName() == QLatin1String("TextStylesBold");
    });
    QVERIFY(bold != items.end());
    // Read straight from the opened menu without a refresh by the test, so the way by keys must
    // itself have brought the enabling up to date.
    QVERIFY((*bold)->isEnabled());
    QTest::mouseClick(text, Qt::LeftButton, {}, text->actionGeometry(*bold).center());
    QTRY_VERIFY(!text->isVisible());
    QTRY_VERIFY(notes->hasFocus());
    QTextCursor middle(notes->document());
    // QTextCursor::charFormat describes the character before the position, so position 1 reads the
    // first character. Position 0 has none before it.
    middle.setPosition(1);
    QCOMPARE(middle.charFormat().fontWeight(), int(QFont::Bold));
    note->state().shown.isNoteDirty = false;
}

// The menu bar taken by keys, then left for another field with a click: the
// Edit menu no longer names a step of the note text, and Undo leaves it be.
void TestNoteWindowMenus::menusLeftForAnotherField()
{
    NoteWindow* note = open(QStringLiteral("Alpha"));
    QVERIFY(note);
    QTextEdit* notes = note->controls().theNotes;
    notes->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(notes->hasFocus());
    notes->moveCursor(QTextCursor::End);
    QTest::keyClicks(notes, QStringLiteral(" more "));
    const QString typed = notes->toPlainText();
    // The starting point for the rest: with the text focused and something typed, the caption
    // names that step.
    QCOMPARE(item(QStringLiteral("EditUndo"))->text(), QStringLiteral("Undo Typing"));
    QMenuBar* bar = note->findChild<QMenuBar*>();
    QVERIFY(bar);
    bar->setFocus(Qt::MenuBarFocusReason);
    QTRY_VERIFY(bar->hasFocus());
    // With the bar focused the window still records theNotes as its field, which keeps the
    // commands aimed at the text. The record must not be cleared just because the menus were
    // entered.
    QCOMPARE(note->state().HasFocus, QStringLiteral("theNotes"));
    QLineEdit* keyword = note->controls().theKeyword->lineEdit();
    QTest::mouseClick(keyword, Qt::LeftButton);
    QTRY_VERIFY(keyword->hasFocus());
    // A click into Keyword is a real change of field, so the record of the note text is dropped
    // and becomes empty. The plain Undo caption below follows from this.
    QCOMPARE(note->state().HasFocus, QString());

    QMenu* edit = m_f->bar().findMenu(QStringLiteral("EditMenu"));
    // Opened with the mouse and read from the menu itself, so that the caption comes from the
    // opening and not from a refresh made by the test.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(edit->menuAction()).center());
    QTRY_COMPARE(QApplication::activePopupWidget(), edit);
    const QList<QAction*> items = edit->actions();
    const auto undo = std::find_if(items.begin(), items.end(), [](const QAction* action) {
        return action->objectName() == QLatin1String("EditUndo");
    });
    QVERIFY(undo != items.end());
    QCOMPARE((*undo)->text(), QStringLiteral("&Undo"));
    QTest::mouseClick(edit, Qt::LeftButton, {}, edit->actionGeometry(*undo).center());
    QTRY_VERIFY(!edit->isVisible());
    // The typed " more " still being there shows that Undo did not reach back into the field that
    // had been left.
    QCOMPARE(notes->toPlainText(), typed);
    note->state().shown.isNoteDirty = false;
}

void TestNoteWindowMenus::enabling_data()
{
    // setup: steps separated by ";". expected: "Item=1" (enabled), "Item=0"
    // (disabled) or "Item=caption"; Btn_Save is the toolbar's Save button.
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("expected");

    // A note without a file: the items about saving a copy or showing its attachment folder are
    // off, and so is Delete, while those that work on the open window are on.
    QTest::newRow("never saved") << "new"
                                 << "FileSaveAsNewNote=0;FileShowAttachmentFolder=0;FileUpdateExistingNote=0;"
                                    "FileClose=1;FileNew=1;EditUndo=1;EditRedo=1;EditFind=1;EditFindAgain=0;"
                                    "FileUnlockNotes=1;EditToggleFlag=1;ChangeStatusToOther=1;"
                                    "EditChangeStatusTo=1;ViewSetWindowStyle=1;FilePrint=1;FilePageSetup=1;"
                                    "FileAttachACopy=1;FileNewToDo=1;EditDeleteNote=0;EditClearCache=0;"
                                    "EditPreferences=1;EditCheckSpelling=1;ViewAddressBook=1;FileGetInfo=0";
    // An answering part is not enough for every item. It turns on both attach items, but the
    // attachment folder stays off for a note that was never saved.
    QTest::newRow("never saved, attachments answered")
        << "new;part:FileAttachACopy,FileAttachAnAlias,FileShowAttachmentFolder"
        << "FileAttachACopy=1;FileAttachAnAlias=1;FileShowAttachmentFolder=0";
    QTest::newRow("opened unchanged") << "open"
                                      << "FileSave=0;Btn_Save=0;FileSaveAsNewNote=1;FileUpdateExistingNote=0;"
                                         "EditToggleFlag=Toggle Flag";
    QTest::newRow("first edit") << "open;type"
                                << "FileSave=1;Btn_Save=1;FileUpdateExistingNote=0";
    // In this row and the next the same part answers the bullet command, so the focus alone makes
    // the difference between on and off.
    QTest::newRow("focus in the title") << "open;part:TextStylesInsertBullet;focusTitle"
                                        << "TextMenu=0;TextStylesInsertBullet=0";
    QTest::newRow("focus in the text") << "open;part:TextStylesInsertBullet;focusNotes"
                                       << "TextMenu=1;TextStylesInsertBullet=1";
    // The note window still has its focus in the title, but it is no longer in front, so the Text
    // menu must not stay off.
    QTest::newRow("text menu back with the main window") << "open;focusTitle;main"
                                                         << "TextMenu=1";
    QTest::newRow("before any find") << "open;finder;text:aaa"
                                     << "EditFind=1;EditFindAgain=0";
    // In "aaa" the first search for "aa" takes positions 0 to 2 and leaves one character, so Find
    // Next stays on. The second search in the next row finds just "a" left, misses and turns it
    // off.
    QTest::newRow("find that found") << "open;finder;text:aaa;find:aa"
                                     << "EditFindAgain=1";
    QTest::newRow("find that missed") << "open;finder;text:aaa;find:aa;find:aa"
                                      << "EditFindAgain=0";
    // The match "bc" runs from 1 to 3, the end of "abc". Nothing can follow it, so Find Next is
    // off although the search succeeded.
    QTest::newRow("find that ended the text") << "open;finder;text:abc;find:bc"
                                              << "EditFindAgain=0";
    QTest::newRow("header hidden, toolbar shown")
        << "open;hideHeader"
        << "ViewToggleNoteWindowHeader=Show Header;ViewToggleToolbar=Hide Toolbar";
    QTest::newRow("header shown, toolbar hidden")
        << "open;hideToolbar"
        << "ViewToggleNoteWindowHeader=Hide Header;ViewToggleToolbar=Show Toolbar";
    // The part answers the command in both rows, so the visible window is what turns the item off.
    // A hidden one leaves it on.
    QTest::newRow("visible preferences window") << "open;part:EditPreferences;prefs:shown"
                                                << "EditPreferences=0";
    QTest::newRow("hidden preferences window") << "open;part:EditPreferences;prefs:hidden"
                                               << "EditPreferences=1";
    // The number is how many of the three rows made by the step are selected, so 2 selects the
    // first two and 0 none.
    QTest::newRow("two attachment rows selected")
        << "open;part:FileSaveAttachment,EditToggleAttachmentFlag;attachments:2"
        << "FileSaveAttachment=1;EditToggleAttachmentFlag=1";
    QTest::newRow("no attachment row selected") << "open;part:FileSaveAttachment,EditToggleAttachmentFlag;attachments:0"
                                                << "FileSaveAttachment=0;EditToggleAttachmentFlag=0";
    // The paste is given as WORLD and the text has World, yet the item is on: upper and lower case
    // do not count when the last paste is looked for.
    QTest::newRow("last paste still in the text")
        << "open;part:TextUseDefaultFormatforLastPaste;text:Hello World;paste:WORLD;focusNotes"
        << "TextUseDefaultFormatforLastPaste=1";
    // Here the text is just "Hello", so the remembered paste is no longer in it and the item goes
    // off.
    QTest::newRow("last paste deleted")
        << "open;part:TextUseDefaultFormatforLastPaste;text:Hello;paste:World;focusNotes"
        << "TextUseDefaultFormatforLastPaste=0";
    QTest::newRow("text selected") << "open;part:TextSetSelectiontoDefaultStyle;focusNotes;select"
                                   << "TextSetSelectiontoDefaultStyle=1";
    QTest::newRow("nothing selected") << "open;part:TextSetSelectiontoDefaultStyle;focusNotes"
                                      << "TextSetSelectiontoDefaultStyle=0";
    QTest::newRow("printing answered") << "open;part:FilePrint"
                                       << "FilePrint=1;FilePageSetup=1";
}

void TestNoteWindowMenus::enabling()
{
    QFETCH(QString, setup);
    QFETCH(QString, expected);

    NoteWindow* window = nullptr;
    FindInNote* finder = nullptr;
    // Steps run from left to right on one window, so a row has to begin with new or open. The
    // check after those two fails at once for any other beginning.
    for (const QString& step : setup.split(QLatin1Char(';'))) {
        // Splits a step at its first colon: "paste:World" gives the verb paste and the value
        // World, and "type" gives an empty value.
        const QString verb = step.section(QLatin1Char(':'), 0, 0);
        const QString value = step.section(QLatin1Char(':'), 1);
        if (verb == QLatin1String("new")) {
            window = newNote();
            QVERIFY(window);
            continue;
        }
        if (verb == QLatin1String("open")) {
            window = open(QStringLiteral("Alpha"));
            QVERIFY(window);
            continue;
        }
        QVERIFY2(window, qPrintable(step));
        const NoteWindowControls& c = window->controls();
        if (verb == QLatin1String("part")) {
            addPart(window, value.split(QLatin1Char(',')));
        } else if (verb == QLatin1String("type")) {
            typeInto(c.theNotes, QStringLiteral("x"));
        } else if (verb == QLatin1String("focusTitle")) {
            c.theTitle->lineEdit()->setFocus();
            QTRY_VERIFY(c.theTitle->lineEdit()->hasFocus());
        } else if (verb == QLatin1String("focusNotes")) {
            c.theNotes->setFocus();
            // Waits for the window's own record of the focused field, not just for Qt's focus, as
            // the record is what later checks in these tests compare.
            QTRY_COMPARE(window->state().HasFocus, QStringLiteral("theNotes"));
        } else if (verb == QLatin1String("main")) {
            QVERIFY(activate(m_f->main));
        } else if (verb == QLatin1String("finder")) {
            // The window is its parent and deletes it. A find step uses this pointer unchecked, so
            // a finder step has to come before it in the row.
            finder = new FindInNote(*c.theNotes, window);
            finder->setBeeper([] {});
            window->menus().setFindInNote(finder);
        } else if (verb == QLatin1String("text")) {
            c.theNotes->setPlainText(value);
        } else if (verb == QLatin1String("find")) {
            finder->find(value);
        } else if (verb == QLatin1String("hideHeader")) {
            // The argument -1 hides the header, as the row's caption "Show Header" shows; the
            // toolbar call below works the same way.
            window->ToggleNoteHeader(-1);
        } else if (verb == QLatin1String("hideToolbar")) {
            window->ToggleToolbar(-1);
        } else if (verb == QLatin1String("prefs")) {
            auto prefs = std::make_unique<QWidget>();
            prefs->setWindowTitle(QStringLiteral("Preferences"));
            if (value == QLatin1String("shown")) {
                prefs->show();
                QVERIFY(QTest::qWaitForWindowExposed(prefs.get()));
                // Showing another window may take the front away, and the expectations are about
                // the note window, so it is made active again.
                QVERIFY(activate(window));
            }
            // Without this the widget would be gone at the end of the step, before the
            // expectations are checked.
            m_keep.push_back(std::move(prefs));
        } else if (verb == QLatin1String("attachments")) {
            AttachmentListModel* rows = c.AttListBox->attachments();
            for (int i = 0; i < 3; ++i) {
                rows->appendRow({ QStringLiteral("file%1.txt").arg(i) });
                if (i < value.toInt()) {
                    c.AttListBox->selectionModel()->select(rows->index(i, 0),
                                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
                }
            }
        } else if (verb == QLatin1String("paste")) {
            // The text is captured by copy, because value ends with this turn of the loop while
            // the window keeps the function.
            window->menus().setLastPasteText([value] { return value; });
        } else if (verb == QLatin1String("select")) {
            c.theNotes->selectAll();
        } else {
            // A misspelled verb in a table fails the row instead of being passed over, which would
            // leave the expectations checked against the wrong setup.
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
        }
    }

    for (const QString& expectation : expected.split(QLatin1Char(';'))) {
        const QString name = expectation.section(QLatin1Char('='), 0, 0);
        const QString want = expectation.section(QLatin1Char('='), 1);
        // Also called for Btn_Save, which is no menu item: the call refreshes the enabling, and
        // its result is then replaced by the toolbar's button.
        QAction* action = item(name);
        if (name == QLatin1String("Btn_Save")) {
            action = window->toolBar()->button(QStringLiteral("Save"));
        }
        QVERIFY2(action, qPrintable(name));
        // Only the exact texts 0 and 1 mean a state. Anything else is taken as the full caption
        // the item must have.
        if (want == QLatin1String("0") || want == QLatin1String("1")) {
            QVERIFY2(action->isEnabled() == (want == QLatin1String("1")), qPrintable(expectation));
        } else {
            QCOMPARE(action->text(), want);
        }
    }
}

void TestNoteWindowMenus::frontWindowCommands_data()
{
    // front: "note" (Alpha in a note window), "main row" (Alpha's row current,
    // the preview cleared) or "main note" (Alpha shown in the preview).
    // result: "to-dos toggled", "to-do added", "notice:<message>" or "info".
    QTest::addColumn<QString>("front");
    QTest::addColumn<bool>("selectText");
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("result");

    QTest::newRow("Toggle To-Dos, note window in front")
        << "note" << false << "ViewToggleToDos" << true << "to-dos toggled";
    QTest::newRow("Toggle To-Dos, text selected: it becomes a to-do")
        << "note" << true << "ViewToggleToDos" << true << "to-do added";
    // The current row is enough to enable the item, but the preview shows no note, so the command
    // ends in a notice and opens no window.
    QTest::newRow("Get Info, a row but no note shown")
        << "main row" << false << "FileGetInfo" << true
        << "notice:You have to select a note before you can show it's info.";
    QTest::newRow("Get Info, note shown") << "main note" << false << "FileGetInfo" << true << "info";
}

// The commands of the front window, read from the shared menu bar.
void TestNoteWindowMenus::frontWindowCommands()
{
    QFETCH(QString, front);
    QFETCH(bool, selectText);
    QFETCH(QString, item);
    QFETCH(bool, enabled);
    QFETCH(QString, result);

    NoteWindow* window = nullptr;
    if (front == QLatin1String("note")) {
        window = open(QStringLiteral("Alpha"));
        QVERIFY(window);
        window->controls().theNotes->setFocus();
        if (selectText) {
            window->controls().theNotes->setPlainText(QStringLiteral("Call Ann"));
            // The selection is what changes the command's meaning: with it, "Call Ann" becomes a
            // to-do, and without it the same item shows or hides the list.
            window->controls().theNotes->selectAll();
        }
    } else {
        QVERIFY(activate(m_f->main));
        BrowserClicks::clickRow(m_f->details(), m_f->rowOf(QStringLiteral("Alpha")));
        QTRY_VERIFY(m_f->main->shownNote()->CurrentNoteItem.has_value());
        if (front == QLatin1String("main row")) {
            // Takes the note out of the preview after the click, which leaves the row current in
            // the browser with no note shown.
            m_f->main->preview().clearToNoNote();
            QVERIFY(!m_f->main->shownNote()->CurrentNoteItem.has_value());
        }
    }
    // The table column named item hides the method of that name, so the method is called through
    // this.
    QAction* action = this->item(item);
    QVERIFY(action);
    QCOMPARE(action->isEnabled(), enabled);
    if (!enabled) {
        return;
    }
    // Read before the command runs, so the check asks for the opposite state whichever one the
    // window started in. It is false when there is no note window.
    const bool shownBefore = window && window->toDos().isShown();
    action->trigger();
    if (result == QLatin1String("to-dos toggled")) {
        QCOMPARE(window->toDos().isShown(), !shownBefore);
    } else if (result == QLatin1String("to-do added")) {
        const QList<QStringList> rows = window->toDos().rows();
        QVERIFY(std::any_of(rows.cbegin(), rows.cend(), [](const QStringList& row) {
            return row.value(ToDoListCell::Text) == QLatin1String("Call Ann");
        }));
    } else if (result.startsWith(QLatin1String("notice:"))) {
        QCOMPARE(m_f->dialogs->notices.size(), 1);
        // The prefix "notice:" has seven characters, and what follows has to be the whole message.
        QCOMPARE(m_f->dialogs->notices.first().message, result.mid(7));
        QVERIFY(!InfoWindow::openWindow());
    } else {
        QVERIFY(m_f->dialogs->notices.isEmpty());
        QVERIFY(InfoWindow::openWindow());
        // The info window is not one of the note windows dropped in cleanup, so it is closed here
        // and waited for. Left open, it would break the check in the notice row that none is open.
        InfoWindow::openWindow()->close();
        QTRY_VERIFY(!InfoWindow::openWindow());
    }
}

// A paste into a note window's text: its menu offers the default style for
// the pasted text, and the item sets it.
void TestNoteWindowMenus::lastPasteInTheTextMenu()
{
    NoteWindow* window = open(QStringLiteral("Alpha"));
    QVERIFY(window);
    SpellCheckEditField* notes = window->controls().theNotes;
    notes->setFocus();
    notes->setPlainText(QStringLiteral("Hello "));
    // setPlainText leaves the caret at the start, and the paste has to come after "Hello ".
    notes->moveCursor(QTextCursor::End);
    auto* pasted = new QMimeData;
    pasted->setHtml(QStringLiteral("<span style=\"font-size:30pt; color:#ff0000\">World</span>"));
    pasted->setText(QStringLiteral("World"));
    // The clipboard takes ownership of the data, so it must not be deleted here.
    QApplication::clipboard()->setMimeData(pasted);
    QVERIFY(trigger(QStringLiteral("EditPaste")));
    QCOMPARE(notes->toPlainText(), QStringLiteral("Hello World"));
    QTextCursor inPaste(notes->document());
    // "Hello " fills positions 0 to 6 and "World" 6 to 11. Position 8 reads the character before
    // it, the "o" of World, which lies well inside the paste.
    inPaste.setPosition(8);
    QCOMPARE(inPaste.charFormat().fontPointSize(), 30.0);
    QCOMPARE(inPaste.charFormat().foreground().color(), QColor(Qt::red));

    // The caller owns the menu that is built, so the unique pointer deletes it at the end of the
    // test.
    std::unique_ptr<QMenu> menu(window->textTools().BuildCMForNotes());
    QAction* setDefault = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->text() == QLatin1String("Set Last Paste to Default Style")) {
            setDefault = action;
        }
    }
    QVERIFY(setDefault);
    QVERIFY(setDefault->isEnabled());
    // Runs the command the item stands for directly, as no popup is shown in this test.
    window->textTools().HandleCMForNotes(NoteTextMenu::commandOf(setDefault));
    inPaste = QTextCursor(notes->document());
    inPaste.setPosition(8);
    // Red text at 30 points was the paste's own style. A different size and black show that the
    // default style took its place, and the dirty mark that this counts as an edit.
    QVERIFY(inPaste.charFormat().fontPointSize() != 30.0);
    QCOMPARE(inPaste.charFormat().foreground().color(), QColor(Qt::black));
    QVERIFY(window->state().shown.isNoteDirty);
}

// The note text's menu offers the new documents; each asks where to make it.
void TestNoteWindowMenus::newDocumentsInTheTextMenu()
{
    NoteWindow* window = open(QStringLiteral("Alpha"));
    QVERIFY(window);
    std::unique_ptr<QMenu> menu(window->textTools().BuildCMForNotes());
    QStringList offered;
    for (QAction* action : menu->actions()) {
        if (action->text().startsWith(QLatin1String("Attach new"))) {
            QVERIFY(action->isEnabled());
            offered << action->text();
            // An empty answer means that the dialog is cancelled, so no document is made. It is
            // queued before the command, one for each item, and a missing dialog would leave it
            // over for cleanup to find.
            m_f->dialogs->answer(ScriptedDialogs::Kind::SaveFile, std::nullopt);
            window->textTools().HandleCMForNotes(NoteTextMenu::commandOf(action));
        }
    }
    QCOMPARE(offered, QStringList({ "Attach new Excel File...", "Attach new Word File..." }));
    QCOMPARE(m_f->dialogs->saveRequests.size(), 2);
    QCOMPARE(m_f->dialogs->saveRequests.at(0).caption, QStringLiteral("Create New Excel File"));
    QCOMPARE(m_f->dialogs->saveRequests.at(1).caption, QStringLiteral("Create New Word File"));
    // cleanup does not empty the save requests, so they are removed here, where they were made.
    m_f->dialogs->saveRequests.clear();
}

void TestNoteWindowMenus::newNoteKeepsTheStatus()
{
    NoteWindow* window = open(QStringLiteral("Alpha"));
    QVERIFY(window);
    // Status 1 is Closed, as the changeStatus table has it. The note was Open, so a new note that
    // shows 1 must have taken it from this window.
    QTest::mouseClick(window->controls().theStatus1, Qt::LeftButton);
    QCOMPARE(window->selectedStatus(), 1);

    QVERIFY(trigger(QStringLiteral("FileNew")));

    QTRY_COMPARE(openNoteWindows().size(), 2);
    // The order of the list is not relied on: the new window is whichever of the two is not the
    // first one.
    NoteWindow* created = openNoteWindows().first() == window ? openNoteWindows().last() : openNoteWindows().first();
    // An empty path means the new note has not been stored in a file.
    QVERIFY(created->CurrentFilePath().isEmpty());
    QCOMPARE(created->selectedStatus(), 1);
    QCOMPARE(created->categoryText(), window->categoryText());
}

void TestNoteWindowMenus::saveACopy_data()
{
    QTest::addColumn<bool>("loading");

    QTest::newRow("saved") << false;
    QTest::newRow("refused while the index loads") << true;
}

void TestNoteWindowMenus::saveACopy()
{
    QFETCH(bool, loading);

    NoteWindow* window = open(QStringLiteral("Alpha"));
    QVERIFY(window);
    const QString path = window->CurrentFilePath();
    typeInto(window->controls().theNotes, QStringLiteral("copy "));
    QVERIFY(window->state().shown.isNoteDirty);
    // Switched on after the typing, so only the command meets the loading state.
    m_f->main->state().isIndexLoading = loading;

    QVERIFY(trigger(QStringLiteral("FileSaveAsNewNote")));

    // The window goes on showing its own note.
    QCOMPARE(window->CurrentFilePath(), path);
    // The expected value equals loading: a refused copy leaves the edit unsaved, and a stored one
    // leaves the source window without changes.
    QCOMPARE(window->state().shown.isNoteDirty, loading);
    if (loading) {
        QCOMPARE(m_f->dialogs->notices.size(), 1);
        QCOMPARE(openNoteWindows(), QList<NoteWindow*>({ window }));
        return;
    }
    QVERIFY(m_f->dialogs->notices.isEmpty());
    QTRY_COMPARE(openNoteWindows().size(), 2);
    NoteWindow* copy = openNoteWindows().first() == window ? openNoteWindows().last() : openNoteWindows().first();
    QVERIFY(!copy->CurrentFilePath().isEmpty());
    QVERIFY(copy->CurrentFilePath().compare(path, Qt::CaseInsensitive) != 0);
    QVERIFY(copy->notesText().contains(QStringLiteral("copy ")));
    // The reader gets dialogs of its own, so that a message from it would not be counted among the
    // application's notices.
    ScriptedDialogs quiet;
    const std::optional<NoteItem> stored
        = NoteFileReader(m_f->app().QuillmarDocsPath, quiet).MakeNoteItemFromXML(copy->CurrentFilePath());
    QVERIFY(stored);
    QVERIFY(stored->Note.contains(QStringLiteral("copy ")));
    // The source's file is read back to show that the typed words went into the copy alone.
    QVERIFY(!NoteFileReader(m_f->app().QuillmarDocsPath, quiet)
                 .MakeNoteItemFromXML(path)
                 ->Note.contains(QStringLiteral("copy ")));
}

// A copy filed with a counter beside its source keeps its file name through
// every save from its window: its own file is no other note's.
void TestNoteWindowMenus::aCopyKeepsItsFileName()
{
    // Changes the raw note while the outside file is being made, giving it the first line from
    // which the file name is formed. It is reset right after, so notes made later are left as they
    // are.
    m_f->shapeNote = [](QByteArray& bytes) { bytes.replace("First line", "Mums soda bread"); };
    m_f->app().Event_OpenDocument(m_f->outsideNote(QStringLiteral("Bread")));
    m_f->shapeNote = nullptr;
    QTRY_VERIFY(m_f->rowOf(QStringLiteral("Bread")) >= 0);
    const QString source = QStringLiteral(":Work:Bread:Mums soda bread.Quillmo");
    QCOMPARE(m_f->pathOf(QStringLiteral("Bread")), source);
    NoteWindow* window = open(QStringLiteral("Bread"));
    QVERIFY(window);
    QVERIFY(trigger(QStringLiteral("FileSaveAsNewNote")));
    QTRY_COMPARE(openNoteWindows().size(), 2);
    NoteWindow* copy = openNoteWindows().first() == window ? openNoteWindows().last() : openNoteWindows().first();
    // The source already holds the plain name in the same folder, so the copy gets the counter 1.
    const QString copied = QStringLiteral(":Work:Bread:Mums soda bread 1.Quillmo");
    QCOMPARE(copy->CurrentFilePath(), copied);
    QVERIFY(activate(copy));

    const QDir folder(m_f->app().QuillmarDocsPath + QStringLiteral("/Work/Bread"));
    // In the order the folder listing gives, as a blank sorts before a full stop. The comparison
    // in the loop also fails when a save leaves an extra file behind.
    const QStringList both { QStringLiteral("Mums soda bread 1.Quillmo"), QStringLiteral("Mums soda bread.Quillmo") };
    // One save would not be enough to show the rule: if the copy's own file were taken for another
    // note's, the counter could go up on any later save.
    for (int save = 1; save <= 3; ++save) {
        // An edit below the first line, which names the file.
        QWidget* text = copy->controls().theNotes;
        text->setFocus();
        // Goes to the very end and starts a new line, which keeps the first line, and so the name,
        // unchanged.
        QTest::keyClick(text, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(text, Qt::Key_Return);
        QTest::keyClicks(text, QStringLiteral("save %1").arg(save));
        QVERIFY(copy->state().shown.isNoteDirty);
        QVERIFY(trigger(QStringLiteral("FileSave")));
        QVERIFY2(!copy->state().shown.isNoteDirty, qPrintable(QString::number(save)));
        QCOMPARE(copy->CurrentFilePath(), copied);
        QCOMPARE(folder.entryList({ QStringLiteral("*.Quillmo") }, QDir::Files, QDir::Name), both);
    }
    ScriptedDialogs quiet;
    const std::optional<NoteItem> stored
        = NoteFileReader(m_f->app().QuillmarDocsPath, quiet).MakeNoteItemFromXML(copied);
    QVERIFY(stored);
    QVERIFY(stored->Note.contains(QStringLiteral("save 3")));
    // The name stored inside the note has to agree with the file it lies in.
    QCOMPARE(stored->FileName, QStringLiteral("Mums soda bread 1.Quillmo"));
    QVERIFY(m_f->dialogs->notices.isEmpty());
}

void TestNoteWindowMenus::toggleFlagTwice()
{
    NoteWindow* window = open(QStringLiteral("Alpha"));
    QVERIFY(window);
    QVERIFY(!window->isFlagged());

    QVERIFY(trigger(QStringLiteral("EditToggleFlag")));
    QVERIFY(window->isFlagged());
    QVERIFY(window->state().shown.isNoteDirty);
    // The changed field is recorded by name, besides the general dirty mark.
    QVERIFY(window->state().shown.ModFieldNames.contains(QStringLiteral("theFlagged")));

    QVERIFY(trigger(QStringLiteral("EditToggleFlag")));
    QVERIFY(!window->isFlagged());
    // Back at the stored value the note counts as unchanged again, so toggling twice leaves
    // nothing to save.
    QVERIFY(!window->state().shown.isNoteDirty);
}

void TestNoteWindowMenus::changeStatus_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("dirty");

    QTest::newRow("Other") << "ChangeStatusToOther" << 2 << true;
    QTest::newRow("Closed") << "ChangeStatusToClosed" << 1 << true;
    // Alpha is stored as Open, so choosing Open again changes nothing and must not mark the note
    // dirty.
    QTest::newRow("Open, as stored") << "ChangeStatusToOpen" << 0 << false;
}

void TestNoteWindowMenus::changeStatus()
{
    QFETCH(QString, item);
    QFETCH(int, status);
    QFETCH(bool, dirty);

    NoteWindow* window = open(QStringLiteral("Alpha"));
    QVERIFY(window);
    QVERIFY(trigger(item));
    QCOMPARE(window->selectedStatus(), status);
    QCOMPARE(window->state().shown.isNoteDirty, dirty);
}

void TestNoteWindowMenus::windowStyleDefault_data()
{
    QTest::addColumn<bool>("hideToolbar");
    QTest::addColumn<bool>("hideHeader");
    QTest::addColumn<QString>("stored");

    // The stored pair gives the toolbar first and the header second, with 1 for shown and -1 for
    // hidden. A hidden toolbar and a shown header therefore give "-1,1".
    QTest::newRow("toolbar hidden, header shown") << true << false << "-1,1";
    QTest::newRow("both shown") << false << false << "1,1";
    QTest::newRow("toolbar shown, header hidden") << false << true << "1,-1";
}

void TestNoteWindowMenus::windowStyleDefault()
{
    QFETCH(bool, hideToolbar);
    QFETCH(bool, hideHeader);
    QFETCH(QString, stored);

    // A value that none of the rows expects, so a command that stored nothing could not pass by
    // finding the right text already there.
    m_f->app().DefaultNoteWindowToolbarHeaderState = QStringLiteral("0,0");
    NoteWindow* window = open(QStringLiteral("Alpha"));
    QVERIFY(window);
    if (hideToolbar) {
        QVERIFY(trigger(QStringLiteral("ViewToggleToolbar")));
        QVERIFY(window->controls().NoteWinToolBar1->isHidden());
    }
    if (hideHeader) {
        QVERIFY(trigger(QStringLiteral("ViewToggleNoteWindowHeader")));
        QVERIFY(window->controls().theCategory->isHidden());
    }

    QVERIFY(trigger(QStringLiteral("ViewSetWindowStyle")));

    QCOMPARE(m_f->app().DefaultNoteWindowToolbarHeaderState, stored);
    // The default is held in two places, the application and the main window's state, and the
    // command has to keep them equal.
    QCOMPARE(m_f->main->state().NoteWindowToolbarHeaderState, stored);
    // cleanup does not touch these, so both are set to shown here, and later tests open their
    // windows with toolbar and header.
    m_f->main->state().NoteWindowToolbarHeaderState = QStringLiteral("1,1");
    m_f->app().DefaultNoteWindowToolbarHeaderState = QStringLiteral("1,1");
}

void TestNoteWindowMenus::undo_data()
{
    QTest::addColumn<QString>("field"); // the field that has the focus
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("beeps");

    QTest::newRow("nothing left in the text") << "theNotes"
                                              << ""
                                              << "EditUndo" << true;
    QTest::newRow("nothing to redo in the text") << "theNotes"
                                                 << ""
                                                 << "EditRedo" << true;
    QTest::newRow("typing in the text undone") << "theNotes"
                                               << "Z"
                                               << "EditUndo" << false;
    QTest::newRow("typing in the title undone") << "theTitle"
                                                << "Z"
                                                << "EditUndo" << false;
    QTest::newRow("nothing left in the title") << "theTitle"
                                               << ""
                                               << "EditUndo" << true;
    // With the focus in Keyword, Undo has neither a step to take back nor a reason to beep. In
    // this row the text compared is the title, which has to stay as it was.
    QTest::newRow("no note field in focus") << "theKeyword"
                                            << ""
                                            << "EditUndo" << false;
}

void TestNoteWindowMenus::undo()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, item);
    QFETCH(bool, beeps);

    NoteWindow* window = open(QStringLiteral("Alpha"));
    QVERIFY(window);
    const NoteWindowControls& c = window->controls();
    const bool inText = field == QLatin1String("theNotes");
    QWidget* target = inText                 ? static_cast<QWidget*>(c.theNotes)
        : field == QLatin1String("theTitle") ? static_cast<QWidget*>(c.theTitle->lineEdit())
                                             : static_cast<QWidget*>(c.theKeyword->lineEdit());
    // Reads the note text for theNotes and the title for the other two fields.
    const auto fieldText = [&] { return inText ? window->notesText() : window->titleText(); };
    const QString before = fieldText();
    target->setFocus();
    QTRY_VERIFY(target->hasFocus());
    if (!typed.isEmpty()) {
        // Focus in the title selects it; the typing goes after it.
        if (QLineEdit* line = qobject_cast<QLineEdit*>(target)) {
            // Moves the caret to the end without selecting. Typing over a selected title would
            // replace it, and the length check below would fail.
            line->end(false);
        }
        QTest::keyClicks(target, typed);
        // Shows that the key arrived before Undo is tried; otherwise an unchanged field would look
        // like a successful undo.
        QCOMPARE(fieldText().size(), before.size() + typed.size());
    }

    QVERIFY(trigger(item));

    QCOMPARE(m_beeped, beeps);
    QCOMPARE(fieldText(), before);
    QVERIFY(!c.theNotes->textCursor().hasSelection());
}

void TestNoteWindowMenus::findAndFindNext()
{
    NoteWindow* window = open(QStringLiteral("Alpha"));
    QVERIFY(window);
    const NoteWindowControls& c = window->controls();
    FindInNote* finder = &window->textTools().finder();
    // The two matches of "two" lie at 4 to 7 and 12 to 15, and the text is 15 characters long. The
    // positions below follow from this.
    c.theNotes->setPlainText(QStringLiteral("one two one two"));
    c.SearchFieldContainer1->SetText(QStringLiteral("two"));
    c.theTitle->lineEdit()->setFocus();
    QTRY_VERIFY(c.theTitle->lineEdit()->hasFocus());

    // Find... puts the caret after the field's text.
    QVERIFY(trigger(QStringLiteral("EditFind")));
    QLineEdit* search = c.SearchFieldContainer1->field();
    QTRY_VERIFY(search->hasFocus());
    // Three is the length of "two", so the caret stands behind the text and typing would extend
    // it.
    QCOMPARE(search->cursorPosition(), 3);
    QVERIFY(!search->hasSelectedText());

    // Find Next searches with the field's text wherever the focus is.
    finder->find(search->text());
    QCOMPARE(c.theNotes->textCursor().selectionStart(), 4);
    c.theTitle->lineEdit()->setFocus();
    QTRY_VERIFY(c.theTitle->lineEdit()->hasFocus());
    QVERIFY(trigger(QStringLiteral("EditFindAgain")));
    QCOMPARE(c.theNotes->textCursor().selectionStart(), 12);
    // The end, 15, is also the end of the text, which is why the item goes off in the next check.
    QCOMPARE(c.theNotes->textCursor().selectionEnd(), 15);
    // That match ended the text: Find Next waits for a new find.
    QVERIFY(!item(QStringLiteral("EditFindAgain"))->isEnabled());

    // The key works after a find although nothing asked the menu bar since.
    finder->find(search->text());
    // The new find starts from the top again after the last match, so it gives 4 and leaves 12 for
    // the key.
    QCOMPARE(c.theNotes->textCursor().selectionStart(), 4);
    QTest::keyClick(c.theTitle->lineEdit(), Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(c.theNotes->textCursor().selectionStart(), 12);
}

void TestNoteWindowMenus::lockRefusedWhileLoading()
{
    NoteWindow* window = open(QStringLiteral("Alpha"));
    QVERIFY(window);
    const bool unlocked = m_f->main->state().isUnlocked;
    m_f->main->state().isIndexLoading = true;

    // The item stays enabled while the index loads, or trigger would fail. The refusal comes from
    // the command itself, with a beep and a notice.
    QVERIFY(trigger(QStringLiteral("FileUnlockNotes")));

    QVERIFY(m_beeped);
    QCOMPARE(m_f->dialogs->notices.size(), 1);
    QCOMPARE(
        m_f->dialogs->notices.first().message,
        QStringLiteral("You cannot unlock your notes until the index is done loading.  Try again when it's finished."));
    QCOMPARE(m_f->main->state().isUnlocked, unlocked);
    // Refusing has to happen before any locking work begins, so besides the unchanged state no
    // toggle may be under way.
    QVERIFY(!m_f->main->lock().isToggling());
}

void TestNoteWindowMenus::closeAndSaveShortcut()
{
    NoteWindow* window = open(QStringLiteral("Alpha"));
    QVERIFY(window);
    typeInto(window->controls().theNotes, QStringLiteral("Saved by key "));
    QVERIFY(window->state().shown.isNoteDirty);

    // The key finds Save enabled although nothing asked the menu bar since the edit.
    QTest::keyClick(window->controls().theNotes, Qt::Key_S, Qt::ControlModifier);

    // Saving is waited for, and the file is then read back, so the test does not rest on the dirty
    // mark alone.
    QTRY_VERIFY(!window->state().shown.isNoteDirty);
    ScriptedDialogs quiet;
    QVERIFY(NoteFileReader(m_f->app().QuillmarDocsPath, quiet)
                .MakeNoteItemFromXML(window->CurrentFilePath())
                ->Note.contains(QStringLiteral("Saved by key ")));

    // The window may delete itself when it closes. The guarded pointer then becomes null, and
    // either a deleted or a hidden window counts as closed.
    const QPointer<NoteWindow> closing(window);
    QVERIFY(trigger(QStringLiteral("FileClose")));
    QTRY_VERIFY(!closing || !closing->isVisible());
}

// Qt fires neither of two items that share a key in a window: none may.
// Ctrl+T toggles the to-dos in both windows.
void TestNoteWindowMenus::noShortcutTakenTwice()
{
    NoteWindow* window = open(QStringLiteral("Alpha"));
    QVERIFY(window);
    for (QWidget* shown : { static_cast<QWidget*>(m_f->main), static_cast<QWidget*>(window) }) {
        const QMultiHash<QKeySequence, QString> keys = keysOf(shown);
        // Guards the loop below: with few or no keys collected it would find no clash and pass
        // without having checked anything.
        QVERIFY(keys.size() > 40);
        for (const QKeySequence& key : keys.uniqueKeys()) {
            const QStringList owners = keys.values(key);
            // A failure names the key and its holders, joined by commas.
            QVERIFY2(owners.size() == 1,
                     qPrintable(key.toString() + QStringLiteral(": ") + owners.join(QStringLiteral(", "))));
        }
        QCOMPARE(keys.value(QKeySequence(Qt::CTRL | Qt::Key_T)), QStringLiteral("View > Toggle To-Dos"));
        QCOMPARE(keys.value(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_A)),
                 QStringLiteral("Attachments... > Attach a File..."));
    }

    QVERIFY(!window->toDos().isShown());
    // The item's caption was checked above; this shows that the key really reaches the command
    // from the text, and the lines below from the browser table.
    QTest::keyClick(window->controls().theNotes, Qt::Key_T, Qt::ControlModifier);
    QVERIFY(window->toDos().isShown());
    QVERIFY(activate(m_f->main));
    QVERIFY(!m_f->main->state().ToDoFlag);
    QTest::keyClick(m_f->main->browserPane()->detailsTable(), Qt::Key_T, Qt::ControlModifier);
    QTRY_VERIFY(m_f->main->state().ToDoFlag);
    // Pressed a second time to show that it toggles both ways, and to leave the shared main window
    // as it was found.
    QTest::keyClick(m_f->main->browserPane()->detailsTable(), Qt::Key_T, Qt::ControlModifier);
    QTRY_VERIFY(!m_f->main->state().ToDoFlag);
}

void TestNoteWindowMenus::partsAreAskedFirst()
{
    NoteWindow* window = open(QStringLiteral("Alpha"));
    QVERIFY(window);
    // The window can carry out both commands itself, so they show whether the part is given them
    // first.
    FakePart* part = addPart(window, { QStringLiteral("EditToggleFlag"), QStringLiteral("FileUnlockNotes") });

    QVERIFY(trigger(QStringLiteral("EditToggleFlag")));
    window->controls().theNotes->setFocus();
    // The second command runs with the focus in the note text, so the part has to come first there
    // too.
    QTRY_COMPARE(window->state().HasFocus, QStringLiteral("theNotes"));
    QVERIFY(trigger(QStringLiteral("FileUnlockNotes")));

    QCOMPARE(part->ran, QStringList({ QStringLiteral("EditToggleFlag"), QStringLiteral("FileUnlockNotes") }));
    // The flag command was triggered, but the part took it, so the window's own flag must still be
    // off.
    QVERIFY(!window->isFlagged());
}

void TestNoteWindowMenus::pageSetup()
{
    // Built with describe, so the expected text has the same form the window keeps. Four different
    // margins would show a mix-up of sides.
    const QString a5 = QtPageSetupDialogs::describe(QPageLayout(
        QPageSize(QPageSize::A5), QPageLayout::Landscape, QMarginsF(10, 12, 14, 16), QPageLayout::Millimeter));
    NoteWindow* window = open(QStringLiteral("Alpha"));
    QVERIFY(window);
    // The window's print part answers Print, which brings Page Setup.
    QVERIFY(item(QStringLiteral("FilePageSetup"))->isEnabled());

    m_f->pageSetup->answer(a5);
    QVERIFY(trigger(QStringLiteral("FilePageSetup")));
    QCOMPARE(window->state().PageSetup, a5);
    // An empty answer is a cancelled dialog, which has to leave the setup chosen before in place.
    m_f->pageSetup->answer(std::nullopt);
    QVERIFY(trigger(QStringLiteral("FilePageSetup")));
    QCOMPARE(window->state().PageSetup, a5);

    // Each window keeps its own.
    NoteWindow* other = open(QStringLiteral("Beta"));
    QVERIFY(other);
    m_f->pageSetup->answer(std::nullopt);
    QVERIFY(trigger(QStringLiteral("FilePageSetup")));
    QVERIFY(other->state().PageSetup.isEmpty());

    // What each dialog began with: nothing at first, then the stored A5 setup, and nothing again
    // for Beta. The cancelled second dialog therefore still started from the first one's result.
    QCOMPARE(m_f->pageSetup->startedFrom, QStringList({ QString(), a5, QString() }));
}

void TestNoteWindowMenus::pageSetupDescriptions_data()
{
    QTest::addColumn<int>("sizeId"); // -1: a size without a name, 300 x 500 points
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<QMarginsF>("margins");
    QTest::addColumn<int>("units");
    QTest::addColumn<QString>("description");

    // The description is a list of name=value pairs split by ";". Margins come in the order left,
    // top, right, bottom, and are measured in the unit named at the end.
    QTest::newRow("A4 portrait") << int(QPageSize::A4) << false << QMarginsF(10, 10, 10, 10)
                                 << int(QPageLayout::Millimeter)
                                 << "size=A4;orientation=portrait;margins=10,10,10,10;units=mm";
    QTest::newRow("Letter landscape in inches")
        << int(QPageSize::Letter) << true << QMarginsF(0.5, 0.75, 1, 1.25) << int(QPageLayout::Inch)
        << "size=Letter;orientation=landscape;margins=0.5,0.75,1,1.25;units=in";
    // A size that matches no named one is written as custom with its width and height, so 300 by
    // 500 gives "custom:300x500".
    QTest::newRow("a size without a name") << -1 << false << QMarginsF(0, 0, 0, 0) << int(QPageLayout::Point)
                                           << "size=custom:300x500;orientation=portrait;margins=0,0,0,0;units=pt";
}

void TestNoteWindowMenus::pageSetupDescriptions()
{
    QFETCH(int, sizeId);
    QFETCH(bool, landscape);
    QFETCH(QMarginsF, margins);
    QFETCH(int, units);
    QFETCH(QString, description);

    const QPageSize size
        = sizeId < 0 ? QPageSize(QSizeF(300, 500), QPageSize::Point) : QPageSize(QPageSize::PageSizeId(sizeId));
    const QPageLayout layout(
        size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, margins, QPageLayout::Unit(units));
    QCOMPARE(QtPageSetupDialogs::describe(layout), description);
    // Reads the text back and describes the result again. Equal texts mean that nothing the
    // description holds is lost on the way.
    const std::optional<QPageLayout> back = QtPageSetupDialogs::layoutFrom(description);
    QVERIFY(back);
    QCOMPARE(QtPageSetupDialogs::describe(*back), description);
    // Each of these breaks one rule: missing parts, an unknown size, an unknown orientation, a
    // margin that is no number. They must give no layout at all, not one filled up with defaults.
    for (const QString& broken : { QStringLiteral("size=A4"),
                                   QStringLiteral("size=Nowhere;orientation=portrait;margins=1,1,1,1;units=mm"),
                                   QStringLiteral("size=A4;orientation=up;margins=1,1,1,1;units=mm"),
                                   QStringLiteral("size=A4;orientation=portrait;margins=1,x,1,1;units=mm") }) {
        QVERIFY2(!QtPageSetupDialogs::layoutFrom(broken), qPrintable(broken));
    }
}

void TestNoteWindowMenus::screenshot()
{
    NoteWindow* window = open(QStringLiteral("Beta"));
    QVERIFY(window);
    window->controls().theNotes->setFocus();
    QMenu* file = m_f->bar().findMenu(QStringLiteral("FileMenu"));
    // The lower left corner of the window's menu bar in screen coordinates, which popup expects.
    const QPoint at = window->menuBar()->mapToGlobal(QPoint(0, window->menuBar()->height()));
    // popup returns at once, where exec would wait in the menu and the test would not go on.
    file->popup(at);
    QTRY_VERIFY(file->isVisible());
    // grab draws just the widget it is called on. The open menu is a window of its own and missing
    // from this picture, so both are taken separately and put together below.
    const QPixmap shot = window->grab();
    const QPixmap menu = file->grab();
    // Large enough for either picture, with some room added for the place where the menu is drawn.
    QPixmap canvas(qMax(shot.width(), menu.width() + 10), qMax(shot.height(), menu.height() + 40));
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    painter.drawPixmap(0, 0, shot);
    painter.drawPixmap(window->mapFromGlobal(at).x() + 4, window->menuBar()->height() + 4, menu);
    // The painter has to be finished with the picture before the picture is saved.
    painter.end();
    // The File menu is shared by the windows, so it is not left open after the test.
    file->hide();
    QVERIFY(canvas.save(QCoreApplication::applicationDirPath() + QStringLiteral("/notewindow-filemenu.png")));
}

// Supplies main with a QApplication, which the widgets need. The moc output is included below
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestNoteWindowMenus)
#include "tst_notewindowmenus.moc"
