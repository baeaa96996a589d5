/*
 * Runs the text commands of the preview pane (styles, bullets, date stamps, web, mail, attachments
 * and address book) on a shown note, and checks the text, its formatting, the undo steps and the
 * edited state. Commands come in as a menu bar item, through the contextual menu, or straight into
 * HandleCMForNotes as a word or a command value. The Preview fixture fixes clock and locale and
 * puts fakes in place of the desktop and the address book, so tests can read what was asked of
 * them. Tests usually start with showWithSelection, because many commands act on the selection.
 */
#include "core/app/ScopedFlag.h"
#include "core/text/UndoHistory.h"
#include "gui/mainwin/PreviewUndo.h"
#include "gui/mainwin/MainWindowTextCommands.h"
#include "platform/contacts/FakeContactsStore.h"
#include "platform/desktop/FakeDesktopServices.h"
#include "support/PreviewEditingFixture.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTextBlock>
#include <QUrlQuery>

namespace {

using C = NoteTextCommand;

// The time has one-digit parts, so a stamp with wrongly padded numbers would differ from the
// expected one.
const QDateTime s_now(QDate(2008, 3, 7), QTime(14, 5, 9));
const QLocale s_locale(QLocale::English, QLocale::UnitedStates);
const QColor s_stampColour(65, 105, 225);

// Built with the same locale and moment as the fixture's settings and not written out, because the
// details of Qt's long formats can differ between Qt versions. It begins with "Friday, March 7,
// 2008".
QString stamp()
{
    return s_locale.toString(s_now.date(), QLocale::LongFormat) + QLatin1Char(' ')
        + s_locale.toString(s_now.time(), QLocale::LongFormat);
}

// An address book that takes no entry.
class RefusingContactsStore : public FakeContactsStore
{
public:
    // error must point to a string, since it is written to unconditionally.
    // addressBookEntryRefused expects this sentence to reach the user unchanged.
    bool
    addContact(const QString&, const QString&, const QString&, const QString&, const QString&, QString* error) override
    {
        *error = QStringLiteral("The contacts folder is read-only.");
        return false;
    }
};

// The fixture's window with a fixed clock and locale, the desktop and the
// address book as fakes, and the note shown with the caret in its text.
struct Preview : PreviewEditingFixture
{
    // Both fakes belong to app once the constructor has handed them over. The pointers refer to
    // those first fakes, so a test that sets another store must not use contacts afterwards.
    FakeDesktopServices* desktop = nullptr;
    FakeContactsStore* contacts = nullptr;

    Preview()
    {
        auto fakeDesktop = std::make_unique<FakeDesktopServices>();
        // The pointer is taken before the move, because the unique_ptr is null after it.
        desktop = fakeDesktop.get();
        app.setDesktopServices(std::move(fakeDesktop));
        auto fakeContacts = std::make_unique<FakeContactsStore>();
        contacts = fakeContacts.get();
        app.setContactsStore(std::move(fakeContacts));
        // The settings are handed over as a function that builds them on request. It needs no
        // captures, because the moment and the locale are constants of this file.
        text().setInsertSettings([] {
            TextInsertSettings settings;
            settings.now = [] { return s_now; };
            settings.locale = s_locale;
            return settings;
        });
        // The clipboard is shared by all the tests, and text left on it could change which menu
        // items are enabled.
        QApplication::clipboard()->clear();
    }

    MainWindowTextCommands& text() const { return main->textCommands(); }

    // Shows the note with text selected in it; false when it did not show.
    bool showWithSelection(const QString& content, int start, int length)
    {
        if (!showNote()) {
            return false;
        }
        {
            // As the pane shows a note: no edit of the user's.
            ScopedFlag guard(main->KillChangeEvent);
            // Were this counted as an edit, the note would be dirty from the start, and the later
            // checks that a command makes it dirty would prove nothing.
            notes()->setPlainText(content);
        }
        // Selecting comes last because setPlainText resets the cursor, and outside the block, so
        // the flag has its old value again by then.
        select(start, length);
        return notes()->toPlainText() == content;
    }
    void select(int start, int length)
    {
        // The anchor is at start and the caret at the end of the selection. A length of 0 just
        // places the caret. Both positions must lie inside the document.
        QTextCursor cursor(notes()->document());
        cursor.setPosition(start);
        cursor.setPosition(start + length, QTextCursor::KeepAnchor);
        notes()->setTextCursor(cursor);
    }
    // The colour the character at a position is drawn in; black when it has none.
    QColor colourAt(int position) const
    {
        QTextCursor cursor(notes()->document());
        // A cursor's charFormat() describes the character before it, so the character at position
        // 0 is asked for with the cursor at 1.
        cursor.setPosition(position + 1);
        const QBrush brush = cursor.charFormat().foreground();
        return brush.style() == Qt::NoBrush ? QColor(Qt::black) : brush.color();
    }
    // Runs a menu bar item as a click on it does.
    void choose(const char* item)
    {
        // Enabled states have to match the present selection first, because triggering a disabled
        // action does nothing.
        app.menuBar()->refreshEnabling();
        QAction* action = app.menuBar()->findItem(QLatin1String(item));
        // A failed check here returns from choose() only. The failure is recorded, but the calling
        // test goes on to its next line.
        QVERIFY2(action && action->isEnabled(), item);
        action->trigger();
    }
    // The first argument of the latest desktop call of any kind. It is empty when nothing was
    // called, which is how the tests see that nothing opened.
    QString lastUrl() const { return desktop->calls.isEmpty() ? QString() : desktop->calls.last().arguments.value(0); }
};

// The contextual menu's items: "Text" enabled, "(Text)" disabled, submenu
// items after their item as "Item>Sub".
QStringList describe(const QMenu& menu, const QString& prefix = QString())
{
    QStringList items;
    for (QAction* action : menu.actions()) {
        if (action->isSeparator()) {
            continue;
        }
        // Menus write a literal ampersand doubled, so it is made single again for the comparison.
        const QString text = QString(action->text()).replace(QStringLiteral("&&"), QStringLiteral("&"));
        // The brackets go round the item's own text and not round the prefix, so a disabled item
        // in a submenu reads "Item>(Sub)".
        items << prefix + (action->isEnabled() ? text : QLatin1Char('(') + text + QLatin1Char(')'));
        if (action->menu()) {
            // The submenu's items follow straight after their parent. Only the nearest parent's
            // text is passed on, without brackets even when the parent is disabled.
            items << describe(*action->menu(), text + QLatin1Char('>'));
        }
    }
    return items;
}

// Searches depth first and returns the first action whose text matches exactly, or null. An item
// is tested before its own submenu, and doubled ampersands are not undone here as they are in
// describe().
QAction* actionNamed(const QMenu& menu, const QString& text)
{
    for (QAction* action : menu.actions()) {
        if (action->text() == text) {
            return action;
        }
        if (action->menu()) {
            if (QAction* inside = actionNamed(*action->menu(), text)) {
                return inside;
            }
        }
    }
    return nullptr;
}

} // namespace

class TestNoteTextCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void stampInTheTextMenu();
    void bullets_data();
    void bullets();
    void styleUndoSteps_data();
    void styleUndoSteps();
    void styleWordsIgnoreCase_data();
    void styleWordsIgnoreCase();
    void readOnlyTextStaysAsItWas_data();
    void readOnlyTextStaysAsItWas();
    void readOnlyMenuOffersNoCut();
    void rightClickShowsTheNotesMenu();
    void fontItemsAreTheApplications();
    void webAndMailOpenOnlySafeAddresses_data();
    void webAndMailOpenOnlySafeAddresses();
    void attachFileAsksForTheFile();
    void addressBookEntry();
    void addressBookEntryRefused();
    void lookInAddressBookNeedsTheWindow();
};

void TestNoteTextCommands::stampInTheTextMenu()
{
    Preview f;
    QVERIFY(f.showWithSelection(QStringLiteral("abc and more"), 0, 3));
    // Shows that setting the text up did not count as an edit, so the dirty check further down is
    // the command's doing.
    QVERIFY(!f.dirty());
    f.choose("TextDateTimeStamp");

    // The stamp before the selected letters, which follow on the next line.
    const QString expected = stamp();
    QCOMPARE(f.notes()->toPlainText(), expected + QStringLiteral("\nabc and more"));
    // The first and the last character of the stamp are tested, to catch colouring that stops
    // short at either end.
    for (const int position : { 0, int(expected.size()) - 1 }) {
        QCOMPARE(f.colourAt(position), s_stampColour);
    }
    // The line end sits at index size and the "a" of "abc" one further, so this proves that the
    // stamp's colour does not run on into the note.
    QCOMPARE(f.colourAt(int(expected.size()) + 1), QColor(Qt::black));
    const QTextCursor caret = f.notes()->textCursor();
    QVERIFY(!caret.hasSelection());
    QCOMPARE(caret.position(), int(expected.size()) + 1);
    // Text typed at the caret next would take this format, so it must be black again too.
    QCOMPARE(f.notes()->currentCharFormat().foreground().color(), QColor(Qt::black));
    QVERIFY(f.dirty() && f.shown().KeyDownByUser);
    const UndoHistory& history = f.main->previewPane()->editing().undoSteps().history();
    // Null when the field has no undo steps yet, hence the test before it is used.
    const uFamily* steps = history.undoFamily(QStringLiteral("theNotes"));
    QVERIFY(steps && !steps->children.empty());
    // New steps go to the end, so the last child is the one just made.
    QCOMPARE(steps->children.back().Label, QStringLiteral("Insert Time/Date Stamp"));
}

void TestNoteTextCommands::bullets_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("expected");

    // "Insert Bullet" leaves the selection after the bullet; the Return-item replaces it.
    QTest::newRow("Insert Bullet") << "TextStylesInsertBullet"
                                   << "one \u2022\ttwo three";
    // With "two" selected in "one two three", the spaces on both sides stay: "one ", then the line
    // end, bullet and tab, then " three".
    QTest::newRow("Insert Return-Bullet") << "TextInsertReturnBullet"
                                          << "one \n\u2022\t three";
    // A line end goes in on both sides of the stamp, so it stands on a line of its own. The row
    // calls stamp() because its wording comes from the locale.
    QTest::newRow("Insert Return-Date/Time Stamp")
        << "TextInsertReturnDateTimeStamp" << QStringLiteral("one \n") + stamp() + QStringLiteral("\n three");
}

void TestNoteTextCommands::bullets()
{
    QFETCH(QString, item);
    QFETCH(QString, expected);
    Preview f;
    QVERIFY(f.showWithSelection(QStringLiteral("one two three"), 4, 3));
    // The Latin-1 copy lives until the end of this statement, which is long enough because
    // choose() does not keep the pointer.
    f.choose(item.toLatin1().constData());
    QCOMPARE(f.notes()->toPlainText(), expected);
    QVERIFY(f.dirty());
}

void TestNoteTextCommands::styleUndoSteps_data()
{
    QTest::addColumn<QString>("item"); // a Text menu item, or a size word of the text's menu
    QTest::addColumn<QString>("step"); // empty: no step of its own

    QTest::newRow("Plain") << "TextStylesPlain"
                           << "Make Plain";
    QTest::newRow("Bold") << "TextStylesBold"
                          << "Make Bold";
    QTest::newRow("Underline") << "TextStylesUnderline"
                               << "Make Underline";
    QTest::newRow("Italic") << "TextStylesItalic"
                            << "Make Italic";
    QTest::newRow("Bigger") << "TextStylesBigger"
                            << "Make Bigger";
    // A size has no menu bar name here, so the test sends the word to HandleCMForNotes instead.
    QTest::newRow("size 12") << "12"
                             << "";
}

// Each style item names its undo step after the style; a size takes none,
// and still marks the note edited.
void TestNoteTextCommands::styleUndoSteps()
{
    QFETCH(QString, item);
    QFETCH(QString, step);
    Preview f;
    QVERIFY(f.showWithSelection(QStringLiteral("one two"), 0, 3));
    const UndoHistory& history = f.main->previewPane()->editing().undoSteps().history();
    // Holds the history by reference, so each call lists the steps as they are at that moment;
    // with no steps yet the list is empty.
    const auto labels = [&history] {
        QStringList all;
        if (const uFamily* steps = history.undoFamily(QStringLiteral("theNotes"))) {
            for (const auto& child : steps->children) {
                all << child.Label;
            }
        }
        return all;
    };
    // Read after the note is shown, so steps made while setting up are not put down to the
    // command.
    const QStringList before = labels();
    if (item.startsWith(QLatin1String("TextStyles"))) {
        f.choose(item.toLatin1().constData());
    } else {
        f.text().HandleCMForNotes(item);
    }
    // Exactly one step may be added, at the end. For a size the list must be unchanged, so a step
    // with an empty label would fail as well.
    QCOMPARE(labels(), step.isEmpty() ? before : before + QStringList { step });
    QVERIFY(f.dirty());
}

void TestNoteTextCommands::styleWordsIgnoreCase_data()
{
    QTest::addColumn<QString>("word");
    QTest::newRow("Bold") << "Bold";
    QTest::newRow("bold in small letters") << "bold";
    QTest::newRow("BOLD") << "BOLD";
}

void TestNoteTextCommands::styleWordsIgnoreCase()
{
    QFETCH(QString, word);
    Preview f;
    QVERIFY(f.showWithSelection(QStringLiteral("one two"), 0, 3));
    f.text().HandleCMForNotes(word);
    // Puts a bare caret behind the "o" of "one", inside the word just styled, so the format read
    // next is that of a changed character.
    f.select(1, 0);
    QCOMPARE(f.notes()->currentCharFormat().fontWeight(), int(QFont::Bold));
    QVERIFY(f.dirty());
    // Words that are no command do nothing.
    const QString before = f.notes()->toHtml();
    for (const QString& none : { QStringLiteral("15"), QStringLiteral("Text Formats"), QString() }) {
        f.text().HandleCMForNotes(none);
    }
    QCOMPARE(f.notes()->toHtml(), before);
}

void TestNoteTextCommands::readOnlyTextStaysAsItWas_data()
{
    // The command travels as a plain number and is turned back into a NoteTextCommand in the test.
    QTest::addColumn<int>("command");
    QTest::newRow("bullet point") << int(C::InsertBullet);
    QTest::newRow("return and bullet") << int(C::InsertReturnBullet);
    QTest::newRow("stamp") << int(C::InsertStamp);
    QTest::newRow("return and stamp") << int(C::InsertReturnStamp);
    // No colour is asked for: an unscripted question would fail the test.
    QTest::newRow("colour") << int(C::Color);
    QTest::newRow("bold") << int(C::Bold);
    QTest::newRow("cut") << int(C::Cut);
}

void TestNoteTextCommands::readOnlyTextStaysAsItWas()
{
    QFETCH(int, command);
    Preview f;
    // Typing first gives the note a real unsaved edit. The test can then show that a refused
    // command does not clear the edited state either.
    QVERIFY(f.showAndType(QStringLiteral(" x")));
    QVERIFY(f.dirty());
    // Gives cut, bold and colour something to work on, so that only the read-only state can hold
    // them back.
    f.select(0, 5);
    // As when the note opens in a window of its own.
    f.notes()->setReadOnly(true);
    const QString before = f.notes()->toHtml();
    f.text().HandleCMForNotes(NoteTextCommand(command));
    QCOMPARE(f.notes()->toHtml(), before);
    // The edits made before are still to be saved.
    QVERIFY(f.dirty() && f.shown().KeyDownByUser);
    QVERIFY(f.dialogs->asked.isEmpty());
}

void TestNoteTextCommands::readOnlyMenuOffersNoCut()
{
    Preview f;
    QVERIFY(f.showWithSelection(QStringLiteral("one two"), 0, 3));
    // With text on the clipboard and a selection in the note, Cut and Paste would otherwise have
    // something to work with; what disables them is the read-only text.
    QApplication::clipboard()->setText(QStringLiteral("clip"));
    f.notes()->setReadOnly(true);
    // The caller owns the menu it gets, hence the unique_ptr.
    const std::unique_ptr<QMenu> menu(f.text().BuildCMForNotes());
    const QStringList items = describe(*menu);
    const QStringList first { "(Cut)", "Copy", "(Paste)", "(Open Selection in Web Browser)" };
    // Only the first four items are compared, in order, so items added further down do not matter.
    // On failure the whole list is printed.
    QVERIFY2(items.mid(0, first.size()) == first, qPrintable(items.join(QLatin1Char(','))));
    QVERIFY(!items.contains(QStringLiteral("Text Formats")));
    QVERIFY(items.contains(QStringLiteral("Print this Note")));
}

void TestNoteTextCommands::rightClickShowsTheNotesMenu()
{
    Preview f;
    QVERIFY(f.showWithSelection(QStringLiteral("one two"), 4, 3));
    QString shown;
    QStringList items;
    // Stands in for the menu on screen, so nothing waits for a user. It notes what was offered and
    // returns the item to be carried out.
    f.text().menuExec = [&](QMenu& menu, const QPoint&) {
        shown = menu.objectName();
        items = describe(menu);
        return actionNamed(menu, QStringLiteral("Insert Bullet Point"));
    };
    QWidget* viewport = f.notes()->viewport();
    const QPoint at(30, 10);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    // sendEvent returns after the event has been handled, so shown and items are already filled in
    // below.
    QApplication::sendEvent(viewport, &event);

    QCOMPARE(shown, QStringLiteral("PreviewTextMenu"));
    QVERIFY2(items.contains(QStringLiteral("Text Formats>Bold")), qPrintable(items.join(QLatin1Char(','))));
    // The selected "two" has nothing to make an entry from, and the menu says so in a disabled
    // item.
    QVERIFY(items.contains(QStringLiteral("(No Address Book data detected for new entry)")));
    // The bullet went in at position 4, before the selection, and "two" was kept.
    QCOMPARE(f.notes()->toPlainText(), QStringLiteral("one \u2022\ttwo"));
    QVERIFY(f.dirty());
}

void TestNoteTextCommands::fontItemsAreTheApplications()
{
    Preview f;
    f.app.BuildFontMenu();
    QVERIFY(f.app.FontMenu && !f.app.FontMenu->actions().isEmpty());
    QVERIFY(f.showWithSelection(QStringLiteral("one two"), 0, 3));
    const std::unique_ptr<QMenu> menu(f.text().BuildCMForNotes());
    const QAction* fonts = actionNamed(*menu, QStringLiteral("Font"));
    QVERIFY(fonts && fonts->menu());
    // This compares pointers: the submenu holds the very actions of the application's font menu
    // and no copies, so a tick set on one shows in both menus.
    QCOMPARE(fonts->menu()->actions(), f.app.FontMenu->actions());
    // The selection's font is ticked, on the menu bar's items too.
    const QString family = f.notes()->currentCharFormat().font().family();
    for (const QAction* item : f.app.FontMenu->actions()) {
        // Checks the unticked items as well, so a tick left over from an earlier font would fail.
        QCOMPARE(item->isChecked(), item->text().compare(family, Qt::CaseInsensitive) == 0);
    }
}

void TestNoteTextCommands::webAndMailOpenOnlySafeAddresses_data()
{
    QTest::addColumn<QString>("selection");
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("url"); // empty: nothing opens

    QTest::newRow("a web address") << "www.example.org" << int(C::OpenInBrowser) << "http://www.example.org";
    // The text does contain "http:", but it begins with another scheme, so nothing may open.
    QTest::newRow("a file named beside http") << "file:///etc/passwd http:" << int(C::OpenInBrowser) << "";
    // The question mark is written as %3F, so what follows stays part of the address and does not
    // become a field of the mail.
    QTest::newRow("a header in a selected address")
        << "a@b.org?bcc=x@y" << int(C::NewBlankEMail) << "mailto:a@b.org%3Fbcc=x@y";
    // The selection is used twice: as the address, where the @ stays, and as the body, where it
    // becomes %40.
    QTest::newRow("the note mailed to the selection")
        << "ann@example.org" << int(C::NewEMailWithSelectedText)
        << "mailto:ann@example.org?subject=Work-Plans&body=ann%40example.org";
}

void TestNoteTextCommands::webAndMailOpenOnlySafeAddresses()
{
    QFETCH(QString, selection);
    QFETCH(int, command);
    QFETCH(QString, url);
    Preview f;
    // "see " takes positions 0 to 3, so the selection starts at 4. A command that used the whole
    // text would give a different address.
    QVERIFY(f.showWithSelection(QStringLiteral("see ") + selection, 4, int(selection.size())));
    f.text().HandleCMForNotes(NoteTextCommand(command));
    QCOMPARE(f.lastUrl(), url);
    if (command == int(C::NewBlankEMail)) {
        // The address is the whole selection; the mail has no fields.
        QVERIFY(!QUrl(f.lastUrl()).hasQuery());
    }
}

void TestNoteTextCommands::attachFileAsksForTheFile()
{
    Preview f;
    QVERIFY(f.showWithSelection(QStringLiteral("one two"), 0, 0));
    // An answer without a value is a file dialog that the user cancels, so the test ends at the
    // question and attaches nothing.
    f.dialogs->answer(ScriptedDialogs::Kind::OpenFile, std::nullopt);
    f.text().HandleCMForNotes(QStringLiteral("Attach File..."));
    QCOMPARE(f.dialogs->fileRequests.size(), 1);
    QCOMPARE(f.dialogs->fileRequests.first().caption, QStringLiteral("Attach a File"));
    QVERIFY(f.dialogs->allAnswersUsed());
}

void TestNoteTextCommands::addressBookEntry()
{
    Preview f;
    // 30 is the length of the whole text: 10 for the name, 12 for the number, 6 for the label and
    // two spaces.
    QVERIFY(f.showWithSelection(QStringLiteral("John Smith 555-123-4567 (cell)"), 0, 30));
    QAction* entry = nullptr;
    f.text().menuExec = [&entry](QMenu& menu, const QPoint&) {
        entry = actionNamed(menu, QStringLiteral("Create new Address Book entry for John Smith"));
        // If the item is missing this returns null, as for a menu closed without a choice, and the
        // check after the call reports it.
        return entry;
    };
    f.text().theNotes_ContextMenu(QPoint(5, 5));
    QVERIFY(entry);
    QCOMPARE(f.contacts->contacts.size(), 1);
    const ContactMatch& made = f.contacts->contacts.first();
    QCOMPARE(made.name, QStringLiteral("John Smith"));
    QCOMPARE(made.items.size(), 1);
    QCOMPARE(made.items.first().label, QStringLiteral("(cell)"));
    // The number is put into a standard form, from 555-123-4567 to (555) 123-4567, while the label
    // above keeps its brackets.
    QCOMPARE(made.items.first().value, QStringLiteral("(555) 123-4567"));
    // The text itself is not the entry's to change.
    QVERIFY(!f.dirty());
}

void TestNoteTextCommands::addressBookEntryRefused()
{
    Preview f;
    // Replaces the fixture's fake, so f.contacts is not used in this test.
    f.app.setContactsStore(std::make_unique<RefusingContactsStore>());
    QVERIFY(f.showWithSelection(QStringLiteral("Ann Bee"), 0, 7));
    // The word names "anyone", yet the message below speaks of Ann Bee: the opening of the word
    // picks the command, and the name is taken from the selection.
    f.text().HandleCMForNotes(QStringLiteral("Create new Address Book entry for anyone"));
    QCOMPARE(f.dialogs->notices.size(), 1);
    QCOMPARE(f.dialogs->notices.first().message,
             QStringLiteral("The Address Book entry for Ann Bee could not be made."));
    // The store's own reason is passed on to the user as it stands.
    QCOMPARE(f.dialogs->notices.first().explanation, QStringLiteral("The contacts folder is read-only."));
}

void TestNoteTextCommands::lookInAddressBookNeedsTheWindow()
{
    Preview f;
    QVERIFY(f.showWithSelection(QStringLiteral("Ann Bee"), 0, 3));
    std::unique_ptr<QMenu> menu(f.text().BuildCMForNotes());
    // As long as no hook is set, the item is offered but disabled.
    QVERIFY(describe(*menu).contains(QStringLiteral("(Look in Address Book...)")));

    QStringList looked;
    f.text().hooks().lookInAddressBook = [&looked](const QString& text) { looked << text; };
    // The menu has to be built again, because an item's enabled state is settled when the menu is
    // made.
    menu.reset(f.text().BuildCMForNotes());
    QVERIFY(describe(*menu).contains(QStringLiteral("Look in Address Book...")));
    f.text().HandleCMForNotes(C::LookInAddressBook);
    // The hook is called once and gets just the selected "Ann", not the whole text.
    QCOMPARE(looked, QStringList { QStringLiteral("Ann") });
}

// Supplies a main() of its own, so this file is built as a separate test program.
QTEST_MAIN(TestNoteTextCommands)
#include "tst_previewtextcommands.moc"
