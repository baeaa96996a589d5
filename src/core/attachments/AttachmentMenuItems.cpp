/*
 * Builds each menu as a plain list of commands, and maps a command to its caption or to the alias
 * and move choice of an attach. The functions keep no state: a menu depends only on the flags
 * passed in, and toggleFlags returns changed copies of the lists it is given.
 */
#include "core/attachments/AttachmentMenuItems.h"

#include <algorithm>

namespace AttachmentMenuItems {

namespace {

    constexpr Command s_separator = Command::None;

    QList<Command> attachItems()
    {
        return { Command::AttachFile, s_separator, Command::AttachCopy, Command::AttachAlias };
    }

} // namespace

QString text(Command command)
{
    // With no default label, a compiler can warn when a new command has no caption here.
    switch (command) {
    case Command::None:
        break;
    case Command::AttachFile:
        return QStringLiteral("Attach a File...");
    case Command::AttachCopy:
        return QStringLiteral("Attach a File as a Copy...");
    case Command::AttachAlias:
        return QStringLiteral("Attach a File as an Alias...");
    case Command::ShowFolder:
        return QStringLiteral("Show Attachments Folder");
    case Command::ToggleFlag:
        return QStringLiteral("Toggle Attachment Flag");
    case Command::SaveAttachment:
        return QStringLiteral("Save Attachment to...");
    case Command::NewSpreadsheet:
        return QStringLiteral("Attach new Excel File...");
    case Command::NewWordDocument:
        return QStringLiteral("Attach new Word File...");
    }
    return QString();
}

QList<Command> listMenu(bool indexLoading, bool hasFilePath, bool hasSelection)
{
    QList<Command> items;
    if (!indexLoading) {
        items << attachItems();
        if (hasFilePath) {
            items << s_separator << Command::ShowFolder;
        }
    }
    if (hasSelection) {
        items << s_separator << Command::SaveAttachment << Command::ToggleFlag;
    }
    return items;
}

QList<Command> attachPopUp(bool hasFilePath, bool hasRows)
{
    QList<Command> items = attachItems();
    items << s_separator << Command::NewSpreadsheet << Command::NewWordDocument;
    if (hasFilePath) {
        items << s_separator << Command::ShowFolder;
        // hasRows counts only for a note with a file path; without one the toggle is left out even
        // when there are rows.
        if (hasRows) {
            items << Command::ToggleFlag;
        }
    }
    return items;
}

AttachFlags attachFlags(Command command, bool defaultAttachACopy)
{
    switch (command) {
    case Command::AttachFile:
        return { false, !defaultAttachACopy };
    case Command::AttachAlias:
        return { true, false };
    // AttachCopy lands here: no alias, and the user's file stays where it is.
    default:
        return { false, false };
    }
}

FlagToggle
toggleFlags(const QStringList& cells, const QList<int>& selected, const QStringList& recordFlags, qsizetype recordPaths)
{
    FlagToggle result { cells, recordFlags, false };
    QList<int> rows = selected;
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (const int row : rows) {
        if (row < 0 || row >= cells.size()) {
            continue;
        }
        // The padding waits for a row in range, so a selection wholly out of range returns the
        // record's flags untouched.
        while (result.recordFlags.size() < recordPaths) {
            result.recordFlags.append(QString());
        }
        // With cells "", "true", "", selected 2, 0, 2 and a record of two paths without flags,
        // cells 0 and 2 become "true" and the record becomes "true", "". Row 2 lies past the
        // record's two paths, so only its cell changes.
        const QString value = cells.at(row).isEmpty() ? QStringLiteral("true") : QString();
        result.cells[row] = value;
        if (row < recordPaths && row < result.recordFlags.size()) {
            result.recordFlags[row] = value;
        }
        result.changed = true;
    }
    return result;
}

} // namespace AttachmentMenuItems
