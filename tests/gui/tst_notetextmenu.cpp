/*
 * Checks the note text's contextual menu and the commands behind it, plus the style pop-up and the
 * text colour chooser. A host struct puts a real text editor, a fake desktop and recording hooks
 * around the menu, so a test sets a text and selection, then either builds the menu and compares
 * its items as strings or runs a command and reads what was recorded. Desktop calls, hook calls
 * and the beep flag are kept in the host, which is made afresh inside each test that uses it. The
 * clipboard is shared by the whole process and is therefore cleared before every test.
 */
#include "core/app/AppSettings.h"
#include "gui/notewin/NoteStyleMenu.h"
#include "gui/text/StyledTextActions.h"
#include "gui/notewin/NoteTextMenu.h"
#include "platform/desktop/FakeDesktopServices.h"
#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QMenu>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QUrlQuery>

#include <memory>

namespace {

// "Text" enabled, "(Text)" disabled, "[Text]" checked, "-" a separator,
// submenu items after their item as "Item>Sub".
QStringList describe(const QMenu& menu, const QString& prefix = QString())
{
    QStringList items;
    for (QAction* action : menu.actions()) {
        if (action->isSeparator()) {
            items << prefix + QStringLiteral("-");
            continue;
        }
        // Qt writes a literal ampersand in a menu text as two, so pairs are folded back to one
        // before the comparison.
        const QString text = QString(action->text()).replace(QStringLiteral("&&"), QStringLiteral("&"));
        QString item = action->isEnabled() ? text : QLatin1Char('(') + text + QLatin1Char(')');
        // The brackets go around the finished item, so an item both disabled and checked reads
        // "[(Text)]".
        if (action->isChecked()) {
            item = QLatin1Char('[') + item + QLatin1Char(']');
        }
        items << prefix + item;
        // The recursion passes just the item's own text as prefix, without the prefix it received.
        // An item two submenus down would therefore read "Sub>Item", not "Top>Sub>Item".
        if (action->menu()) {
            items << describe(*action->menu(), text + QLatin1Char('>'));
        }
    }
    return items;
}

// A note text with its contextual menu, over the desktop fake.
struct MenuHost
{
    // The menu is constructed from the editor, desktop and settings declared here. Members are
    // built in declaration order and destroyed in reverse, so these three must stay above the
    // menu.
    QTextEdit notes;
    FakeDesktopServices desktop;
    AppSettings settings;
    NoteTextMenu menu { notes, desktop, settings };
    // Read through the optionKeyDown hook when the menu asks, so a test may change it after
    // construction, as long as it does so before building the items.
    bool optionKey = false;
    bool beeped = false;
    QStringList calls; // hooks run: "save 1", "status 2", "later bullet"

    MenuHost()
    {
        // The attach rows rest on this default: with it the plain menu offers "Attach a Copy..."
        // and Alt turns the label to "Attach a File as an Alias...".
        settings.DefaultAttachOption = QStringLiteral("Alias");
        NoteTextMenu::Hooks hooks;
        // Fixed answers stand in for the note window. Status 0 is what puts the check mark on
        // "Open" in the status submenu.
        hooks.isNoteDirty = [] { return true; };
        hooks.hasCurrentNote = [] { return true; };
        hooks.selectedStatus = [] { return 0; };
        hooks.category = [] { return QStringLiteral("Work"); };
        // The ampersand is deliberate: in a mailto address it would start another field, so the
        // e-mail tests can tell an encoded subject from a raw one.
        hooks.title = [] { return QStringLiteral("Plans & ideas"); };
        // The hooks from here on that capture the host write into or read from this very object,
        // so the host has to outlive its menu's use and stay at one address.
        hooks.optionKeyDown = [this] { return optionKey; };
        hooks.saveNote = [this](int mode) { calls << QStringLiteral("save %1").arg(mode); };
        hooks.setStatus = [this](int status) { calls << QStringLiteral("status %1").arg(status); };
        hooks.beep = [this] { beeped = true; };
        menu.setHooks(hooks);
    }
    // Replaces the whole text and selects length characters from start. A length of 0 leaves a
    // bare cursor, which is how the rows without a selection are made. The editor hands out and
    // takes cursors by value, so the selection counts only once it is set back.
    void show(const QString& text, int start, int length)
    {
        notes.setPlainText(text);
        QTextCursor cursor(notes.document());
        cursor.setPosition(start);
        cursor.setPosition(start + length, QTextCursor::KeepAnchor);
        notes.setTextCursor(cursor);
    }
    // Builds a new menu on each call, so changes to the hooks, clipboard or selection show up in
    // the next list. The caller owns the built menu, hence the unique_ptr.
    QStringList items()
    {
        std::unique_ptr<QMenu> built(menu.BuildCMForNotes());
        return describe(*built);
    }
    // Gives the first argument of the latest desktop call, or an empty string if there was none. A
    // row that expects "" therefore says that nothing was opened.
    QString lastUrl() const { return desktop.calls.isEmpty() ? QString() : desktop.calls.last().arguments.value(0); }
};

// Pictures land beside the test executable, whatever the working directory is.
QString screenshotPath(const QString& name)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data supplies the rows for the slot
// of the same name, and init() runs before each row as well as before each plain test.
class TestNoteTextMenu : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void menuItems_data();
    void menuItems();
    void laterCommands();
    void commands_data();
    void commands();
    void mailAddressStaysWhole();
    void styleMarks_data();
    void styleMarks();
    void textColor();
    void menuScreenshot();
};

void TestNoteTextMenu::init()
{
    // Text copied by an earlier row would otherwise enable Paste and break the rows that expect an
    // empty clipboard.
    QApplication::clipboard()->clear();
}

void TestNoteTextMenu::menuItems_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<bool>("option");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");

    // The offsets below count from 0 in this text: the address takes 15 characters from 5, and
    // after " about " the web address takes 15 from 27.
    const QString note = QStringLiteral("Mail ann@example.org about www.example.org");
    // clang-format off
    QTest::newRow("no selection, empty clipboard: a separator first")
        << note << 0 << 0 << "" << false
        << QStringList{ "(Insert Time/Date Stamp)", "(Attach a Copy...)", "Save Note...", "Change Status to",
                        "Change Status to>[Open]", "(E-Mail to <no valid address highlighted>)",
                        "(Print this Note)", "(Look in Address Book...)" }
        << QStringList{ "Cut", "Copy", "Paste", "(Create To-Do Item)" };
    QTest::newRow("an empty note disables e-mail, browser and print")
        << "" << 0 << 0 << "" << false
        << QStringList{ "(Open Selection in Web Browser)", "(E-Mail Note Text)", "(E-Mail Selected Text)",
                        "(Print this Note)", "(E-Mail to <no valid address highlighted>)" }
        << QStringList{};
    QTest::newRow("Alt held swaps the attach label")
        << note << 0 << 0 << "" << true
        << QStringList{ "(Attach a File as an Alias...)" } << QStringList{ "(Attach a Copy...)" };
    // The same selection enables the e-mail items and leaves the browser item disabled, since a
    // mail address is no web address.
    QTest::newRow("an address selected, text on the clipboard")
        << note << 5 << 15 << "clip" << false
        << QStringList{ "Cut", "Copy", "Paste", "E-Mail to ann@example.org",
                        "E-Mail to ann@example.org>New Blank E-Mail...", "E-Mail Selected Text",
                        "(Open Selection in Web Browser)", "(No Address Book data detected for new entry)" }
        << QStringList{ "(E-Mail to <no valid address highlighted>)" };
    QTest::newRow("a web address selected")
        << note << 27 << 15 << "" << false
        << QStringList{ "Open Selection in Web Browser" } << QStringList{ "(Open Selection in Web Browser)" };
    // clang-format on
}

void TestNoteTextMenu::menuItems()
{
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, clipboard);
    QFETCH(bool, option);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);

    MenuHost host;
    host.show(text, start, length);
    host.optionKey = option;
    if (!clipboard.isEmpty()) {
        QApplication::clipboard()->setText(clipboard);
    }
    const QStringList items = host.items();
    // With nothing to cut, copy or paste those items are left out altogether, so the separator
    // that follows them becomes the first entry.
    if (length == 0 && clipboard.isEmpty()) {
        QCOMPARE(items.first(), QStringLiteral("-"));
    }
    // Whole strings are compared, so the brackets count: finding "(Print this Note)" proves that
    // the item is there and disabled, and an enabled one would not match.
    for (const QString& item : present) {
        QVERIFY2(items.contains(item), qPrintable(item + QStringLiteral(" in ") + items.join(QLatin1Char(','))));
    }
    for (const QString& item : absent) {
        QVERIFY2(!items.contains(item), qPrintable(item));
    }
}

void TestNoteTextMenu::laterCommands()
{
    MenuHost host;
    host.show(QStringLiteral("Bob Smith"), 0, 9);
    // No handler is registered for the bullet command yet, and that alone leaves its item
    // disabled.
    QVERIFY(host.items().contains(QStringLiteral("(Insert Bullet Point)")));
    // A disabled item's command still runs nothing.
    host.menu.HandleCMForNotes(NoteTextCommand::InsertBullet);
    QCOMPARE(host.notes.toPlainText(), QStringLiteral("Bob Smith"));

    // hooks() gives access to the hooks the menu is using, so handlers added after setHooks() take
    // effect in the next menu built and the next command handled.
    host.menu.hooks().laterCommands.insert(NoteTextCommand::InsertBullet, [&host] { host.calls << "bullet"; });
    host.menu.hooks().laterCommands.insert(NoteTextCommand::CreateAddressEntry, [&host] { host.calls << "entry"; });
    // Handing the selection back as the name makes the label end in "Bob Smith". Without this hook
    // and its handler the item would not offer a new entry.
    host.menu.hooks().addressBookName = [](const QString& selection) { return selection; };
    const QStringList items = host.items();
    QVERIFY(items.contains(QStringLiteral("Insert Bullet Point")));
    QVERIFY(items.contains(QStringLiteral("Create new Address Book entry for Bob Smith")));
    host.menu.HandleCMForNotes(NoteTextCommand::InsertBullet);
    host.menu.HandleCMForNotes(NoteTextCommand::CreateAddressEntry);
    QCOMPARE(host.calls, QStringList({ "bullet", "entry" }));
}

void TestNoteTextMenu::commands_data()
{
    // The columns after the command are all expectations: the address opened, the hooks run in
    // order, the text and clipboard afterwards, and whether it beeped. Rows spell out the empty
    // ones too, so a side effect nobody asked for fails the row.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<NoteTextCommand>("command");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QString>("textAfter");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<bool>("beep");

    const QString note = QStringLiteral("See www.example.org now");
    // clang-format off
    QTest::newRow("www opens over http")
        << note << 4 << 15 << NoteTextCommand::OpenInBrowser << "http://www.example.org"
        << QStringList{} << note << "" << false;
    // The 24 characters cover the whole text. It ends in "www" on purpose, so finding those
    // letters somewhere in the selection is not enough for an address to be opened.
    QTest::newRow("a script address is refused with a beep")
        << "javascript:alert(1)//www" << 0 << 24 << NoteTextCommand::OpenInBrowser << ""
        << QStringList{} << "javascript:alert(1)//www" << "" << true;
    // Nothing is selected, so the body is the whole note. Spaces become %20 and each ampersand
    // %26; the one raw "&" left separates subject from body.
    QTest::newRow("e-mail note text: subject category-title, all encoded")
        << "Tea & cake" << 0 << 0 << NoteTextCommand::EMailNoteText
        << "mailto:?subject=Work-Plans%20%26%20ideas&body=Tea%20%26%20cake"
        << QStringList{} << "Tea & cake" << "" << false;
    QTest::newRow("copy")
        << note << 4 << 15 << NoteTextCommand::Copy << "" << QStringList{} << note << "www.example.org" << false;
    // One character more than in the copy row: the space after the address goes too, which leaves
    // a single space in "See now" and a trailing one on the clipboard.
    QTest::newRow("cut")
        << note << 4 << 16 << NoteTextCommand::Cut << "" << QStringList{} << "See now" << "www.example.org " << false;
    // Four characters, "See ", are selected and replaced, so the pasted word runs straight into
    // the address.
    QTest::newRow("paste")
        << note << 0 << 4 << NoteTextCommand::Paste << "" << QStringList{} << "pastedwww.example.org now" << "pasted" << false;
    QTest::newRow("status Other")
        << note << 0 << 0 << NoteTextCommand::StatusOther << "" << QStringList{ "status 2" } << note << "" << false;
    // This and the next row differ in the mode handed to the save hook: 1 for a new note, 2 for
    // updating the existing one.
    QTest::newRow("save as a new note")
        << note << 0 << 0 << NoteTextCommand::SaveAsNew << "" << QStringList{ "save 1" } << note << "" << false;
    QTest::newRow("update the existing note")
        << note << 0 << 0 << NoteTextCommand::UpdateExisting << "" << QStringList{ "save 2" } << note << "" << false;
    QTest::newRow("no command")
        << note << 0 << 0 << NoteTextCommand::None << "" << QStringList{} << note << "" << false;
    // clang-format on
}

void TestNoteTextMenu::commands()
{
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(NoteTextCommand, command);
    QFETCH(QString, url);
    QFETCH(QStringList, calls);
    QFETCH(QString, textAfter);
    QFETCH(QString, clipboard);
    QFETCH(bool, beep);

    MenuHost host;
    host.show(text, start, length);
    // Set for this command alone, because the other rows compare the clipboard with what their own
    // command left there.
    if (command == NoteTextCommand::Paste) {
        QApplication::clipboard()->setText(QStringLiteral("pasted"));
    }
    // The command is handled without building a menu first, so it has to work from the editor's
    // current selection and the hooks.
    host.menu.HandleCMForNotes(command);
    QCOMPARE(host.lastUrl(), url);
    QCOMPARE(host.calls, calls);
    QCOMPARE(host.notes.toPlainText(), textAfter);
    QCOMPARE(QApplication::clipboard()->text(), clipboard);
    QCOMPARE(host.beeped, beep);
}

void TestNoteTextMenu::mailAddressStaysWhole()
{
    // A "?" in the selected address must not start fields of its own.
    MenuHost host;
    const QString address = QStringLiteral("a@b.c?bcc=x@y");
    // The address is 13 characters long and is selected without the following " hello". The cast
    // is there because size() may return a wider type than int.
    host.show(address + QStringLiteral(" hello"), 0, int(address.size()));
    QVERIFY(host.items().contains(QStringLiteral("E-Mail to a@b.c?bcc=x@y>New Blank E-Mail...")));

    host.menu.HandleCMForNotes(NoteTextCommand::NewBlankEMail);
    // Strict parsing keeps QUrl from repairing a badly encoded address, which could hide the very
    // mistake looked for here.
    QUrl blank(host.lastUrl(), QUrl::StrictMode);
    QVERIFY(host.lastUrl().startsWith(QStringLiteral("mailto:a@b.c%3Fbcc")));
    // With the "?" sent as %3F everything up to the end belongs to the path, so decoding the path
    // gives back the selected text unchanged.
    QCOMPARE(blank.path(QUrl::FullyDecoded), address);
    QVERIFY(!blank.hasQuery());

    host.menu.HandleCMForNotes(NoteTextCommand::NewEMailWithSelectedText);
    const QUrl withText(host.lastUrl(), QUrl::StrictMode);
    QCOMPARE(withText.path(QUrl::FullyDecoded), address);
    // This message does have a query, for subject and body. The selected "bcc=" must turn up
    // inside the body's value and not as an item beside it.
    const QUrlQuery query(withText);
    QVERIFY(!query.hasQueryItem(QStringLiteral("bcc")));
    QCOMPARE(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), QStringLiteral("Work-Plans & ideas"));
    QCOMPARE(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), address);
}

void TestNoteTextMenu::styleMarks_data()
{
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<bool>("underline");
    QTest::addColumn<int>("size");
    // Expected check marks in menu order. Size 15 is missing from the menu's sizes, so its row
    // expects "Plain" and no size mark.
    QTest::addColumn<QStringList>("marked");

    QTest::newRow("bold and italic") << true << true << false << 12 << QStringList { "Bold", "Italic", "12" };
    QTest::newRow("plain, size 15 not listed") << false << false << false << 15 << QStringList { "Plain" };
    QTest::newRow("underlined 36") << false << false << true << 36 << QStringList { "Underline", "36" };
}

void TestNoteTextMenu::styleMarks()
{
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(bool, underline);
    QFETCH(int, size);
    QFETCH(QStringList, marked);

    QTextEdit notes;
    notes.setPlainText(QStringLiteral("Some styled words"));
    QTextCursor cursor(notes.document());
    // Positions 5 to 11 select "styled", leaving unformatted words on both sides.
    cursor.setPosition(5);
    cursor.setPosition(11, QTextCursor::KeepAnchor);
    QTextCharFormat format;
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(italic);
    format.setFontUnderline(underline);
    format.setFontPointSize(size);
    cursor.mergeCharFormat(format);
    notes.setTextCursor(cursor);
    // Taken after the formatting and before the pop-up is built, so that a later difference can
    // come from the building alone.
    const QString before = notes.toHtml();

    std::unique_ptr<QMenu> menu(NoteStyleMenu::BuildCMForStyles(notes));
    QStringList checked;
    QStringList texts;
    for (const QAction* action : menu->actions()) {
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        if (action->isChecked()) {
            checked << action->text();
        }
    }
    // Names and sizes are gathered in one pass over the actions, so this also checks their order.
    QCOMPARE(checked, marked);
    QCOMPARE(texts.join(QLatin1Char(',')),
             QStringLiteral("Plain,Bold,Italic,Underline,-,9,10,11,12,13,14,16,18,20,24,26,30,36"));
    // Building the pop-up changes nothing.
    QCOMPARE(notes.toHtml(), before);
}

void TestNoteTextMenu::textColor()
{
    QTextEdit notes;
    notes.setPlainText(QStringLiteral("red or not"));
    QTextCursor cursor(notes.document());
    cursor.setPosition(0);
    cursor.setPosition(3, QTextCursor::KeepAnchor);
    notes.setTextCursor(cursor);
    const QString before = notes.toHtml();
    ScriptedDialogs dialogs;

    // An answer without a value plays a cancelled colour dialog: the call must return false and
    // leave the document as it was.
    dialogs.answer(ScriptedDialogs::Kind::Color, std::nullopt);
    QVERIFY(!StyledTextActions::chooseColor(notes, dialogs));
    QCOMPARE(notes.toHtml(), before);
    QCOMPARE(dialogs.asked.last().message, QStringLiteral("Select a Text Color"));
    // Text without a colour of its own is offered to the dialog as black.
    QCOMPARE(dialogs.colorsOffered.last(), QColor(Qt::black));

    dialogs.answerColor(QColor(200, 0, 0));
    QVERIFY(StyledTextActions::chooseColor(notes, dialogs));
    QCOMPARE(notes.currentCharFormat().foreground().color(), QColor(200, 0, 0));
    QTextCursor after(notes.document());
    // A cursor reports the format of the character before it, so position 5 looks at the "o" of
    // "or", outside the selected "red".
    after.setPosition(5);
    QVERIFY(after.charFormat().foreground().color() != QColor(200, 0, 0));
    QVERIFY(dialogs.allAnswersUsed());
}

void TestNoteTextMenu::menuScreenshot()
{
    MenuHost host;
    host.show(QStringLiteral("Write to ann@example.org about the plans"), 9, 15);
    QApplication::clipboard()->setText(QStringLiteral("clip"));
    std::unique_ptr<QMenu> menu(host.menu.BuildCMForNotes());
    // popup() returns at once, where exec() would block until someone closed the menu. The wait
    // then makes sure that there is something on the screen to grab.
    menu->popup(QPoint(10, 10));
    QVERIFY(QTest::qWaitForWindowExposed(menu.get()));
    QVERIFY(menu->grab().save(screenshotPath(QStringLiteral("note-text-menu.png"))));
    menu->hide();
}

// Supplies main() with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestNoteTextMenu)
#include "tst_notetextmenu.moc"
