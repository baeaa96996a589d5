/*
 * Drives real note windows through their text tools: finding, the contextual menu, to-dos made
 * from a selection, inserted stamps and bullets, colour, spelling and saving. A single application
 * start serves the whole run. A test opens its window with newNote() for free text or stored() for
 * the note Alpha, selects by character position, acts through a key, button, menu or direct call,
 * then compares text, caret and the Save button. Fakes stand in for the key store, dialogs,
 * desktop services and dictionary, so results don't depend on the machine. Windows are dropped
 * after each test, but what a test saves belongs to the shared start, so the order of the slots
 * matters.
 */
#include "core/browser/DetailsColumn.h"
#include "core/mainwin/BrowserRestore.h"
#include "core/notewin_base/ToDoListCell.h"
#include "core/security/NoteCipher.h"
#include "gui/app/App.h"
#include "gui/browser/DetailsTableModel.h"
#include "gui/mainwin/BrowserPane.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowLoading.h"
#include "gui/mainwin/NoteWindowOpener.h"
#include "gui/notewin/FindInNote.h"
#include "gui/notewin/NoteWinToolBar.h"
#include "gui/notewin/NoteWindow.h"
#include "gui/notewin/NoteWindowTextTools.h"
#include "gui/notewin/NoteWindowToDos.h"
#include "gui/text/SpellCheckEditField.h"
#include "gui/text/SpellingDialog.h"
#include "gui/text/SpellingSupport.h"
#include "gui/ui/controls/SearchFieldContainer.h"
#include "platform/desktop/FakeDesktopServices.h"
#include "platform/keystore/MemoryKeyStore.h"
#include "platform/spelling/FakeSpellChecker.h"
#include "support/MenuCommandNamed.h"
#include "support/BrowserClicks.h"
#include "support/MainWindowStart.h"
#include "support/NoteWindowsStart.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFiles.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <QTreeView>

#include <algorithm>

namespace {

const QString s_alphaText = QStringLiteral("see teh cat on www.a.b ok");

// A new user's start with two Open notes in Work, Alpha ("see teh cat on
// www.a.b ok") and Beta, brought in from files, and the key store in memory.
struct Started : NoteWindowsStart
{
    // The key store, salt settings and note shaping are set before the base start runs, since that
    // is the call that brings the notes in.
    bool start()
    {
        app().setKeyStore(std::make_unique<MemoryKeyStore>());
        app().noteCipher().setNewSaltLimits({ 1, 8 });
        app().noteCipher().setSaltFilePath(outside.filePath(QStringLiteral("salt")));
        // Replaces everything from the opening tag up to, but not including, the closing one, so
        // the closing tag survives and the opening tag is written again. The bytes must hold both
        // tags.
        shapeNote = [](QByteArray& bytes) {
            const qsizetype from = bytes.indexOf("<Note>");
            const qsizetype to = bytes.indexOf("</Note>");
            bytes.replace(from, to - from, "<Note>" + s_alphaText.toUtf8());
        };
        return NoteWindowsStart::start();
    }
};

QAction* button(NoteWindow* window, const QString& name)
{
    return window->toolBar()->button(name);
}

// The tests read the Save button as the sign of an unsaved edit: off after opening or saving, on
// after a change.
bool saveEnabled(NoteWindow* window)
{
    return button(window, QStringLiteral("Save"))->isEnabled();
}

// Leaves the anchor at start and the caret at end. Equal positions just place the caret, as in
// select(notes, 2, 2). Positions count UTF-16 units, so an emoji outside the basic plane takes
// two.
void select(QTextEdit* field, int start, int end)
{
    QTextCursor cursor = field->textCursor();
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    field->setTextCursor(cursor);
}

// Passed as a function to setInsertSettings(), and also called by fixedStamp(), so the inserted
// stamp and the expected one come from the same clock and locale. Without the fixed time the two
// could differ by a second.
TextInsertSettings fixedSettings()
{
    TextInsertSettings settings;
    settings.defaultStampAction = QStringLiteral("1");
    settings.now = [] { return QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9)); };
    settings.locale = QLocale(QLocale::English, QLocale::UnitedStates);
    return settings;
}

// Joins the long date and the long time with one space, for a date part of "Thursday, March 5,
// 2026". Formatting through QLocale instead of spelling out the result keeps the expectation in
// step with the Qt in use.
QString fixedStamp()
{
    const TextInsertSettings settings = fixedSettings();
    const QDateTime now = settings.now();
    return settings.locale.toString(now.date(), QLocale::LongFormat) + QLatin1Char(' ')
        + settings.locale.toString(now.time(), QLocale::LongFormat);
}

// What a right-click in the text showed: each item's text ("-" for a
// separator, submenus by their title), and the enabled ones.
struct MenuSeen
{
    QStringList items;
    QStringList enabled;
    // Stays false if no popup was found, which tells a menu that never opened apart from one
    // without items.
    bool opened = false;
};

// Looks at the open contextual menu; chooses an item by its text (Return
// on it, as the keyboard does), or dismisses the menu.
void lookAtPopup(MenuSeen* seen, const QString& choose, const QString& screenshot, int triesLeft)
{
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) {
        if (triesLeft > 0) {
            QTimer::singleShot(0, [=] { lookAtPopup(seen, choose, screenshot, triesLeft - 1); });
        }
        return;
    }
    seen->opened = true;
    QAction* chosen = nullptr;
    for (QAction* action : menu->actions()) {
        // Qt writes a literal ampersand in a menu text as "&&", so it is folded to "&" to match
        // what the user reads. A single "&" that marks a shortcut letter stays in the text.
        const QString text = action->isSeparator()
            ? QStringLiteral("-")
            : QString(action->text()).replace(QStringLiteral("&&"), QStringLiteral("&"));
        seen->items << text;
        if (action->isEnabled() && !action->isSeparator()) {
            seen->enabled << text;
        }
        // Without a match chosen stays null and the menu is closed below. If two items share the
        // text, the later one is taken.
        if (!choose.isEmpty() && text == choose) {
            chosen = action;
        }
    }
    // The picture is taken before Return or close() takes the menu down.
    if (!screenshot.isEmpty()) {
        menu->grab().save(QCoreApplication::applicationDirPath() + QLatin1Char('/') + screenshot);
    }
    if (chosen) {
        // Return acts on the highlighted item, so the item has to be made active first.
        menu->setActiveAction(chosen);
        QTest::keyClick(menu, Qt::Key_Return);
    } else {
        menu->close();
    }
}

// Sends the event and reports what the menu showed. An empty choose dismisses the menu without
// running anything.
MenuSeen rightClick(NoteWindow* window, const QString& choose = QString(), const QString& screenshot = QString())
{
    MenuSeen seen;
    QWidget* viewport = window->controls().theNotes->viewport();
    // Queued before the event is sent, because sendEvent() does not return while the menu runs its
    // own event loop. That loop fires the timer, which fills seen and ends the menu. Queued
    // afterwards, it would come too late to close it.
    QTimer::singleShot(0, [&seen, choose, screenshot] { lookAtPopup(&seen, choose, screenshot, 50); });
    const QPoint at(30, 20);
    // The event goes to the viewport, which is where QTextEdit receives mouse input, with the
    // point given both in viewport and in screen coordinates.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &event);
    return seen;
}

} // namespace

// Qt Test runs the slots in the order declared here, and a slot ending in _data supplies the rows
// for its namesake. saveUnderlinesAddresses saves a longer text into Alpha, so it has to stay
// behind the tests that compare Alpha with s_alphaText.
class TestNoteWindowText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void find_data();
    void find();
    void menuItems_data();
    void menuItems();
    void menuCommands_data();
    void menuCommands();
    void menuChoiceRuns();
    void createToDoItemTakesTheTyping();
    void saveKeepsTheToDoTextsFocus();
    void menuOpensAddresses_data();
    void menuOpensAddresses();
    void colour_data();
    void colour();
    void inserts_data();
    void inserts();
    void buttonsFollowFocus();
    void spelling_data();
    void spelling();
    void correctMarksTheNote();
    void optionClick_data();
    void optionClick();
    void saveUnderlinesAddresses();
    void screenshots();

private:
    NoteWindow* newNote(const QString& text);
    NoteWindow* stored();
    void dropWindows();

    std::unique_ptr<Started> m_f;
    std::unique_ptr<SpellingSupport> m_spelling;
    // Filled by the callback given to m_spelling and not cleared between tests, so the check in
    // spelling() also covers messages from earlier ones. Being declared last, it is destroyed
    // before m_spelling would be; cleanupTestCase() resets m_spelling first, so the callback can't
    // outlive the list.
    QStringList m_spellingMessages;
};

void TestNoteWindowText::initTestCase()
{
    // Affects QLocale objects made from here on, so it comes before the application start.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    m_f = std::make_unique<Started>();
    QVERIFY(m_f->start());
    // The tiny dictionary replaces the system's for these tests.
    m_spelling = std::make_unique<SpellingSupport>(
        [](QString*) {
            auto checker = std::make_unique<FakeSpellChecker>(
                QStringList { "see", "the", "cat", "on", "www", "a", "b", "ok", "and" });
            checker->suggested.insert(QStringLiteral("teh"), { QStringLiteral("the"), QStringLiteral("ten") });
            return checker;
        },
        [this](const QString& message) { m_spellingMessages << message; });
}

void TestNoteWindowText::cleanupTestCase()
{
    dropWindows();
    m_spelling.reset();
}

// Gives each test and each data row the same beginning. The clipboard is emptied because rows of
// menuCommands that copy nothing expect it to be empty afterwards.
void TestNoteWindowText::init()
{
    m_f->main->state().isIndexLoading = false;
    QApplication::clipboard()->clear();
}

// Runs after each data row too. Windows go first, so a scripted answer used up while they close
// still counts in the check. The asked list is emptied because colour() expects exactly one
// question per row.
void TestNoteWindowText::cleanup()
{
    dropWindows();
    QVERIFY(m_f->dialogs->allAnswersUsed());
    m_f->dialogs->notices.clear();
    m_f->dialogs->asked.clear();
}

void TestNoteWindowText::dropWindows()
{
    QVERIFY(dropNoteWindows());
}

// Returns null if the window can't be made or doesn't become active, and callers check that with
// QVERIFY, which can't be used here because it returns without a value. The window must be active
// for focus and key tests to work.
NoteWindow* TestNoteWindowText::newNote(const QString& text)
{
    NoteWindow* window = m_f->main->noteWindows().NewNote_Preface();
    if (!window) {
        return nullptr;
    }
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window)) {
        return nullptr;
    }
    window->controls().theNotes->setPlainText(text);
    window->textTools().setInsertSettings(fixedSettings);
    return window;
}

// Opens Alpha as it is stored, without touching its text, so Save is still off when a test begins.
// Null means the same as in newNote().
NoteWindow* TestNoteWindowText::stored()
{
    NoteWindow* window = m_f->edit(QStringLiteral("Alpha"));
    if (!window) {
        return nullptr;
    }
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window)) {
        return nullptr;
    }
    window->textTools().setInsertSettings(fixedSettings);
    return window;
}

void TestNoteWindowText::find_data()
{
    QTest::addColumn<QString>("text");
    // Each step: a find text with Return in the find field, "" to empty the
    // field, "<Return>" for Return in the note text.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<bool>("lastBeeped");
    QTest::addColumn<bool>("searching");
    QTest::addColumn<bool>("findNext");

    // clang-format off
    QTest::newRow("overlap") << "aaa" << QStringList { "aa" } << 0 << "aa" << false << true << true;
    // The search resumes behind the last match, not one character on. After "aa" at 0 only the "a"
    // at 2 is left, so the second Return misses and beeps, keeps the old selection and turns Find
    // Again off.
    QTest::newRow("overlap, then a miss") << "aaa" << QStringList { "aa", "aa" } << 0 << "aa" << true << true << false;
    // The miss sends the search back to the start, so the third Return finds "aa" at 0 again
    // without a beep.
    QTest::newRow("after a miss, from the start")
        << "aaa" << QStringList { "aa", "aa", "aa" } << 0 << "aa" << false << true << true;
    QTest::newRow("case ignored") << "an apple" << QStringList { "APPLE" } << 3 << "apple" << false << true << false;
    // The matches are at 0 and 10, and the second one ends the text. That resets the start place
    // at once, so the third Return wraps to 0 without first running into a miss.
    QTest::newRow("last match ends the text: wraps without a beep")
        << "apple pie apple" << QStringList { "apple", "apple", "apple" } << 0 << "apple" << false << true << true;
    // The emoji takes two UTF-16 units and the space one, which puts "cat" at 3.
    QTest::newRow("after an emoji") << QString::fromUtf8("\xF0\x9F\x98\x80 cat") << QStringList { "cat" }
                                    << 3 << "cat" << false << true << false;
    QTest::newRow("Return in the text finds the next")
        << "cat and cat ok" << QStringList { "cat", "<Return>" } << 8 << "cat" << false << true << true;
    // Clearing the field drops the selection but leaves the caret at 3, where the match began, and
    // makes the text editable again.
    QTest::newRow("emptied field ends the search")
        << "an apple" << QStringList { "apple", "" } << 3 << "" << false << false << false;
    QTest::newRow("empty text beeps") << "" << QStringList { "x" } << 0 << "" << true << true << false;
    // clang-format on
}

void TestNoteWindowText::find()
{
    QFETCH(QString, text);
    QFETCH(QStringList, steps);
    QFETCH(int, selectionStart);
    QFETCH(QString, selected);
    QFETCH(bool, lastBeeped);
    QFETCH(bool, searching);
    QFETCH(bool, findNext);

    NoteWindow* window = newNote(text);
    QVERIFY(window);
    QTextEdit* notes = window->controls().theNotes;
    QLineEdit* field = window->controls().SearchFieldContainer1->field();
    QVERIFY(field->isEnabled());
    bool beeped = false;
    window->textTools().finder().setBeeper([&beeped] { beeped = true; });
    for (const QString& step : steps) {
        // Reset for every step, so the final check is about the last step's beep alone.
        beeped = false;
        if (step.isEmpty()) {
            field->clear();
        } else if (step == QLatin1String("<Return>")) {
            QTest::keyClick(notes, Qt::Key_Return);
        } else {
            field->setText(step);
            QTest::keyClick(field, Qt::Key_Return);
        }
    }
    // Also shows that Return typed in the note went to the search and did not add a line.
    QCOMPARE(notes->toPlainText(), text);
    QCOMPARE(notes->textCursor().selectionStart(), selectionStart);
    QCOMPARE(notes->textCursor().selectedText(), selected);
    QCOMPARE(beeped, lastBeeped);
    QCOMPARE(notes->isReadOnly(), searching);
    QCOMPARE(notes->palette().color(QPalette::Base), searching ? FindInNote::searchColor() : QColor(Qt::white));
    QCOMPARE(window->textTools().isCommandEnabled(MenuCommand::EditFindAgain), findNext);
    // A start place of 1 means the next search begins at the top. Anything higher means there is
    // text left behind the match, and that is when Find Again is on.
    QCOMPARE(window->state().FindInNote_TextStartLoc > 1, findNext);
}

void TestNoteWindowText::menuItems_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionEnd");
    QTest::addColumn<bool>("searching");
    QTest::addColumn<QStringList>("enabled");
    QTest::addColumn<QStringList>("disabled");

    // clang-format off
    QTest::newRow("nothing selected")
        << "see teh cat" << 3 << 3 << false
        << QStringList { "Insert Time/Date Stamp", "Insert Bullet Point", "Check Spelling...", "E-Mail Note Text",
                         "Look in Address Book...", "Print this Note" }
        << QStringList { "Open Selection in Web Browser", "E-Mail Selected Text" };
    QTest::newRow("an address selected")
        << "see www.a.b ok" << 4 << 11 << false
        << QStringList { "Cut", "Copy", "Insert Bullet Point", "Open Selection in Web Browser",
                         "E-Mail Selected Text", "Create To-Do Item", "Look in Address Book...", "Print this Note" }
        << QStringList {};
    // A running search makes the text read-only, so the items that would insert something are off,
    // while spelling and mailing the note stay on.
    QTest::newRow("searching: no bullet or stamp")
        << "see teh cat" << 3 << 3 << true
        << QStringList { "Check Spelling...", "E-Mail Note Text" }
        << QStringList { "Insert Time/Date Stamp", "Insert Bullet Point" };
    QTest::newRow("empty note")
        << "" << 0 << 0 << false
        << QStringList { "Insert Bullet Point" }
        << QStringList { "E-Mail Note Text", "Open Selection in Web Browser", "Print this Note" };
    // clang-format on
}

void TestNoteWindowText::menuItems()
{
    QFETCH(QString, text);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionEnd);
    QFETCH(bool, searching);
    QFETCH(QStringList, enabled);
    QFETCH(QStringList, disabled);

    NoteWindow* window = newNote(text);
    QVERIFY(window);
    QTextEdit* notes = window->controls().theNotes;
    if (searching) {
        window->textTools().FindInNote(QStringLiteral("cat"));
        QVERIFY(notes->isReadOnly());
    }
    // Selected after FindInNote(), which moves the selection to its own match.
    select(notes, selectionStart, selectionEnd);
    const MenuSeen seen = rightClick(window);
    QVERIFY(seen.opened);
    // Nothing was chosen: nothing ran, and Qt's own menu never showed.
    QCOMPARE(notes->toPlainText(), text);
    QVERIFY2(seen.items.size() >= 20, qPrintable(seen.items.join(QLatin1Char('|'))));
    for (const QString& item : enabled) {
        QVERIFY2(seen.enabled.contains(item), qPrintable(item));
    }
    for (const QString& item : disabled) {
        // An item that is missing altogether must fail too, so being absent from the enabled list
        // isn't enough.
        QVERIFY2(seen.items.contains(item) && !seen.enabled.contains(item), qPrintable(item));
    }
}

void TestNoteWindowText::menuCommands_data()
{
    QTest::addColumn<NoteTextCommand>("command");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionEnd");
    QTest::addColumn<QString>("expectedText");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<int>("status");

    const QString stamp = fixedStamp();
    // clang-format off
    QTest::newRow("Cut") << NoteTextCommand::Cut << 4 << 8 << "see cat on www.a.b ok" << "teh " << 0;
    QTest::newRow("Copy") << NoteTextCommand::Copy << 4 << 7 << s_alphaText << "teh" << 0;
    QTest::newRow("Closed") << NoteTextCommand::StatusClosed << 0 << 0 << s_alphaText << "" << 1;
    QTest::newRow("Other") << NoteTextCommand::StatusOther << 0 << 0 << s_alphaText << "" << 2;
    QTest::newRow("bullet") << NoteTextCommand::InsertBullet << 4 << 4 << "see \u2022\tteh cat on www.a.b ok" << "" << 0;
    // The stamp is followed by two line breaks, so the rest of the text begins after a blank line.
    QTest::newRow("stamp") << NoteTextCommand::InsertStamp << 4 << 4
                           << "see " + stamp + "\n\nteh cat on www.a.b ok" << "" << 0;
    // Has a selection on purpose: an unknown command must leave even selected text alone.
    QTest::newRow("no such command") << NoteTextCommand::None << 4 << 8 << s_alphaText << "" << 0;
    // clang-format on
}

void TestNoteWindowText::menuCommands()
{
    QFETCH(NoteTextCommand, command);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionEnd);
    QFETCH(QString, expectedText);
    QFETCH(QString, clipboard);
    QFETCH(int, status);

    NoteWindow* window = stored();
    QVERIFY(window);
    QVERIFY(!saveEnabled(window));
    QTextEdit* notes = window->controls().theNotes;
    QCOMPARE(notes->toPlainText(), s_alphaText);
    select(notes, selectionStart, selectionEnd);
    // Calls the command handler directly, without a popup; menuChoiceRuns covers the way through
    // the menu itself.
    window->textTools().HandleCMForNotes(command);
    QCOMPARE(notes->toPlainText(), expectedText);
    QCOMPARE(QApplication::clipboard()->text(), clipboard);
    QCOMPARE(window->selectedStatus(), status);
    // Every change the menu made is an edit the Save button offers.
    const bool changed = expectedText != s_alphaText || status != 0;
    QCOMPARE(saveEnabled(window), changed);
}

void TestNoteWindowText::menuChoiceRuns()
{
    NoteWindow* window = newNote(QStringLiteral("abcd"));
    QVERIFY(window);
    QTextEdit* notes = window->controls().theNotes;
    select(notes, 2, 2);
    const MenuSeen seen = rightClick(window, QStringLiteral("Insert Bullet Point"));
    QVERIFY(seen.opened);
    QCOMPARE(notes->toPlainText(), QStringLiteral("ab\u2022\tcd"));
    // The bullet and its tab are two characters, so the caret moves from 2 to 4 and stands before
    // "cd".
    QCOMPARE(notes->textCursor().position(), 4);
}

// "Create To-Do Item" makes the selection a to-do and leaves the caret at the
// end of its text: what the user types next goes on the to-do, not over the
// note's selected text.
void TestNoteWindowText::createToDoItemTakesTheTyping()
{
    NoteWindow* window = stored();
    QVERIFY(window);
    QTextEdit* notes = window->controls().theNotes;
    auto* toDoText = window->findChild<QTextEdit*>(QStringLiteral("ToDoString"));
    QVERIFY(toDoText);
    select(notes, 4, 7);
    const MenuSeen seen = rightClick(window, QStringLiteral("Create To-Do Item"));
    QVERIFY(seen.opened);
    // The offscreen platform leaves no window active once a menu closes; a
    // desktop gives the window the keys back.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    // The focus may arrive through the event loop after the menu has closed, so this waits instead
    // of comparing once.
    QTRY_COMPARE(QApplication::focusWidget(), toDoText);
    QCOMPARE(toDoText->toPlainText(), QStringLiteral("teh"));
    QCOMPARE(toDoText->textCursor().position(), 3);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" soon"));
    QCOMPARE(toDoText->toPlainText(), QStringLiteral("teh soon"));
    QCOMPARE(notes->toPlainText(), s_alphaText);
    QCOMPARE(window->toDos().rows().size(), 1);
    QCOMPARE(window->toDos().rows().first().at(ToDoListCell::Text), QStringLiteral("teh soon"));
    QVERIFY(saveEnabled(window));
}

// Ctrl+S typed in the to-do text saves and gives the focus back there, with
// its insertion point.
void TestNoteWindowText::saveKeepsTheToDoTextsFocus()
{
    NoteWindow* window = stored();
    QVERIFY(window);
    auto* toDoText = window->findChild<QTextEdit*>(QStringLiteral("ToDoString"));
    select(window->controls().theNotes, 4, 7);
    QVERIFY(rightClick(window, QStringLiteral("Create To-Do Item")).opened);
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QTRY_COMPARE(QApplication::focusWidget(), toDoText);
    QTest::keyClicks(toDoText, QStringLiteral(" soon"));
    QTextCursor caret = toDoText->textCursor();
    // Position 2 is neither the start nor the end of "teh soon", which ends at 8, so a caret that
    // was merely reset after saving would be noticed.
    caret.setPosition(2);
    toDoText->setTextCursor(caret);
    QVERIFY(saveEnabled(window));
    QTest::keyClick(toDoText, Qt::Key_S, Qt::ControlModifier);
    // Save going off is the sign that the save has finished. The focus is compared after that.
    QTRY_VERIFY(!saveEnabled(window));
    QCOMPARE(QApplication::focusWidget(), toDoText);
    QCOMPARE(toDoText->toPlainText(), QStringLiteral("teh soon"));
    QCOMPARE(toDoText->textCursor().position(), 2);
    QVERIFY(!toDoText->textCursor().hasSelection());
}

void TestNoteWindowText::menuOpensAddresses_data()
{
    QTest::addColumn<NoteTextCommand>("command");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionEnd");
    QTest::addColumn<QString>("url");

    // clang-format off
    QTest::newRow("web address gets http") << NoteTextCommand::OpenInBrowser << 15 << 22 << "http://www.a.b";
    // The subject joins the note's category and title with a hyphen, the body is the selection at
    // 4 to 7, and no recipient is filled in.
    QTest::newRow("selected text mailed") << NoteTextCommand::EMailSelectedText << 4 << 7
                                          << "mailto:?subject=Work-Alpha&body=teh";
    // clang-format on
}

void TestNoteWindowText::menuOpensAddresses()
{
    QFETCH(NoteTextCommand, command);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionEnd);
    QFETCH(QString, url);

    NoteWindow* window = stored();
    QVERIFY(window);
    // Services replaced while the window is open are the ones the menu uses.
    auto desktop = std::make_unique<FakeDesktopServices>();
    // Ownership moves to the application on the next line, so a plain pointer is kept to read the
    // recorded calls. It stays valid while these services are installed.
    FakeDesktopServices* fake = desktop.get();
    m_f->app().setDesktopServices(std::move(desktop));
    select(window->controls().theNotes, selectionStart, selectionEnd);
    window->textTools().HandleCMForNotes(command);
    QCOMPARE(int(fake->calls.size()), 1);
    QCOMPARE(fake->calls.at(0).operation, QStringLiteral("url"));
    QCOMPARE(fake->calls.at(0).arguments.first(), url);
}

void TestNoteWindowText::colour_data()
{
    QTest::addColumn<QString>("answer"); // empty: cancelled
    QTest::newRow("cancelled keeps the text") << QString();
    QTest::newRow("red") << QStringLiteral("#ff0000");
}

void TestNoteWindowText::colour()
{
    QFETCH(QString, answer);

    NoteWindow* window = stored();
    QVERIFY(window);
    QTextEdit* notes = window->controls().theNotes;
    // Colour doesn't show in plain text, so the HTML is the reference for proving that a cancelled
    // dialog changes nothing.
    const QString before = notes->toHtml();
    notes->setFocus();
    // The button follows the focus, so it has to be on before it can be triggered.
    QTRY_VERIFY(button(window, QStringLiteral("Color"))->isEnabled());
    select(notes, 4, 7);
    // The answer is queued before the button is triggered, since the dialog takes it while the
    // action runs. No value stands for Cancel.
    m_f->dialogs->answer(ScriptedDialogs::Kind::Color,
                         answer.isEmpty() ? std::nullopt : std::optional<QString>(answer));
    button(window, QStringLiteral("Color"))->trigger();
    QCOMPARE(int(m_f->dialogs->asked.size()), 1);
    QCOMPARE(m_f->dialogs->asked.first().message, QStringLiteral("Select a Text Color"));
    QCOMPARE(notes->toPlainText(), s_alphaText);
    QCOMPARE(notes->textCursor().selectedText(), QStringLiteral("teh"));
    if (answer.isEmpty()) {
        QCOMPARE(notes->toHtml(), before);
        QVERIFY(!saveEnabled(window));
        return;
    }
    QTextCursor inside(notes->document());
    // charFormat() describes the character before the cursor. Position 5 therefore reads the "t"
    // at 4, inside the coloured word, and position 9 below reads the "c" at 8, outside it.
    inside.setPosition(5);
    QCOMPARE(inside.charFormat().foreground().color(), QColor(answer));
    inside.setPosition(9);
    QVERIFY(inside.charFormat().foreground().color() != QColor(answer));
    QVERIFY(saveEnabled(window));
}

void TestNoteWindowText::inserts_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionEnd");
    QTest::addColumn<bool>("searching");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("caret");

    const QString stamp = fixedStamp();
    const int s = int(stamp.size());
    // clang-format off
    QTest::newRow("toolbar bullet") << "button Bullet" << 2 << 2 << false << "ab\u2022\tcd" << 4;
    // The toolbar bullet goes in front of the selection and keeps it, unlike the Return-bullet
    // further down, which replaces the selected "bc".
    QTest::newRow("toolbar bullet, cd selected") << "button Bullet" << 2 << 4 << false << "ab\u2022\tcd" << 4;
    // The caret ends between the two line breaks, on the blank line: 2 for "ab", s for the stamp
    // and 1 for the first break.
    QTest::newRow("toolbar stamp") << "button Stamp" << 2 << 2 << false << "ab" + stamp + "\n\ncd" << 2 + s + 1;
    QTest::newRow("menu bullet") << "menu TextStylesInsertBullet" << 2 << 2 << false << "ab\u2022\tcd" << 4;
    QTest::newRow("menu stamp") << "menu TextDateTimeStamp" << 2 << 2 << false << "ab" + stamp + "\n\ncd" << 2 + s + 1;
    QTest::newRow("menu Return-bullet") << "menu TextInsertReturnBullet" << 2 << 2 << false << "ab\n\u2022\tcd" << 5;
    QTest::newRow("menu Return-bullet replaces the selection")
        << "menu TextInsertReturnBullet" << 1 << 3 << false << "a\n\u2022\td" << 4;
    // Here the line break comes before the stamp and one follows it, so the caret stands right
    // before "cd": 3 for "ab" and the break, s for the stamp, 1 for the last break.
    QTest::newRow("menu Return-stamp")
        << "menu TextInsertReturnDateTimeStamp" << 2 << 2 << false << "ab\n" + stamp + "\ncd" << 3 + s + 1;
    QTest::newRow("Alt+Return") << "key Alt" << 2 << 2 << false << "ab\n\u2022\tcd" << 5;
    QTest::newRow("Ctrl+Return") << "key Ctrl" << 2 << 2 << false << "ab\n\u2022\tcd" << 5;
    QTest::newRow("Alt+Shift+Return") << "key Alt+Shift" << 2 << 2 << false << "ab\n" + stamp + "\ncd" << 3 + s + 1;
    QTest::newRow("plain Return") << "key none" << 2 << 2 << false << "ab\ncd" << 3;
    // During a search the button is still enabled and the menu command still reports that it was
    // handled, but the text and caret must stay as they were.
    QTest::newRow("bullet while searching") << "button Bullet" << 2 << 2 << true << "abcd" << 2;
    QTest::newRow("menu stamp while searching") << "menu TextDateTimeStamp" << 2 << 2 << true << "abcd" << 2;
    // clang-format on
}

void TestNoteWindowText::inserts()
{
    QFETCH(QString, how);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionEnd);
    QFETCH(bool, searching);
    QFETCH(QString, expected);
    QFETCH(int, caret);

    NoteWindow* window = newNote(QStringLiteral("abcd"));
    QVERIFY(window);
    QTextEdit* notes = window->controls().theNotes;
    notes->setFocus();
    QTRY_COMPARE(window->state().HasFocus, QStringLiteral("theNotes"));
    if (searching) {
        // Finds "cd" from a search field that then holds nothing: the text
        // stays read-only, and Return is no find.
        window->textTools().FindInNote(QStringLiteral("cd"));
        QVERIFY(notes->isReadOnly());
    }
    // Comes after the search, which selected "cd" and would otherwise decide where the insert
    // goes.
    select(notes, selectionStart, selectionEnd);
    // The first word picks the route and the rest names the button, command or keys: "key
    // Alt+Shift" gives "key" and "Alt+Shift".
    const QString kind = how.section(QLatin1Char(' '), 0, 0);
    const QString what = how.section(QLatin1Char(' '), 1);
    if (kind == QLatin1String("button")) {
        QVERIFY(button(window, what)->isEnabled());
        button(window, what)->trigger();
    } else if (kind == QLatin1String("menu")) {
        QVERIFY(window->textTools().answersMenuCommand(commandNamed(what)));
        QVERIFY(window->textTools().handleMenuCommand(commandNamed(what)));
    } else {
        Qt::KeyboardModifiers mods;
        // Each modifier is set if its name occurs in the text, so "Alt+Shift" sets two and "none"
        // sets none, leaving a plain Return.
        mods.setFlag(Qt::AltModifier, what.contains(QLatin1String("Alt")));
        mods.setFlag(Qt::ControlModifier, what.contains(QLatin1String("Ctrl")));
        mods.setFlag(Qt::ShiftModifier, what.contains(QLatin1String("Shift")));
        QTest::keyClick(notes, Qt::Key_Return, mods);
    }
    QCOMPARE(notes->toPlainText(), expected);
    QCOMPARE(notes->textCursor().position(), caret);
}

void TestNoteWindowText::buttonsFollowFocus()
{
    NoteWindow* window = newNote(QStringLiteral("abcd"));
    QVERIFY(window);
    const QStringList working { "Stamp", "Bullet", "Font", "Style", "Color", "Spelling" };
    window->controls().theNotes->setFocus();
    QTRY_COMPARE(window->state().HasFocus, QStringLiteral("theNotes"));
    for (const QString& name : working) {
        QVERIFY2(button(window, name)->isEnabled(), qPrintable(name));
    }
    // A click puts the focus in the header, as the user does.
    QTest::mouseClick(window->controls().theCategory->lineEdit(), Qt::LeftButton);
    QTRY_COMPARE(window->state().HasFocus, QStringLiteral("theCategory"));
    for (const QString& name : working) {
        QVERIFY2(!button(window, name)->isEnabled(), qPrintable(name));
    }
    // The Text menu's inserts are off while the header has the focus.
    QVERIFY(!window->textTools().isCommandEnabled(MenuCommand::TextStylesInsertBullet));
    // Check Spelling in the Edit menu doesn't depend on the text having the focus, although the
    // toolbar's Spelling button does.
    QVERIFY(window->textTools().isCommandEnabled(MenuCommand::EditCheckSpelling));
}

void TestNoteWindowText::spelling_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Edit menu") << "menu";
    QTest::newRow("toolbar") << "button";
    QTest::newRow("contextual item") << "context";
}

void TestNoteWindowText::spelling()
{
    QFETCH(QString, how);

    NoteWindow* window = stored();
    QVERIFY(window);
    auto* notes = window->controls().theNotes;
    notes->setFocus();
    QTRY_VERIFY(button(window, QStringLiteral("Spelling"))->isEnabled());
    // The search runs on from the caret, so it is put at the start to make "teh" the first hit.
    select(notes, 0, 0);
    // Created before the search starts, so that a signal sent early isn't missed.
    QSignalSpy finished(notes, &SpellCheckEditField::searchFinished);
    if (how == QLatin1String("menu")) {
        QVERIFY(window->textTools().handleMenuCommand(MenuCommand::EditCheckSpelling));
    } else if (how == QLatin1String("button")) {
        button(window, QStringLiteral("Spelling"))->trigger();
    } else {
        window->textTools().HandleCMForNotes(NoteTextCommand::CheckSpelling);
    }
    QVERIFY(finished.wait(10000));
    QCOMPARE(notes->textCursor().selectedText(), QStringLiteral("teh"));
    SpellingDialog& dialog = m_spelling->dialog();
    // The dialog may appear after the signal, so its visibility is waited for.
    QTRY_VERIFY(dialog.isVisible());
    QCOMPARE(dialog.findChild<QLineEdit*>(QStringLiteral("wordField"))->text(), QStringLiteral("teh"));
    QCOMPARE(dialog.target(), notes);
    QVERIFY(m_spellingMessages.isEmpty());
    // The same dialog serves the next row, where a window left open would satisfy the visibility
    // check without having been shown again.
    dialog.hide();
}

void TestNoteWindowText::correctMarksTheNote()
{
    NoteWindow* window = stored();
    QVERIFY(window);
    auto* notes = window->controls().theNotes;
    notes->setFocus();
    QTRY_VERIFY(notes->hasFocus());
    select(notes, 0, 0);
    QSignalSpy finished(notes, &SpellCheckEditField::searchFinished);
    QVERIFY(window->textTools().handleMenuCommand(MenuCommand::EditCheckSpelling));
    QVERIFY(finished.wait(10000));
    // Finding and selecting a misspelled word is not an edit. Save turns on when Correct() puts
    // "the" in place of the selected "teh".
    QVERIFY(!saveEnabled(window));
    SpellingDialog& dialog = m_spelling->dialog();
    dialog.findChild<QLineEdit*>(QStringLiteral("wordField"))->setText(QStringLiteral("the"));
    dialog.Correct();
    QCOMPARE(notes->toPlainText(), QStringLiteral("see the cat on www.a.b ok"));
    QVERIFY(saveEnabled(window));
    dialog.hide();
}

void TestNoteWindowText::optionClick_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("clickAt");
    QTest::addColumn<bool>("alt");
    QTest::addColumn<QString>("selected");

    // clang-format off
    QTest::newRow("inside an address") << "see http://a.b/c?d=1 now" << 9 << true << "http://a.b/c?d=1";
    QTest::newRow("without Alt") << "see http://a.b/c?d=1 now" << 9 << false << "";
    QTest::newRow("no address") << "see nothing here" << 6 << true << "";
    // clang-format on
}

void TestNoteWindowText::optionClick()
{
    QFETCH(QString, text);
    QFETCH(int, clickAt);
    QFETCH(bool, alt);
    QFETCH(QString, selected);

    NoteWindow* window = newNote(text);
    QVERIFY(window);
    QTextEdit* notes = window->controls().theNotes;
    QTextCursor at(notes->document());
    at.setPosition(clickAt);
    // The caret's rectangle lies on the edge between two characters. One pixel to the right puts
    // the click on the character that follows.
    const QPoint point = notes->cursorRect(at).center() + QPoint(1, 0);
    QTest::mouseClick(notes->viewport(), Qt::LeftButton, alt ? Qt::AltModifier : Qt::NoModifier, point);
    QCOMPARE(notes->textCursor().selectedText(), selected);
    QCOMPARE(notes->toPlainText(), text);
}

void TestNoteWindowText::saveUnderlinesAddresses()
{
    NoteWindow* window = stored();
    QVERIFY(window);
    QTextEdit* notes = window->controls().theNotes;
    // A separate cursor on the document edits the text without moving the caret in the field.
    QTextCursor end(notes->document());
    end.movePosition(QTextCursor::End);
    // The leading space keeps the address apart from the "ok" that ends Alpha.
    end.insertText(QStringLiteral(" http://x.y/z"));
    QVERIFY(saveEnabled(window));
    window->TB_Action(QStringLiteral("save"));
    QTRY_VERIFY(!saveEnabled(window));
    const QString saved = notes->toPlainText();
    QTextCursor inside(notes->document());
    // Looked up in the text as it stands after the save. Three characters in, the cursor reads the
    // format of a letter of the address itself, not of the space before it.
    inside.setPosition(int(saved.indexOf(QLatin1String("http://x.y/z"))) + 3);
    QVERIFY(inside.charFormat().fontUnderline());
    QCOMPARE(inside.charFormat().foreground().color(), QColor(0, 0, 205));
    // Plain text stays plain.
    inside.setPosition(2);
    QVERIFY(!inside.charFormat().fontUnderline());
}

void TestNoteWindowText::screenshots()
{
    QString text;
    for (int line = 1; line <= 30; ++line) {
        text += QStringLiteral("Line %1: the apple cart, the pear tree\n").arg(line);
    }
    NoteWindow* window = newNote(text);
    QVERIFY(window);
    // Silences the beep during the run of searches.
    window->textTools().finder().setBeeper([] {});
    QLineEdit* field = window->controls().SearchFieldContainer1->field();
    field->setText(QStringLiteral("PEAR"));
    // Each line holds one "pear", so twelve Returns reach the twelfth line. The upper-case search
    // text still selects the word as it is written in the note.
    for (int i = 0; i < 12; ++i) {
        QTest::keyClick(field, Qt::Key_Return);
    }
    QCOMPARE(window->controls().theNotes->textCursor().selectedText(), QStringLiteral("pear"));
    QVERIFY(window->grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/notewindow-find.png")));

    field->clear();
    select(window->controls().theNotes, 6, 7);
    const MenuSeen seen = rightClick(window, QString(), QStringLiteral("notewindow-textmenu.png"));
    QVERIFY(seen.opened);
}

// Supplies main() with a QApplication, which the widgets need. The moc output is included below
// because the class with Q_OBJECT is defined in a source file, not in a header.
QTEST_MAIN(TestNoteWindowText)
#include "tst_notewindowtext.moc"
