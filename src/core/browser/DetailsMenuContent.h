#pragma once

#include "core/browser/SearchFieldMenuContent.h"
#include "core/browser/SearchMenuEntry.h"

#include <QCoreApplication>
#include <QStringList>

#include <optional>
#include <vector>

// The contextual menu of a row of the details table or of the preview's to-do
// list, built afresh for each click from what the window shows then. The row
// commands carry their command in the Tag; the Bookmarks, Keywords and
// History entries keep their own tags and run only their own actions.
class DetailsMenuContent
{
    Q_DECLARE_TR_FUNCTIONS(DetailsMenuContent)

public:
    enum class List
    {
        DetailsTable,
        ToDoListBox,
    };

    enum class Command
    {
        EditNote,
        NewToDo,
        EditToDo,
        PriorityNone,
        PriorityLow,
        PriorityMedium,
        PriorityHigh,
        DueDate,
        SortDetails,
        GetInfo,
        ToggleFlag,
        StatusOpen,
        StatusClosed,
        StatusOther,
        Duplicate,
        Print,
        Delete,
    };

    // The window at the click.
    struct Click
    {
        List list = List::DetailsTable;
        bool toDoView = false; // the details table lists to-dos
        int selectedRows = 0; // of the clicked list
        QString rowPath; // the current row's note; empty for a group row
        QString priorityCell; // "•" to "•••", "-" or empty for none
        QString toDoText; // the current row's to-do; empty in the notes view
        bool loading = false;
        bool noteShown = false; // the preview shows a note
        bool shownNoteInWindow = false; // and that note is open in a note window
        bool noteOpenElsewhere = false; // the details table's current note is open in a note window
        int detailsDateColumn = 1; // 1: the details show modification dates
        // The Bookmarks, Keywords and History submenus' entries.
        SearchFieldMenuContent::Sources sources;
    };

    // The menu's entries; none when no menu shows (a due-date row of the to-do view).
    static std::vector<SearchMenuEntry> HandleCMMenuItems(const Click& click);

    // The command a chosen entry carries; none for the Bookmarks, Keywords
    // and History entries, which act on their own.
    static std::optional<Command> commandOf(const SearchMenuEntry& entry);
    static QString tagOf(Command command);

    // The to-do text in lines for the menu: words are added to a line until
    // it reaches 20 characters.
    static QStringList wrapToDoText(const QString& text);
};
