/*
 * Checks how the rest of the program reaches the Address Book: through menu commands and text
 * menus, from the main window and from note windows. Tests of the main window bring up a whole
 * program with Started. Tests of note windows use NoteWindowTextFixture instead, and build the
 * Address Book themselves where they need it. Wherever a test supplies both, the fake contacts
 * store is set before the window is built. That store can also be told to refuse new entries, so
 * that the failure notice can be tested.
 */
#include "gui/app/App.h"
#include "gui/contacts/ABook.h"
#include "gui/contacts/ContactListModel.h"
#include "gui/contacts/ContactListView.h"
#include "gui/mainwin/MainWindowAddressBook.h"
#include "gui/mainwin/MainWindowControls.h"
#include "gui/mainwin/MainWindowLoading.h"
#include "gui/mainwin/MainWindowTextCommands.h"
#include "gui/menus/MenuBar1.h"
#include "gui/notewin/NoteWindowTextTools.h"
#include "gui/text/SpellCheckEditField.h"
#include "gui/ui/controls/OvalSearchField.h"
#include "support/GatedContactsStore.h"
#include "support/MainWindowStart.h"
#include "support/NoteWindowTextFixture.h"

#include <QAction>
#include <QClipboard>
#include <QMenu>
#include <QTest>
#include <QTextCursor>

namespace {

// An address book that can refuse new entries.
class RefusingContactsStore : public GatedContactsStore
{
public:
    // While this is empty, new entries are accepted. Any other text makes addContact fail and
    // becomes the error the caller receives.
    QString refuseWith;

    bool addContact(const QString& firstName,
                    const QString& lastName,
                    const QString& phone,
                    const QString& email,
                    const QString& phoneLabel,
                    QString* error) override
    {
        // A refusal returns before the base class is called, so no contact is added.
        if (!refuseWith.isEmpty()) {
            *error = refuseWith;
            return false;
        }
        return GatedContactsStore::addContact(firstName, lastName, phone, email, phoneLabel, error);
    }
};

ContactMatch jane()
{
    return { QStringLiteral("jane-1"),
             QStringLiteral("Jane Doe"),
             { { QStringLiteral("E-Mail work"), QStringLiteral("jane@example.org") } } };
}

void selectWords(QTextEdit* text, const QString& words)
{
    // textCursor() returns a copy, so the change takes effect only with setTextCursor at the end.
    // In "Call Jane about the plans" the word Jane is found at 5: the cursor is set to 5 and then
    // dragged to 9, which selects it. The words must occur in the text, and the first occurrence
    // is taken.
    QTextCursor cursor = text->textCursor();
    const int at = int(text->toPlainText().indexOf(words));
    cursor.setPosition(at);
    cursor.setPosition(at + int(words.size()), QTextCursor::KeepAnchor);
    text->setTextCursor(cursor);
}

// Closes the note windows before their fixture's application goes.
struct NoteWindowsClosed
{
    // Declare it after the fixture: locals are destroyed in reverse order, so the windows close
    // first. As a destructor it also runs when a failed QVERIFY leaves the test early.
    ~NoteWindowsClosed() { NoteWindowTextFixture::closeAll(); }
};

// A new user's start with the fake address book, the main window in front.
struct Started : MainWindowStart
{
    // Points at the store without owning it. It is set by start(), which gives the store itself to
    // the application.
    RefusingContactsStore* contacts = nullptr;

    bool start()
    {
        auto store = std::make_unique<RefusingContactsStore>();
        // The pointer is taken before the move, which leaves the unique_ptr empty.
        contacts = store.get();
        contacts->contacts = { jane() };
        app().setContactsStore(std::move(store));
        // An open window isn't enough: loading must be over too, so that it doesn't disturb what a
        // test then puts in the window. A timeout gives false, which fails the caller's QVERIFY.
        if (!openWindow()
            || !QTest::qWaitFor([this] { return main->state().MainWindowOpen && !main->loading().isLoading(); })) {
            return false;
        }
        main->activateWindow();
        return QTest::qWaitForWindowActive(main);
    }
    ABook* book() const { return main->CurrentABWindow; }
    bool trigger(const QString& name) const
    {
        // The states are refreshed before they are read, so the result reflects the selection and
        // windows of this moment. A disabled item is not triggered and gives false.
        app().menuBar()->refreshEnabling();
        QAction* action = app().menuBar()->findItem(name);
        if (!action || !action->isEnabled()) {
            return false;
        }
        action->trigger();
        return true;
    }
};

} // namespace

// Where the rest of the program reaches the Address Book: the main window's
// View and Edit menus, and the note windows' text menu and View menu.
class TestAddressBookHooks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void mainWindowBuildsItHidden();
    void viewMenuOpensItWithTheSelection();
    void copyIsTheAddressBooksWhileItShows();
    void menusGoOnToTheMainWindow();
    void noteTextLooksUpTheSelection();
    void previewTextLooksUpTheSelection();
    void noteTextMakesANewEntry_data();
    void noteTextMakesANewEntry();
    void refusedEntryIsReported();
    void noteWindowsViewMenuOpensIt();
};

void TestAddressBookHooks::mainWindowBuildsItHidden()
{
    Started s;
    QVERIFY(s.start());
    QVERIFY(s.book());
    QVERIFY(!s.book()->isVisible());
    // The application and the main window must give out the same window, or two parts of the
    // program could work on different ones.
    QCOMPARE(s.app().addressBookWindow(), s.book());
    QCOMPARE(s.book()->windowTitle(), QStringLiteral("Address Book"));
    QCOMPARE(s.book()->minimumSize(), QSize(375, 233));
    QCOMPARE(s.book()->maximumSize(), QSize(1000, 1000));
    // Built once for the whole run.
    ABook* first = s.book();
    // A second build() must keep the existing window, since others may hold a pointer to it.
    s.main->addressBook().build();
    QCOMPARE(s.book(), first);
}

void TestAddressBookHooks::viewMenuOpensItWithTheSelection()
{
    Started s;
    QVERIFY(s.start());
    SpellCheckEditField* notes = s.main->controls().theNotes;
    notes->setPlainText(QStringLiteral("Call Jane about the plans"));
    selectWords(notes, QStringLiteral("Jane"));
    // The selected word becomes the search text, so opening the window starts a search that finds
    // the one contact.
    QVERIFY(s.trigger(QStringLiteral("ViewAddressBook")));
    QVERIFY(s.book()->isVisible());
    QCOMPARE(s.book()->searchField()->GetSearchText(), QStringLiteral("Jane"));
    QTRY_COMPARE(s.book()->rows().contactCount(), 1);
    // Shown already: only brought to the front, with no new search.
    const quint64 generation = s.book()->search().generation();
    // The selection now differs from the text searched for. If the command searched again, the
    // field would read "plans" and the generation would move.
    selectWords(notes, QStringLiteral("plans"));
    QVERIFY(s.main->handleMenuCommand(MenuCommand::ViewAddressBook));
    QCOMPARE(s.book()->search().generation(), generation);
    QCOMPARE(s.book()->searchField()->GetSearchText(), QStringLiteral("Jane"));
}

void TestAddressBookHooks::copyIsTheAddressBooksWhileItShows()
{
    Started s;
    QVERIFY(s.start());
    // The main window's Copy is always offered; hidden, the book copies nothing.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    // The two calls answer different questions: answersMenuCommand whether Copy is offered,
    // handleMenuCommand whether it was carried out. Here the first is true and the second false.
    QVERIFY(s.main->answersMenuCommand(MenuCommand::EditCopy));
    QVERIFY(!s.main->handleMenuCommand(MenuCommand::EditCopy));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    s.book()->OpenABWindow(QStringLiteral("jane"));
    // The row must have arrived before it can be selected by its index.
    QTRY_COMPARE(s.book()->rows().contactCount(), 1);
    ContactListView* list = s.book()->list();
    list->selectionModel()->select(s.book()->rows().contactIndex(0),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // The row chosen in the list; a field's own selection would copy itself.
    list->setFocus();
    QVERIFY(s.main->answersMenuCommand(MenuCommand::EditCopy));
    QVERIFY(s.main->handleMenuCommand(MenuCommand::EditCopy));
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QStringLiteral("Contact Info:\nJane Doe\njane@example.org E-Mail work"));
    // The row was chosen just before and only the hiding has changed since, so it is visibility
    // that decides whether the book takes the Copy.
    s.book()->hide();
    QGuiApplication::clipboard()->setText(QStringLiteral("after"));
    QVERIFY(!s.main->handleMenuCommand(MenuCommand::EditCopy));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("after"));
}

void TestAddressBookHooks::menusGoOnToTheMainWindow()
{
    Started s;
    QVERIFY(s.start());
    s.book()->OpenABWindow(QString());
    for (const MenuCommand command : { MenuCommand::ViewHidePreview, MenuCommand::FileNew, MenuCommand::EditFind }) {
        // Whatever the main window answers, the book must answer the same; the test doesn't fix
        // which answer that is.
        QCOMPARE(s.book()->answersMenuCommand(command), s.main->answersMenuCommand(command));
    }
    // Its own: Copy and Close; the note's editing stays with the note.
    QVERIFY(s.book()->answersMenuCommand(MenuCommand::EditCopy));
    QVERIFY(!s.book()->answersMenuCommand(MenuCommand::EditPaste));
    // Close is handled by the book itself: it hides, and the main window behind it stays open.
    QVERIFY(s.book()->handleMenuCommand(MenuCommand::FileClose));
    QVERIFY(!s.book()->isVisible());
    QVERIFY(s.main->isVisible());
}

void TestAddressBookHooks::noteTextLooksUpTheSelection()
{
    NoteWindowTextFixture f;
    NoteWindowsClosed closed;
    // The fixture doesn't build the Address Book for the test, so the store is set and the window
    // built here, in that order.
    f.f->app.setContactsStore(std::make_unique<RefusingContactsStore>());
    f.f->main->addressBook().build();
    ABook* book = f.f->main->CurrentABWindow;
    NoteWindow* window
        = f.open(NoteWindowTextFixture::note(QStringLiteral("Calls"), QStringLiteral("Ring Jane Doe soon")));
    QVERIFY(window);
    selectWords(window->controls().theNotes, QStringLiteral("Jane Doe"));
    // The caller owns the menu it gets back, so it is held in a unique_ptr and freed at the end of
    // the test.
    std::unique_ptr<QMenu> menu(window->textTools().BuildCMForNotes());
    QAction* look = nullptr;
    for (QAction* action : menu->actions()) {
        // The item is found by the command it carries and not by its caption, which is checked
        // separately below.
        if (NoteTextMenu::commandOf(action) == NoteTextCommand::LookInAddressBook) {
            look = action;
        }
    }
    QVERIFY(look);
    QVERIFY(look->isEnabled());
    QCOMPARE(look->text(), QStringLiteral("Look in Address Book..."));
    // Calls the handler with the command directly, so no menu has to be popped up, which would
    // wait for a click.
    window->textTools().HandleCMForNotes(NoteTextCommand::LookInAddressBook);
    QVERIFY(book->isVisible());
    QCOMPARE(book->searchField()->GetSearchText(), QStringLiteral("Jane Doe"));
}

// The preview's own text menu reaches the window the main window built.
void TestAddressBookHooks::previewTextLooksUpTheSelection()
{
    Started s;
    QVERIFY(s.start());
    SpellCheckEditField* notes = s.main->controls().theNotes;
    notes->setPlainText(QStringLiteral("Call Jane about the plans"));
    selectWords(notes, QStringLiteral("Jane"));
    // The command must be available before it is run; that depends on the selection and the
    // Address Book, both set up above.
    QVERIFY(s.main->textCommands().isAvailable(NoteTextCommand::LookInAddressBook));
    s.main->textCommands().HandleCMForNotes(NoteTextCommand::LookInAddressBook);
    QVERIFY(s.book()->isVisible());
    QCOMPARE(s.book()->searchField()->GetSearchText(), QStringLiteral("Jane"));
    QTRY_COMPARE(s.book()->rows().contactCount(), 1);
}

void TestAddressBookHooks::noteTextMakesANewEntry_data()
{
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("notice");

    // clang-format off
    QTest::newRow("dashed phone, label")    << "John Smith 555-123-4567 (cell)" << "(555) 123-4567" << "(cell)"
        << "The Address Book entry for John Smith was made, with the phone number (555) 123-4567.";
    // A number written with blanks is kept as it stands, while the dashed 555-123-4567 above
    // becomes (555) 123-4567. With no label after the number, "Work" is used.
    QTest::newRow("phone with blanks, as written") << "John Smith 087 555 1234" << "087 555 1234" << "Work"
        << "The Address Book entry for John Smith was made, with the phone number 087 555 1234.";
    // Differs from the row above by the label: "(cell)" is kept with its parentheses and takes the
    // place of "Work".
    QTest::newRow("blanks, label")          << "John Smith 555 123 4567 (cell)" << "555 123 4567" << "(cell)"
        << "The Address Book entry for John Smith was made, with the phone number 555 123 4567.";
    // The words after the name hold no number, so the entry gets a name only, with neither phone
    // nor label.
    QTest::newRow("words that are no phone") << "John Smith about the plans"    << ""               << ""
        << "The Address Book entry for John Smith was made with the name only.";
    // clang-format on
}

void TestAddressBookHooks::noteTextMakesANewEntry()
{
    QFETCH(QString, selection);
    QFETCH(QString, phone);
    QFETCH(QString, label);
    QFETCH(QString, notice);

    NoteWindowTextFixture f;
    NoteWindowsClosed closed;
    auto store = std::make_unique<RefusingContactsStore>();
    RefusingContactsStore* contacts = store.get();
    f.f->app.setContactsStore(std::move(store));
    // The selection is set between other words, so the test also shows that only the selected part
    // is read.
    NoteWindow* window = f.open(NoteWindowTextFixture::note(
        QStringLiteral("Entries"), QStringLiteral("Ring ") + selection + QStringLiteral(" soon")));
    QVERIFY(window);
    selectWords(window->controls().theNotes, selection);
    std::unique_ptr<QMenu> menu(window->textTools().BuildCMForNotes());
    // Every item with this command is collected, so a doubled item would fail the comparison. The
    // caption names only "John Smith", though the selection goes on past the name.
    QStringList captions;
    for (const QAction* action : menu->actions()) {
        if (NoteTextMenu::commandOf(action) == NoteTextCommand::CreateAddressEntry) {
            captions << action->text();
            QVERIFY(action->isEnabled());
        }
    }
    QCOMPARE(captions, QStringList { "Create new Address Book entry for John Smith" });
    window->textTools().HandleCMForNotes(NoteTextCommand::CreateAddressEntry);
    QCOMPARE(contacts->contacts.size(), 1);
    QCOMPARE(contacts->contacts.first().name, QStringLiteral("John Smith"));
    // Without a phone the contact must have no entries at all, not one with an empty value.
    if (phone.isEmpty()) {
        QVERIFY(contacts->contacts.first().items.isEmpty());
    } else {
        QCOMPARE(contacts->contacts.first().items.size(), 1);
        QCOMPARE(contacts->contacts.first().items.first().label, label);
        QCOMPARE(contacts->contacts.first().items.first().value, phone);
    }
    // Told every time, with where the card went.
    QCOMPARE(f.f->dialogs->notices.size(), 1);
    QCOMPARE(f.f->dialogs->notices.first().message, notice);
    QVERIFY(f.f->dialogs->notices.first().explanation.contains(QLatin1String("Address Book window finds it")));
    // Words that were selected but not used are repeated in the explanation, so the user learns
    // what was left out.
    if (phone.isEmpty()) {
        QVERIFY(f.f->dialogs->notices.first().explanation.contains(QLatin1String("about the plans")));
    }
}

void TestAddressBookHooks::refusedEntryIsReported()
{
    NoteWindowTextFixture f;
    NoteWindowsClosed closed;
    auto store = std::make_unique<RefusingContactsStore>();
    // This is set before the store is moved into the application, after which the local pointer is
    // empty.
    store->refuseWith = QStringLiteral("The disk is full.");
    f.f->app.setContactsStore(std::move(store));
    NoteWindow* window = f.open(NoteWindowTextFixture::note(QStringLiteral("Refused"), QStringLiteral("John Smith")));
    QVERIFY(window);
    selectWords(window->controls().theNotes, QStringLiteral("John Smith"));
    window->textTools().HandleCMForNotes(NoteTextCommand::CreateAddressEntry);
    // Just one notice appears: its message names the contact that was not made, and its
    // explanation is the store's error text unchanged.
    QCOMPARE(f.f->dialogs->notices.size(), 1);
    QVERIFY(f.f->dialogs->notices.first().message.contains(QLatin1String("John Smith")));
    QCOMPARE(f.f->dialogs->notices.first().explanation, QStringLiteral("The disk is full."));
}

void TestAddressBookHooks::noteWindowsViewMenuOpensIt()
{
    NoteWindowTextFixture f;
    NoteWindowsClosed closed;
    NoteWindow* window = f.open(NoteWindowTextFixture::note(QStringLiteral("Viewing"), QStringLiteral("Ring Jane")));
    // The note window is opened before the Address Book is built, to show that the item follows
    // the present state and isn't fixed when the window opens.
    QVERIFY(window);
    // Before the Address Book exists the item stays disabled.
    QVERIFY(!window->textTools().isCommandEnabled(MenuCommand::ViewAddressBook));
    f.f->app.setContactsStore(std::make_unique<RefusingContactsStore>());
    f.f->main->addressBook().build();
    QVERIFY(window->textTools().isCommandEnabled(MenuCommand::ViewAddressBook));
    // The note's selection is passed on as the search text, just as from the main window's menu.
    selectWords(window->controls().theNotes, QStringLiteral("Jane"));
    QVERIFY(window->textTools().handleMenuCommand(MenuCommand::ViewAddressBook));
    ABook* book = f.f->main->CurrentABWindow;
    QVERIFY(book->isVisible());
    QCOMPARE(book->searchField()->GetSearchText(), QStringLiteral("Jane"));
}

QTEST_MAIN(TestAddressBookHooks)
#include "tst_addressbookhooks.moc"
