/*
 * Tests the contextual menu of a note's text as plain data, without showing a menu. A test fills a
 * State, build() turns it into a list of Entry values that may hold submenus, and small helpers
 * flatten that tree into texts or into pairs of text and command. One test compares the complete
 * menu with its separators and marks, one looks for single items, one follows the attach item, and
 * one compares the items and commands of each host. The helpers baseState() and fullState() give
 * the starting states, and the tests change only the fields they are about.
 */
#include "core/notewin_base/NoteTextMenuContent.h"

#include <QTest>

namespace {

using Entry = NoteTextMenuContent::Entry;

// "Text" enabled, "(Text)" disabled, "[Text]" checked, "-" a separator;
// submenus follow their item inside braces.
QString describe(const QList<Entry>& entries)
{
    // The marks are put on from the inside out: a disabled item gets its parentheses first, a
    // checked one its brackets around that, and the submenu follows last, as in "Change Status to
    // {Open | [Closed] | Other}".
    QStringList parts;
    for (const Entry& entry : entries) {
        QString part = entry.text;
        // Separators are exempt, so they read "-" whatever their enabled field holds.
        if (!entry.isSeparator() && !entry.enabled) {
            part = QLatin1Char('(') + part + QLatin1Char(')');
        }
        if (entry.checked) {
            part = QLatin1Char('[') + part + QLatin1Char(']');
        }
        if (!entry.submenu.isEmpty()) {
            part += QStringLiteral(" {") + describe(entry.submenu) + QLatin1Char('}');
        }
        parts.append(part);
    }
    return parts.join(QStringLiteral(" | "));
}

// Every item as describe() writes it, submenu items after their item.
QStringList flat(const QList<Entry>& entries)
{
    QStringList items;
    for (const Entry& entry : entries) {
        // describe() would write the submenu into the same text, so everything from the first " {"
        // on is cut off here and the submenu items are added one by one below. An item whose own
        // text held " {" would be cut short too.
        items.append(describe({ entry }).section(QStringLiteral(" {"), 0, 0));
        items.append(flat(entry.submenu));
    }
    return items;
}

// Holds "Ann", a web address and a mail address. The last paste is looked up in this text, while
// the browser and e-mail items depend on the selection, so the addresses in it must not enable
// them.
const QString s_noteText = QStringLiteral("Call Ann about www.example.org, ann@example.org");

// A note window that has text, an open note and no name for an address book entry. Fields not set
// here keep the defaults of State.
NoteTextMenuContent::State baseState()
{
    NoteTextMenuContent::State state;
    state.host = NoteTextMenuContent::Host::NoteWindow;
    state.hasText = true;
    state.addressBookName = QString();
    state.defaultAttachOption = QStringLiteral("Alias");
    state.status = 0;
    return state;
}

using Items = QList<std::pair<QString, NoteTextCommand>>;

// Every item but the separators, in order, with the command it runs;
// submenu items as "Item>Sub".
Items commandsOf(const QList<Entry>& entries, const QString& prefix = QString())
{
    Items items;
    for (const Entry& entry : entries) {
        if (entry.isSeparator()) {
            continue;
        }
        // The item itself goes in before its submenu, and its text then becomes part of the
        // prefix: "Change Status to" is followed by "Change Status to>Open". The enabled and
        // checked marks are not carried over.
        items.append({ prefix + entry.text, entry.choice.command });
        items.append(commandsOf(entry.submenu, prefix + entry.text + QLatin1Char('>')));
    }
    return items;
}

// Everything either window can show: a selected address, text on the
// clipboard, the last paste in place, the directory on, a name for an entry.
NoteTextMenuContent::State fullState(NoteTextMenuContent::Host host)
{
    NoteTextMenuContent::State state = baseState();
    state.host = host;
    state.selectedText = QStringLiteral("ann@example.org");
    state.clipboardText = QStringLiteral("pasted");
    state.lastPasteInPlace = true;
    state.tesselVersion = true;
    state.addressBookName = QStringLiteral("Ann");
    // A single font keeps the expected Font submenu at one item, independent of the fonts
    // installed on the machine.
    state.fontNames = QStringList { QStringLiteral("Courier") };
    return state;
}

} // namespace

// Lets QTest::addColumn and QFETCH carry a State through a test row. The macro has to stand
// outside the unnamed namespace.
Q_DECLARE_METATYPE(NoteTextMenuContent::State)

// The items of the note text's contextual menu for the window's state.
class TestNoteTextMenuContent : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void wholeMenu();
    void items_data();
    void items();
    void attachLabel_data();
    void attachLabel();
    void eachHostsItems_data();
    void eachHostsItems();
};

// Compares the whole menu as one text, so order, separators, disabled and checked marks and
// submenus are all held. A new or renamed item of the note window has to be entered here as well
// as in eachHostsItems_data().
void TestNoteTextMenuContent::wholeMenu()
{
    NoteTextMenuContent::State state = baseState();
    state.selectedText = QStringLiteral("ann@example.org");
    state.clipboardText = QStringLiteral("pasted");
    // The note has "Ann" and not "ANN", so the lookup must ignore case for "Set Last Paste to
    // Default Style" to appear.
    state.lastPasteInPlace = NoteTextMenuContent::lastPasteFound(s_noteText, QStringLiteral("ANN"));
    state.isNoteDirty = true;
    state.hasCurrentNote = true;
    // Status 1 puts the check mark on Closed.
    state.status = 1;
    state.tesselVersion = true;
    state.addressBookName = QStringLiteral("Ann");

    // The selection is a mail address, which fills the e-mail submenu but is no web address, so
    // the browser item stays disabled.
    const QString expected = QStringLiteral(
        "Cut | Copy | Paste | Set Last Paste to Default Style | - | Insert Time/Date Stamp | Insert Bullet Point"
        " | Create To-Do Item | - | Attach a Copy... | Attach new Excel File... | Attach new Word File... | -"
        " | Check Spelling... | - | Save Note... | Save as New Note"
        " | Update Existing Note | Change Status to {Open | [Closed] | Other} | - | (Open Selection in Web Browser)"
        " | - | E-Mail Note Text | E-Mail Selected Text | E-Mail to ann@example.org {New Blank E-Mail..."
        " | New E-Mail with Note Text... | New E-Mail with Selected Text...} | - | Print this Note | - | Lookup in "
        "Vexadir | Look in Address Book... | Create new Address Book entry for Ann");
    QCOMPARE(describe(NoteTextMenuContent::build(state)), expected);
}

// The texts in both lists are compared whole, with the marks of describe(): "(Save Note...)" means
// that the item is there but disabled. In the first row the note is current but unchanged, so it
// can be saved as new but not updated. Without a selection the address book item is left out
// altogether.
void TestNoteTextMenuContent::items_data()
{
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<bool>("dirty");
    QTest::addColumn<bool>("current");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");

    const QString note = s_noteText;
    // clang-format off
    QTest::newRow("no selection, empty clipboard: begins with a separator")
        << "" << note << "" << false << true
        << QStringList{ "-", "Insert Time/Date Stamp", "(E-Mail to <no valid address highlighted>)",
                        "(Save Note...)", "Save as New Note", "(Update Existing Note)" }
        << QStringList{ "Cut", "Copy", "Paste", "Create To-Do Item", "(No Address Book data detected for new entry)" };
    // The opposite case to the first row: the note is changed but not current, so Save Note is
    // enabled and Save as New Note is not.
    QTest::newRow("empty note disables e-mail, browser and print")
        << "" << "" << "" << true << false
        << QStringList{ "(Open Selection in Web Browser)", "(E-Mail Note Text)", "(E-Mail Selected Text)",
                        "(Print this Note)", "(E-Mail to <no valid address highlighted>)", "Save Note...",
                        "(Save as New Note)" }
        << QStringList{};
    // Text on the clipboard is enough for Paste; the default style item also needs the last paste
    // to be found in the note.
    QTest::newRow("paste without a last paste found in the note")
        << "" << note << "clip" << false << false
        << QStringList{ "Paste" } << QStringList{ "Set Last Paste to Default Style" };
    // The address may stand anywhere in the selection. With a selection but no address book name,
    // the item saying that no data was detected appears, unlike in the first row.
    QTest::newRow("a web address in the selection")
        << "see https://example.org" << note << "" << false << false
        << QStringList{ "Open Selection in Web Browser", "Cut", "Create To-Do Item",
                        "(No Address Book data detected for new entry)", "(E-Mail to <no valid address highlighted>)" }
        << QStringList{};
    // The selection is not checked for being a proper address: one "@" is enough, and the label
    // takes the text whole, with the query and the second "@".
    QTest::newRow("any @ gives the e-mail submenu")
        << "a@b.c?bcc=x@y" << note << "" << false << false
        << QStringList{ "E-Mail to a@b.c?bcc=x@y" } << QStringList{ "(E-Mail to <no valid address highlighted>)" };
    // clang-format on
}

void TestNoteTextMenuContent::items()
{
    QFETCH(QString, selection);
    QFETCH(QString, note);
    QFETCH(QString, clipboard);
    QFETCH(bool, dirty);
    QFETCH(bool, current);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);

    NoteTextMenuContent::State state = baseState();
    state.selectedText = selection;
    state.hasText = !note.isEmpty();
    state.clipboardText = clipboard;
    // The note text does not hold this phrase, so the last paste counts as not in place.
    state.lastPasteInPlace = NoteTextMenuContent::lastPasteFound(note, QStringLiteral("not in the note"));
    state.isNoteDirty = dirty;
    state.hasCurrentNote = current;
    const QList<Entry> menu = NoteTextMenuContent::build(state);
    const QStringList items = flat(menu);
    // Cut, Copy, Paste and the to-do item are left out in this case, but the separator after them
    // stays and becomes the first entry.
    if (selection.isEmpty() && clipboard.isEmpty()) {
        QVERIFY(menu.first().isSeparator());
    }
    for (const QString& item : present) {
        // The message names the item that failed, since the loop checks several within one row.
        QVERIFY2(items.contains(item), qPrintable(item));
    }
    for (const QString& item : absent) {
        QVERIFY2(!items.contains(item), qPrintable(item));
    }
}

// The item offers the way of attaching that is not the default: "Alias" and "Shortcut" give the
// copy label and "Copy" gives the alias label. Holding Option swaps the two. An empty setting
// behaves like "Alias" in both cases.
void TestNoteTextMenuContent::attachLabel_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<bool>("option");
    QTest::addColumn<QString>("label");

    const QString copy = QStringLiteral("Attach a Copy...");
    const QString alias = QStringLiteral("Attach a File as an Alias...");
    QTest::newRow("Alias") << "Alias" << false << copy;
    QTest::newRow("Alias, Option held") << "Alias" << true << alias;
    QTest::newRow("Shortcut") << "Shortcut" << false << copy;
    QTest::newRow("Shortcut, Option held") << "Shortcut" << true << alias;
    QTest::newRow("Copy") << "Copy" << false << alias;
    QTest::newRow("Copy, Option held") << "Copy" << true << copy;
    QTest::newRow("no setting reads as Alias") << "" << false << copy;
    QTest::newRow("no setting, Option held") << "" << true << alias;
}

// The label is tested twice, first from attachLabel() alone and then as an item of the built menu,
// so the setting and the Option key must also reach it through the State.
void TestNoteTextMenuContent::attachLabel()
{
    QFETCH(QString, setting);
    QFETCH(bool, option);
    QFETCH(QString, label);

    QCOMPARE(NoteTextMenuContent::attachLabel(setting, option), label);
    NoteTextMenuContent::State state = baseState();
    state.defaultAttachOption = setting;
    state.optionKeyDown = option;
    QVERIFY(flat(NoteTextMenuContent::build(state)).contains(label));
    // The item holds the command its label names.
    const QList<Entry> menu = NoteTextMenuContent::build(state);
    // Only the top level is searched, so the attach item may not move into a submenu. The check
    // below keeps the end iterator from being dereferenced.
    const auto attach
        = std::find_if(menu.cbegin(), menu.cend(), [&label](const Entry& entry) { return entry.text == label; });
    QVERIFY(attach != menu.cend());
    // The expected command is derived from the label: only the copy label contains "Copy" with a
    // capital C. Both commands must count as later features.
    QCOMPARE(attach->choice.command,
             label.contains(QLatin1String("Copy")) ? NoteTextCommand::AttachCopy : NoteTextCommand::AttachAlias);
    QVERIFY(NoteTextMenuContent::isLaterFeature(attach->choice.command));
}

// Lists the items of each host in order. An item that only opens a submenu carries the command
// None. Since commandsOf() drops the marks, items are listed here even if they are disabled, as
// the browser item is for this selection.
void TestNoteTextMenuContent::eachHostsItems_data()
{
    QTest::addColumn<NoteTextMenuContent::State>("state");
    QTest::addColumn<Items>("expected");

    using C = NoteTextCommand;
    using Host = NoteTextMenuContent::Host;
    // Both menus end alike.
    const Items shared {
        { "Open Selection in Web Browser", C::OpenInBrowser },
        { "E-Mail Note Text", C::EMailNoteText },
        { "E-Mail Selected Text", C::EMailSelectedText },
        { "E-Mail to ann@example.org", C::None },
        { "E-Mail to ann@example.org>New Blank E-Mail...", C::NewBlankEMail },
        { "E-Mail to ann@example.org>New E-Mail with Note Text...", C::NewEMailWithNoteText },
        { "E-Mail to ann@example.org>New E-Mail with Selected Text...", C::NewEMailWithSelectedText },
        { "Print this Note", C::Print },
        { "Lookup in Vexadir", C::LookupVexadir },
        { "Look in Address Book...", C::LookInAddressBook },
        { "Create new Address Book entry for Ann", C::CreateAddressEntry },
    };

    // Only the note window has the to-do, spelling, save and status items at its top level, and it
    // has no Text Formats submenu.
    QTest::newRow("note window")
        << fullState(Host::NoteWindow)
        << Items {
               { "Cut", C::Cut },
               { "Copy", C::Copy },
               { "Paste", C::Paste },
               { "Set Last Paste to Default Style", C::SetLastPasteStyle },
               { "Insert Time/Date Stamp", C::InsertStamp },
               { "Insert Bullet Point", C::InsertBullet },
               { "Create To-Do Item", C::CreateToDo },
               { "Attach a Copy...", C::AttachCopy },
               { "Attach new Excel File...", C::AttachNewSpreadsheet },
               { "Attach new Word File...", C::AttachNewWordDocument },
               { "Check Spelling...", C::CheckSpelling },
               { "Save Note...", C::SaveNote },
               { "Save as New Note", C::SaveAsNew },
               { "Update Existing Note", C::UpdateExisting },
               { "Change Status to", C::None },
               { "Change Status to>Open", C::StatusOpen },
               { "Change Status to>Closed", C::StatusClosed },
               { "Change Status to>Other", C::StatusOther },
           } + shared;

    // The sizes come from the same list that the product code offers, so a change there needs no
    // change here. Each size runs the same command and differs only in its text.
    Items sizes;
    for (const int points : NoteTextWords::sizes()) {
        sizes.append({ QStringLiteral("Text Formats>Size>") + QString::number(points), C::Size });
    }
    // Some commands are reachable under two names: "Insert Bullet" here and "Insert Bullet Point"
    // at the top level both run InsertBullet, and both stamp items run InsertStamp. The "Return"
    // items have commands of their own.
    const Items formats = Items {
        { "Text Formats", C::None },
        { "Text Formats>Set Last Paste to Default Style", C::SetLastPasteStyle },
        { "Text Formats>Plain", C::Plain },
        { "Text Formats>Bold", C::Bold },
        { "Text Formats>Underline", C::Underline },
        { "Text Formats>Italic", C::Italic },
        { "Text Formats>Font", C::None },
        { "Text Formats>Font>Courier", C::Font },
        { "Text Formats>Size", C::None },
    } + sizes
        + Items {
              { "Text Formats>Color", C::Color },
              { "Text Formats>Bigger", C::Bigger },
              { "Text Formats>Smaller", C::Smaller },
              { "Text Formats>Set Selection to Default Style", C::SetSelectionStyle },
              { "Text Formats>Insert Bullet", C::InsertBullet },
              { "Text Formats>Insert Return-Bullet", C::InsertReturnBullet },
              { "Text Formats>Insert Date/Time Stamp", C::InsertStamp },
              { "Text Formats>Insert Return-Date/Time Stamp", C::InsertReturnStamp },
          };
    // The preview always names its attach item "Attach File...", whereas the note window uses the
    // label that depends on the setting and the Option key.
    QTest::newRow("preview") << fullState(Host::Preview)
                             << Items { { "Cut", C::Cut }, { "Copy", C::Copy }, { "Paste", C::Paste } } + formats
            + Items {
                  { "Insert Time/Date Stamp", C::InsertStamp },
                  { "Insert Bullet Point", C::InsertBullet },
                  { "Attach File...", C::AttachFile },
                  { "Attach new Excel File...", C::AttachNewSpreadsheet },
                  { "Attach new Word File...", C::AttachNewWordDocument },
              } + shared;

    // A text that may not change offers nothing that would change it.
    NoteTextMenuContent::State readOnly = fullState(Host::Preview);
    // Formats, inserts and attachments disappear from the list. Cut and Paste remain in it, and
    // this comparison does not tell whether they are enabled.
    readOnly.readOnly = true;
    QTest::newRow("read-only preview") << readOnly
                                       << Items { { "Cut", C::Cut }, { "Copy", C::Copy }, { "Paste", C::Paste } }
            + shared;
}

// Which items each window shows, in order, and the command each runs.
void TestNoteTextMenuContent::eachHostsItems()
{
    QFETCH(NoteTextMenuContent::State, state);
    QFETCH(Items, expected);
    // Compares order, texts and commands, but neither separators nor marks; wholeMenu() covers
    // those for the note window.
    QCOMPARE(commandsOf(NoteTextMenuContent::build(state)), expected);
}

QTEST_GUILESS_MAIN(TestNoteTextMenuContent)
#include "tst_notetextmenucontent.moc"
