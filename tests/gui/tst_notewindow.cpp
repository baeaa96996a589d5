/*
 * Drives real note windows through the main window's opener and checks how they open, show a note,
 * lay themselves out, lock, cascade and close. One fixture with a main window, a folder of notes,
 * a scripted preview and scripted dialogs is created before the first test and shared by all of
 * them. A test builds a note item, opens it and reads the window's controls. Afterwards cleanup()
 * closes the windows and puts the shared state back, so what a test leaves elsewhere, such as
 * files or the cipher's lock, is still there for the next.
 */
#include "core/mainwin/BottomBarGeometry.h"
#include "core/notewin/NoteWindowDisplay.h"
#include "core/preview/PreviewCreatedDate.h"
#include "core/security/EncryptedFields.h"
#include "core/security/NoteCipher.h"
#include "gui/attachments/AttachmentListView.h"
#include "gui/browser/DetailsTableModel.h"
#include "gui/mainwin/BrowserRowCommands.h"
#include "gui/mainwin/NoteWindowOpener.h"
#include "gui/notewin/FindInNote.h"
#include "gui/notewin/NoteWindow.h"
#include "gui/notewin/NoteWindowTextTools.h"
#include "gui/text/SpellCheckEditField.h"
#include "gui/ui/controls/SearchFieldContainer.h"
#include "support/BrowserClicks.h"
#include "support/BrowserPaneFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

// Lets the enum travel in a QVariant, which is how Qt Test carries data columns from addColumn()
// to QFETCH.
Q_DECLARE_METATYPE(PreviewSink::FlushResult)

namespace {

// Note paths use colons and start with one. The fixture's native() turns them into real file paths
// where a test touches the disk.
const QString s_budget = QStringLiteral(":Work:Budget:budget.Quillmo");
const QString s_report = QStringLiteral(":Work:Old:report.Quillmo");
const QString s_roses = QStringLiteral(":Home:Garden:roses.Quillmo");

QList<NoteWindow*> openNoteWindows()
{
    // Hidden windows are left out, because a closed window can linger until its deletion is
    // processed. The order is not defined, so tests take first() just where one window is
    // expected.
    QList<NoteWindow*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<NoteWindow*>(widget); window && window->isVisible()) {
            windows.append(window);
        }
    }
    return windows;
}

void closeAll()
{
    // The loop runs over a list made beforehand, so closing windows does not disturb it.
    for (NoteWindow* window : openNoteWindows()) {
        // Closed without the save question: a test's edits are its own, and a
        // new note's window would ask before it drops what it proposes.
        window->state().shown.isNoteDirty = false;
        // No current note and not emptied by a lock means a window for a new note. It is hidden
        // and deleted directly, since close() would bring up the question. A window emptied by a
        // lock also has no current note but still belongs to one, so it closes normally.
        if (!window->CurrentNoteItem() && !window->isEmptiedByLock()) {
            window->hide();
            window->deleteLater();
        } else {
            window->close();
        }
    }
    // Waits with the event loop running. A failure here returns from this helper only, though the
    // test is still marked as failed.
    QTRY_VERIFY(openNoteWindows().isEmpty());
}

// Reads the display text of one column, top-level rows only. That is enough for flat lists such as
// the attachments.
QStringList column(const QAbstractItemView* list, int column)
{
    QStringList cells;
    const QAbstractItemModel* model = list->model();
    for (int i = 0; i < model->rowCount(); ++i) {
        cells.append(model->index(i, column).data().toString());
    }
    return cells;
}

// A stored note as the reader gives it.
NoteItem note(const QString& path, const QString& category, const QString& title, int status)
{
    // The values fit together: DisplayName repeats the first line, lines are separated by a
    // carriage return as in stored notes, and the creation date is the one that shownNote()
    // expects spelled out.
    NoteItem item;
    item.Path = path;
    item.Category = category;
    item.Title = title;
    item.DisplayName = QStringLiteral("First line");
    item.Note = QStringLiteral("First line\rThe second line of the note.");
    item.Status = status;
    item.CreationDateNum = QStringLiteral("2008-03-05 14:07:09");
    item.SearchString = QStringLiteral("[10]First line");
    return item;
}

} // namespace

class TestNoteWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void controlsByName();
    void opening_data();
    void opening();
    void creationNumbersRise();
    void escapeCloses();
    void escapeInTheFindField_data();
    void escapeInTheFindField();
    void headerToggle();
    void shownNote_data();
    void shownNote();
    void sameTitleTwice();
    void aLongNoteOpensAtItsTop();
    void attachments_data();
    void attachments();
    void lockedNoteIsRefused();
    void lockEmptiesAndUnlockRestores();
    void undecryptableNoteOffersDeletion_data();
    void undecryptableNoteOffersDeletion();
    void cascade();
    void closingTheBaseEndsTheCascade();
    void cascadeRestartsAtTheScreenEdge();
    void openNoteIsRaised();
    void keptPreviewEditsOpenNothing_data();
    void keptPreviewEditsOpenNothing();
    void doubleClickOnDetailsRow_data();
    void doubleClickOnDetailsRow();
    void roads_data();
    void roads();
    void screenshots();

private:
    // Takes the same road as the application, so the preview is flushed, an already open note is
    // raised, and a refusal comes back as a null pointer.
    NoteWindow* open(const NoteItem& item) { return m_f->main->noteWindows().EditNote(item, QString(), false); }
    void unlock();

    // Created in initTestCase() and kept for the whole run. Files, lock state and counters carry
    // over between tests, so tests set up what they depend on or compare with a value read
    // beforehand.
    std::unique_ptr<BrowserPaneFixture> m_f;
};

void TestNoteWindow::initTestCase()
{
    // Set before the fixture exists, so that dates come out in US English on every machine;
    // shownNote() compares with "Wednesday, March 5, 2008".
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    m_f = std::make_unique<BrowserPaneFixture>();
    m_f->app.DefaultNoteFontSize = 12;
    m_f->main->show();
}

void TestNoteWindow::cleanup()
{
    // The windows go first, while the test's own settings still hold. The values restored below
    // are what the next open() reads: a preview with nothing to save, toolbar and header shown,
    // and no remembered size.
    closeAll();
    m_f->preview->flushAnswer = PreviewSink::FlushResult::NothingToSave;
    m_f->main->state().NoteWindowToolbarHeaderState = QStringLiteral("1,1");
    m_f->main->state().CurrentNoteWindowSize.clear();
    // An answer still queued means that an expected dialog did not appear. It would also be handed
    // to the next test's first question.
    QVERIFY(m_f->dialogs->allAnswersUsed());
    m_f->dialogs->notices.clear();
    m_f->dialogs->asked.clear();
}

void TestNoteWindow::unlock()
{
    // Does nothing if the cipher is already open, so a test may call it whatever state the last
    // one left. The same password serves each time, which lets a note sealed before a lock be read
    // after it.
    NoteCipher& cipher = m_f->app.noteCipher();
    if (cipher.isUnlocked()) {
        return;
    }
    cipher.setNewSaltLimits({ 1, 8 });
    SecurityError error;
    QVERIFY2(cipher.unlock(QStringLiteral("window password"), &error), qPrintable(error.message));
}

void TestNoteWindow::controlsByName()
{
    // Built directly, not through the opener, so there is no note and the window is never shown.
    // As closeAll() looks for visible windows, this one has to be deleted at the end of the test.
    QPointer<NoteWindow> window = new NoteWindow(m_f->app, {});
    const QStringList names = NoteWindowControls::names();
    QCOMPARE(names.size(), 64);
    // A set drops duplicates, so the same count again proves that the names are distinct.
    QCOMPARE(QSet<QString>(names.cbegin(), names.cend()).size(), 64);
    int shown = 0;
    int hidden = 0;
    int formless = 0;
    for (const QString& name : names) {
        const QList<QObject*> found = window->findChildren<QObject*>(name);
        QVERIFY2(found.size() == 1, qPrintable(name));
        // The timers and the contextual menu have no place of their own in the window.
        auto* widget = qobject_cast<QWidget*>(found.first());
        // isHidden() tells whether a control itself was hidden. isVisible() would be false for all
        // of them here, because the window has not been shown. A QMenu is a widget too and has to
        // be kept out of both counts.
        if (widget && !qobject_cast<QMenu*>(widget)) {
            (widget->isHidden() ? hidden : shown) += 1;
        } else {
            ++formless;
        }
    }
    // The three groups add up to the names: 19 + 41 + 4 = 64.
    QCOMPARE(shown, 19);
    QCOMPARE(hidden, 41);
    QCOMPARE(formless, 4);
    QVERIFY(!window->isVisible());
    QCOMPARE(window->windowTitle(), QStringLiteral("Untitled"));
    QCOMPARE(window->contentSize(), QSize(588, 547));
    QCOMPARE(window->centralWidget()->minimumSize(), QSize(480, 300));
    QVERIFY(window->CurrentFilePath().isEmpty());
    QVERIFY(!window->CurrentNoteItem());
    QVERIFY(!window->state().shown.isNoteDirty);
    // Eleven buttons and two separators; the find field finds in the note.
    QCOMPARE(window->controls().NoteWinToolBar1->actions().size(), 13);
    QVERIFY(window->controls().SearchFieldContainer1->isEnabled());
    // The window's commands answer; printing waits for its feature.
    QVERIFY(window->answersMenuCommand(MenuCommand::FileSave));
    QVERIFY(!window->answersMenuCommand(MenuCommand::FilePrint));
    delete window;
}

void TestNoteWindow::opening_data()
{
    // The size is stored as "width|height" and the state as "toolbar,header". An empty size gives
    // the design size, while one that cannot be read gives the minimum. In the state, 1 and 2 show
    // a part, 0 and -1 hide it.
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QSize>("content");
    QTest::addColumn<bool>("toolbar");
    QTest::addColumn<bool>("header");
    QTest::newRow("no size: the design size") << ""
                                              << "1,1" << QSize(588, 547) << true << true;
    QTest::newRow("700|500") << "700|500"
                             << "1,1" << QSize(700, 500) << true << true;
    QTest::newRow("abc|: the minimum") << "abc|"
                                       << "1,1" << QSize(480, 300) << true << true;
    QTest::newRow("state 1,-1") << ""
                                << "1,-1" << QSize(588, 547) << true << false;
    QTest::newRow("state -1,1") << ""
                                << "-1,1" << QSize(588, 547) << false << true;
    QTest::newRow("state 0,0") << ""
                               << "0,0" << QSize(588, 547) << false << false;
    QTest::newRow("state 2,2") << ""
                               << "2,2" << QSize(588, 547) << true << true;
}

void TestNoteWindow::opening()
{
    QFETCH(QString, size);
    QFETCH(QString, state);
    QFETCH(bool, header);
    m_f->main->state().CurrentNoteWindowSize = size;
    m_f->main->state().NoteWindowToolbarHeaderState = state;
    NoteWindow* window = open(note(s_budget, QStringLiteral("Work"), QStringLiteral("Budget"), 1));
    QVERIFY(window);
    QVERIFY(window->isVisible());
    // QTEST compares with the named column itself, which is why content and toolbar are not
    // fetched above.
    QTEST(window->contentSize(), "content");
    QTEST(!window->controls().NoteWinToolBar1->isHidden(), "toolbar");
    QCOMPARE(!window->controls().theCategory->isHidden(), header);
    // The one-line summary takes the header's place, so exactly one of the two is shown.
    QCOMPARE(window->controls().HeaderInfo->isHidden(), header);
    // The window's own sizing records nothing for later windows.
    QCOMPARE(m_f->main->state().CurrentNoteWindowSize, size);
    QCOMPARE(window->state().LastAttListBoxHeight, 100);
    // Laid out for the size it opened with.
    const QRect notes = window->controls().theNotes->geometry();
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. The text ends 31 pixels
    // above the window's lower edge; at the design height of 547 that is 516.
    QCOMPARE(notes.bottom() + 1, window->contentSize().height() - 31);
    QCOMPARE(notes.width(), window->contentSize().width());
}

void TestNoteWindow::creationNumbersRise()
{
    NoteWindow* first = open(note(s_budget, QStringLiteral("Work"), QStringLiteral("Budget"), 1));
    NoteWindow* second = open(note(s_report, QStringLiteral("Work"), QStringLiteral("Old"), 1));
    QVERIFY(first && second);
    // The main window has already drawn its number from the same rising sequence.
    QVERIFY(first->WindowCreationOrder > m_f->main->WindowCreationOrder);
    QCOMPARE(second->WindowCreationOrder, first->WindowCreationOrder + 1);
    // Copied before the first window closes, to show that closing does not renumber the others and
    // that the next window still gets a higher number.
    const int second_number = second->WindowCreationOrder;
    first->close();
    QCOMPARE(second->WindowCreationOrder, second_number);
    NoteWindow* third = open(note(s_roses, QStringLiteral("Home"), QStringLiteral("Garden"), 0));
    QVERIFY(third->WindowCreationOrder > second_number);
}

void TestNoteWindow::escapeCloses()
{
    // Closing may delete the window, and QPointer then turns null. The wait accepts either
    // outcome: gone or merely hidden.
    QPointer<NoteWindow> window = open(note(s_budget, QStringLiteral("Work"), QStringLiteral("Budget"), 1));
    QVERIFY(window);
    QTest::keyClick(window.data(), Qt::Key_Escape);
    QTRY_VERIFY(!window || !window->isVisible());
}

void TestNoteWindow::escapeInTheFindField_data()
{
    QTest::addColumn<QString>("typed"); // into the find field
    QTest::addColumn<bool>("found"); // Return pressed, then the field clicked again
    QTest::addColumn<QString>("escapeIn");
    QTest::addColumn<bool>("closes");
    QTest::newRow("a search typed: it ends") << "second" << false << "field" << false;
    QTest::newRow("a search found: it ends") << "second" << true << "field" << false;
    QTest::newRow("no search: the window closes") << "" << false << "field" << true;
    QTest::newRow("in the text while searching: the window closes") << "second" << true << "text" << true;
}

void TestNoteWindow::escapeInTheFindField()
{
    QFETCH(QString, typed);
    QFETCH(bool, found);
    QFETCH(QString, escapeIn);
    QFETCH(bool, closes);
    QPointer<NoteWindow> window = open(note(s_budget, QStringLiteral("Work"), QStringLiteral("Budget"), 1));
    QVERIFY(window);
    // The expectation turns on where Escape is pressed and whether the field holds a search. In
    // the field with text it ends the search; in the empty field, or in the note text, it closes
    // the window.
    const NoteWindowControls& c = window->controls();
    SearchFieldContainer* container = c.SearchFieldContainer1;
    QLineEdit* field = container->field();
    const FindInNote& finder = window->textTools().finder();
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClicks(field, typed);
    if (found) {
        // Return starts the search, and the note is read-only for as long as it lasts. This is the
        // state that Escape has to undo.
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(finder.isSearching());
        QVERIFY(c.theNotes->isReadOnly());
        // Puts the focus back into the field, so that Escape arrives there as it would for someone
        // who returned to it.
        if (escapeIn == QLatin1String("field")) {
            QTest::mouseClick(field, Qt::LeftButton);
        }
    }
    QCOMPARE(container->GetState(), !typed.isEmpty());

    // The two branches have different pointer types, so one is cast to their common base for the
    // conditional to compile.
    QTest::keyClick(escapeIn == QLatin1String("field") ? static_cast<QWidget*>(field) : c.theNotes, Qt::Key_Escape);

    QVERIFY(m_f->dialogs->asked.isEmpty());
    if (closes) {
        QTRY_VERIFY(!window || !window->isVisible());
        // The window may already be deleted, so the checks below must not run on this path.
        return;
    }
    // As the clear button ends it: the field empty, the text editable and white again.
    QVERIFY(window->isVisible());
    QVERIFY(field->text().isEmpty());
    QVERIFY(!container->GetState());
    QVERIFY(!finder.isSearching());
    QVERIFY(!c.theNotes->isReadOnly());
    QCOMPARE(c.theNotes->palette().color(QPalette::Base), QColor(Qt::white));
}

void TestNoteWindow::headerToggle()
{
    NoteWindow* window = open(note(s_budget, QStringLiteral("Work"), QStringLiteral("Budget"), 1));
    QVERIFY(window);
    const NoteWindowControls& c = window->controls();
    // One click folds both the toolbar and the header and brings up the summary line instead.
    QTest::mouseClick(c.ToggleHeaderBtn, Qt::LeftButton);
    QVERIFY(c.theCategory->isHidden());
    QVERIFY(c.NoteWinToolBar1->isHidden());
    QVERIFY(!c.HeaderInfo->isHidden());
    QCOMPARE(c.HeaderInfo->text(), QStringLiteral("Work : Budget (Closed)"));
    QCOMPARE(c.HeaderInfo->pos(), QPoint(4, 0));
    // At the design width of 588 this makes 579.
    QCOMPARE(c.HeaderInfo->width(), window->contentSize().width() - 9);
    // Folding moves the text up from 118 to 52, which gives it 66 more pixels.
    QCOMPARE(c.theNotes->y(), 52);
    // The summary follows the status as it changes.
    window->ChangeStatusMenuHandler(0);
    QCOMPARE(c.HeaderInfo->text(), QStringLiteral("Work : Budget (Open)"));
    // A status outside 0 to 2 is ignored here, so the summary still says "Open". A note stored
    // with status 3 behaves differently: shownNote() expects empty parentheses.
    window->ChangeStatusMenuHandler(3);
    QCOMPARE(c.HeaderInfo->text(), QStringLiteral("Work : Budget (Open)"));
    // Resizing lays the window out again.
    window->resizeContent(QSize(700, 500));
    // The text keeps the strip of 52 above and 31 below, so its height is 500 - 31 - 52 = 417. The
    // comparison is retried because the resize may be delivered later.
    QTRY_COMPARE(c.theNotes->geometry(), QRect(0, 52, 700, 500 - 31 - 52));
    QTest::mouseClick(c.ToggleHeaderBtn, Qt::LeftButton);
    QVERIFY(!c.theCategory->isHidden());
    QVERIFY(!c.NoteWinToolBar1->isHidden());
    QCOMPARE(c.theNotes->y(), 118);
    // A toggle changes this window only.
    QCOMPARE(m_f->main->state().NoteWindowToolbarHeaderState, QStringLiteral("1,1"));
}

void TestNoteWindow::shownNote_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("radio");
    QTest::addColumn<QString>("summary");
    QTest::newRow("open") << 0 << "theStatus0"
                          << "Work : Budget (Open)";
    QTest::newRow("closed") << 1 << "theStatus1"
                            << "Work : Budget (Closed)";
    QTest::newRow("other") << 2 << "theStatus2"
                           << "Work : Budget (Other)";
    // A stored status that the window does not know is shown as it is: no button selected and
    // nothing between the parentheses, with no fallback to "Open".
    QTest::newRow("status 3 selects none") << 3 << ""
                                           << "Work : Budget ()";
}

void TestNoteWindow::shownNote()
{
    QFETCH(int, status);
    QFETCH(QString, radio);
    NoteItem item = note(s_budget, QStringLiteral("Work"), QStringLiteral("Budget"), status);
    item.Flag = true;
    item.Keyword = QStringLiteral("money");
    // A copy taken before opening, so the window's note is compared with what was handed over even
    // if the original is altered.
    const NoteItem handedOver = item;
    NoteWindow* window = open(item);
    QVERIFY(window);
    const NoteWindowControls& c = window->controls();
    QCOMPARE(c.theCategory->currentText(), QStringLiteral("Work"));
    QCOMPARE(c.theTitle->currentText(), QStringLiteral("Budget"));
    for (QRadioButton* button : { c.theStatus0, c.theStatus1, c.theStatus2 }) {
        // The row's name is empty for status 3, which matches no button, so all three must then be
        // unchecked.
        QCOMPARE(button->isChecked(), button->objectName() == radio);
    }
    QTEST(c.HeaderInfo->text(), "summary");
    QVERIFY(c.theFlagged->isChecked());
    QVERIFY(!c.theEncryption->isChecked());
    QCOMPARE(c.theKeyword->currentText(), QStringLiteral("money"));
    QCOMPARE(c.theDateCreated->text(), QStringLiteral("2008-03-05 14:07:09"));
    QCOMPARE(c.displayDateBlack->text(), PreviewCreatedDate::longLine(QDateTime(QDate(2008, 3, 5), QTime(14, 7, 9))));
    // The comparison above shares its formatter with the window. This one spells out the date, so
    // a mistake in that formatter shows up as well.
    QVERIFY(c.displayDateBlack->text().startsWith(QStringLiteral("Created Wednesday, March 5, 2008 at ")));
    // The note's carriage return has become a line break in the editor.
    QCOMPARE(c.theNotes->toPlainText(), QStringLiteral("First line\nThe second line of the note."));
    // Filling the window must not count as an edit; otherwise Undo would take the user back to an
    // empty text.
    QVERIFY(!c.theNotes->document()->isUndoAvailable());
    QVERIFY(!c.theNotes->isReadOnly());
    QCOMPARE(window->windowTitle(), QStringLiteral("Work/Budget/First line"));
    QCOMPARE(window->CurrentFilePath(), s_budget);
    QVERIFY(window->CurrentNoteItem());
    QCOMPARE(*window->CurrentNoteItem(), handedOver);
    QVERIFY(!window->state().shown.isNoteDirty);
    QVERIFY(window->state().shown.ModFieldNames.isEmpty());
    QVERIFY(m_f->app.isNoteOpenInWindow(s_budget));
    // Paths are compared without regard to case, so a differently written path still finds the
    // open window.
    QVERIFY(m_f->app.isNoteOpenInWindow(s_budget.toUpper()));
    QVERIFY(!m_f->app.isNoteOpenInWindow(s_report));
}

void TestNoteWindow::sameTitleTwice()
{
    NoteWindow* first = open(note(s_budget, QStringLiteral("Work"), QStringLiteral("Budget"), 1));
    // A different file with the same category, title and first line. The window title alone could
    // not tell the two apart, so the second gets a number.
    NoteWindow* second = open(note(s_report, QStringLiteral("Work"), QStringLiteral("Budget"), 1));
    QVERIFY(first && second);
    QCOMPARE(first->windowTitle(), QStringLiteral("Work/Budget/First line"));
    QCOMPARE(second->windowTitle(), QStringLiteral("Work/Budget/First line 1"));
}

void TestNoteWindow::aLongNoteOpensAtItsTop()
{
    NoteItem item = note(s_budget, QStringLiteral("Work"), QStringLiteral("Budget"), 0);
    QStringList lines;
    for (int i = 0; i < 400; ++i) {
        lines.append(QStringLiteral("Line %1 of a long note").arg(i));
    }
    item.Note = lines.join(QLatin1Char('\r'));
    NoteWindow* window = open(item);
    QVERIFY(window);
    const NoteWindowControls& c = window->controls();
    // Proves that the 400 lines overflow the view. Without it the scroll position of 0 would say
    // nothing.
    QVERIFY(c.theNotes->verticalScrollBar()->maximum() > 0);
    QCOMPARE(c.theNotes->verticalScrollBar()->value(), 0);
    QCOMPARE(c.theNotes->textCursor().position(), 0);
}

void TestNoteWindow::attachments_data()
{
    // Names are one string with colons between them, while paths and kinds are lists with an entry
    // for each attachment. The label counts the paths and turns red when something is missing.
    QTest::addColumn<QString>("names");
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QStringList>("kinds");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QColor>("color");
    const QString plan = QStringLiteral("Work:Budget:Attachments:plan.pdf");
    const QString sheet = QStringLiteral("Work:Budget:Attachments:sheet.ods");
    const QColor red(255, 0, 0);
    const QColor black(0, 0, 0);
    // clang-format off
    QTest::newRow("one takes the whole names text") << "a:b" << QStringList { plan } << QStringList { "0" }
        << QStringList { "a:b" } << "1 Attachment" << black;
    QTest::newRow("two split at the colon") << "a:b" << QStringList { plan, sheet } << QStringList { "0", "0" }
        << QStringList { "a", "b" } << "2 Attachments" << black;
    QTest::newRow("a missing alias") << "" << QStringList { "bm9uZQ==" } << QStringList { "1" }
        << QStringList { "[Alias File Name Missing]" } << "1 Attachment" << red;
    // With no names given, each row shows the last part of its path. The empty third kind is
    // treated like "0".
    QTest::newRow("three") << "" << QStringList { plan, sheet, plan } << QStringList { "0", "0", "" }
        << QStringList { "plan.pdf", "sheet.ods", "plan.pdf" } << "3 Attachments" << black;
    QTest::newRow("none") << "" << QStringList {} << QStringList {} << QStringList {} << "Attachments" << black;
    // clang-format on
}

void TestNoteWindow::attachments()
{
    QFETCH(QString, names);
    QFETCH(QStringList, paths);
    QFETCH(QStringList, kinds);
    QFETCH(QColor, color);
    // Both files must exist, or the rows that expect a black label would get the red one for
    // missing attachments.
    BrowserPaneFixture::write(m_f->docs + QStringLiteral("/Work/Budget/Attachments/plan.pdf"), "plan");
    BrowserPaneFixture::write(m_f->docs + QStringLiteral("/Work/Budget/Attachments/sheet.ods"), "sheet");
    NoteItem item = note(s_budget, QStringLiteral("Work"), QStringLiteral("Budget"), 1);
    item.AttachmentNames = names;
    item.AttachmentPaths = paths;
    item.AttachmentPathKinds = kinds;
    NoteWindow* window = open(item);
    QVERIFY(window);
    QTEST(column(window->controls().AttListBox, 0), "shown");
    QTEST(window->controls().AttLabelBlack->text(), "label");
    QCOMPARE(window->controls().AttLabelBlack->palette().color(QPalette::WindowText), color);
    // The section stays closed while the window only reads.
    QVERIFY(window->controls().AttListBox->isHidden());
}

void TestNoteWindow::lockedNoteIsRefused()
{
    // Locked explicitly, because an earlier test may have left the cipher open.
    m_f->app.noteCipher().lock();
    NoteItem sealed = note(s_budget, QStringLiteral("Work"), QStringLiteral("Budget"), 1);
    sealed.Encryption = true;
    QVERIFY(!open(sealed));
    QVERIFY(openNoteWindows().isEmpty());
    // Exactly one notice: the refusal explains itself once, and no window flashes up beside it.
    QCOMPARE(m_f->dialogs->notices.size(), 1);
    QCOMPARE(m_f->dialogs->notices.first().message,
             QStringLiteral("You cannot open this file because it is encrypted or it is not a Quillmar file.  "
                            "Unlock Quillmar and open the file again."));
}

void TestNoteWindow::lockEmptiesAndUnlockRestores()
{
    // Sealing the fields below needs an open cipher, so this has to come first.
    unlock();
    NoteCipher& cipher = m_f->app.noteCipher();
    NoteItem sealed = note(s_budget, QStringLiteral("Work"), QStringLiteral("Budget"), 1);
    sealed.Note = QStringLiteral("The secret plan");
    sealed.Encryption = true;
    SecurityError error;
    QVERIFY(EncryptedFields::EncodeEncryptedFields(sealed, cipher, &error));
    sealed.isEncoded = false; // as read from its file
    // Puts the same sealed note on disk under its path, so the file and the item handed to the
    // window agree.
    BrowserPaneFixture::write(m_f->native(s_budget), NoteFileWriter::document(sealed, {}));

    NoteWindow* window = open(sealed);
    QVERIFY(window);
    const NoteWindowControls& c = window->controls();
    QCOMPARE(c.theNotes->toPlainText(), QStringLiteral("The secret plan"));
    QCOMPARE(c.theTitle->currentText(), QStringLiteral("Budget"));
    QVERIFY(c.theEncryption->isChecked());

    // The window is checked straight away without waiting, so it has to clear itself during the
    // lock() call. Title and category must go as well as the text.
    cipher.lock();
    QVERIFY(window->isEmptiedByLock());
    QVERIFY(c.theNotes->toPlainText().isEmpty());
    QVERIFY(c.theTitle->currentText().isEmpty());
    QVERIFY(c.theCategory->currentText().isEmpty());
    QVERIFY(c.theNotes->isReadOnly());
    QVERIFY(!window->CurrentNoteItem());
    // Still this note's window: opening the note again only raises it.
    QCOMPARE(window->CurrentFilePath(), s_budget);
    QVERIFY(m_f->app.isNoteOpenInWindow(s_budget));

    // Unlocking refills the window by itself, again within the call; the test does not reopen the
    // note.
    unlock();
    QVERIFY(!window->isEmptiedByLock());
    QCOMPARE(c.theNotes->toPlainText(), QStringLiteral("The secret plan"));
    QCOMPARE(c.theTitle->currentText(), QStringLiteral("Budget"));
    QVERIFY(window->CurrentNoteItem());
    QVERIFY(!c.theNotes->isReadOnly());
    // The window closes before the file is replaced. The plain note is then written back over the
    // sealed one, since later tests share this folder.
    window->close();
    BrowserPaneFixture::write(
        m_f->native(s_budget),
        NoteFileWriter::document(note(s_budget, QStringLiteral("Work"), QStringLiteral("Budget"), 1), {}));
}

void TestNoteWindow::undecryptableNoteOffersDeletion_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("Delete removes only that note") << ":Home:Recipes:tart.Quillmo" << Answer::Delete << true;
    QTest::newRow("Ignore leaves it") << ":AB:Plans:dateless.Quillmo" << Answer::Ignore << false;
}

void TestNoteWindow::undecryptableNoteOffersDeletion()
{
    QFETCH(QString, path);
    QFETCH(Answer, answer);
    QFETCH(bool, deleted);
    // The deletion is the folder's note book's.
    m_f->openBook();
    unlock();
    // A list of all files before the attempt. Comparing it with the list afterwards shows that at
    // most the one note went and nothing else was touched.
    const QStringList before = BrowserPaneFixture::filesUnder(m_f->docs);
    QVERIFY(QFileInfo::exists(m_f->native(path)));
    NoteItem damaged = note(path, QStringLiteral("Home"), QStringLiteral("Recipes"), 0);
    damaged.Encryption = true;
    // The note claims to be encrypted but its text was not made by the cipher, so it cannot be
    // decoded even though the cipher is unlocked.
    damaged.Note = QStringLiteral("not a sealed field");
    // Answers are used in the order queued: first the choice about the damaged note, then the
    // confirmation that Delete brings up. Ignore asks nothing further, and a spare answer would
    // fail the check below.
    m_f->dialogs->answerChoice(answer);
    if (deleted) {
        m_f->dialogs->answerChoice(Answer::Yes);
    }

    // The call returns null in both cases. The window that appears after a deletion is a different
    // one and has to be looked up separately.
    QVERIFY(!open(damaged));

    // After a deletion a new note window stands in for the one that failed.
    QTRY_COMPARE(openNoteWindows().size(), deleted ? 1 : 0);
    if (deleted) {
        QVERIFY(!openNoteWindows().first()->CurrentNoteItem());
        QVERIFY(openNoteWindows().first()->windowTitle().startsWith(QStringLiteral("Untitled Note")));
    }
    QVERIFY(m_f->dialogs->allAnswersUsed());
    QCOMPARE(m_f->dialogs->asked.first().message, QStringLiteral("The note you selected cannot be displayed."));
    QStringList expected = before;
    if (deleted) {
        expected.removeOne(m_f->native(path));
        // The note must leave the index as well as the disk, or the browser would go on listing
        // it.
        QVERIFY(!m_f->index.pathsList().contains(path));
    }
    QStringList after = BrowserPaneFixture::filesUnder(m_f->docs);
    // Both lists are sorted because the order in which files are found does not matter here.
    after.sort();
    expected.sort();
    QCOMPARE(after, expected);
}

void TestNoteWindow::cascade()
{
    NoteWindow* first = open(note(s_budget, QStringLiteral("Work"), QStringLiteral("Budget"), 1));
    NoteWindow* second = open(note(s_report, QStringLiteral("Work"), QStringLiteral("Old"), 1));
    NoteWindow* third = open(note(s_roses, QStringLiteral("Home"), QStringLiteral("Garden"), 0));
    QVERIFY(first && second && third);
    // Each new window is placed 20 pixels right of and below the one before, so the third is 40
    // away from the first.
    QCOMPARE(second->pos() - first->pos(), QPoint(20, 20));
    QCOMPARE(third->pos() - first->pos(), QPoint(40, 40));
    QCOMPARE(m_f->main->noteWindows().LastNoteWindow(), third);
}

void TestNoteWindow::closingTheBaseEndsTheCascade()
{
    NoteWindow* only = open(note(s_budget, QStringLiteral("Work"), QStringLiteral("Budget"), 1));
    QVERIFY(only);
    QCOMPARE(m_f->main->noteWindows().LastNoteWindow(), only);
    only->close();
    // The opener must let go of a closed window; the next one would otherwise be placed relative
    // to a window that is gone.
    QTRY_VERIFY(!m_f->main->noteWindows().LastNoteWindow());
}

void TestNoteWindow::cascadeRestartsAtTheScreenEdge()
{
    NoteWindow* first = open(note(s_budget, QStringLiteral("Work"), QStringLiteral("Budget"), 1));
    QVERIFY(first);
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // Five pixels from the corner, another step of 20 would put the next window's corner beyond
    // the screen. The cascade starts again instead, one step in from the top left of the usable
    // area.
    first->move(available.right() - 5, available.bottom() - 5);
    QCOMPARE(m_f->main->noteWindows().LastNoteWindow(), first);
    NoteWindow* second = open(note(s_report, QStringLiteral("Work"), QStringLiteral("Old"), 1));
    QVERIFY(second);
    QCOMPARE(second->pos(), available.topLeft() + QPoint(20, 20));
}

void TestNoteWindow::openNoteIsRaised()
{
    NoteWindow* first = open(note(s_budget, QStringLiteral("Work"), QStringLiteral("Budget"), 1));
    NoteWindow* other = open(note(s_report, QStringLiteral("Work"), QStringLiteral("Old"), 1));
    QVERIFY(first && other);
    // The other window has to be in front first, or the check at the end would not show that
    // anything was raised.
    QCOMPARE(m_f->app.GetFrontWindow(), other);
    // A fresh item with the same path. The path decides, so the existing window comes back and the
    // count stays at two.
    NoteWindow* again = open(note(s_budget, QStringLiteral("Work"), QStringLiteral("Budget"), 1));
    QCOMPARE(again, first);
    QCOMPARE(openNoteWindows().size(), 2);
    QCOMPARE(m_f->app.GetFrontWindow(), first);
}

void TestNoteWindow::keptPreviewEditsOpenNothing_data()
{
    QTest::addColumn<PreviewSink::FlushResult>("flush");
    QTest::addColumn<bool>("opens");
    // Cancelled and Failed both mean that the preview still holds unsaved edits, so opening stops
    // there. After Saved or Discarded nothing is pending and the window may open.
    QTest::newRow("Cancelled") << PreviewSink::FlushResult::Cancelled << false;
    QTest::newRow("Failed") << PreviewSink::FlushResult::Failed << false;
    QTest::newRow("Saved") << PreviewSink::FlushResult::Saved << true;
    QTest::newRow("Discarded") << PreviewSink::FlushResult::Discarded << true;
}

void TestNoteWindow::keptPreviewEditsOpenNothing()
{
    QFETCH(PreviewSink::FlushResult, flush);
    QFETCH(bool, opens);
    m_f->preview->flushAnswer = flush;
    // The counter runs on through all tests, so it is compared with its value just before the
    // call.
    const int flushes = m_f->preview->flushes;
    NoteWindow* window = open(note(s_budget, QStringLiteral("Work"), QStringLiteral("Budget"), 1));
    QCOMPARE(window != nullptr, opens);
    QCOMPARE(openNoteWindows().size(), opens ? 1 : 0);
    // One synchronous flush, no waiting.
    QCOMPARE(m_f->preview->flushes, flushes + 1);
}

void TestNoteWindow::doubleClickOnDetailsRow_data()
{
    QTest::addColumn<bool>("guarded");
    QTest::newRow("opens the note") << false;
    // While the browser's guard is set nothing opens, but the preview's edits are still settled.
    QTest::newRow("under the change guard") << true;
}

void TestNoteWindow::doubleClickOnDetailsRow()
{
    QFETCH(bool, guarded);
    BrowserPane* pane = m_f->pane();
    pane->PopulateInitialState(true);
    // Picking the category and then the title narrows the details to one note. The table may fill
    // later, hence the retried count.
    BrowserClicks::clickName(pane->categoryTable(), QStringLiteral("Home"));
    BrowserClicks::clickName(pane->titleTable(), QStringLiteral("Garden"));
    QTreeView* details = pane->detailsTable();
    QTRY_COMPARE(details->model()->rowCount(), 1);
    const QRect row = details->visualRect(details->model()->index(0, 0));
    // A double-click as the desktop delivers it: a click, then the second press.
    QTest::mouseClick(details->viewport(), Qt::LeftButton, {}, row.center());
    // Read after the first click, so that a flush caused by selecting the row is not counted
    // towards the double-click.
    const int flushes = m_f->preview->flushes;
    m_f->main->KillChangeEvent = guarded;
    QTest::mouseDClick(details->viewport(), Qt::LeftButton, {}, row.center());
    // Released at once, ahead of the checks, because a failing check leaves the function and the
    // guard belongs to the shared main window.
    m_f->main->KillChangeEvent = false;
    QCOMPARE(m_f->preview->flushes, flushes + 1);
    if (guarded) {
        // A window that opened late would slip past an immediate check, so the event loop gets a
        // moment before the list is found empty.
        QTest::qWait(50);
        QVERIFY(openNoteWindows().isEmpty());
        return;
    }
    QTRY_COMPARE(openNoteWindows().size(), 1);
    NoteWindow* window = openNoteWindows().first();
    QCOMPARE(window->CurrentFilePath().compare(s_roses, Qt::CaseInsensitive), 0);
    QCOMPARE(window->controls().theTitle->currentText(), QStringLiteral("Garden"));
}

void TestNoteWindow::roads_data()
{
    QTest::addColumn<QString>("road");
    QTest::newRow("Return in the details table") << "return";
    QTest::newRow("the bottom bar's Edit") << "edit";
    QTest::newRow("a double-click in the preview's text") << "preview";
}

void TestNoteWindow::roads()
{
    QFETCH(QString, road);
    BrowserPane* pane = m_f->pane();
    pane->PopulateInitialState(true);
    BrowserClicks::clickName(pane->categoryTable(), QStringLiteral("Home"));
    BrowserClicks::clickName(pane->titleTable(), QStringLiteral("Garden"));
    QTreeView* details = pane->detailsTable();
    QTRY_COMPARE(details->model()->rowCount(), 1);
    BrowserClicks::clickRow(details, 0);
    // The Edit button and the preview's text act on the note being shown, so the test waits until
    // the preview has caught up with the click.
    QTRY_COMPARE(pane->shownPath().compare(s_roses, Qt::CaseInsensitive), 0);
    QVERIFY(openNoteWindows().isEmpty());

    const MainWindowControls& c = m_f->main->controls();
    if (road == QLatin1String("return")) {
        QTest::keyClick(details, Qt::Key_Return);
    } else if (road == QLatin1String("edit")) {
        // The button is found by position, as the middle of its slot in the bar. The slots are
        // worked out from the canvas width, so the same width has to be passed here.
        const QPoint at = BottomBarGeometry::slotRect(BottomBarGeometry::Button::Edit, c.NotesCanvas->width()).center();
        QTest::mouseClick(c.BottomBar, Qt::LeftButton, {}, at);
    } else {
        // A real double-click begins with an ordinary click, so both are sent to the same spot.
        QTest::mouseClick(c.theNotes->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
        QTest::mouseDClick(c.theNotes->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    }
    QTRY_COMPARE(openNoteWindows().size(), 1);
    QCOMPARE(openNoteWindows().first()->CurrentFilePath().compare(s_roses, Qt::CaseInsensitive), 0);
}

void TestNoteWindow::screenshots()
{
    BrowserPaneFixture::write(m_f->docs + QStringLiteral("/Work/Budget/Attachments/plan.pdf"), "plan");
    BrowserPaneFixture::write(m_f->docs + QStringLiteral("/Work/Budget/Attachments/sheet.ods"), "sheet");
    NoteItem item = note(s_budget, QStringLiteral("Work"), QStringLiteral("Budget"), 1);
    item.Note = QStringLiteral("Budget for 2009\rRent and heating come first.\rThen the car, then the holidays.");
    // In each entry the last two numbers are start and length in the text above: 0 and 15 cover
    // the first line, 16 and 28 the second, 45 and 32 the third. The skipped positions 15 and 44
    // are the carriage returns. Changing the text means adjusting these.
    item.StyleString = QStringLiteral("#C00000,,18,1,0,0,0,15;#000000,,12,0,1,0,16,28;#0000C0,,12,0,0,1,45,32");
    item.Flag = true;
    item.Keyword = QStringLiteral("money");
    // The third file, old.doc, is not written above. It still counts towards the three
    // attachments, but being missing it turns the label red.
    item.AttachmentNames = QStringLiteral("plan.pdf:sheet.ods:old.doc");
    item.AttachmentPaths = QStringList { QStringLiteral("Work:Budget:Attachments:plan.pdf"),
                                         QStringLiteral("Work:Budget:Attachments:sheet.ods"),
                                         QStringLiteral("Work:Budget:Attachments:old.doc") };
    item.AttachmentPathKinds = QStringList { QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0") };
    NoteWindow* window = open(item);
    QVERIFY(window);
    QCOMPARE(window->controls().AttLabelBlack->text(), QStringLiteral("3 Attachments"));
    QCOMPARE(window->controls().AttLabelBlack->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    const QString dir = QCoreApplication::applicationDirPath();
    QVERIFY(window->grab().save(QDir(dir).filePath(QStringLiteral("note-window-styled.png"))));
    // Folds the header through the window's own handler instead of a click, so the second picture
    // shows the summary line.
    window->ToggleHeaderBtnAction(0);
    QCOMPARE(window->controls().HeaderInfo->text(), QStringLiteral("Work : Budget (Closed)"));
    QVERIFY(window->grab().save(QDir(dir).filePath(QStringLiteral("note-window-folded.png"))));
}

QTEST_MAIN(TestNoteWindow)
#include "tst_notewindow.moc"
