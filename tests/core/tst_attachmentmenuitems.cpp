/*
 * Checks the make-up of two attachment menus, the flags that the attach commands stand for, and
 * the toggling of attachment flags. The menu functions return commands, and captions() turns these
 * into the words shown, so a wrong command, caption or order all fail the same comparison. The
 * toggle cases follow two lists at once, the cells on screen and the flags kept in the record,
 * which may differ in length. Apart from the constant caption lists the slots share nothing.
 */
#include "core/attachments/AttachmentMenuItems.h"

#include <QTest>

using namespace AttachmentMenuItems;

// Lets Command travel through the QVariant-based columns of Qt Test. It has to stand outside any
// namespace and before the first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(AttachmentMenuItems::Command)

namespace {

// s_popUp below is built from this list, so this one must stay defined first: globals in one
// source file are initialised in the order they are written.
const QStringList s_attach = { "Attach a File...", "-", "Attach a File as a Copy...", "Attach a File as an Alias..." };
// The Attach pop-up offers the new documents too.
const QStringList s_popUp = s_attach + QStringList { "-", "Attach new Excel File...", "Attach new Word File..." };

// The captions a menu shows, "-" for a separator.
QStringList captions(const QList<Command>& items)
{
    QStringList shown;
    for (const Command command : items) {
        // Command::None is the separator and is caught here, so text() is asked for real commands
        // only.
        shown.append(command == Command::None ? QStringLiteral("-") : text(command));
    }
    return shown;
}

} // namespace

class TestAttachmentMenuItems : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listMenu_data();
    void listMenu();
    void attachPopUp_data();
    void attachPopUp();
    void attachFlags_data();
    void attachFlags();
    void toggle_data();
    void toggle();
};

void TestAttachmentMenuItems::listMenu_data()
{
    QTest::addColumn<bool>("loading");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("selection");
    QTest::addColumn<QStringList>("items");

    // These two groups bring their own leading separator, so either can be left out without a
    // stray line remaining.
    const QStringList folder = { "-", "Show Attachments Folder" };
    const QStringList selected = { "-", "Save Attachment to...", "Toggle Attachment Flag" };
    QTest::newRow("saved, selected") << false << true << true << s_attach + folder + selected;
    QTest::newRow("saved, none selected") << false << true << false << s_attach + folder;
    // Whether the note was saved decides about the folder command alone; the selection group is
    // independent of it.
    QTest::newRow("never saved, selected") << false << false << true << s_attach + selected;
    QTest::newRow("never saved, none selected") << false << false << false << s_attach;
    // While loading, the attach and folder groups are withheld even though saved is true; just the
    // selection group stays.
    QTest::newRow("loading, selected") << true << true << true << selected;
    QTest::newRow("loading, none selected") << true << true << false << QStringList();
}

void TestAttachmentMenuItems::listMenu()
{
    QFETCH(bool, loading);
    QFETCH(bool, saved);
    QFETCH(bool, selection);
    QFETCH(QStringList, items);
    QCOMPARE(captions(AttachmentMenuItems::listMenu(loading, saved, selection)), items);
}

void TestAttachmentMenuItems::attachPopUp_data()
{
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("rows");
    QTest::addColumn<QStringList>("items");

    // Unlike in the list menu, the toggle command shares a group with the folder command, and it
    // depends on there being rows, not on a selection.
    QTest::newRow("saved with rows") << true << true
                                     << s_popUp
            + QStringList { "-", "Show Attachments Folder", "Toggle Attachment Flag" };
    QTest::newRow("saved without rows") << true << false << s_popUp + QStringList { "-", "Show Attachments Folder" };
    // Rows alone are not enough: without a saved note the toggle command goes together with the
    // folder command.
    QTest::newRow("never saved with rows") << false << true << s_popUp;
}

void TestAttachmentMenuItems::attachPopUp()
{
    QFETCH(bool, saved);
    QFETCH(bool, rows);
    QFETCH(QStringList, items);
    QCOMPARE(captions(AttachmentMenuItems::attachPopUp(saved, rows)), items);
}

void TestAttachmentMenuItems::attachFlags_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<bool>("defaultAttachACopy");
    QTest::addColumn<bool>("alias");
    QTest::addColumn<bool>("move");

    QTest::newRow("attach moves the file in") << Command::AttachFile << false << false << true;
    // The default turns off the move and nothing else, which leaves the user's file where it is.
    QTest::newRow("attach keeps the file when copies are the default") << Command::AttachFile << true << false << false;
    // A copy has no flag of its own: it is what remains when neither alias nor move is set.
    QTest::newRow("copy is a copy") << Command::AttachCopy << false << false << false;
    QTest::newRow("alias is an alias") << Command::AttachAlias << false << true << false;
    // The copy default has no say over an explicit alias.
    QTest::newRow("alias with copies the default") << Command::AttachAlias << true << true << false;
}

void TestAttachmentMenuItems::attachFlags()
{
    QFETCH(Command, command);
    QFETCH(bool, defaultAttachACopy);
    QFETCH(bool, alias);
    QFETCH(bool, move);
    const AttachFlags flags = AttachmentMenuItems::attachFlags(command, defaultAttachACopy);
    QCOMPARE(flags.alias, alias);
    QCOMPARE(flags.move, move);
}

void TestAttachmentMenuItems::toggle_data()
{
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QStringList>("record");
    // How many attachment paths the record holds, which bounds the flags written to it.
    QTest::addColumn<int>("paths");
    QTest::addColumn<QStringList>("cellsAfter");
    QTest::addColumn<QStringList>("recordAfter");
    QTest::addColumn<bool>("changed");

    // Each row is inverted by itself, not set to one common value: "", "true", "" becomes "true",
    // "", "true".
    QTest::newRow("three selected, one flagged: each inverted")
        << QStringList { "", "true", "" } << QList<int> { 0, 1, 2 } << QStringList { "", "true", "" } << 3
        << QStringList { "true", "", "true" } << QStringList { "true", "", "true" } << true;
    // The record has one flag for three paths, so it is filled up with empty flags to length 3
    // before index 2 is set.
    QTest::newRow("three paths, one flag entry: padded, no overrun")
        << QStringList { "", "", "" } << QList<int> { 2 } << QStringList { "" } << 3 << QStringList { "", "", "true" }
        << QStringList { "", "", "true" } << true;
    // With two paths the record grows to two flags. Row 1 is set in both lists, while row 2 has no
    // path and changes in the cells only.
    QTest::newRow("a row beyond the record: cell only")
        << QStringList { "", "", "" } << QList<int> { 1, 2 } << QStringList { "" } << 2
        << QStringList { "", "true", "true" } << QStringList { "", "true" } << true;
    // The cell still changes and counts as a change, but no flag is made up for a record without
    // paths.
    QTest::newRow("no record") << QStringList { "true" } << QList<int> { 0 } << QStringList() << 0 << QStringList { "" }
                               << QStringList() << true;
    QTest::newRow("nothing selected") << QStringList { "true", "" } << QList<int>() << QStringList { "true", "" } << 2
                                      << QStringList { "true", "" } << QStringList { "true", "" } << false;
    // Rows 4 and -1 do not exist in a list of one, so they are skipped and nothing is reported as
    // changed.
    QTest::newRow("selection out of range") << QStringList { "" } << QList<int> { 4, -1 } << QStringList { "" } << 1
                                            << QStringList { "" } << QStringList { "" } << false;
}

void TestAttachmentMenuItems::toggle()
{
    QFETCH(QStringList, cells);
    QFETCH(QList<int>, selected);
    QFETCH(QStringList, record);
    QFETCH(int, paths);
    QFETCH(QStringList, cellsAfter);
    QFETCH(QStringList, recordAfter);
    QFETCH(bool, changed);
    const FlagToggle toggled = toggleFlags(cells, selected, record, paths);
    // All three results matter: a cell can change while the record stays as it was.
    QCOMPARE(toggled.cells, cellsAfter);
    QCOMPARE(toggled.recordFlags, recordAfter);
    QCOMPARE(toggled.changed, changed);
}

// A core application is enough here, since the menus are checked as lists of commands and never
// shown.
QTEST_GUILESS_MAIN(TestAttachmentMenuItems)
#include "tst_attachmentmenuitems.moc"
