/*
 * Drives real note windows in one running application and checks what editing, saving, closing,
 * locking and resizing do to the window, the files and the index. The application is started once
 * and shared, so files and index entries from one test are still there for the next. Each test
 * opens its windows through that shared start, sends keys and clicks, and reads back window state,
 * stored files and the recorded dialogs. Answers to questions must be queued before the step that
 * asks them, and a clean-up after each test checks that none was left over. Many effects arrive
 * through the event loop, so those checks wait instead of comparing at once.
 */
#include "core/browser/DetailsColumn.h"
#include "core/index/IndexObject.h"
#include "core/mainwin/BrowserRestore.h"
#include "core/notefile/NoteFileReader.h"
#include "core/notewin/CloseQuestion.h"
#include "core/security/NoteCipher.h"
#include "gui/app/App.h"
#include "gui/browser/DetailsTableModel.h"
#include "gui/mainwin/BrowserPane.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowControls.h"
#include "gui/mainwin/MainWindowLoading.h"
#include "gui/mainwin/MainWindowLock.h"
#include "gui/mainwin/NoteWindowOpener.h"
#include "gui/notewin/NoteWinToolBar.h"
#include "gui/notewin/NoteWindow.h"
#include "gui/notewin/NoteWindowClosing.h"
#include "gui/notewin/NoteWindowDivider.h"
#include "gui/notewin/NoteWindowEditing.h"
#include "gui/text/SpellCheckEditField.h"
#include "platform/desktop/FakeDesktopServices.h"
#include "platform/keystore/MemoryKeyStore.h"
#include "support/BrowserClicks.h"
#include "support/MainWindowStart.h"
#include "support/NoteWindowsStart.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFiles.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>

namespace {

// The lock tests both store this in the key store and type it at the scripted prompt, so the two
// sides agree only while they share the constant.
const QString s_password = QStringLiteral("correct horse");

// A new user's start with two Open notes in Work, Alpha and Beta, brought in
// from files, the strip on All, and the key store in memory.
struct Started : NoteWindowsStart
{
    // Not owned: the application holds the store after start(). Tests use this pointer to set the
    // stored password or to make the next key store request fail.
    MemoryKeyStore* keys = nullptr;

    // Puts the key store, the salt limits and the salt path in place before the base start runs,
    // so that whatever the start does with the cipher already meets these settings. Returns the
    // base start's result.
    bool start()
    {
        auto store = std::make_unique<MemoryKeyStore>();
        // Taken before the move below, after which store is null.
        keys = store.get();
        app().setKeyStore(std::move(store));
        app().noteCipher().setNewSaltLimits({ 1, 8 });
        app().noteCipher().setSaltFilePath(outside.filePath(QStringLiteral("salt")));
        return NoteWindowsStart::start();
    }
    // Only clicks the row. The preview may fill later, so callers wait for theTitleDisplay to show
    // the title before they open a new note that should take it over.
    void preview(const QString& title) const { BrowserClicks::clickRow(details(), rowOf(title)); }
    IndexObject* index() const { return main->loading().thisIndex(); }
};

// Gives null for a window without a toolbar, so a caller that uses the result directly relies on
// the toolbar being there.
QAction* button(NoteWindow* window, const QString& name)
{
    return window->toolBar() ? window->toolBar()->button(name) : nullptr;
}

// False for a missing Save button as well as for a disabled one. A negative check therefore says
// only that saving is not offered, while a positive one also proves that the button exists.
bool saveEnabled(NoteWindow* window)
{
    QAction* save = button(window, QStringLiteral("Save"));
    return save && save->isEnabled();
}

// Keys go in at the caret where it stands, and text already in the field stays. With the caret at
// 5 in "Hello world", typing "!" gives "Hello! world".
void typeInto(QWidget* widget, const QString& text)
{
    widget->setFocus();
    QTest::keyClicks(widget, text);
}

} // namespace

// Qt Test runs the slots in the order declared here, with init() and cleanup() around each data
// row. The _data slots only supply rows. Since the application outlives the single test, a test
// that files a note needs a title that no other test or row checks for.
class TestNoteWindowEditing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void toolbar();
    void untitledNumbers();
    void proposals_data();
    void proposals();
    void headerKeys_data();
    void headerKeys();
    void longTitleEdits_data();
    void longTitleEdits();
    void typingSavesThroughTheToolbar();
    void ctrlTabLeavesTheText_data();
    void ctrlTabLeavesTheText();
    void saveRefusedWhileLoading();
    void closing_data();
    void closing();
    void quitStopsOnCancel();
    void statusAndFlag();
    void leavingTheNamesChangesNothing();
    void encryptedWhileLocked_data();
    void encryptedWhileLocked();
    void lockAsksAboutAChangedEncryptedNote_data();
    void lockAsksAboutAChangedEncryptedNote();
    void divider();
    void sizeReachesTheNextWindow();
    void emailNote();
    void screenshots();

private:
    NoteWindow* newNote();
    // Closes every note window without questions.
    void dropWindows();

    // Made once in initTestCase() and kept for the whole run. What a test changes in it, such as
    // the cipher's lock, stays changed unless that test, init() or cleanup() puts it back.
    std::unique_ptr<Started> m_f;
};

// The default locale is set before anything starts, so text formatted with it does not vary with
// the machine's settings.
void TestNoteWindowEditing::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    m_f = std::make_unique<Started>();
    QVERIFY(m_f->start());
}

// A previewed note hands its category and title to the next new note, so the preview is emptied as
// well as the strip being set back to All. Without that, a test expecting blank fields would
// depend on the test before it.
void TestNoteWindowEditing::init()
{
    m_f->showAll();
    m_f->main->preview().clearToNoNote();
    m_f->main->state().isIndexLoading = false;
}

// Windows go first, without questions, so a changed note left by the test uses up no queued
// answer. An answer still queued after that means that a question the test expected was never
// asked.
void TestNoteWindowEditing::cleanup()
{
    dropWindows();
    QVERIFY(m_f->dialogs->allAnswersUsed());
    m_f->dialogs->notices.clear();
    m_f->dialogs->asked.clear();
    m_f->main->state().isIndexLoading = false;
}

void TestNoteWindowEditing::dropWindows()
{
    QVERIFY(dropNoteWindows());
}

NoteWindow* TestNoteWindowEditing::newNote()
{
    return m_f->newActiveNote();
}

// Checks the buttons' order and icons, then which of them work in a fresh window, and last that
// focus in the text brings the text buttons to life.
void TestNoteWindowEditing::toolbar()
{
    NoteWindow* window = newNote();
    QVERIFY(window);
    QStringList names;
    int separators = 0;
    for (QAction* action : window->toolBar()->actions()) {
        if (action->isSeparator()) {
            ++separators;
            names << QStringLiteral("|");
        } else {
            names << action->objectName();
            QVERIFY2(!action->icon().isNull(), qPrintable(action->objectName()));
        }
    }
    // Separators are written as a bar, so this one string fixes the order, the grouping and the
    // absence of further buttons.
    QCOMPARE(names.join(QLatin1Char(' ')),
             QStringLiteral("New Save Attach Print | Stamp Bullet To-Do | Font Style Color Spelling"));
    QCOMPARE(separators, 2);
    // New, Attach, Print and To-Do work now; the text buttons wait for the text's focus, Save for a change.
    const QStringList working {
        QStringLiteral("New"), QStringLiteral("Attach"), QStringLiteral("Print"), QStringLiteral("To-Do")
    };
    for (QAction* action : window->toolBar()->actions()) {
        if (!action->isSeparator()) {
            QCOMPARE(action->isEnabled(), working.contains(action->objectName()));
        }
    }
    // HasFocus holds the name of the focused field. The wait lets it catch up with the focus
    // change before the buttons are read.
    window->controls().theNotes->setFocus();
    QTRY_COMPARE(window->state().HasFocus, QStringLiteral("theNotes"));
    // Font and Style work now, with the text's focus.
    QVERIFY(button(window, QStringLiteral("Font"))->isEnabled());
    QVERIFY(button(window, QStringLiteral("Style"))->isEnabled());
}

// The counter belongs to the shared main window and has moved on with earlier tests, so all
// numbers are taken relative to its value at the start.
void TestNoteWindowEditing::untitledNumbers()
{
    const int first = m_f->main->noteWindows().CurrentNoteWindowCtr();
    // The number 0 is left out of the title. With first at 0 the three windows are "Untitled
    // Note", "Untitled Note 1" and "Untitled Note 2"; with first at 4 they are numbered 4, 5 and
    // 6.
    const auto expected = [first](int n) {
        const int number = first + n;
        return number == 0 ? QStringLiteral("Untitled Note") : QStringLiteral("Untitled Note %1").arg(number);
    };
    NoteWindow* one = newNote();
    QVERIFY(one);
    QCOMPARE(one->windowTitle(), expected(0));
    // Closing a window frees no number; opening a stored note takes none.
    QVERIFY(one->close());
    QVERIFY(m_f->edit(QStringLiteral("Alpha")));
    NoteWindow* two = newNote();
    QCOMPARE(two->windowTitle(), expected(1));
    // New in a note window numbers on.
    two->TB_Action(QStringLiteral("NEW"));
    // Three new notes were opened, one, two and the one from the toolbar action, so the counter
    // stands three higher. Alpha, opened between them, does not count.
    QTRY_COMPARE(m_f->main->noteWindows().CurrentNoteWindowCtr(), first + 3);
    QStringList titles;
    for (NoteWindow* window : openNoteWindows()) {
        titles << window->windowTitle();
    }
    QVERIFY2(titles.contains(expected(2)), qPrintable(titles.join(QLatin1Char(','))));
}

// The setup text picks the branch in proposals(). Status 0 is Open, 1 Closed and 2 Other; 3 exists
// only as the filter All, so a note started under it becomes Open. The dirty column also serves as
// the expected state of Save: true where both a category and a title are proposed.
void TestNoteWindowEditing::proposals_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("dirty");
    QTest::newRow("All/All with a Work/Alpha preview") << "preview Alpha"
                                                       << "Work"
                                                       << "Alpha" << 0 << true;
    QTest::newRow("row Work, title All, no preview") << "rows Work"
                                                     << "Work"
                                                     << "" << 0 << false;
    QTest::newRow("New from a Home/Plans/Closed window") << "window"
                                                         << "Home"
                                                         << "Plans" << 1 << true;
    QTest::newRow("filter Other") << "filter 2"
                                  << ""
                                  << "" << 2 << false;
    QTest::newRow("filter All starts Open") << "filter 3"
                                            << ""
                                            << "" << 0 << false;
}

// Brings the main window or another note window into the state the row names, opens a new note
// from there and checks what its header took over.
void TestNoteWindowEditing::proposals()
{
    QFETCH(QString, setup);
    NoteWindow* window = nullptr;
    if (setup == QLatin1String("preview Alpha")) {
        m_f->preview(QStringLiteral("Alpha"));
        QTRY_COMPARE(m_f->main->controls().theTitleDisplay->text(), QStringLiteral("Alpha"));
        window = newNote();
    } else if (setup == QLatin1String("rows Work")) {
        BrowserTableState rows;
        rows.status = 3;
        rows.category = QStringLiteral("Work");
        rows.title = QStringLiteral("All");
        // Selects by category with the title All, then empties the preview, so the row is the only
        // source of a proposal. It yields the category Work and a blank title, since All is no
        // title.
        m_f->main->browser().SetTableState(rows);
        m_f->main->preview().clearToNoNote();
        window = newNote();
    } else if (setup == QLatin1String("window")) {
        NoteWindow* from = newNote();
        QVERIFY(from);
        // Remembers the windows already open, so the new ones can be told apart from them.
        const QList<NoteWindow*> before = openNoteWindows();
        // Two windows open here: this action makes one and the direct NewNote call the other,
        // hence the wait for two more. Only the second is given Home, which is how the loop below
        // finds it.
        from->TB_Action(QStringLiteral("new"));
        from->NewNote(nullptr, QStringLiteral("Home"), QStringLiteral("Plans"), 1);
        QTRY_COMPARE(openNoteWindows().size(), before.size() + 2);
        // The window made from Home/Plans/Closed: the last one opened.
        for (NoteWindow* each : openNoteWindows()) {
            if (!before.contains(each) && each->categoryText() == QLatin1String("Home")) {
                window = each;
            }
        }
    } else {
        // The part after the blank is the filter number: "filter 2" becomes showAll(2).
        m_f->showAll(setup.section(QLatin1Char(' '), 1).toInt());
        window = newNote();
    }
    QVERIFY(window);
    const NoteWindowControls& c = window->controls();
    QTEST(c.theCategory->currentText(), "category");
    QTEST(c.theTitle->currentText(), "title");
    QTEST(window->selectedStatus(), "status");
    QTEST(window->state().shown.isNoteDirty, "dirty");
    // Compared with the same column as the dirty flag, so the two must agree: a complete proposal
    // can be saved without any typing.
    QTEST(saveEnabled(window), "dirty");
    QVERIFY(c.displayDateBlack->text().startsWith(QStringLiteral("Created ")));
    QVERIFY(c.displayDateBlack->text().contains(QStringLiteral(" at ")));
    // A proposal is not a stored note. The item and the path stay empty until the first save.
    QVERIFY(!window->CurrentNoteItem());
    QVERIFY(window->CurrentFilePath().isEmpty());
    // The lists offer the index's names, never "All".
    QStringList categories;
    for (int i = 0; i < c.theCategory->count(); ++i) {
        categories << c.theCategory->itemText(i);
    }
    QVERIFY2(categories.contains(QStringLiteral("Work")), qPrintable(categories.join(',')));
    QVERIFY(!categories.contains(QStringLiteral("All"), Qt::CaseInsensitive));
    // Two new windows opened in the window case, so the focus is checked only where a single one
    // did.
    if (setup != QLatin1String("window")) {
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(c.theCategory));
    }
}

// The rows sit on both sides of the limit of 99 characters: a letter at 98 gives 99, a letter at
// 99 changes nothing. Colons are refused at any length, as they separate the parts of a note's
// path. A key of 0 means that the text column is sent instead. Keys that add nothing are tried at
// the full length too.
void TestNoteWindowEditing::headerKeys_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text"); // a non-ASCII character sent on its own
    QTest::addColumn<int>("lengthAfter");
    QTest::addColumn<int>("caretAfter");
    QTest::newRow("colon in the category") << "theCategory" << 3 << int(Qt::Key_Colon) << "" << 3 << 3;
    QTest::newRow("colon in the title") << "theTitle" << 0 << int(Qt::Key_Colon) << "" << 0 << 0;
    QTest::newRow("letter at 98") << "theTitle" << 98 << int(Qt::Key_A) << "" << 99 << 99;
    QTest::newRow("letter at 99") << "theTitle" << 99 << int(Qt::Key_A) << "" << 99 << 99;
    QTest::newRow("blank at 99") << "theCategory" << 99 << int(Qt::Key_Space) << "" << 99 << 99;
    QTest::newRow("non-ASCII at 98") << "theCategory" << 98 << 0 << QString::fromUtf8("\xc3\xa9") << 99 << 99;
    QTest::newRow("non-ASCII at 99") << "theCategory" << 99 << 0 << QString::fromUtf8("\xc3\xa9") << 99 << 99;
    QTest::newRow("backspace at 99") << "theTitle" << 99 << int(Qt::Key_Backspace) << "" << 98 << 98;
    QTest::newRow("left arrow at 99") << "theTitle" << 99 << int(Qt::Key_Left) << "" << 99 << 98;
    QTest::newRow("delete at 99") << "theCategory" << 99 << int(Qt::Key_Delete) << "" << 99 << 0;
}

// Fills one header field to an exact length, sends a single key and compares the length and the
// caret afterwards.
void TestNoteWindowEditing::headerKeys()
{
    QFETCH(QString, field);
    QFETCH(int, length);
    QFETCH(int, key);
    QFETCH(QString, text);
    NoteWindow* window = newNote();
    QVERIFY(window);
    // The row's field name is the box's object name, so renaming the widget breaks the lookup.
    auto* box = window->findChild<QComboBox*>(field);
    QVERIFY(box);
    box->setFocus();
    QTRY_VERIFY(box->lineEdit()->hasFocus());
    // Set by code, so the starting length does not depend on the key handling under test.
    box->lineEdit()->setText(QString(length, QLatin1Char('x')));
    // Delete is tried at the start, where it would take a character.
    box->lineEdit()->setCursorPosition(key == Qt::Key_Delete ? 0 : length);
    if (key) {
        QTest::keyClick(box->lineEdit(), Qt::Key(key));
    } else {
        // A character without a key code of its own is delivered as the event's text, with an
        // unknown key. The limit must then hold on the text, as there is no key to judge by.
        QTest::sendKeyEvent(QTest::KeyAction::Click, box->lineEdit(), Qt::Key_unknown, text, Qt::NoModifier);
    }
    QTEST(int(box->currentText().size()), "lengthAfter");
    QTEST(box->lineEdit()->cursorPosition(), "caretAfter");
    // Holds for every row, as none of them starts with a colon.
    QVERIFY(!box->currentText().contains(QLatin1Char(':')));
}

// Nine edits at each of three lengths give 27 rows. The longest, 98, is one below the header's
// limit of 99. The edit text is taken apart by longTitleEdits(), so its wording matters: the word
// or number after the blank is the count of key presses.
void TestNoteWindowEditing::longTitleEdits_data()
{
    QTest::addColumn<int>("length"); // of the title the new window takes from the preview
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("after"); // "" the box empty; "Plans"; "title": the title unchanged; "title-1": one less
    const QList<int> lengths { 12, 63, 98 };
    for (const int length : lengths) {
        const QByteArray n = QByteArray::number(length);
        // clang-format off
        QTest::newRow(n + " characters, all selected and typed over") << length << "select all, type" << "Plans";
        QTest::newRow(n + " characters, all selected and deleted") << length << "select all, Delete" << "";
        QTest::newRow(n + " characters, all selected and backspaced") << length << "select all, Backspace" << "";
        QTest::newRow(n + " characters, all selected and its first word typed") << length << "select all, type Sowing" << "Sowing";
        QTest::newRow(n + " characters, Backspaces from the end, one more than it holds") << length << "Backspace all" << "";
        QTest::newRow(n + " characters, Delete at the start, 100 times") << length << "Delete 100" << "";
        QTest::newRow(n + " characters, one Backspace") << length << "Backspace 1" << "title-1";
        QTest::newRow(n + " characters, focus by Tab, then typed") << length << "Tab, type" << "Plans";
        QTest::newRow(n + " characters, its first word typed, an offered title picked") << length << "select all, pick" << "an offer";
        // clang-format on
    }
}

// A title taken over from the main window, at any length, is edited as typed:
// the box's completion offers the index's titles, never overrides the keys.
void TestNoteWindowEditing::longTitleEdits()
{
    // The title is made and filed first, then previewed so that the new window takes it over, then
    // edited with keys as the row says.
    QFETCH(int, length);
    QFETCH(QString, edit);
    QFETCH(QString, after);
    // A title of that length, and another that begins as it does, for the completion to offer.
    QString title = QStringLiteral("Sowing plan for the kitchen garden, beds one to four, and the greenhouse")
                        .leftJustified(length, QLatin1Char('x'), true);
    // A title ending in a blank is avoided. The sentence has 72 characters: cut to 12 it is
    // "Sowing plan " and becomes "Sowing planx", cut to 63 it ends in "the g", and for 98 it is
    // filled up with 26 letters x.
    if (title.endsWith(QLatin1Char(' '))) {
        title.back() = QLatin1Char('x');
    }
    // The second title shares at most 90 characters with the first. From 98 it comes to 96
    // characters with " (old)" added, so it still fits within the limit of 99.
    for (const QString& each : { title, title.left(90) + QStringLiteral(" (old)") }) {
        // Rows of the same length use the same two notes, so they are brought in only once. A
        // negative row means that the title is not listed yet.
        if (m_f->rowOf(each) < 0) {
            m_f->app().Event_OpenDocument(m_f->outsideNote(each));
        }
    }
    m_f->showAll();
    QTRY_VERIFY(m_f->rowOf(title) >= 0);
    m_f->preview(title);
    QTRY_COMPARE(m_f->main->controls().theTitleDisplay->text(), title);
    NoteWindow* window = newNote();
    QVERIFY(window);
    QLineEdit* box = window->controls().theTitle->lineEdit();
    QCOMPARE(box->text(), title);

    if (edit.startsWith(QLatin1String("Tab"))) {
        // From the category to the title, as a user goes.
        QTRY_VERIFY(window->controls().theCategory->lineEdit()->hasFocus());
        QTest::keyClick(window->controls().theCategory->lineEdit(), Qt::Key_Tab);
        QTRY_VERIFY(box->hasFocus());
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, QStringLiteral("Plans"));
    } else {
        // The click leaves the caret where the mouse hit. The edits that count key presses
        // therefore go to End or Home first.
        QTest::mouseClick(box, Qt::LeftButton);
        QTRY_VERIFY(box->hasFocus());
        if (edit.startsWith(QLatin1String("select all"))) {
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QCOMPARE(box->selectedText(), title);
        }
        if (edit == QLatin1String("select all, type")) {
            QTest::keyClicks(box, QStringLiteral("Plans"));
        } else if (edit == QLatin1String("select all, Delete")) {
            QTest::keyClick(box, Qt::Key_Delete);
        } else if (edit == QLatin1String("select all, Backspace")) {
            QTest::keyClick(box, Qt::Key_Backspace);
        } else if (edit == QLatin1String("select all, type Sowing")) {
            // Both filed titles begin with this word. The box must still hold just these six
            // letters, so a completion that filled in the rest would fail the row.
            QTest::keyClicks(box, QStringLiteral("Sowing"));
        } else if (edit == QLatin1String("select all, pick")) {
            QTest::keyClicks(box, QStringLiteral("Sowing"));
            // The titles that begin so are offered below the box; the first is taken.
            QAbstractItemView* offers = box->completer() ? box->completer()->popup() : nullptr;
            // Checked right after the typing: the offers must be open before keys can be sent to
            // their list.
            QVERIFY(offers && offers->isVisible());
            QVERIFY(offers->model()->rowCount() >= 1);
            QTest::keyClick(offers, Qt::Key_Down);
            QTest::keyClick(offers, Qt::Key_Return);
        } else if (edit.startsWith(QLatin1String("Backspace"))) {
            QTest::keyClick(box, Qt::Key_End);
            // "Backspace all" gives "all" and so length + 1 presses, the last of them on an empty
            // box. "Backspace 1" gives one press.
            const QString count = edit.section(QLatin1Char(' '), 1);
            for (int i = count == QLatin1String("all") ? length + 1 : count.toInt(); i > 0; --i) {
                QTest::keyClick(box, Qt::Key_Backspace);
            }
        } else if (edit.startsWith(QLatin1String("Delete"))) {
            QTest::keyClick(box, Qt::Key_Home);
            // The 100 presses exceed the longest title of 98, so the last ones find the box empty
            // and must do no harm.
            for (int i = edit.section(QLatin1Char(' '), 1).toInt(); i > 0; --i) {
                QTest::keyClick(box, Qt::Key_Delete);
            }
        }
    }

    if (after == QLatin1String("an offer")) {
        // Notes from rows of other lengths begin with the same word, so the first offer need not
        // be this row's title. It is enough that the box holds a listed title that goes on after
        // "Sowing".
        QVERIFY2(box->text().startsWith(QLatin1String("Sowing "))
                     && window->controls().theTitle->findText(box->text()) >= 0,
                 qPrintable(box->text()));
        return;
    }
    const QString expected = after == QLatin1String("title") ? title
        : after == QLatin1String("title-1")                  ? title.chopped(1)
                                                             : after;
    QCOMPARE(box->text(), expected);
    // What the box holds is what the window files, also once the user moves on.
    QTest::keyClick(box, Qt::Key_Tab);
    QCOMPARE(window->titleText(), expected);
}

// The modifiers travel as a plain int, since that is the column's type, and are turned back into
// Qt's flags when the key is sent.
void TestNoteWindowEditing::ctrlTabLeavesTheText_data()
{
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Ctrl+Tab") << int(Qt::ControlModifier);
    QTest::newRow("Ctrl+Shift+Tab") << int(Qt::ControlModifier | Qt::ShiftModifier);
}

// In both directions the focus must leave the text, stay in the same window and put no tab into
// the note.
void TestNoteWindowEditing::ctrlTabLeavesTheText()
{
    QFETCH(int, modifiers);
    NoteWindow* window = newNote();
    QVERIFY(window);
    SpellCheckEditField* notes = window->controls().theNotes;
    typeInto(notes, QStringLiteral("ab"));
    QVERIFY(notes->hasFocus());
    QTest::keyClick(notes, Qt::Key_Tab, Qt::KeyboardModifiers(modifiers));
    QVERIFY(!notes->hasFocus());
    QCOMPARE(QApplication::focusWidget()->window(), window);
    QCOMPARE(notes->toPlainText(), QStringLiteral("ab"));
    // Tab alone types a tab.
    notes->setFocus();
    notes->moveCursor(QTextCursor::End);
    QTest::keyClick(notes, Qt::Key_Tab);
    QVERIFY(notes->hasFocus());
    QCOMPARE(notes->toPlainText(), QStringLiteral("ab\t"));
}

// Follows one note from blank to stored to updated, and compares the window's state with what is
// on disk and in the index at each save.
void TestNoteWindowEditing::typingSavesThroughTheToolbar()
{
    NoteWindow* window = newNote();
    QVERIFY(window);
    const NoteWindowControls& c = window->controls();
    QVERIFY(!saveEnabled(window));
    typeInto(c.theCategory->lineEdit(), QStringLiteral("Home"));
    // A category alone does not make the note dirty. Once a title is there as well, the note can
    // be filed and counts as changed.
    QVERIFY(!window->state().shown.isNoteDirty);
    typeInto(c.theTitle->lineEdit(), QStringLiteral("Gamma"));
    QVERIFY(window->state().shown.isNoteDirty);
    typeInto(c.theNotes, QStringLiteral("Hello world"));
    QVERIFY(saveEnabled(window));
    // Sets up the check after the save: the caret stands in the middle of the text while the focus
    // is in the title. Saving must bring the focus back to the text and leave the caret at 5.
    QTextCursor caret = c.theNotes->textCursor();
    caret.setPosition(5);
    c.theNotes->setTextCursor(caret);
    c.theTitle->setFocus();

    button(window, QStringLiteral("Save"))->trigger();

    QVERIFY(m_f->dialogs->notices.isEmpty());
    QVERIFY(!window->state().shown.isNoteDirty);
    QVERIFY(!saveEnabled(window));
    QVERIFY(window->CurrentNoteItem());
    const QString path = window->CurrentFilePath();
    // The path is made of parts divided by colons, category first and title second. Only the
    // beginning is compared, as more follows.
    QVERIFY(path.startsWith(QStringLiteral(":Home:Gamma:"), Qt::CaseInsensitive));
    // A dialog object of its own, so anything the reader reports does not mix with the notices the
    // application recorded.
    ScriptedDialogs quiet;
    // Read back from disk, so the check does not rest on what the window still holds in memory.
    const std::optional<NoteItem> stored = NoteFileReader(m_f->app().QuillmarDocsPath, quiet).MakeNoteItemFromXML(path);
    QVERIFY(stored);
    QCOMPARE(stored->Note, QStringLiteral("Hello world"));
    QCOMPARE(stored->Category, QStringLiteral("Home"));
    QVERIFY(m_f->index()->GetPathIndex(path) >= 0);
    // The index must list the new title under its category, not just know the path.
    QVERIFY(m_f->index()->GetFamily(1, QStringLiteral("Home")).contains(QStringLiteral("Gamma")));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(c.theNotes));
    QCOMPARE(c.theNotes->textCursor().position(), 5);
    // The next change is an update of the same note.
    typeInto(c.theNotes, QStringLiteral("!"));
    QVERIFY(saveEnabled(window));
    window->TB_Action(QStringLiteral("Save"));
    // An unchanged path shows that the second save wrote over the same note and did not file
    // another.
    QCOMPARE(window->CurrentFilePath(), path);
    QCOMPARE(NoteFileReader(m_f->app().QuillmarDocsPath, quiet).MakeNoteItemFromXML(path)->Note,
             QStringLiteral("Hello! world"));
    QVERIFY(!saveEnabled(window));
}

// A save tried while the index loads must be turned down with a single notice, leave the note
// dirty and write nothing.
void TestNoteWindowEditing::saveRefusedWhileLoading()
{
    NoteWindow* window = newNote();
    QVERIFY(window);
    const NoteWindowControls& c = window->controls();
    typeInto(c.theCategory->lineEdit(), QStringLiteral("Home"));
    typeInto(c.theTitle->lineEdit(), QStringLiteral("Delta"));
    QVERIFY(saveEnabled(window));
    // Set only after the typing, so just the save meets a loading index. cleanup() clears it
    // again.
    m_f->main->state().isIndexLoading = true;

    window->TB_Action(QStringLiteral("save"));

    QCOMPARE(m_f->dialogs->notices.size(), 1);
    QCOMPARE(m_f->dialogs->notices.first().message,
             QStringLiteral("Notes cannot be saved while the index is loading.  Wait until the index is fully "
                            "loaded and save again."));
    QVERIFY(window->state().shown.isNoteDirty);
    QVERIFY(saveEnabled(window));
    // A plain note is kept in a folder named category, then title. Its absence shows that the
    // refusal came before any writing.
    QVERIFY(!QDir(m_f->app().QuillmarDocsPath + QStringLiteral("/Home/Delta")).exists());
}

// Each row names a kind of window, the answers queued for it, the one question expected and the
// outcome. No answers and an empty question mean that the window must close without asking. A
// window with both names asks whether to save; one with only text or only a category cannot be
// filed and asks whether to go on closing.
void TestNoteWindowEditing::closing_data()
{
    QTest::addColumn<QString>("setup"); // "changed", "changed locked", "text only", "category only", "stored"
    QTest::addColumn<bool>("loading");
    QTest::addColumn<QList<Answer>>("answers");
    QTest::addColumn<QString>("question");
    QTest::addColumn<bool>("staysOpen");
    QTest::addColumn<bool>("written");
    // The save question names the window's note: filled in from its fields.
    const QString save = QStringLiteral("save");
    const QString loadingQuestion = QStringLiteral("You cannot save while the index is loading.");
    const QString cont = CloseQuestion::continueMessage();
    // clang-format off
    QTest::newRow("Save, saved") << "changed" << false << QList<Answer> { Answer::Save } << save << false << true;
    QTest::newRow("Save, refused") << "changed locked" << false << QList<Answer> { Answer::Save } << save << true << false;
    QTest::newRow("Don't Save") << "changed" << false << QList<Answer> { Answer::DontSave } << save << false << false;
    QTest::newRow("Cancel") << "changed" << false << QList<Answer> { Answer::Cancel } << save << true << false;
    QTest::newRow("loading, Cancel Close") << "changed" << true << QList<Answer> { Answer::Cancel } << loadingQuestion << true << false;
    QTest::newRow("loading, Close Without Saving") << "changed" << true << QList<Answer> { Answer::CloseWithoutSaving } << loadingQuestion << false << false;
    QTest::newRow("text only, No") << "text only" << false << QList<Answer> { Answer::No } << cont << true << false;
    QTest::newRow("text only, Yes") << "text only" << false << QList<Answer> { Answer::Yes } << cont << false << false;
    QTest::newRow("category without a title asks") << "category only" << false << QList<Answer> { Answer::No } << cont << true << false;
    QTest::newRow("empty new note closes") << "empty" << false << QList<Answer>() << "" << false << false;
    QTest::newRow("proposed and untouched closes") << "proposed" << false << QList<Answer>() << "" << false << false;
    QTest::newRow("proposed, then typed in, asks") << "proposed typed" << false << QList<Answer> { Answer::DontSave } << save << false << false;
    QTest::newRow("proposed, then a status clicked, asks") << "proposed status" << false << QList<Answer> { Answer::Cancel } << save << true << false;
    QTest::newRow("proposed, a key typed and taken back, closes") << "proposed undone" << false << QList<Answer>() << "" << false << false;
    QTest::newRow("unchanged stored note closes") << "stored" << false << QList<Answer>() << "" << false << false;
    // clang-format on
}

// Builds the window the row describes, queues its answers, closes it and checks the question, the
// window and the disk.
void TestNoteWindowEditing::closing()
{
    QFETCH(QString, setup);
    QFETCH(bool, loading);
    QFETCH(QList<Answer>, answers);
    QFETCH(QString, question);
    QFETCH(bool, staysOpen);
    QFETCH(bool, written);
    // Comes before the window is opened, because a new note takes its proposal from the preview at
    // that moment.
    if (setup.startsWith(QLatin1String("proposed"))) {
        // The new window takes Work and Alpha from the preview.
        m_f->preview(QStringLiteral("Alpha"));
        QTRY_COMPARE(m_f->main->controls().theTitleDisplay->text(), QStringLiteral("Alpha"));
    }
    NoteWindow* window = setup == QLatin1String("stored") ? m_f->edit(QStringLiteral("Beta")) : newNote();
    QVERIFY(window);
    const NoteWindowControls& c = window->controls();
    if (setup.startsWith(QLatin1String("proposed"))) {
        QCOMPARE(window->titleText(), QStringLiteral("Alpha"));
        // Fileable as proposed: Save is offered from the start.
        QVERIFY(saveEnabled(window));
    }
    if (setup == QLatin1String("proposed typed")) {
        typeInto(c.theNotes, QStringLiteral("words"));
    } else if (setup == QLatin1String("proposed status")) {
        QTest::mouseClick(c.theStatus1, Qt::LeftButton);
    } else if (setup == QLatin1String("proposed undone")) {
        // End puts the caret behind the proposed title, so the key adds to it: "Alpha", "Alphax",
        // and "Alpha" again. The window then counts as untouched and closes without a question.
        c.theTitle->lineEdit()->setFocus();
        QTest::keyClick(c.theTitle->lineEdit(), Qt::Key_End);
        QTest::keyClick(c.theTitle->lineEdit(), Qt::Key_X);
        QCOMPARE(window->titleText(), QStringLiteral("Alphax"));
        QTest::keyClick(c.theTitle->lineEdit(), Qt::Key_Backspace);
        QCOMPARE(window->titleText(), QStringLiteral("Alpha"));
    }
    // Built from the row's name with everything but word characters removed: "Don't Save" gives
    // "CloseDontSave". Each row thus looks for its own folder, and a note saved by another row
    // cannot satisfy the check.
    const QString title = QStringLiteral("Close%1").arg(QTest::currentDataTag()).remove(QRegularExpression("\\W"));
    if (setup.startsWith(QLatin1String("changed"))) {
        typeInto(c.theCategory->lineEdit(), QStringLiteral("Home"));
        typeInto(c.theTitle->lineEdit(), title);
        typeInto(c.theNotes, QStringLiteral("words"));
        if (setup.endsWith(QLatin1String("locked"))) {
            // A note marked encrypted cannot be saved while the notes are locked.
            QVERIFY(!m_f->app().noteCipher().isUnlocked());
            c.theEncryption->setChecked(true);
        }
        QVERIFY(window->state().shown.isNoteDirty);
    } else if (setup == QLatin1String("text only")) {
        typeInto(c.theNotes, QStringLiteral("words"));
    } else if (setup == QLatin1String("category only")) {
        typeInto(c.theCategory->lineEdit(), QStringLiteral("Home"));
    }
    // Set after the typing and right before the close, so the index counts as loading only for the
    // question.
    m_f->main->state().isIndexLoading = loading;
    for (const Answer answer : answers) {
        m_f->dialogs->answerChoice(answer);
    }
    // The window is deleted some time after it closes, and this pointer then turns null. The plain
    // pointer must not be used on that path.
    QPointer<NoteWindow> watched(window);
    // Worked out before the close, while the fields can still be read. The message names the note
    // by its category, title and text.
    if (question == QLatin1String("save")) {
        question = CloseQuestion::saveMessage(
            CloseQuestion::noteName(window->categoryText(), window->titleText(), window->notesText()));
    }

    const bool closed = window->close();

    QCOMPARE(closed, !staysOpen);
    QVERIFY(m_f->dialogs->allAnswersUsed());
    // When nothing was asked, this compares an empty string with the row's empty question, so an
    // unexpected question fails here too.
    QCOMPARE(m_f->dialogs->asked.isEmpty() ? QString() : m_f->dialogs->asked.first().message, question);
    if (staysOpen) {
        QVERIFY(watched && watched->isVisible());
        // The controls belong to the window, so they are read only where it stayed open. Of the
        // rows that stay open, these two typed nothing into the text; in the others the words must
        // still be there.
        QCOMPARE(c.theNotes->toPlainText().isEmpty(),
                 setup == QLatin1String("category only") || setup == QLatin1String("proposed status"));
        if (setup.startsWith(QLatin1String("changed"))) {
            QVERIFY(window->state().shown.isNoteDirty);
            QVERIFY(saveEnabled(window));
        }
    } else {
        // Closing does not delete the window at once, so its end is waited for.
        QTRY_VERIFY(!watched);
    }
    QCOMPARE(QDir(m_f->app().QuillmarDocsPath + QStringLiteral("/Home/") + title).exists(), written);
    m_f->dialogs->notices.clear();
}

// Quitting has to pass the question of each changed window. One Cancel must stop it before the
// application announces that it quits, with both windows still open and the note still dirty.
void TestNoteWindowEditing::quitStopsOnCancel()
{
    NoteWindow* window = newNote();
    QVERIFY(window);
    typeInto(window->controls().theCategory->lineEdit(), QStringLiteral("Home"));
    typeInto(window->controls().theTitle->lineEdit(), QStringLiteral("Quitting"));
    // Set up before quit(), or a signal sent during the call would be missed.
    QSignalSpy quitting(&m_f->app(), &App::quitting);
    m_f->dialogs->answerChoice(Answer::Cancel);

    m_f->app().quit();

    QVERIFY(m_f->dialogs->allAnswersUsed());
    QCOMPARE(quitting.size(), 0);
    QVERIFY(window->isVisible());
    QVERIFY(m_f->main->isVisible());
    QVERIFY(window->state().shown.isNoteDirty);
}

// Being dirty is judged against the stored values and not by whether anything was clicked: Open to
// Closed and back to Open leaves the note clean, and so does ticking the flag twice.
void TestNoteWindowEditing::statusAndFlag()
{
    NoteWindow* window = m_f->edit(QStringLiteral("Alpha"));
    QVERIFY(window);
    const NoteWindowControls& c = window->controls();
    QCOMPARE(window->selectedStatus(), 0);
    QVERIFY(!window->state().shown.isNoteDirty);
    QVERIFY(!saveEnabled(window));

    QTest::mouseClick(c.theStatus1, Qt::LeftButton);
    QCOMPARE(window->selectedStatus(), 1);
    QVERIFY(window->state().shown.isNoteDirty);
    QVERIFY(saveEnabled(window));
    QTest::mouseClick(c.theStatus0, Qt::LeftButton);
    QVERIFY(!window->state().shown.isNoteDirty);
    QVERIFY(!saveEnabled(window));

    QTest::mouseClick(c.theFlagged, Qt::LeftButton);
    QVERIFY(c.theFlagged->isChecked());
    QVERIFY(window->state().shown.isNoteDirty);
    QTest::mouseClick(c.theFlagged, Qt::LeftButton);
    // Back as stored: clean again, and the touched fields start afresh.
    QVERIFY(!window->state().shown.isNoteDirty);
    QVERIFY(window->state().shown.ModFieldNames.isEmpty());

    // With another edit standing, two clicks list the flag once.
    typeInto(c.theNotes, QStringLiteral("x"));
    QTest::mouseClick(c.theFlagged, Qt::LeftButton);
    QTest::mouseClick(c.theFlagged, Qt::LeftButton);
    // The two clicks cancel out, yet the flag stays in the list because the typed text keeps the
    // note dirty. A second click must not add the name again.
    QCOMPARE(window->state().shown.ModFieldNames.count(QStringLiteral("theFlagged")), 1);
    QVERIFY(window->state().shown.isNoteDirty);
    QVERIFY(saveEnabled(window));
}

// Moving the focus through the category box must not count as an edit while the name in it stays
// the same.
void TestNoteWindowEditing::leavingTheNamesChangesNothing()
{
    NoteWindow* window = m_f->edit(QStringLiteral("Alpha"));
    QVERIFY(window);
    const NoteWindowControls& c = window->controls();
    const QString category = c.theCategory->currentText();
    // Places the note's own category between two others, so the list holds real alternatives to
    // it.
    QStringList names { QStringLiteral("Aardvarks"), category, QStringLiteral("Zebras") };
    NoteWindow::PopulateComboBox(*c.theCategory, names, true, false);
    // Focus changes take full effect only in the active window, so the test activates it and waits
    // before going on.
    window->activateWindow();
    c.theCategory->setFocus();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QTRY_VERIFY(c.theCategory->hasFocus());
    // The box reports the listed name as chosen when the focus leaves it.
    c.theNotes->setFocus();
    QTRY_VERIFY(c.theNotes->hasFocus());
    QVERIFY(!window->state().shown.isNoteDirty);
    QVERIFY(!saveEnabled(window));

    // Choosing another listed name is a change.
    c.theCategory->setFocus();
    // The text is set by code, and it is leaving the box that turns it into a choice. The dirty
    // flag is therefore waited for only after the focus has moved.
    c.theCategory->setEditText(QStringLiteral("Zebras"));
    c.theNotes->setFocus();
    QTRY_VERIFY(window->state().shown.isNoteDirty);
}

// Only the right password lets the tick stand. The other rows stop the unlocking at different
// points: at the application's prompt, at the key store's own prompt, or before any prompt because
// the index is loading.
void TestNoteWindowEditing::encryptedWhileLocked_data()
{
    QTest::addColumn<QString>("answer"); // the password typed; empty: Cancel
    QTest::addColumn<bool>("loading");
    QTest::addColumn<bool>("keyStoreCancels"); // the key store's own prompt is cancelled
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<QString>("told"); // the one message shown; empty: none
    const QString cancelled = NoteWindowEditing::encryptionCancelledMessage();
    // clang-format off
    QTest::newRow("right password") << s_password << false << false << true << QString();
    QTest::newRow("Cancel") << QString() << false << false << false << cancelled;
    QTest::newRow("the key store's prompt cancelled") << QString() << false << true << false << cancelled;
    QTest::newRow("refused while loading") << QString() << true << false << false << MainWindowLock::loadingMessage();
    // clang-format on
}

// Ticking the encryption box while the notes are locked starts an unlock, and the tick stands only
// if that succeeds.
void TestNoteWindowEditing::encryptedWhileLocked()
{
    QFETCH(QString, answer);
    QFETCH(bool, loading);
    QFETCH(bool, keyStoreCancels);
    QFETCH(QString, told);
    NoteWindow* window = m_f->edit(QStringLiteral("Beta"));
    QVERIFY(window);
    QVERIFY(!m_f->app().noteCipher().isUnlocked());
    QCheckBox* box = window->controls().theEncryption;
    m_f->keys->setStoredPassword(s_password);
    // A password answer is queued only where the prompt will come up. In the other rows it would
    // stay unused and fail the check in cleanup(). An empty answer is passed on as no value, which
    // stands for Cancel.
    if (keyStoreCancels) {
        m_f->keys->failNext(KeyStoreStatus::UserCancelled);
    } else if (!loading) {
        m_f->dialogs->answer(ScriptedDialogs::Kind::Password,
                             answer.isEmpty() ? std::nullopt : std::optional<QString>(answer));
    }
    m_f->main->state().isIndexLoading = loading;
    // Watching starts before the click, since the unlock may finish within it or only later. The
    // check below accepts either.
    QSignalSpy finished(&m_f->main->lock(), &MainWindowLock::lockToggleFinished);

    QTest::mouseClick(box, Qt::LeftButton);

    // The box waits for the lock's answer, whenever it comes.
    QVERIFY(finished.size() == 1 || finished.wait(5000));
    QFETCH(bool, ticked);
    QTRY_COMPARE(box->isChecked(), ticked);
    QVERIFY(box->isEnabled());
    QCOMPARE(m_f->app().noteCipher().isUnlocked(), ticked);
    // The box counts as touched in every row, but the note is dirty only where the tick stood. A
    // cancelled unlock leaves nothing to save.
    QVERIFY(window->state().shown.ModFieldNames.contains(QStringLiteral("theEncryption")));
    QCOMPARE(window->state().shown.isNoteDirty, ticked);
    QCOMPARE(m_f->dialogs->notices.size(), told.isEmpty() ? 0 : 1);
    if (!told.isEmpty()) {
        QCOMPARE(m_f->dialogs->notices.first().message, told);
    }
    // The cipher is shared, and the next row needs it locked. The ticked note is still dirty, so
    // locking asks about it; the answer has to be queued before the toggle.
    if (ticked) {
        // Locked again for the next row; the changed note is not saved.
        m_f->main->state().isIndexLoading = false;
        m_f->dialogs->answerChoice(Answer::DontSave);
        QSignalSpy locked(&m_f->main->lock(), &MainWindowLock::lockToggleFinished);
        m_f->main->lock().requestToggle(MainWindowLock::Road::Command);
        QVERIFY(locked.size() == 1 || locked.wait(5000));
        QVERIFY(!m_f->app().noteCipher().isUnlocked());
    }
}

// An attended lock asks and takes the answer; an unattended one has no answer queued and saves by
// itself. That save works only with the notes unlocked, so the row without unlocking first shows a
// failed save holding the lock back.
void TestNoteWindowEditing::lockAsksAboutAChangedEncryptedNote_data()
{
    QTest::addColumn<bool>("unattended");
    QTest::addColumn<bool>("unlockFirst");
    QTest::addColumn<std::optional<Answer>>("answer");
    QTest::addColumn<bool>("ready");
    QTest::addColumn<bool>("written");
    QTest::newRow("Cancel keeps the notes unlocked")
        << false << false << std::optional(Answer::Cancel) << false << false;
    QTest::newRow("Don't Save lets the lock go on")
        << false << false << std::optional(Answer::DontSave) << true << false;
    QTest::newRow("idle lock saves without asking") << true << true << std::optional<Answer>() << true << true;
    QTest::newRow("idle lock held back by a failed save") << true << false << std::optional<Answer>() << false << false;
}

// Makes a changed note marked as encrypted, calls prepareForLock() directly and checks whether the
// lock may go on and what became of the note.
void TestNoteWindowEditing::lockAsksAboutAChangedEncryptedNote()
{
    QFETCH(bool, unattended);
    QFETCH(bool, unlockFirst);
    QFETCH(std::optional<Answer>, answer);
    if (unlockFirst) {
        m_f->keys->setStoredPassword(s_password);
        m_f->dialogs->answer(ScriptedDialogs::Kind::Password, s_password);
        QSignalSpy unlocked(&m_f->main->lock(), &MainWindowLock::lockToggleFinished);
        m_f->main->lock().requestToggle(MainWindowLock::Road::Command);
        QVERIFY(unlocked.size() == 1 || unlocked.wait(5000));
        QVERIFY(m_f->app().noteCipher().isUnlocked());
    }
    NoteWindow* window = newNote();
    QVERIFY(window);
    const NoteWindowControls& c = window->controls();
    typeInto(c.theCategory->lineEdit(), QStringLiteral("Home"));
    // Named after the row as in closing(), so the rows do not share a title.
    const QString title = QStringLiteral("Locking%1").arg(QTest::currentDataTag()).remove(QRegularExpression("\\W"));
    typeInto(c.theTitle->lineEdit(), title);
    typeInto(c.theNotes, QStringLiteral("secret words"));
    c.theEncryption->setChecked(true);
    QVERIFY(window->state().shown.isNoteDirty);
    if (answer) {
        m_f->dialogs->answerChoice(*answer);
    }

    const bool result = window->prepareForLock(unattended);

    QVERIFY(m_f->dialogs->allAnswersUsed());
    QTEST(result, "ready");
    // An encrypted note is filed under sealed names: found by the path it was saved at.
    const QString path = window->CurrentFilePath();
    // A note that was never saved has an empty path, which counts as not written. Otherwise the
    // colons become slashes: a path of the form ":A:B" is looked up as "/A/B" below the notes
    // folder.
    QTEST(!path.isEmpty() && QFileInfo::exists(m_f->app().QuillmarDocsPath + QString(path).replace(':', '/')),
          "written");
    // After a save the note is clean. It stays dirty when the lock is held back, and also after
    // Don't Save, which lets the lock go on without storing anything. With no answer given, the
    // comparison with DontSave is false.
    QCOMPARE(window->state().shown.isNoteDirty, !result || answer == Answer::DontSave);
    QCOMPARE(saveEnabled(window), window->state().shown.isNoteDirty);
    m_f->dialogs->notices.clear();
    // Carries the lock through, which also leaves the shared cipher locked for the tests that
    // follow.
    if (unlockFirst) {
        QSignalSpy locked(&m_f->main->lock(), &MainWindowLock::lockToggleFinished);
        m_f->main->lock().requestToggle(MainWindowLock::Road::Command);
        QVERIFY(locked.size() == 1 || locked.wait(5000));
        QVERIFY(!m_f->app().noteCipher().isUnlocked());
        // The saved encrypted note's texts left the window with the key.
        QVERIFY(window->isEmptiedByLock());
        QVERIFY(window->controls().theNotes->toPlainText().isEmpty());
    }
}

// Opens the attachment list, drags the knob between list and text past both ends and to a middle
// position, then hides and shows the list to see that its height is remembered.
void TestNoteWindowEditing::divider()
{
    NoteWindow* window = m_f->edit(QStringLiteral("Alpha"));
    QVERIFY(window);
    const NoteWindowControls& c = window->controls();
    QCOMPARE(window->state().LastAttListBoxHeight, 100);
    QTest::mouseClick(c.AttDisclosure, Qt::LeftButton);
    QVERIFY(!c.AttListBox->isHidden());
    QVERIFY(!c.KnobCanvas->isHidden());
    QCOMPARE(c.AttListBox->height(), 100);
    // The text starts 11 pixels below the knob's top, and the knob's top lies 7 below the list. A
    // list 100 tall therefore puts the text 118 below the list's top.
    QCOMPARE(c.KnobCanvas->y(), c.theNotes->y() - 11);
    const int listTop = c.AttListBox->y();
    const int notesBottom = c.theNotes->y() + c.theNotes->height();

    // A press 3 pixels into the knob keeps that offset through the drag.
    const QPoint press(c.KnobCanvas->x() + 5, c.KnobCanvas->y() + 3);
    QVERIFY(window->divider().MouseDown(press));
    QVERIFY(window->state().MouseDownInKnob);
    QCOMPARE(window->state().y_offset, 3);
    window->divider().MouseDrag(QPoint(press.x(), 0));
    // The pointer is held at least 70 below the list's top. Taking off the offset of 3 puts the
    // knob 67 below it, however far up the mouse goes.
    QCOMPARE(c.KnobCanvas->y(), listTop + 70 - 3);
    // Dragging moves only the text's upper edge; its lower edge stays put, so the window's content
    // keeps its size.
    QCOMPARE(c.theNotes->y() + c.theNotes->height(), notesBottom);
    window->divider().MouseDrag(QPoint(press.x(), 5000));
    // The same limit from below: the pointer stops 70 above the text's lower edge, and the knob
    // lies 3 higher still, at 73.
    QCOMPARE(c.KnobCanvas->y(), notesBottom - 70 - 3);
    QCOMPARE(c.theNotes->y() + c.theNotes->height(), notesBottom);
    // The list 150 tall: knob top at list top + 150 + the 7-pixel gap.
    window->divider().MouseDrag(QPoint(press.x(), listTop + 157 + 3));
    QCOMPARE(c.AttListBox->height(), 150);
    // Letting go ends the drag, and by then the height of 150 is the remembered one, used when the
    // list is shown again.
    window->divider().MouseUp();
    QVERIFY(!window->state().MouseDownInKnob);
    QCOMPARE(window->state().LastAttListBoxHeight, 150);

    QTest::mouseClick(c.AttDisclosure, Qt::LeftButton);
    QVERIFY(c.AttListBox->isHidden());
    QVERIFY(c.KnobCanvas->isHidden());
    // With the list and the knob hidden, the text moves up to 21 pixels below the disclosure's
    // top.
    QCOMPARE(c.theNotes->y(), c.AttDisclosure->y() + 21);
    QTest::mouseClick(c.AttDisclosure, Qt::LeftButton);
    QCOMPARE(c.AttListBox->height(), 150);

    // A press on no knob starts no drag.
    window->divider().MouseUp();
    // The press is accepted with true although no drag begins, so the return value does not tell
    // whether the knob was hit; MouseDownInKnob does.
    QVERIFY(window->divider().MouseDown(QPoint(2, 2)));
    QVERIFY(!window->state().MouseDownInKnob);
}

// A window's size goes to the main window as "width|height", and the next window opens with it.
void TestNoteWindowEditing::sizeReachesTheNextWindow()
{
    NoteWindow* first = m_f->edit(QStringLiteral("Alpha"));
    QVERIFY(first);
    first->resizeContent(QSize(700, 500));
    QTRY_COMPARE(first->contentSize(), QSize(700, 500));
    // Must be seen before the next window opens, as that one takes its size from this text.
    QTRY_COMPARE(m_f->main->state().CurrentNoteWindowSize, QStringLiteral("700|500"));
    NoteWindow* next = newNote();
    QVERIFY(next);
    QTRY_COMPARE(next->contentSize(), QSize(700, 500));
    // Opening the second window at the same size must leave the remembered text as it was.
    QCOMPARE(m_f->main->state().CurrentNoteWindowSize, QStringLiteral("700|500"));
}

// Checks the text of the mail link first, then that sending opens exactly one such link through
// the desktop services.
void TestNoteWindowEditing::emailNote()
{
    // The address may be empty, which leaves it to the mail program. The subject is the category
    // and the title joined by a hyphen.
    QCOMPARE(NoteWindow::mailUrl(QString(), QStringLiteral("Work"), QStringLiteral("Plan"), QStringLiteral("abc"))
                 .toString(QUrl::FullyEncoded),
             QStringLiteral("mailto:?subject=Work-Plan&body=abc"));
    // Characters with a meaning in a link have to be encoded, or they would cut the subject short:
    // "&" becomes %26 and "?" becomes %3F. Blanks become %20 and the carriage return %0D.
    QCOMPARE(NoteWindow::mailUrl(QStringLiteral("a@b.org"),
                                 QStringLiteral("R&D"),
                                 QStringLiteral("Plan ?"),
                                 QStringLiteral("line one\rline two"))
                 .toString(QUrl::FullyEncoded),
             QStringLiteral("mailto:a@b.org?subject=R%26D-Plan%20%3F&body=line%20one%0Dline%20two"));
    auto desktop = std::make_unique<FakeDesktopServices>();
    // Taken before the application receives the object, which it then owns. The fake stays in
    // place for the tests that run after this one.
    FakeDesktopServices* fake = desktop.get();
    m_f->app().setDesktopServices(std::move(desktop));
    NoteWindow* window = newNote();
    QVERIFY(window);
    window->EMailNote(QStringLiteral("a@b.org"), QStringLiteral("Work"), QStringLiteral("Plan"), QStringLiteral("abc"));
    QCOMPARE(fake->calls.size(), 1);
    QCOMPARE(fake->calls.at(0).operation, QStringLiteral("url"));
    QCOMPARE(fake->calls.at(0).arguments.first(), QStringLiteral("mailto:a@b.org?subject=Work-Plan&body=abc"));
}

// Saves two pictures beside the test program, one of a proposed new note and one of a changed
// stored note. Only the saving is checked, not how they look.
void TestNoteWindowEditing::screenshots()
{
    m_f->preview(QStringLiteral("Alpha"));
    QTRY_COMPARE(m_f->main->controls().theTitleDisplay->text(), QStringLiteral("Alpha"));
    NoteWindow* proposed = newNote();
    QVERIFY(proposed);
    QVERIFY(proposed->grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/notewindow-new.png")));
    dropWindows();

    NoteWindow* dirty = m_f->edit(QStringLiteral("Beta"));
    QVERIFY(dirty);
    typeInto(dirty->controls().theNotes, QStringLiteral(" and more"));
    QVERIFY(saveEnabled(dirty));
    QVERIFY(dirty->grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/notewindow-dirty.png")));
}

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TestNoteWindowEditing)
#include "tst_notewindowediting.moc"
