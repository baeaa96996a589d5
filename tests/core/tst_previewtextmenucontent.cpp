/*
 * Checks the note-text menu as plain data, without a widget. A State goes into
 * NoteTextMenuContent::build, and the tree of entries that comes back is either flattened by
 * describe and compared whole, or searched by find for one entry. The cases start from editable()
 * and change just the fields they are about. Runs of entries that several expected menus share sit
 * in string constants, so a changed caption or order must be carried over there too. A separate
 * table feeds words to NoteTextWords::parse and builds no menu.
 */
#include "core/notewin_base/NoteTextMenuContent.h"

#include <QTest>

namespace {

using Entry = NoteTextMenuContent::Entry;

// "Text" enabled, "(Text)" disabled, "[Text]" checked, "-" a separator;
// submenus follow their item inside braces.
QString describe(const QList<Entry>& entries)
{
    QStringList parts;
    for (const Entry& entry : entries) {
        QString part = entry.text;
        // A separator is exempt, so it prints its bare text whatever its enabled flag says;
        // otherwise a disabled one would show as "(-)" and match no expected string.
        if (!entry.isSeparator() && !entry.enabled) {
            part = QLatin1Char('(') + part + QLatin1Char(')');
        }
        // Applied after the round brackets, so an entry that is both disabled and checked reads
        // "[(Text)]".
        if (entry.checked) {
            part = QLatin1Char('[') + part + QLatin1Char(']');
        }
        // The isSubmenu flag decides, not the number of children: a submenu without entries prints
        // "Text {}" and so stays distinct from a plain item.
        if (entry.isSubmenu) {
            part += QStringLiteral(" {") + describe(entry.submenu) + QLatin1Char('}');
        }
        parts.append(part);
    }
    return parts.join(QStringLiteral(" | "));
}

// The state of an editable note with text, nothing selected and an empty clipboard.
NoteTextMenuContent::State editable()
{
    // The selected text and the clipboard text keep their defaults; the first row of
    // wholeMenu_data relies on both being empty. Font and size are picked from what the menu
    // lists, which is why formats() expects the marks in "[Helvetica]" and "[12]".
    NoteTextMenuContent::State state;
    state.hasText = true;
    state.selectionFont = QStringLiteral("Helvetica");
    state.selectionSize = 12;
    state.fontNames = QStringList { QStringLiteral("Courier"), QStringLiteral("Helvetica") };
    return state;
}

// Searches depth first in menu order, an entry before its own submenu, and returns the first exact
// match, so "Insert Bullet Point" is not mistaken for "Insert Bullet". The result points into the
// list passed in and is valid only while that list lives unchanged; it is null when no caption
// matches.
const Entry* find(const QList<Entry>& entries, const QString& text)
{
    for (const Entry& entry : entries) {
        if (entry.text == text) {
            return &entry;
        }
        if (const Entry* inside = find(entry.submenu, text)) {
            return inside;
        }
    }
    return nullptr;
}

// The "Text Formats" submenu with the selection in Helvetica 12.
QString formats(bool lastPaste)
{
    // The %1 sits directly before "Plain" because the optional item brings its own trailing
    // separator. With lastPaste false an empty string goes in and the submenu begins "{Plain".
    return QStringLiteral("Text Formats {%1Plain | Bold | Underline | Italic | - | Font {Courier | [Helvetica]}"
                          " | Size {9 | 10 | 11 | [12] | 13 | 14 | 16 | 18 | 20 | 24 | 26 | 30 | 36} | Color | Bigger"
                          " | Smaller | Set Selection to Default Style | - | Insert Bullet | Insert Return-Bullet"
                          " | Insert Date/Time Stamp | Insert Return-Date/Time Stamp}")
        .arg(lastPaste ? QStringLiteral("Set Last Paste to Default Style | - | ") : QString());
}

// Begins with " | " and ends without one, so it can follow either "Paste" or the closing brace of
// formats(). The read-only row leaves this whole run out.
const QString s_editItems = QStringLiteral(" | - | Insert Time/Date Stamp | Insert Bullet Point | - | Attach File..."
                                           " | Attach new Excel File... | Attach new Word File...");
// Everything after "E-Mail Note Text" for a selection without "@".
const QString s_noAddress = QStringLiteral(" | (E-Mail to <no valid address highlighted>) | - | Print this Note | -");

} // namespace

// Lets a State travel through the test table as a QVariant, which addColumn and QFETCH need. The
// macro has to stand outside any namespace.
Q_DECLARE_METATYPE(NoteTextMenuContent::State)

// The items of the preview's note-text menu for the state of the text.
class TestNoteTextMenuContent : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void wholeMenu_data();
    void wholeMenu();
    void webItem_data();
    void webItem();
    void commandsOfTheItems();
    void words_data();
    void words();
};

void TestNoteTextMenuContent::wholeMenu_data()
{
    QTest::addColumn<NoteTextMenuContent::State>("state");
    QTest::addColumn<QString>("expected");

    // One variable serves all the rows. Streaming it into a row stores a copy, so later changes to
    // it do not reach rows already added.
    NoteTextMenuContent::State state = editable();
    QTest::newRow("editable, no selection, empty clipboard") << state
                                                             << QStringLiteral("(Cut) | (Copy) | (Paste)") + s_editItems
            + QStringLiteral(" | (Open Selection in Web Browser) | - | E-Mail Note Text | (E-Mail Selected Text)")
            + s_noAddress + QStringLiteral(" | Look in Address Book...");

    // Starting again from editable() drops what the row before had set; without it a flag such as
    // readOnly would leak into the next case.
    state = editable();
    state.readOnly = true;
    // The new-entry caption is expected to hold the name alone, without the number or the
    // bracketed word. A selection would bring the formats submenu on an editable note, but here
    // readOnly keeps it away, along with the edit items.
    state.selectedText = QStringLiteral("John Smith 555-123-4567 (cell)");
    state.clipboardText = QStringLiteral("clip");
    // Cut is off on a text that may not change; one separator before the browser item.
    QTest::newRow("read-only, a contact selected, text on the clipboard")
        << state
        << QStringLiteral("(Cut) | Copy | (Paste) | - | (Open Selection in Web Browser) | - | E-Mail Note Text"
                          " | E-Mail Selected Text")
            + s_noAddress + QStringLiteral(" | Look in Address Book... | Create new Address Book entry for John Smith");

    state = editable();
    // The web marker stands in the middle of the selection and in capitals, and still enables the
    // browser item.
    state.selectedText = QStringLiteral("see WWW.example.org");
    state.clipboardText = QStringLiteral("clip");
    QTest::newRow("\"WWW\" in capitals, the selection in 12 point")
        << state
        << QStringLiteral("Cut | Copy | Paste | ") + formats(false) + s_editItems
            + QStringLiteral(" | Open Selection in Web Browser | - | E-Mail Note Text | E-Mail Selected Text")
            + s_noAddress
            + QStringLiteral(" | Look in Address Book... | (No Address Book data detected for new entry)");

    state = editable();
    // Without text, mailing the note and printing it are disabled too, while the insert and attach
    // items stay enabled because the note can still be written to.
    state.hasText = false;
    QTest::newRow("an empty note") << state
                                   << QStringLiteral("(Cut) | (Copy) | (Paste)") + s_editItems
            + QStringLiteral(" | (Open Selection in Web Browser) | - | (E-Mail Note Text) | (E-Mail Selected Text)"
                             " | (E-Mail to <no valid address highlighted>) | - | (Print this Note) | -"
                             " | Look in Address Book...");

    state = editable();
    // The "@" turns the disabled "no valid address" item into a submenu of three, so this row
    // spells out its mail part instead of using s_noAddress.
    state.selectedText = QStringLiteral("ann@example.org");
    state.lastPasteInPlace = true;
    // Adds the "Lookup in Vexadir" item ahead of the address book item, behind the same single
    // separator.
    state.tesselVersion = true;
    QTest::newRow("an address selected, the last paste in place, the directory on")
        << state
        << QStringLiteral("Cut | Copy | (Paste) | ") + formats(true) + s_editItems
            + QStringLiteral(" | (Open Selection in Web Browser) | - | E-Mail Note Text | E-Mail Selected Text"
                             " | E-Mail to ann@example.org {New Blank E-Mail... | New E-Mail with Note Text..."
                             " | New E-Mail with Selected Text...} | - | Print this Note | - | Lookup in Vexadir"
                             " | Look in Address Book... | (No Address Book data detected for new entry)");

    state = editable();
    // A single word without "@" is neither a mail address nor enough for a new address book entry,
    // so both of those items are expected disabled.
    state.selectedText = QStringLiteral("Ann");
    state.lastPasteInPlace = false;
    QTest::newRow("the last paste edited away: the formats begin with Plain")
        << state
        << QStringLiteral("Cut | Copy | (Paste) | ") + formats(false) + s_editItems
            + QStringLiteral(" | (Open Selection in Web Browser) | - | E-Mail Note Text | E-Mail Selected Text")
            + s_noAddress
            + QStringLiteral(" | Look in Address Book... | (No Address Book data detected for new entry)");
}

void TestNoteTextMenuContent::wholeMenu()
{
    QFETCH(NoteTextMenuContent::State, state);
    QFETCH(QString, expected);
    // Comparing the whole menu as one string catches a lost, added, moved or wrongly enabled
    // entry, not just a wrong caption.
    QCOMPARE(describe(NoteTextMenuContent::build(state)), expected);
}

void TestNoteTextMenuContent::webItem_data()
{
    QTest::addColumn<QString>("selection");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("www in capitals") << "WWW.example.org" << true;
    // The marker counts anywhere in the selection, not just at the start of a word; "awwwb" below
    // makes the same point for "www".
    QTest::newRow("http: inside a word") << "xhttp:y" << true;
    QTest::newRow("HTTPS:") << "HTTPS://example.org" << true;
    QTest::newRow("www inside a word") << "awwwb" << true;
    // Here the colon decides: "http" alone is not enough, although the slashes follow.
    QTest::newRow("http without its colon") << "http//example.org" << false;
    QTest::newRow("ww w") << "ww w" << false;
    QTest::newRow("nothing") << "" << false;
}

void TestNoteTextMenuContent::webItem()
{
    QFETCH(QString, selection);
    QFETCH(bool, enabled);
    NoteTextMenuContent::State state = editable();
    state.selectedText = selection;
    // The item is in the menu in both cases and only its enabled flag changes, so find has an
    // entry to return. The flag is read within the same expression because the list from build is
    // a temporary and the pointer dies with it.
    QCOMPARE(find(NoteTextMenuContent::build(state), QStringLiteral("Open Selection in Web Browser"))->enabled,
             enabled);
}

void TestNoteTextMenuContent::commandsOfTheItems()
{
    NoteTextMenuContent::State state = editable();
    state.selectedText = QStringLiteral("Ann");
    state.selectionSize = 15;
    // Kept in a local so that the pointers find returns below stay valid.
    const QList<Entry> menu = NoteTextMenuContent::build(state);
    // 15 points is no size of the list: none is checked.
    QVERIFY(!describe(menu).contains(QLatin1Char('[') + QString::number(12)));
    // Compares command and points together: the caption "16" has to come back as the number 16. It
    // also shows that a size between two list entries, 15, leaves the list itself as it was.
    QCOMPARE(find(menu, QStringLiteral("16"))->choice, (NoteTextChoice { NoteTextCommand::Size, 16 }));
    QCOMPARE(find(menu, QStringLiteral("Courier"))->choice.command, NoteTextCommand::Font);
    // The top level's bullet puts it before the selection; so does the
    // submenu's "Insert Bullet", as the Text menu's item of that caption does.
    QCOMPARE(find(menu, QStringLiteral("Insert Bullet Point"))->choice.command, NoteTextCommand::InsertBullet);
    QCOMPARE(find(menu, QStringLiteral("Insert Bullet"))->choice.command, NoteTextCommand::InsertBullet);
    QCOMPARE(find(menu, QStringLiteral("Insert Return-Bullet"))->choice.command, NoteTextCommand::InsertReturnBullet);
    QCOMPARE(find(menu, QStringLiteral("Insert Date/Time Stamp"))->choice.command, NoteTextCommand::InsertStamp);
    QCOMPARE(find(menu, QStringLiteral("Attach File..."))->choice.command, NoteTextCommand::AttachFile);
}

void TestNoteTextMenuContent::words_data()
{
    QTest::addColumn<QString>("word");
    // Held as int, so the enum needs no metatype of its own; a failure then prints numbers, not
    // names.
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("points");

    using C = NoteTextCommand;
    QTest::newRow("Bold") << "Bold" << int(C::Bold) << 0;
    QTest::newRow("bold in small letters") << "bold" << int(C::Bold) << 0;
    QTest::newRow("BOLD in capitals") << "BOLD" << int(C::Bold) << 0;
    // Small letters again: words are matched without regard to case.
    QTest::newRow("the stamp by either name") << "insert date/time stamp" << int(C::InsertStamp) << 0;
    QTest::newRow("the Text menu's bullet word") << "Insert Bullet Point" << int(C::InsertBullet) << 0;
    // The same caption inside the menu carries InsertBullet, as commandsOfTheItems checks. A menu
    // item's command must therefore be taken from its entry's choice, not by parsing its caption.
    QTest::newRow("the Return-bullet word") << "Insert Bullet" << int(C::InsertReturnBullet) << 0;
    // Size is the one command in this table with points other than 0.
    QTest::newRow("a size") << "12" << int(C::Size) << 12;
    // A number is accepted only if the size list has it: 15 falls between 14 and 16, and 8 lies
    // below the smallest entry, 9. Both give None with 0 points, not a rounded size.
    QTest::newRow("no size of the list") << "15" << int(C::None) << 0;
    QTest::newRow("too small") << "8" << int(C::None) << 0;
    // The words before the name are what counts; the name may be any text.
    QTest::newRow("an entry for anyone") << "create new address book entry for Ann Bee" << int(C::CreateAddressEntry)
                                         << 0;
    QTest::newRow("the entry's own word") << "CreateMacABEntry" << int(C::CreateAddressEntry) << 0;
    // Font names and submenu titles appear in the menu but are not command words, so parse gives
    // None for them.
    QTest::newRow("a font name") << "Helvetica" << int(C::None) << 0;
    QTest::newRow("a submenu's title") << "Text Formats" << int(C::None) << 0;
    QTest::newRow("empty") << "" << int(C::None) << 0;
}

void TestNoteTextMenuContent::words()
{
    QFETCH(QString, word);
    QFETCH(int, command);
    QFETCH(int, points);
    const NoteTextChoice choice = NoteTextWords::parse(word);
    QCOMPARE(int(choice.command), command);
    QCOMPARE(choice.points, points);
}

// Runs on a QCoreApplication, so no display is needed. The moc file is included below because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestNoteTextMenuContent)
#include "tst_previewtextmenucontent.moc"
