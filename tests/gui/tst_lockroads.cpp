#include "gui/app/App.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowControls.h"
#include "gui/mainwin/MainWindowLoading.h"
#include "gui/mainwin/MainWindowLock.h"
#include "gui/mainwin/PreviewPane.h"
#include "gui/mainwin/PreviewToDoList.h"
#include "gui/menus/MenuBar1.h"
#include "gui/notewin/NoteWindow.h"
#include "gui/text/SpellCheckEditField.h"
#include "gui/ui/dialogs/ProgressBarWindow.h"
#include "support/EncryptedNotesStart.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>
#include <QWindow>

// Every road to the lock and back, taken as the user takes it (the padlock,
// a note window's Ctrl+L): the preview shows nothing of an encrypted note
// once locked, and the window the user worked in has the keyboard and its
// menus in the state reached, without another click.
class TestLockRoads : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void noteWindowLockBlanksThePreview();
    void focusAndMenusFollowEveryToggle_data();
    void focusAndMenusFollowEveryToggle();
    void aLockedKeyStoreIsNotAnEmptyOne_data();
    void aLockedKeyStoreIsNotAnEmptyOne();
    void anEncryptedNoteAloneKeepsTheNewPasswordAway();
};

namespace {

enum class Road
{
    PadlockUnlocks,
    PadlockLocks,
    NoteWindowLocks, // Ctrl+L in a note window with an edited encrypted note, answered Save
    NoteWindowUnlocks, // Ctrl+L in a note window on a plain note
};

// A question as a window of its own: it takes the keyboard while it is up,
// and closing it hands the keyboard to no window, as some window systems do.
void askInAWindow(ScriptedDialogs::Kind)
{
    QDialog question;
    question.setObjectName(QStringLiteral("StandInQuestion"));
    question.show();
    QVERIFY(QTest::qWaitForWindowActive(&question));
    question.hide();
}

// A question answered before the window system has given it the keyboard:
// the keyboard comes to it late, once it has closed, as an X server's focus
// event can.
void askInAQuickWindow(ScriptedDialogs::Kind)
{
    static QDialog* question = nullptr;
    if (!question) {
        question = new QDialog;
        question->setObjectName(QStringLiteral("QuickQuestion"));
    }
    question->show();
    question->hide();
}

bool isEnabled(App& app, const char* name)
{
    // As the menu bar stands: a refresh here would hide a stale state.
    const QAction* item = app.menuBar()->findItem(QLatin1String(name));
    return item && item->isEnabled();
}

// The roads to the unlock, as the user takes them.
enum class UnlockRoad
{
    Padlock,
    CtrlL, // in the main window
    Startup, // "Unlock on startup", once the index has loaded
    TickEncrypted, // a note window's Encrypted box, on a plain note
};

enum class Typed
{
    Stored, // the password the notes were encrypted with
    Other,
    Cancel, // at the question, before any password
};

// The start with the stored password, a note encrypted with it and saved,
// and the notes locked again.
bool lockedOverAnEncryptedNote(EncryptedNotesStart& s)
{
    return s.start() && s.clickPadlock()
        && s.encryptedNote(QStringLiteral("Kitchen"), QStringLiteral("Recipes"), { "Nan's scones" })
        && dropNoteWindows() && s.clickPadlock() && !s.app().noteCipher().isUnlocked();
}

} // namespace

Q_DECLARE_METATYPE(Road)
Q_DECLARE_METATYPE(UnlockRoad)
Q_DECLARE_METATYPE(Typed)

// An encrypted note open in its window, shown in the preview too and edited
// in the window; Ctrl+L there, answered Save, locks: the preview keeps
// nothing of it.
void TestLockRoads::noteWindowLockBlanksThePreview()
{
    EncryptedNotesStart s;
    QVERIFY(s.start());
    QVERIFY(s.clickPadlock());
    NoteWindow* window = s.encryptedNote(
        QStringLiteral("Kitchen"), QStringLiteral("Recipes"), { "Mum's soda bread", "buttermilk, flour and salt" });
    QVERIFY(window);

    s.main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(s.main));
    s.showAll();
    const int row = s.rowOf(QStringLiteral("Recipes"));
    QVERIFY(row >= 0);
    BrowserClicks::clickRow(s.details(), row);
    QTextEdit* preview = s.main->controls().theNotes;
    QTRY_VERIFY(preview->toPlainText().contains(QStringLiteral("buttermilk")));

    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    window->controls().theNotes->setFocus();
    QTest::keyClicks(window->controls().theNotes, QStringLiteral(" and soda"));
    QVERIFY(window->state().shown.isNoteDirty);
    s.dialogs->pressCaption(QStringLiteral("Save"));
    QSignalSpy finished(&s.main->lock(), &MainWindowLock::lockToggleFinished);
    QTest::keyClick(window->controls().theNotes, Qt::Key_L, Qt::ControlModifier);
    QVERIFY(finished.size() == 1 || finished.wait(5000));

    QVERIFY(!s.app().noteCipher().isUnlocked());
    QVERIFY(s.dialogs->allAnswersUsed());
    QVERIFY2(!preview->toPlainText().contains(QStringLiteral("buttermilk")), qPrintable(preview->toPlainText()));
    QVERIFY(!preview->toPlainText().contains(QStringLiteral("soda")));
    QVERIFY(!s.main->shownNote()->CurrentNoteItem.has_value());
    QCOMPARE(s.main->controls().ToDoListBox->model()->rowCount(), 0);
    QVERIFY(s.dialogs->notices.isEmpty());
}

void TestLockRoads::focusAndMenusFollowEveryToggle_data()
{
    QTest::addColumn<Road>("road");
    QTest::addColumn<bool>("lateKeyboard"); // the question gets the keyboard after it closed
    QTest::newRow("the padlock unlocks") << Road::PadlockUnlocks << false;
    QTest::newRow("the padlock unlocks, the keyboard late") << Road::PadlockUnlocks << true;
    QTest::newRow("the padlock locks") << Road::PadlockLocks << false;
    QTest::newRow("a note window's Ctrl+L locks, its edit saved") << Road::NoteWindowLocks << false;
    QTest::newRow("a note window's Ctrl+L locks, the keyboard late") << Road::NoteWindowLocks << true;
    QTest::newRow("a note window's Ctrl+L unlocks") << Road::NoteWindowUnlocks << false;
}

void TestLockRoads::focusAndMenusFollowEveryToggle()
{
    QFETCH(Road, road);
    QFETCH(bool, lateKeyboard);
    EncryptedNotesStart s;
    QVERIFY(s.start());
    const bool unlocking = road == Road::PadlockUnlocks || road == Road::NoteWindowUnlocks;
    if (!unlocking) {
        QVERIFY(s.clickPadlock());
    }
    QWidget* startedIn = s.main;
    NoteWindow* window = nullptr;
    if (road == Road::NoteWindowLocks) {
        window = s.encryptedNote(QStringLiteral("Kitchen"), QStringLiteral("Recipes"), { "Nan's scones" });
        QVERIFY(window);
        QTest::keyClicks(window->controls().theNotes, QStringLiteral("with cream"));
        QVERIFY(window->state().shown.isNoteDirty);
        s.dialogs->pressCaption(QStringLiteral("Save"));
    } else if (road == Road::NoteWindowUnlocks) {
        window = s.editActive(QStringLiteral("Alpha"));
        QVERIFY(window);
    } else {
        s.main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(s.main));
    }
    if (window) {
        startedIn = window;
    }
    if (unlocking) {
        s.dialogs->answer(ScriptedDialogs::Kind::Password, EncryptedNotesStart::password());
    }
    s.dialogs->whileAsking = lateKeyboard ? askInAQuickWindow : askInAWindow;

    QSignalSpy finished(&s.main->lock(), &MainWindowLock::lockToggleFinished);
    if (window) {
        window->controls().theNotes->setFocus();
        QTest::keyClick(window->controls().theNotes, Qt::Key_L, Qt::ControlModifier);
    } else {
        QuillmarControls* strip = s.main->controls().TopControls;
        QTest::mouseClick(strip, Qt::LeftButton, {}, strip->elementRect(QuillmarControls::Element::Lock).center());
    }
    QVERIFY(finished.size() == 1 || finished.wait(5000));
    s.dialogs->whileAsking = nullptr;
    if (lateKeyboard) {
        // The progress sheet's keyboard, too, comes after it has gone.
        QWidget* sheet = s.main->CurrentProgressBarWindow;
        QSignalSpy focusMoved(qGuiApp, &QGuiApplication::focusWindowChanged);
        sheet->show();
        sheet->hide();
        QVERIFY(focusMoved.wait(5000));
        QCOMPARE(focusMoved.first().first().value<QWindow*>(), sheet->windowHandle());
    }
    QVERIFY(s.dialogs->allAnswersUsed());
    QCOMPARE(s.app().noteCipher().isUnlocked(), unlocking);

    QTRY_COMPARE(QApplication::activeWindow(), startedIn);
    QVERIFY(isEnabled(s.app(), "FileUnlockNotes"));
    QVERIFY(isEnabled(s.app(), "FileNew"));
    if (startedIn == s.main) {
        QVERIFY(isEnabled(s.app(), "FilePrint"));
        QVERIFY(!isEnabled(s.app(), "FileClose"));
    } else {
        QVERIFY(isEnabled(s.app(), "FileClose"));
    }
    // Ctrl+N starts a new note in a window of its own, whichever window has the keyboard.
    const int windows = int(openNoteWindows().size());
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus && focus->window() == startedIn);
    QTest::keyClick(focus, Qt::Key_N, Qt::ControlModifier);
    QTRY_COMPARE(int(openNoteWindows().size()), windows + 1);
    QVERIFY(s.dialogs->notices.isEmpty());
    QVERIFY(dropNoteWindows());
}

void TestLockRoads::aLockedKeyStoreIsNotAnEmptyOne_data()
{
    QTest::addColumn<UnlockRoad>("road");
    QTest::addColumn<Typed>("typed");
    const std::pair<UnlockRoad, const char*> roads[] = { { UnlockRoad::Padlock, "the padlock" },
                                                         { UnlockRoad::CtrlL, "Ctrl+L" },
                                                         { UnlockRoad::Startup, "Unlock on startup" },
                                                         { UnlockRoad::TickEncrypted, "ticking Encrypted" } };
    const std::pair<Typed, const char*> answers[] = { { Typed::Stored, "the notes' password" },
                                                      { Typed::Other, "another password" },
                                                      { Typed::Cancel, "Cancel" } };
    for (const auto& [road, roadName] : roads) {
        for (const auto& [typed, typedName] : answers) {
            QTest::addRow("%s, %s", roadName, typedName) << road << typed;
        }
    }
}

// A password stored and a note encrypted with it; then the key store's
// collection is locked and its unlock prompt dismissed, which the Secret
// Service answers as "not found". No road takes that for "no password yet":
// no new password is asked for, nothing is stored, the user is told, and a
// password typed for the existing notes is checked against them.
void TestLockRoads::aLockedKeyStoreIsNotAnEmptyOne()
{
    QFETCH(UnlockRoad, road);
    QFETCH(Typed, typed);
    EncryptedNotesStart s;
    QVERIFY(lockedOverAnEncryptedNote(s));
    s.showAll();
    QCOMPARE(s.rowOf(QStringLiteral("Recipes")), -1);

    s.keys->setLocked(true);
    const int writes = s.keys->writeCount();
    s.dialogs->clearRecords();
    if (typed == Typed::Cancel) {
        s.dialogs->answerChoice(std::nullopt);
    } else {
        s.dialogs->pressCaption(QStringLiteral("Enter Password"));
        s.dialogs->answer(ScriptedDialogs::Kind::Password,
                          typed == Typed::Stored ? EncryptedNotesStart::password() : QStringLiteral("a new horse"));
    }
    NoteWindow* window = nullptr;
    if (road == UnlockRoad::TickEncrypted) {
        window = s.editActive(QStringLiteral("Alpha"));
        QVERIFY(window);
    } else {
        s.main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(s.main));
    }

    QSignalSpy finished(&s.main->lock(), &MainWindowLock::lockToggleFinished);
    switch (road) {
    case UnlockRoad::Padlock: {
        QuillmarControls* strip = s.main->controls().TopControls;
        QTest::mouseClick(strip, Qt::LeftButton, {}, strip->elementRect(QuillmarControls::Element::Lock).center());
        break;
    }
    case UnlockRoad::CtrlL:
        s.details()->setFocus();
        QTest::keyClick(s.details(), Qt::Key_L, Qt::ControlModifier);
        break;
    case UnlockRoad::Startup:
        s.app().UnlockOnStartup = true;
        s.main->loading().runStartupFollowUps([] {});
        break;
    case UnlockRoad::TickEncrypted:
        QTest::mouseClick(window->controls().theEncryption, Qt::LeftButton);
        break;
    }
    QVERIFY(finished.size() == 1 || finished.wait(5000));
    const bool unlocked = typed == Typed::Stored;

    QVERIFY(s.dialogs->allAnswersUsed());
    QCOMPARE(s.dialogs->choices.size(), 1);
    const ChoiceRequest& told = s.dialogs->choices.first();
    QCOMPARE(told.message, MainWindowLock::notGivenMessage());
    QCOMPARE(captionsOf(told), (QStringList { QStringLiteral("Enter Password"), QStringLiteral("Cancel") }));
    // The password asked for is the existing one, typed once; never a new one.
    QCOMPARE(s.dialogs->passwordRequests.size(), typed == Typed::Cancel ? 0 : 1);
    for (const PasswordRequest& asked : std::as_const(s.dialogs->passwordRequests)) {
        QVERIFY(!asked.confirm);
    }
    QCOMPARE(s.keys->writeCount(), writes);
    s.keys->setLocked(false);
    QCOMPARE(s.keys->storedPassword(), std::optional<QString>(EncryptedNotesStart::password()));

    QCOMPARE(s.app().noteCipher().isUnlocked(), unlocked);
    QCOMPARE(s.main->state().isUnlocked, unlocked);
    QCOMPARE(s.main->controls().TopControls->GetLockState(), unlocked);
    s.showAll();
    QCOMPARE(s.rowOf(QStringLiteral("Recipes")) >= 0, unlocked);
    QStringList notices;
    for (const NoticeRequest& notice : std::as_const(s.dialogs->notices)) {
        notices << notice.message;
    }
    if (typed == Typed::Other) {
        QVERIFY2(notices.contains(MainWindowLock::doesNotOpenMessage()), qPrintable(notices.join(u'|')));
    }
    if (window) {
        QTRY_COMPARE(window->controls().theEncryption->isChecked(), unlocked);
    }
    QVERIFY(dropNoteWindows());
}

// The key store open and empty (another machine, a keyring made anew) and
// no salt file: the index's encrypted entry alone keeps the new-password
// window away, and the password that opens the note is the one stored.
void TestLockRoads::anEncryptedNoteAloneKeepsTheNewPasswordAway()
{
    EncryptedNotesStart s;
    QVERIFY(lockedOverAnEncryptedNote(s));
    QVERIFY(QFile::remove(s.app().noteCipher().saltFilePath()));
    s.keys->setStoredPassword(std::nullopt);
    s.dialogs->clearRecords();
    s.dialogs->pressCaption(QStringLiteral("Enter Password"));
    s.dialogs->answer(ScriptedDialogs::Kind::Password, EncryptedNotesStart::password());

    s.main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(s.main));
    QSignalSpy finished(&s.main->lock(), &MainWindowLock::lockToggleFinished);
    QuillmarControls* strip = s.main->controls().TopControls;
    QTest::mouseClick(strip, Qt::LeftButton, {}, strip->elementRect(QuillmarControls::Element::Lock).center());
    QVERIFY(finished.size() == 1 || finished.wait(5000));

    QVERIFY(s.dialogs->allAnswersUsed());
    QCOMPARE(s.dialogs->choices.size(), 1);
    QCOMPARE(s.dialogs->choices.first().message, MainWindowLock::missingForNotesMessage());
    QCOMPARE(s.dialogs->passwordRequests.size(), 1);
    QVERIFY(!s.dialogs->passwordRequests.first().confirm);
    QCOMPARE(s.keys->storedPassword(), std::optional<QString>(EncryptedNotesStart::password()));
    QVERIFY(s.app().noteCipher().isUnlocked());
    s.showAll();
    QVERIFY(s.rowOf(QStringLiteral("Recipes")) >= 0);
    QVERIFY(s.dialogs->notices.isEmpty());
}

QTEST_MAIN(TestLockRoads)
#include "tst_lockroads.moc"
