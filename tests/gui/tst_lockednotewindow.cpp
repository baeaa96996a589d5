/*
 * Checks that locking encrypted notes hides their words from windows and menus, and that a locked
 * note window takes no change until it is unlocked. One started app serves all the tests, and each
 * padlock click flips it between locked and unlocked, so a test must know the state it starts
 * from. Apart from the test of hidden names, the tests take their window from lockedWindow, try to
 * change it, compare the stored bytes with those read before, then unlock and look again. That
 * second look shows that the lock caused the refusal. The helpers before the class turn windows,
 * menus and folders into lists and maps that can be compared.
 */
#include "core/app/PathResolver.h"
#include "core/security/NoteCipher.h"
#include "gui/attachments/AttachmentListModel.h"
#include "gui/attachments/AttachmentListView.h"
#include "gui/menus/MenuBar1.h"
#include "gui/notewin/NoteWinToolBar.h"
#include "gui/notewin/NoteWindowToDos.h"
#include "gui/app/App.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowControls.h"
#include "gui/mainwin/MainWindowLock.h"
#include "gui/mainwin/NoteWindowOpener.h"
#include "gui/notewin/NoteWindow.h"
#include "gui/text/SpellCheckEditField.h"
#include "gui/ui/controls/QuillmarControls.h"
#include "platform/keystore/MemoryKeyStore.h"
#include "support/EncryptedNotesStart.h"
#include "support/MenuBarItems.h"
#include "support/StoredNoteBytes.h"
#include "support/TestFiles.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTextEdit>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QUrl>

namespace {

// Words of the encrypted notes' categories, titles and texts.
const QStringList s_noteWords { QStringLiteral("Kitchen"),
                                QStringLiteral("Recipes"),
                                QStringLiteral("soda"),
                                QStringLiteral("buttermilk"),
                                QStringLiteral("scones") };

using Started = EncryptedNotesStart;

// Walks the accessibility tree depth first and appends to the caller's list. Empty texts go in as
// well, which does no harm because naming only looks for words.
void collect(QAccessibleInterface* node, QStringList& texts, int depth)
{
    // The root has depth 0, so nodes down to depth 16 are read and deeper ones are not. The limit
    // also ends the walk in a tree that leads back to itself. A widget without an accessible
    // interface gives a null node, which adds nothing.
    if (!node || !node->isValid() || depth > 16) {
        return;
    }
    for (const QAccessible::Text kind :
         { QAccessible::Name, QAccessible::Description, QAccessible::Value, QAccessible::Help }) {
        texts << node->text(kind);
    }
    for (int i = 0; i < node->childCount(); ++i) {
        collect(node->child(i), texts, depth + 1);
    }
}

// Every text a window offers the eye or a screen reader beside its fields'
// contents: its title, what its accessibility tree names and describes, and
// each part's and each action's tooltip, status tip and What's This.
QStringList windowTexts(QWidget* window)
{
    QStringList texts { window->windowTitle() };
    collect(QAccessible::queryAccessibleInterface(window), texts, 0);
    // findChildren goes through all levels and includes hidden parts, so a word left in the
    // tooltip of a part that is not showing is found too.
    for (QWidget* part : window->findChildren<QWidget*>()) {
        texts << part->toolTip() << part->statusTip() << part->whatsThis() << part->accessibleName()
              << part->accessibleDescription();
    }
    for (QAction* action : window->findChildren<QAction*>()) {
        texts << action->text() << action->toolTip() << action->statusTip() << action->whatsThis();
    }
    return texts;
}

// Each action gives two entries, its text and its tooltip. An app without a window menu gives an
// empty list.
QStringList windowMenuTexts(const App& app)
{
    QStringList texts;
    if (app.WindowMenu) {
        for (const QAction* action : app.WindowMenu->actions()) {
            texts << action->text() << action->toolTip();
        }
    }
    return texts;
}

// The texts that hold one of the notes' words.
QStringList naming(const QStringList& texts)
{
    QStringList found;
    for (const QString& text : texts) {
        for (const QString& word : s_noteWords) {
            if (text.contains(word, Qt::CaseInsensitive)) {
                // The break after this adds a text once even when it holds several of the words.
                // The cut to 120 characters keeps failure messages readable.
                found << text.left(120);
                break;
            }
        }
    }
    // A menu action's text and its tooltip are often the same string. Merging them lets a caller
    // count named windows instead of texts.
    found.removeDuplicates();
    return found;
}

// Every file under the documents folder with its bytes: what a refused
// command must leave as it was.
QMap<QString, QByteArray> filesUnder(const QString& folder)
{
    // The keys are full paths that start with the given folder, so two maps compare only when both
    // were read from the same folder. An empty folder leaves no entry.
    QMap<QString, QByteArray> files;
    const QDir root(folder);
    for (const QFileInfo& info : root.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (info.isDir()) {
            const QMap<QString, QByteArray> inner = filesUnder(info.filePath());
            for (auto it = inner.cbegin(); it != inner.cend(); ++it) {
                files.insert(it.key(), it.value());
            }
            continue;
        }
        QFile file(info.filePath());
        // A file that can't be opened stays in the map with empty bytes, so its presence still
        // counts, though it looks the same as an empty file.
        files.insert(info.filePath(), file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    }
    return files;
}

// A drop as the platform delivers it: enter, move, drop. True when it was taken.
bool dropOn(QWidget* target, const QMimeData* data)
{
    // A scroll area takes its drops on the viewport, so the events go there; other widgets get
    // them directly.
    auto* area = qobject_cast<QAbstractScrollArea*>(target);
    QWidget* receiver = area ? area->viewport() : target;
    const QPoint at = receiver->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(receiver, &enter);
    // Qt sends the move and the drop to the widget that accepted the enter, which may be a parent
    // of the receiver. After a refused enter there is nowhere to drop, so the refusal is the
    // answer.
    if (!enter.isAccepted()) {
        return false;
    }
    QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(receiver, &move);
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(receiver, &drop);
    return drop.isAccepted();
}

// One item of a menu as it was shown: "Caption=1" enabled, "Caption=0" not,
// a submenu's items after it as "Caption > Item=1".
void describeShown(const QMenu& menu, const QString& prefix, QStringList& items)
{
    for (const QAction* action : menu.actions()) {
        if (action->isSeparator()) {
            continue;
        }
        // A submenu's caption is passed on without its state. An enabled "Change Status to" with a
        // disabled "Open" gives "Change Status to=1" and then "Change Status to > Open=0".
        const QString name = prefix + action->text();
        items << name + (action->isEnabled() ? QStringLiteral("=1") : QStringLiteral("=0"));
        if (action->menu()) {
            describeShown(*action->menu(), name + QStringLiteral(" > "), items);
        }
    }
}

// The text's contextual menu as a right-click on the text shows it, read
// while it is open and then closed unchosen.
QStringList rightClickMenu(QTextEdit* text)
{
    QStringList items;
    QTimer reader;
    // The timer repeats with no delay until a popup is open, then stops itself before it closes
    // the menu. It has to fire while the event below is still being handled, inside the menu's own
    // event loop, because the list is returned right after that. If no menu opens, the list stays
    // empty and the caller's checks fail.
    QObject::connect(&reader, &QTimer::timeout, &reader, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            reader.stop();
            describeShown(*menu, QString(), items);
            menu->close();
        }
    });
    reader.start(0);
    // What a right-click on the text sends it.
    QWidget* viewport = text->viewport();
    const QPoint at(10, 10);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &event);
    return items;
}

} // namespace

// Qt Test runs initTestCase once, then each test slot once per row of its _data slot, and cleanup
// after every row. Notes made by earlier rows remain in the shared app, so a row must not count on
// finding it empty.
class TestLockedNoteWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void lockHidesEveryName_data();
    void lockHidesEveryName();
    void lockedWindowRefusesChanges_data();
    void lockedWindowRefusesChanges();
    void attachShortcutWaitsForTheUnlock();
    void textMenuChangesNothing();

private:
    // An encrypted note typed into its window, then locked: the window shows "Locked Note".
    NoteWindow* lockedWindow(const QString& title);

    // Made in initTestCase and kept until the test object goes, so state left by one row is seen
    // by the next unless cleanup resets it.
    std::unique_ptr<Started> m_f;
};

void TestLockedNoteWindow::initTestCase()
{
    // Set before the app starts, because only QLocale objects made afterwards pick up the new
    // default. Texts then don't depend on the machine's own locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    m_f = std::make_unique<Started>();
    QVERIFY(m_f->start());
}

void TestLockedNoteWindow::cleanup()
{
    QVERIFY(dropNoteWindows());
    // The click is a toggle, so it is made only when the notes are unlocked. Every test begins
    // with a click meant to unlock; if the app were left unlocked, that click would lock it and
    // lockedWindow would return null.
    if (m_f->app().noteCipher().isUnlocked()) {
        QVERIFY(m_f->clickPadlock());
    }
    // An answer left over means that a dialog the test expected never opened. The records are
    // cleared afterwards so that the next row counts its file requests from zero.
    QVERIFY(m_f->dialogs->allAnswersUsed());
    m_f->dialogs->clearRecords();
}

void TestLockedNoteWindow::lockHidesEveryName_data()
{
    QTest::addColumn<QStringList>("titles"); // one encrypted note window each
    QTest::addColumn<QStringList>("lockedTitles");
    QTest::newRow("one window") << QStringList { "Kitchen/Recipes/Mum's soda bread" } << QStringList { "Locked Note" };
    // Titles read category, title and first line, split by slashes. The locked titles are listed
    // in sorted order, since the test sorts what it finds before comparing.
    QTest::newRow("two windows, told apart")
        << QStringList { "Kitchen/Recipes/Mum's soda bread", "Kitchen/Recipes/Nan's scones" }
        << QStringList { "Locked Note", "Locked Note 1" };
}

void TestLockedNoteWindow::lockHidesEveryName()
{
    QFETCH(QStringList, titles);
    QFETCH(QStringList, lockedTitles);
    QVERIFY(m_f->clickPadlock());
    QVERIFY(m_f->app().noteCipher().isUnlocked());
    QList<NoteWindow*> windows;
    for (const QString& title : titles) {
        // Takes everything from the third part on: "Kitchen/Recipes/Mum's soda bread" gives "Mum's
        // soda bread". The first two parts are fixed in the call below, so new rows must start
        // with "Kitchen/Recipes/".
        const QString firstLine = title.section(QLatin1Char('/'), 2);
        NoteWindow* window = m_f->encryptedNote(QStringLiteral("Kitchen"),
                                                QStringLiteral("Recipes"),
                                                { firstLine, QStringLiteral("buttermilk, flour and salt") });
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), title);
        windows << window;
    }
    // Unlocked, the names are there to be found.
    QCOMPARE(naming(windowMenuTexts(m_f->app())).size(), titles.size());
    QVERIFY(!naming(windowTexts(windows.first())).isEmpty());

    QVERIFY(m_f->clickPadlock());

    QVERIFY(!m_f->app().noteCipher().isUnlocked());
    QStringList shownTitles;
    for (NoteWindow* window : std::as_const(windows)) {
        QVERIFY(window->isEmptiedByLock());
        shownTitles << window->windowTitle();
    }
    // Which window gets the plain "Locked Note" and which the numbered one doesn't matter here, so
    // the order is removed before comparing.
    shownTitles.sort();
    QCOMPARE(shownTitles, lockedTitles);
    // Looks at every visible top-level window of the app, not just the note windows, since a
    // note's words could linger in another one.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible()) {
            const QStringList named = naming(windowTexts(window));
            QVERIFY2(named.isEmpty(), qPrintable(window->objectName() + QStringLiteral(": ") + named.join(" | ")));
        }
    }
    const QStringList menu = windowMenuTexts(m_f->app());
    QVERIFY2(naming(menu).isEmpty(), qPrintable(menu.join(QLatin1String(" | "))));
    for (const QString& locked : lockedTitles) {
        // The menu must still list the locked windows under their neutral titles; an emptied menu
        // would pass the check above but fail here.
        QVERIFY2(menu.contains(locked), qPrintable(menu.join(QLatin1String(" | "))));
    }

    QVERIFY(m_f->clickPadlock());

    shownTitles.clear();
    for (NoteWindow* window : std::as_const(windows)) {
        QVERIFY(!window->isEmptiedByLock());
        shownTitles << window->windowTitle();
    }
    // Compared unsorted this time: each window must get back its own title, not merely one of the
    // titles.
    QCOMPARE(shownTitles, titles);
    for (const QString& title : titles) {
        QVERIFY(windowMenuTexts(m_f->app()).contains(title));
    }
    // The lists offer the encrypted notes' names again.
    const QComboBox* categories = windows.first()->controls().theCategory;
    QVERIFY(categories->findText(QStringLiteral("Kitchen")) >= 0);
}

// Expects the notes to be locked on entry: the first click unlocks, the note is made, and the
// second click locks it again. Any step that fails gives null, so callers must check the result
// before using it.
NoteWindow* TestLockedNoteWindow::lockedWindow(const QString& title)
{
    if (!m_f->clickPadlock() || !m_f->app().noteCipher().isUnlocked()) {
        return nullptr;
    }
    NoteWindow* window = m_f->encryptedNote(
        QStringLiteral("Kitchen"), title, { QStringLiteral("buttermilk, flour and salt"), QStringLiteral("soda") });
    if (!window || !m_f->clickPadlock() || !window->isEmptiedByLock()) {
        return nullptr;
    }
    window->activateWindow();
    // Focus, and with it the shortcuts and the text commands, needs an active window, so one that
    // never becomes active counts as a failure.
    return QTest::qWaitForWindowActive(window) ? window : nullptr;
}

void TestLockedNoteWindow::lockedWindowRefusesChanges_data()
{
    QTest::addColumn<QString>("kind"); // "menu" (an item of the menu bar), "submenu", "button" (the toolbar's), "drop"
    QTest::addColumn<QString>("name"); // the item's or the button's objectName, or the control dropped on
    QTest::addColumn<bool>("worksAfterUnlock");
    // clang-format off
    const char* const menuItems[] = {
        "FileAttachDel", "FileAttachACopy", "FileAttachAnAlias", "CreateAttachmentNewExcelfile",
        "CreateAttachmentNewWordfile", "FileShowAttachmentFolder", "FilePrint", "FileSaveAsNewNote",
        "EditUndo", "EditToggleFlag", "ChangeStatusToOpen", "ChangeStatusToClosed", "ViewToggleToDos",
        "TextStylesBold", "TextStylesItalic", "TextColor", "TextStylesBigger", "TextStylesInsertBullet",
        "TextDateTimeStamp",
    };
    // Each row is named after its item, so a failure tells which command got through. The kind
    // column picks the way the test tries it.
    for (const char* item : menuItems) {
        QTest::addRow("menu %s", item) << "menu" << item << true;
    }
    for (const char* submenu : { "FileAttMenuItem", "FileCreateAttachment", "EditChangeStatusTo", "TextMenu" }) {
        QTest::addRow("submenu %s", submenu) << "submenu" << submenu << true;
    }
    // Save waits for a change, locked or not.
    QTest::newRow("menu FileSave") << "menu" << "FileSave" << false;
    for (const char* button : { "Attach", "Print", "To-Do", "Stamp", "Bullet", "Font", "Color" }) {
        QTest::addRow("button %s", button) << "button" << button << true;
    }
    QTest::newRow("a file dropped on the attachment list") << "drop" << "AttListBox" << true;
    QTest::newRow("a file dropped on the note text") << "drop" << "theNotes" << true;
    QTest::newRow("a file dropped on the attachments label") << "drop" << "AttLabelBlack" << true;
    QTest::newRow("text dropped on the to-do list") << "drop" << "ToDoListBox" << true;
    // clang-format on
}

void TestLockedNoteWindow::lockedWindowRefusesChanges()
{
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QFETCH(bool, worksAfterUnlock);
    // Lives across the rows because the app and its notes do too. The first row makes "Locked 1"
    // and "dropped 1.txt", the second "Locked 2" and "dropped 2.txt", so no two rows share a note
    // or a file.
    static int made = 0;
    NoteWindow* window = lockedWindow(QStringLiteral("Locked %1").arg(++made));
    QVERIFY(window);
    const QString path = window->CurrentFilePath();
    const QByteArray stored = storedNoteBytes(m_f->app(), path);
    // Two empty results would compare as equal later and prove nothing, so there must be bytes to
    // begin with.
    QVERIFY(!stored.isEmpty());
    // Read after the lock, so whatever locking itself writes is not mistaken for a change made by
    // the command.
    const QMap<QString, QByteArray> disk = filesUnder(m_f->app().QuillmarDocsPath);
    MenuBar1* bar = m_f->app().menuBar();
    QVERIFY(bar);
    const NoteWindowControls& c = window->controls();
    // The text with the focus and a selection, as the text's commands want it.
    const auto inTheText = [&c] {
        c.theNotes->setFocus(Qt::MouseFocusReason);
        c.theNotes->selectAll();
    };
    QMimeData data;
    const QString dropped = m_f->outside.filePath(QStringLiteral("dropped %1.txt").arg(made));
    // Written after the documents folder was read, so it must lie outside that folder or the
    // comparison below would fail.
    TestFiles::write(dropped, "a file of the user's");
    if (name == QLatin1String("ToDoListBox")) {
        data.setText(QStringLiteral("Buy soda"));
        // Tries to open the to-do list while the note is locked. Whether it is showing is asked
        // again after the unlock.
        window->ToggleToDo();
    } else {
        data.setUrls({ QUrl::fromLocalFile(dropped) });
    }
    inTheText();

    // Locked: nothing can be chosen, and nothing reaches the note.
    if (kind == QLatin1String("menu")) {
        QAction* item = MenuBarItems::item(*bar, name);
        QVERIFY(item);
        QVERIFY(!item->isEnabled());
        // Checks the refusal twice: the item looks disabled, and triggering it reports that it did
        // not run.
        QVERIFY(!MenuBarItems::trigger(*bar, name));
    } else if (kind == QLatin1String("submenu")) {
        // No menu is opened here, so the enabling is refreshed by hand before it is read, both now
        // and after the unlock.
        bar->refreshEnabling();
        QVERIFY(bar->findMenu(name));
        QVERIFY(!bar->findMenu(name)->menuAction()->isEnabled());
    } else if (kind == QLatin1String("button")) {
        QAction* button = window->toolBar()->button(name);
        QVERIFY(button);
        QVERIFY(!button->isEnabled());
        // Triggered although it is disabled; the checks after the branches show whether anything
        // came of it.
        button->trigger();
    } else {
        QWidget* target = window->findChild<QWidget*>(name);
        QVERIFY(target);
        QVERIFY(!dropOn(target, &data));
    }
    // These checks run for every kind of attempt: no attachment, no note shown, no unsaved change,
    // no file or save dialog, and the same bytes in the note and on the disk.
    QCOMPARE(c.AttListBox->attachments()->rowCount(), 0);
    QVERIFY(window->isEmptiedByLock());
    QVERIFY(!window->state().shown.isNoteDirty);
    QVERIFY(m_f->dialogs->fileRequests.isEmpty());
    QVERIFY(m_f->dialogs->saveRequests.isEmpty());
    QCOMPARE(storedNoteBytes(m_f->app(), path), stored);
    QCOMPARE(filesUnder(m_f->app().QuillmarDocsPath), disk);
    // The drop offers a move as well as a copy, so a file taken by mistake could have vanished
    // from its place.
    QVERIFY(QFile::exists(dropped));

    // Unlocked, the window shows its note again and every command is back.
    QVERIFY(m_f->clickPadlock());
    QVERIFY(!window->isEmptiedByLock());
    QCOMPARE(window->titleText(), QStringLiteral("Locked %1").arg(made));
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    inTheText();
    if (kind == QLatin1String("menu")) {
        // Only the enabling is compared after the unlock. The command is not run, so a row such as
        // FilePrint starts nothing.
        QCOMPARE(MenuBarItems::item(*bar, name)->isEnabled(), worksAfterUnlock);
    } else if (kind == QLatin1String("submenu")) {
        bar->refreshEnabling();
        QCOMPARE(bar->findMenu(name)->menuAction()->isEnabled(), worksAfterUnlock);
    } else if (kind == QLatin1String("button")) {
        QCOMPARE(window->toolBar()->button(name)->isEnabled(), worksAfterUnlock);
    } else {
        // ToggleToDo would hide a list that is already showing, so it is called only when the list
        // is hidden.
        if (name == QLatin1String("ToDoListBox") && !window->toDos().isShown()) {
            window->ToggleToDo();
        }
        QCOMPARE(dropOn(window->findChild<QWidget*>(name), &data), worksAfterUnlock);
        // The drop is really carried out here, and the unsaved change shows that it reached the
        // note.
        QVERIFY(window->state().shown.isNoteDirty);
    }
    // Cleared by hand so that cleanup doesn't meet a note with unsaved changes from the drop.
    window->state().shown.isNoteDirty = false;
}

void TestLockedNoteWindow::attachShortcutWaitsForTheUnlock()
{
    NoteWindow* window = lockedWindow(QStringLiteral("Attached later"));
    QVERIFY(window);
    const QString path = window->CurrentFilePath();
    const QByteArray stored = storedNoteBytes(m_f->app(), path);
    const QString file = m_f->outside.filePath(QStringLiteral("receipt.txt"));
    TestFiles::write(file, "paid");
    // Fetched once and used through every lock and unlock below, so the test relies on the window
    // keeping the same list control.
    AttachmentListView* list = window->controls().AttListBox;

    // Ctrl+Alt+A, File > Attachments... > Attach a File...: no chooser, no row.
    QTest::keyClick(window->controls().theNotes, Qt::Key_A, Qt::ControlModifier | Qt::AltModifier);
    // No answer has been scripted yet, so a chooser that opened would show up as a request here.
    QVERIFY(m_f->dialogs->fileRequests.isEmpty());
    QCOMPARE(list->attachments()->rowCount(), 0);
    QCOMPARE(storedNoteBytes(m_f->app(), path), stored);

    QVERIFY(m_f->clickPadlock());
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    // The answer must be queued before the key press, because the chooser asks for it while the
    // key is being handled. Cleanup then checks that it was used.
    m_f->dialogs->answer(ScriptedDialogs::Kind::OpenFile, file);
    QTest::keyClick(window->controls().theNotes, Qt::Key_A, Qt::ControlModifier | Qt::AltModifier);
    QCOMPARE(m_f->dialogs->fileRequests.size(), 1);
    QCOMPARE(list->attachments()->rowCount(), 1);
    QVERIFY(window->state().shown.isNoteDirty);
    // Saved, the attachment stays with the note after another lock and unlock.
    QTest::keyClick(window->controls().theNotes, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!window->state().shown.isNoteDirty);
    QVERIFY(m_f->clickPadlock());
    QVERIFY(window->isEmptiedByLock());
    QVERIFY(m_f->clickPadlock());
    QCOMPARE(list->attachments()->rowCount(), 1);
}

// The locked window's text menu, opened by a right-click on the text,
// offers nothing that changes the note: the status items are off as the
// save items are, and back once the note is unlocked.
void TestLockedNoteWindow::textMenuChangesNothing()
{
    NoteWindow* window = lockedWindow(QStringLiteral("Right-clicked"));
    QVERIFY(window);
    const QString path = window->CurrentFilePath();
    const QByteArray stored = storedNoteBytes(m_f->app(), path);
    SpellCheckEditField* text = window->controls().theNotes;
    text->setFocus(Qt::MouseFocusReason);
    // Spelled as describeShown writes them, with the submenu's caption in front of each of its
    // items.
    const QStringList statusItems {
        "Change Status to", "Change Status to > Open", "Change Status to > Closed", "Change Status to > Other"
    };

    const QStringList locked = rightClickMenu(text);
    for (const QString& item : statusItems + QStringList { "Save Note...", "Save as New Note" }) {
        // "=0" means shown but disabled. An item missing from the menu fails too, and the message
        // lists what the menu did hold.
        QVERIFY2(locked.contains(item + QStringLiteral("=0")),
                 qPrintable(item + QStringLiteral(" in ") + locked.join(", ")));
    }
    QVERIFY(window->isEmptiedByLock());
    QVERIFY(!window->state().shown.isNoteDirty);
    QCOMPARE(storedNoteBytes(m_f->app(), path), stored);

    QVERIFY(m_f->clickPadlock());
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    text->setFocus(Qt::MouseFocusReason);
    const QStringList unlocked = rightClickMenu(text);
    // The save items are left out here: Save also waits for a change, and this note has none.
    for (const QString& item : statusItems) {
        QVERIFY2(unlocked.contains(item + QStringLiteral("=1")),
                 qPrintable(item + QStringLiteral(" in ") + unlocked.join(", ")));
    }
}

// Supplies main, which creates the application object and runs the slots. The moc file is included
// after it because a class with Q_OBJECT declared in a .cpp file needs its generated code in the
// same file.
QTEST_MAIN(TestLockedNoteWindow)
#include "tst_lockednotewindow.moc"
