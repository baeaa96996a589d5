/*
 * Drives an Address Book window that gets its contacts, dialogs and desktop from test doubles, and
 * checks its placement, searches, copying, e-mail and menus. build() makes a fresh window for each
 * test, with callbacks that count new notes and beeps in the test object. Searches run on worker
 * threads: searchFor waits until none is running, while tests of a search under way hold it at the
 * store's gate and release it later. cleanup opens that gate before it destroys the window, so a
 * held worker can finish.
 */
#include "core/app/AppSettings.h"
#include "core/prefs/PrefsDefaults.h"
#include "gui/contacts/ABook.h"
#include "gui/contacts/ContactListModel.h"
#include "gui/contacts/ContactListView.h"
#include "gui/ui/controls/OvalSearchField.h"
#include "gui/ui/controls/ProgressWheel.h"
#include "platform/desktop/FakeDesktopServices.h"
#include "support/GatedContactsStore.h"
#include "support/OffscreenScreen.h"
#include "support/ScriptedDialogs.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QSignalSpy>
#include <QThreadPool>
#include <QToolButton>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

// The tests lean on these values: "jane" finds this contact alone, while "5" finds both this one
// and John through their phone numbers. The first string is the identifier that
// doubleClickShowsTheContact expects to reach the store.
ContactMatch jane()
{
    return { QStringLiteral("jane-1"),
             QStringLiteral("Jane Doe"),
             { { QStringLiteral("E-Mail work"), QStringLiteral("jane@example.org") },
               { QStringLiteral("Phone home"), QStringLiteral("555 1234") } } };
}

// Adds a third entry whose label is neither an e-mail nor a phone. It becomes entry 2 in the
// contextual menu test, where such a row offers no items.
ContactMatch janeWithAddress()
{
    ContactMatch contact = jane();
    contact.items.append({ QStringLiteral("Address home"), QStringLiteral("1 Main St") });
    return contact;
}

ContactMatch john()
{
    return { QStringLiteral("john-2"),
             QStringLiteral("John Smith"),
             { { QStringLiteral("Phone cell"), QStringLiteral("(555) 123-4567") } } };
}

} // namespace

// The Address Book window: its place, its searches and its commands.
class TestAddressBook : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each test starts with a new ABook but with the same store, settings and fakes, since those
    // are plain members of the test object. init therefore has to set back whatever a test may
    // change in them.
    void init();
    void cleanup();
    void opensAtItsRememberedPlace_data();
    void opensAtItsRememberedPlace();
    void neverPlacedOpensBesideTheMainWindow_data();
    void neverPlacedOpensBesideTheMainWindow();
    void columnsHaveHeadings();
    void movingRemembersThePlace();
    void listFollowsTheWindowSize();
    void openingSearchesForTheText();
    void openingWithoutTextKeepsTheRows();
    void onlyTheLatestSearchFills();
    void clearButtonDropsTheSearchUnderWay();
    void returnInAnEmptyFieldSearchesNothing();
    void wheelTurnsWhileSearching();
    void copyCopiesTheSelectedRow_data();
    void copyCopiesTheSelectedRow();
    void copyButtonWithNothingSelected();
    void emailButtonWithoutAnAddress();
    void emailOpensTheAddressEncoded();
    void contextualMenuFollowsTheRow_data();
    void contextualMenuFollowsTheRow();
    void doubleClickShowsTheContact();
    void newNoteButtonStartsANote();
    void closingOnlyHides();

private:
    void build();
    // Searches and waits for the list to fill.
    void searchFor(const QString& text);
    void select(const QModelIndex& index);
    // Entries count from 0 in the order of the contact's items, so for Jane 0 is the e-mail and 1
    // the phone.
    QModelIndex childRow(int contact, int entry);

    // The window's callbacks and services refer to these members. m_book is declared after them
    // and so is destroyed before them.
    GatedContactsStore m_store;
    AppSettings m_settings;
    ScriptedDialogs m_dialogs;
    FakeDesktopServices m_desktop;
    int m_newNotes = 0;
    int m_beeps = 0;
    std::unique_ptr<ABook> m_book;
};

void TestAddressBook::init()
{
    // A gated search holds one worker thread while another search runs.
    QThreadPool::globalInstance()->setMaxThreadCount(std::max(4, QThreadPool::globalInstance()->maxThreadCount()));
    // Some tests replace the contacts or name a text to be gated, so both are set back before the
    // window is built.
    m_store.contacts = { jane(), john() };
    m_store.gatedText.reset();
    m_store.shown.clear();
    m_settings = AppSettings();
    m_dialogs.clearRecords();
    m_desktop.calls.clear();
    m_newNotes = 0;
    m_beeps = 0;
    build();
}

void TestAddressBook::cleanup()
{
    // Gives more permits than the tests have searches waiting, so a worker still held after a
    // failed check gets through.
    m_store.gate.release(10);
    m_book.reset();
    // Takes back the permits nobody used. With no search waiting, all 10 are left and are acquired
    // here, which brings the gate to 0; otherwise the next gated search would pass straight
    // through.
    m_store.gate.acquire(m_store.gate.available());
}

void TestAddressBook::build()
{
    // The values are matched to the struct's fields by position. The two accessors state a
    // reference as return type, because a lambda left to deduce it would return by value. The
    // fixed rectangle plays the main window's frame, and neverPlacedOpensBesideTheMainWindow
    // compares with the same numbers.
    ABook::Services services { m_settings,
                               [this]() -> DialogSeam& { return m_dialogs; },
                               [this]() -> DesktopServices& { return m_desktop; },
                               m_store,
                               [] { return QRect(40, 44, 792, 503); },
                               [this] { ++m_newNotes; },
                               {},
                               [this] { ++m_beeps; } };
    m_book = std::make_unique<ABook>(std::move(services));
}

void TestAddressBook::searchFor(const QString& text)
{
    m_book->OpenABWindow(text);
    // The macro keeps the event loop running while it waits. Tests that need the rows often wait
    // once more for the row count, as a finished worker does not by itself mean a filled list.
    QTRY_COMPARE(m_book->search().workersRunning(), 0);
}

void TestAddressBook::select(const QModelIndex& index)
{
    // Replaces the previous selection with the whole row. select() leaves the current index where
    // it was, so the commands are tested against the selection alone.
    m_book->list()->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

QModelIndex TestAddressBook::childRow(int contact, int entry)
{
    ContactListModel& rows = m_book->rows();
    // The contact is opened first so that the entry's row is on show, as it would be when a user
    // clicks it.
    m_book->list()->expand(rows.contactIndex(contact));
    return rows.index(entry, ContactListModel::NameColumn, rows.contactIndex(contact));
}

void TestAddressBook::opensAtItsRememberedPlace_data()
{
    // The remembered text is "x;y;width;height". In the first row y is 0, above the main window's
    // top of 44, and the window is expected at 64 with its x and size kept. In the second, the
    // size is missing and 375 by 233 is used.
    QTest::addColumn<QString>("remembered");
    QTest::addColumn<QRect>("expected");

    QTest::newRow("above the main window") << "10;0;400;300" << QRect(10, 64, 400, 300);
    QTest::newRow("width and height missing") << "100;200" << QRect(100, 200, 375, 233);
}

void TestAddressBook::neverPlacedOpensBesideTheMainWindow_data()
{
    QTest::addColumn<QString>("remembered");
    // An empty value and the default value both count as never placed, so both rows share one
    // expectation.
    QTest::newRow("nothing remembered") << QString();
    QTest::newRow("the first run's place") << PrefsDefaults::AbWinLoc();
}

void TestAddressBook::neverPlacedOpensBesideTheMainWindow()
{
    QFETCH(QString, remembered);
    m_settings.AbWinLoc = remembered;
    m_book->OpenABWindow(QString());
    QVERIFY(m_book->isVisible());
    // right() is left + width - 1, here 40 + 792 - 1 = 831, so the window's frame must start at
    // 832 or beyond. On a screen 1280 wide that leaves 448, enough for a width of 375.
    const QRect main(40, 44, 792, 503);
    // Right of the main window, tops level, at its first size; it keeps its minimum width.
    QTRY_VERIFY(m_book->frameGeometry().left() > main.right());
    QVERIFY(!m_book->frameGeometry().intersects(main));
    QVERIFY(m_book->frameGeometry().top() <= main.top());
    QCOMPARE(m_book->size(), QSize(375, 310));
    QVERIFY(m_book->screen()->availableGeometry().contains(m_book->frameGeometry()));
}

void TestAddressBook::columnsHaveHeadings()
{
    const QAbstractItemModel* rows = m_book->list()->model();
    QCOMPARE(rows->headerData(ContactListModel::NameColumn, Qt::Horizontal).toString(), QStringLiteral("Contact"));
    QCOMPARE(rows->headerData(ContactListModel::LabelColumn, Qt::Horizontal).toString(), QStringLiteral("Label"));
    // The heading texts come from the model and would be right even if the view hid its header, so
    // that is checked apart.
    QVERIFY(!m_book->list()->isHeaderHidden());
}

void TestAddressBook::opensAtItsRememberedPlace()
{
    QFETCH(QString, remembered);
    QFETCH(QRect, expected);
    m_settings.AbWinLoc = remembered;
    m_book->OpenABWindow(QString());
    QVERIFY(m_book->isVisible());
    // geometry() leaves out the window frame. The comparison is retried because the window system
    // may settle the place after the window is shown.
    QTRY_COMPARE(m_book->geometry(), expected);
    QCOMPARE(m_book->windowTitle(), QStringLiteral("Address Book"));
}

void TestAddressBook::movingRemembersThePlace()
{
    m_settings.AbWinLoc = QStringLiteral("10;100;375;319");
    m_book->OpenABWindow(QString());
    // The window's place is its content's, as for every window here.
    m_book->setGeometry(120, 80, 375, 319);
    QTRY_COMPARE(m_settings.AbWinLoc, QStringLiteral("120;80;375;319"));
}

void TestAddressBook::listFollowsTheWindowSize()
{
    m_book->OpenABWindow(QString());
    m_book->resize(600, 500);
    // The list starts 50 below the top and fills the rest: 500 - 50 = 450 high, over the full
    // width of 600.
    QTRY_COMPARE(m_book->list()->geometry(), QRect(0, 50, 600, 450));
    // section from index 2 drops x and y and keeps the last two fields, so the check doesn't
    // depend on where the window opened.
    QCOMPARE(m_settings.AbWinLoc.section(QLatin1Char(';'), 2), QStringLiteral("600;500"));
}

void TestAddressBook::openingSearchesForTheText()
{
    searchFor(QStringLiteral("jane"));
    QCOMPARE(m_book->searchField()->GetSearchText(), QStringLiteral("jane"));
    // The text is selected as well as filled in, so typing replaces it.
    QCOMPARE(m_book->searchField()->field()->selectedText(), QStringLiteral("jane"));
    ContactListModel& rows = m_book->rows();
    QTRY_COMPARE(rows.contactCount(), 1);
    // A single hit opens with its entries shown.
    QVERIFY(rows.isExpanded(0));
    // The model and the view each keep an expanded state, and the two must agree.
    QVERIFY(m_book->list()->isExpanded(rows.contactIndex(0)));
    QCOMPARE(rows.rowCount(rows.contactIndex(0)), 2);
    QCOMPARE(m_beeps, 0);

    // A search without a hit empties the list and beeps once; the successful one before it left
    // the count at 0.
    searchFor(QStringLiteral("nobody"));
    QCOMPARE(rows.contactCount(), 0);
    QCOMPARE(m_beeps, 1);
}

void TestAddressBook::openingWithoutTextKeepsTheRows()
{
    searchFor(QStringLiteral("5"));
    QTRY_COMPARE(m_book->rows().contactCount(), 2);
    // The generation shows whether a new search was started. If it is unchanged after reopening,
    // the two rows are the old ones and were not found again, even though the field is now empty.
    const quint64 generation = m_book->search().generation();
    m_book->hide();
    m_book->OpenABWindow(QString());
    QCOMPARE(m_book->search().generation(), generation);
    QCOMPARE(m_book->searchField()->GetSearchText(), QString());
    QCOMPARE(m_book->rows().contactCount(), 2);
}

void TestAddressBook::onlyTheLatestSearchFills()
{
    // Only a search for exactly this text is held at the gate, so the later one for John can
    // finish first.
    m_store.gatedText = QStringLiteral("Jane");
    m_book->OpenABWindow(QStringLiteral("Jane"));
    // Waits until the worker has entered the store. Without this the search for Jane might not
    // have begun when John's starts, and no late result would be tested.
    QVERIFY(m_store.entered.tryAcquire(1, 5000));
    m_book->searchField()->InsertSearchText(QStringLiteral("John"));
    QTest::keyClick(m_book->searchField()->field(), Qt::Key_Return);
    QTRY_COMPARE(m_book->rows().contactCount(), 1);
    QCOMPARE(m_book->rows().contactAt(0).name, QStringLiteral("John Smith"));
    // Now the older search ends after the newer one. Its result must be thrown away, so John is
    // still the only row once no worker is left.
    m_store.gate.release();
    QTRY_COMPARE(m_book->search().workersRunning(), 0);
    QCOMPARE(m_book->rows().contactCount(), 1);
    QCOMPARE(m_book->rows().contactAt(0).name, QStringLiteral("John Smith"));
}

void TestAddressBook::clearButtonDropsTheSearchUnderWay()
{
    searchFor(QStringLiteral("5"));
    QTRY_COMPARE(m_book->rows().contactCount(), 2);
    m_store.gatedText = QStringLiteral("Jane");
    m_book->OpenABWindow(QStringLiteral("Jane"));
    QVERIFY(m_store.entered.tryAcquire(1, 5000));
    OvalSearchField* field = m_book->searchField();
    QSignalSpy cancelled(field, &OvalSearchField::CancelButtonClicked);
    // Shifting the box's centre by childLeft gives a point in the field's coordinates, which
    // mapFrom then turns into the canvas's own.
    const QPoint onClear(field->clearBox().center().x() - field->childLeft, field->clearBox().center().y());
    // On the canvas the button is drawn on, as the user clicks it.
    QWidget* canvas = field->searchCanvas();
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, canvas->mapFrom(field, onClear));
    QCOMPARE(cancelled.size(), 1);
    QCOMPARE(field->GetSearchText(), QString());
    // The old rows go at once, while the search for Jane is still held. The same count is checked
    // after the gate opens, to show that its late result doesn't fill the list again.
    QCOMPARE(m_book->rows().contactCount(), 0);
    QVERIFY(m_book->isVisible());
    m_store.gate.release();
    QTRY_COMPARE(m_book->search().workersRunning(), 0);
    QCOMPARE(m_book->rows().contactCount(), 0);
}

void TestAddressBook::returnInAnEmptyFieldSearchesNothing()
{
    m_book->OpenABWindow(QString());
    OvalSearchField* field = m_book->searchField();
    QSignalSpy returned(field, &OvalSearchField::ReturnInField);
    // Return in an empty field still sends the signal, with an empty text, but the generation must
    // not move, so no search was started.
    const quint64 generation = m_book->search().generation();
    QTest::keyClick(field->field(), Qt::Key_Return);
    QCOMPARE(returned.size(), 1);
    QCOMPARE(returned.first().first().toString(), QString());
    QCOMPARE(m_book->search().generation(), generation);

    field->InsertSearchText(QStringLiteral("smith"));
    // Key_Enter is the keypad's key and has to act like Key_Return, used above.
    QTest::keyClick(field->field(), Qt::Key_Enter);
    QCOMPARE(returned.size(), 2);
    QCOMPARE(returned.last().first().toString(), QStringLiteral("smith"));
    QCOMPARE(field->field()->selectedText(), QStringLiteral("smith"));
    QTRY_COMPARE(m_book->rows().contactCount(), 1);
}

void TestAddressBook::wheelTurnsWhileSearching()
{
    // Holding the search at the gate keeps it under way long enough to see the wheel; without it
    // the search could end before the check.
    m_store.gatedText = QStringLiteral("Jane");
    m_book->OpenABWindow(QStringLiteral("Jane"));
    QVERIFY(m_store.entered.tryAcquire(1, 5000));
    QVERIFY(m_book->wheel()->isVisible());
    m_store.gate.release();
    QTRY_VERIFY(!m_book->wheel()->isVisible());
}

void TestAddressBook::copyCopiesTheSelectedRow_data()
{
    QTest::addColumn<int>("entry"); // -1: the contact row
    QTest::addColumn<QString>("copied");

    // The order differs by row: a contact row copies each entry as value then label, "555 1234
    // Phone home", while an entry row copies label then value, "Phone home 555 1234".
    QTest::newRow("contact row") << -1 << "Contact Info:\nJane Doe\njane@example.org E-Mail work\n555 1234 Phone home";
    QTest::newRow("e-mail row") << 0 << "E-Mail work jane@example.org";
    QTest::newRow("phone row") << 1 << "Phone home 555 1234";
}

void TestAddressBook::copyCopiesTheSelectedRow()
{
    QFETCH(int, entry);
    QFETCH(QString, copied);
    m_store.contacts = { jane() };
    searchFor(QStringLiteral("jane"));
    // A known text goes on the clipboard first, so something left by an earlier row cannot pass
    // for a fresh copy.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    select(entry < 0 ? m_book->rows().contactIndex(0) : childRow(0, entry));
    m_book->findChild<QToolButton*>(QStringLiteral("copy_btn"))->click();
    QCOMPARE(m_dialogs.notices.size(), 0);
    QCOMPARE(QGuiApplication::clipboard()->text(), copied);
}

void TestAddressBook::copyButtonWithNothingSelected()
{
    // This finds two contacts and nothing is selected afterwards. As the search has hits it
    // doesn't beep, so the one beep counted below comes from CopyInfo.
    searchFor(QStringLiteral("5"));
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    m_book->findChild<QToolButton*>(QStringLiteral("copy_btn"))->click();
    QCOMPARE(m_dialogs.notices.size(), 1);
    QCOMPARE(m_dialogs.notices.first().title, QStringLiteral("Nothing to Copy"));
    QCOMPARE(m_dialogs.notices.first().message,
             QStringLiteral("Try selecting a name or row before clicking the copy button."));
    QCOMPARE(m_dialogs.notices.first().icon, DialogIcon::Stop);
    // The menu bar's Copy beeps instead, and neither touches the clipboard.
    m_book->CopyInfo();
    QCOMPARE(m_beeps, 1);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
}

void TestAddressBook::emailButtonWithoutAnAddress()
{
    searchFor(QStringLiteral("jane"));
    // Jane has an e-mail entry, but the contact row is selected. The button must ask for an
    // address to be chosen and not pick one itself.
    select(m_book->rows().contactIndex(0));
    m_book->findChild<QToolButton*>(QStringLiteral("email_btn"))->click();
    QCOMPARE(m_dialogs.notices.size(), 1);
    QCOMPARE(m_dialogs.notices.first().title, QStringLiteral("No E-Mail Selected"));
    QCOMPARE(m_dialogs.notices.first().message,
             QStringLiteral("Try selecting an e-mail address before pressing the e-mail button"));
    QVERIFY(m_desktop.calls.isEmpty());
}

void TestAddressBook::emailOpensTheAddressEncoded()
{
    // The address holds a question mark, which in a mailto link would begin the query and so add a
    // bcc recipient. It has to arrive percent-encoded, as part of the address.
    m_store.contacts = { { QStringLiteral("x"),
                           QStringLiteral("Odd Address"),
                           { { QStringLiteral("e-mail"), QStringLiteral("a@b.org?bcc=x@y") } } } };
    searchFor(QStringLiteral("odd"));
    select(childRow(0, 0));
    m_book->findChild<QToolButton*>(QStringLiteral("email_btn"))->click();
    QCOMPARE(m_dialogs.notices.size(), 0);
    QCOMPARE(m_desktop.calls.size(), 1);
    const QUrl opened(m_desktop.calls.first().arguments.first());
    QCOMPARE(opened.scheme(), QStringLiteral("mailto"));
    // path() returns decoded text, so the question mark shows again here. That no query is found
    // proves it was encoded in the link.
    QCOMPARE(opened.path(), QStringLiteral("a@b.org?bcc=x@y"));
    QVERIFY(!opened.hasQuery());
}

void TestAddressBook::contextualMenuFollowsTheRow_data()
{
    QTest::addColumn<int>("entry"); // -1: the contact row
    QTest::addColumn<QStringList>("captions");

    QTest::newRow("e-mail row") << 0
                                << QStringList { "E-Mail jane@example.org",
                                                 "Copy \"E-Mail work jane@example.org\" to Clipboard" };
    QTest::newRow("phone row") << 1 << QStringList { "Copy \"Phone home 555 1234\" to Clipboard" };
    // The postal address has no command of its own. The test still expects a menu object, only
    // without items; null is kept for the case with nothing selected.
    QTest::newRow("other label") << 2 << QStringList();
    QTest::newRow("contact row") << -1 << QStringList { "Copy Contact Info to Clipboard" };
}

void TestAddressBook::contextualMenuFollowsTheRow()
{
    QFETCH(int, entry);
    QFETCH(QStringList, captions);
    m_store.contacts = { janeWithAddress() };
    searchFor(QStringLiteral("jane"));
    select(entry < 0 ? m_book->rows().contactIndex(0) : childRow(0, entry));
    QMenu* menu = m_book->HandleCM();
    QVERIFY(menu);
    QStringList shown;
    for (const QAction* action : menu->actions()) {
        shown << action->text();
    }
    QCOMPARE(shown, captions);
    if (entry == 0) {
        // Each item goes by the command it holds: the e-mail item never copies.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        QCOMPARE(menu->actions().first()->data().value<ABook::MenuItem>(), ABook::MenuItem::EMail);
        menu->actions().first()->trigger();
        // The call count tells the two items apart: the first raises it to 1 and leaves the
        // clipboard alone, the last changes the clipboard and leaves the count at 1.
        QCOMPARE(m_desktop.calls.size(), 1);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
        menu->actions().last()->trigger();
        QCOMPARE(m_desktop.calls.size(), 1);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("E-Mail work jane@example.org"));
    }
    m_book->list()->selectionModel()->clearSelection();
    QVERIFY(!m_book->HandleCM());
}

void TestAddressBook::doubleClickShowsTheContact()
{
    searchFor(QStringLiteral("jane"));
    // With no row selected a double click shows nothing. Below, the phone entry is selected, and
    // the store is asked for the contact that entry belongs to.
    m_book->abListBox_DoubleClick();
    QVERIFY(m_store.shown.isEmpty());
    select(childRow(0, 1));
    m_book->abListBox_DoubleClick();
    QCOMPARE(m_store.shown, QStringList { "jane-1" });
}

void TestAddressBook::newNoteButtonStartsANote()
{
    searchFor(QStringLiteral("jane"));
    select(m_book->rows().contactIndex(0));
    m_book->findChild<QToolButton*>(QStringLiteral("new_btn"))->click();
    QCOMPARE(m_newNotes, 1);
}

void TestAddressBook::closingOnlyHides()
{
    searchFor(QStringLiteral("5"));
    QTRY_COMPARE(m_book->rows().contactCount(), 2);
    // Closing the window keeps its rows and its search text, so a later opening can show them
    // again.
    QVERIFY(m_book->close());
    QVERIFY(!m_book->isVisible());
    QCOMPARE(m_book->rows().contactCount(), 2);
    QCOMPARE(m_book->searchField()->GetSearchText(), QStringLiteral("5"));
}

// The screen size matters to the tests: the place beside the main window is worked out for a
// screen of 1280 by 800.
QUILLMAR_TEST_MAIN_ON_SCREEN(TestAddressBook, 1280, 800)
#include "tst_addressbook.moc"
