/*
 * Builds the context menu of a row from a description of the click, and maps a chosen entry back
 * to a command. The click is first reduced to a few conditions (which menu, selection, loading),
 * and the blocks are then appended in display order, each with its own dividers. Commands travel
 * through the menu as text tags from a single table, which tagOf() reads in one direction and
 * commandOf() in the other.
 */
#include "core/browser/DetailsMenuContent.h"

#include "core/text/CodePoints.h"

namespace {

using Command = DetailsMenuContent::Command;

// clang-format off
struct TagRow
{
    Command command;
    const char* tag;
};
// Each command needs exactly one row with a tag of its own. A command without a row gets an empty
// tag and cannot be recognised when chosen; with a shared tag the first row would win.
constexpr TagRow s_tags[] = {
    { Command::EditNote,       "row:edit-note" },
    { Command::NewToDo,        "row:new-todo" },
    { Command::EditToDo,       "row:edit-todo" },
    { Command::PriorityNone,   "row:priority-none" },
    { Command::PriorityLow,    "row:priority-low" },
    { Command::PriorityMedium, "row:priority-medium" },
    { Command::PriorityHigh,   "row:priority-high" },
    { Command::DueDate,        "row:due-date" },
    { Command::SortDetails,    "row:sort-details" },
    { Command::GetInfo,        "row:get-info" },
    { Command::ToggleFlag,     "row:toggle-flag" },
    { Command::StatusOpen,     "row:status-open" },
    { Command::StatusClosed,   "row:status-closed" },
    { Command::StatusOther,    "row:status-other" },
    { Command::Duplicate,      "row:duplicate" },
    { Command::Print,          "row:print" },
    { Command::Delete,         "row:delete" },
};
// clang-format on

constexpr int kLineLength = 20;

SearchMenuEntry entry(const QString& text, Command command, bool enabled)
{
    SearchMenuEntry item = SearchMenuEntry::item(text, DetailsMenuContent::tagOf(command));
    item.enabled = enabled;
    return item;
}

// The parent entry carries no tag, because choosing it is not a command; its children hold theirs.
SearchMenuEntry submenu(const QString& text, std::vector<SearchMenuEntry> entries, bool enabled = true)
{
    SearchMenuEntry menu = SearchMenuEntry::item(text, QString());
    menu.submenu = std::move(entries);
    menu.enabled = enabled;
    return menu;
}

SearchMenuEntry priorityMenu(const QString& cell, bool enabled)
{
    // "-" is the lists' mark for no priority; each bullet is a level.
    const qsizetype level = cell == QLatin1String("-") ? 0 : CodePoints::length(cell);
    // The position in this array is the priority level, so the order must not change. The names
    // are only marked for translation here and are translated when the entry is built.
    const std::pair<const char*, Command> levels[] = {
        { QT_TRANSLATE_NOOP("DetailsMenuContent", "None"), Command::PriorityNone },
        { QT_TRANSLATE_NOOP("DetailsMenuContent", "Low"), Command::PriorityLow },
        { QT_TRANSLATE_NOOP("DetailsMenuContent", "Medium"), Command::PriorityMedium },
        { QT_TRANSLATE_NOOP("DetailsMenuContent", "High"), Command::PriorityHigh },
    };
    std::vector<SearchMenuEntry> entries;
    for (qsizetype i = 0; i < qsizetype(std::size(levels)); ++i) {
        SearchMenuEntry item = entry(DetailsMenuContent::tr(levels[i].first), levels[i].second, enabled);
        // A cell of two bullets gives level 2 and checks Medium. An empty cell has length 0 and
        // checks None, as "-" does; more than three bullets check nothing.
        item.checked = i == level;
        entries.push_back(item);
    }
    return submenu(DetailsMenuContent::tr("Priority"), std::move(entries), enabled);
}

} // namespace

std::vector<SearchMenuEntry> DetailsMenuContent::HandleCMMenuItems(const Click& click)
{
    std::vector<SearchMenuEntry> menu;
    // A due-date group row has no path and gets an empty menu, so callers must expect one.
    if (click.toDoView && click.rowPath.isEmpty()) {
        return menu;
    }
    const bool details = click.list == List::DetailsTable;
    const bool noteMenu = details && !click.toDoView;
    const bool toDoMenu = !noteMenu;
    const bool selected = click.selectedRows >= 1;
    // No selection also counts as several, so the plural wording appears for 0 rows as well as for
    // 2 or more.
    const bool several = click.selectedRows != 1;
    const bool idle = !click.loading;

    menu.push_back(entry(several ? tr("Edit Notes") : tr("Edit Note"), Command::EditNote, idle));
    if (toDoMenu && selected) {
        menu.push_back(SearchMenuEntry::divider());
    }
    if (selected) {
        menu.push_back(
            entry(tr("New To-Do..."), Command::NewToDo, click.noteShown && idle && !click.shownNoteInWindow));
    }
    if (noteMenu && selected) {
        menu.push_back(SearchMenuEntry::divider());
    }
    if (toDoMenu && selected) {
        // Unlike the note commands, these entries do not wait for loading to end; they depend just
        // on whether the note is open elsewhere.
        const bool editable = !click.noteOpenElsewhere;
        menu.push_back(entry(tr("Edit To-Do..."), Command::EditToDo, editable));
        menu.push_back(priorityMenu(click.priorityCell, editable));
        menu.push_back(entry(tr("Due Date..."), Command::DueDate, editable));
        if (details) {
            menu.push_back(SearchMenuEntry::divider());
        }
    }
    if (details) {
        menu.push_back(submenu(tr("Bookmarks"), SearchFieldMenuContent::BuildCMForBookmarks(click.sources, true)));
        menu.push_back(SearchFieldMenuContent::keywordsSubmenu(click.sources.keywords));
        menu.push_back(SearchFieldMenuContent::historySubmenu(click.sources.history));
        menu.push_back(SearchMenuEntry::divider());
    }
    if (noteMenu) {
        // The order the details do not show now.
        menu.push_back(
            entry(click.detailsDateColumn == 1 ? tr("Sort by Date Created") : tr("Sort by Last Modified Date"),
                  Command::SortDetails,
                  true));
    }
    if (details) {
        menu.push_back(entry(tr("Get Info"), Command::GetInfo, true));
    }
    if (noteMenu) {
        menu.push_back(entry(several ? tr("Toggle Flags") : tr("Toggle Flag"), Command::ToggleFlag, idle));
        menu.push_back(submenu(several ? tr("Change Statuses to") : tr("Change Status to"),
                               { entry(tr("Open"), Command::StatusOpen, idle),
                                 entry(tr("Closed"), Command::StatusClosed, idle),
                                 entry(tr("Other"), Command::StatusOther, idle) }));
        menu.push_back(SearchMenuEntry::divider());
        menu.push_back(entry(tr("Duplicate"), Command::Duplicate, idle));
    }
    if (details) {
        menu.push_back(entry(tr("Print..."), Command::Print, true));
    }
    // Follows the click's own row, not the selection: with no row path there is neither the
    // divider nor Delete, even if rows are selected.
    if (!click.rowPath.isEmpty()) {
        menu.push_back(SearchMenuEntry::divider());
        menu.push_back(entry(tr("Delete..."), Command::Delete, idle));
    }
    if (toDoMenu && !click.toDoText.isEmpty()) {
        menu.push_back(SearchMenuEntry::divider());
        // The wrapped lines are there to be read: they are placeholders and carry no command tag
        // from the table.
        for (const QString& line : wrapToDoText(click.toDoText)) {
            menu.push_back(SearchMenuEntry::placeholder(line));
        }
    }
    return menu;
}

std::optional<DetailsMenuContent::Command> DetailsMenuContent::commandOf(const SearchMenuEntry& entry)
{
    // Dividers and submenu parents are sorted out before the lookup. An entry whose tag is not in
    // the table also yields nullopt, so a caller must check the result before using it.
    if (entry.separator || entry.isSubmenu()) {
        return std::nullopt;
    }
    for (const TagRow& row : s_tags) {
        if (entry.Tag == QLatin1String(row.tag)) {
            return row.command;
        }
    }
    return std::nullopt;
}

QString DetailsMenuContent::tagOf(Command command)
{
    for (const TagRow& row : s_tags) {
        if (row.command == command) {
            return QLatin1String(row.tag);
        }
    }
    return QString();
}

// Words are never split, so a line may run past the limit. "Call the printer about the new toner"
// has 16 characters after "printer" and 22 after "about", which closes the first line; "the new
// toner" follows as the last line, though it is short.
QStringList DetailsMenuContent::wrapToDoText(const QString& text)
{
    // Split at every blank: two blanks in a row keep their double blank in the line.
    const QStringList words = text.split(QLatin1Char(' '));
    QStringList lines;
    QString line;
    for (qsizetype i = 0; i < words.size(); ++i) {
        // An empty line takes the next word without a blank, so blanks at the start of a line are
        // dropped, while those between two words on the same line stay.
        line = line.isEmpty() ? words.at(i) : line + QLatin1Char(' ') + words.at(i);
        const bool last = i == words.size() - 1;
        // Length is counted in code points, so a character stored as a surrogate pair counts once.
        if (CodePoints::length(line) >= kLineLength || last) {
            // A text ending in blanks leaves nothing to show on its last line.
            if (!line.isEmpty()) {
                lines.append(line);
            }
            line.clear();
        }
    }
    return lines;
}
