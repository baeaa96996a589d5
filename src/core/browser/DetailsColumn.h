#pragma once

// The cells of a details-table row. Both views declare 16 columns; cell 16 is
// never shown and holds the to-do view's sort key.
namespace DetailsColumn {

enum NoteCell : int
{
    Paperclip = 0,
    DateKey = 1, // sortable date chosen by DetailsDateCol, the default sort
    ToDoMark = 2,
    Date = 3,
    Note = 4, // display name
    Category = 5,
    Title = 6,
    Path = 7, // the row's key
    FlagMark = 9,
    Id = 14,
};

enum ToDoCell : int
{
    DueDateOrText = 0,
    Done = 2,
    Priority = 3,
    ToDoCategory = 4,
    ToDoTitle = 5,
    ToDoBlank = 6,
    ToDoPath = 7, // empty in a due-date group row
    ToDoEncrypted = 8, // the note's "true" or "false"
    DueKey = 11,
    ToDoLink = 15, // the to-do's calendar link
    SortKey = 16,
};

constexpr int kDeclaredColumns = 16;
constexpr int kCellCount = 17;

// The view the table shows; the values are the set-up modes.
enum class View : int
{
    Notes = 1,
    ToDos = 2,
};

constexpr bool isShownColumn(int column)
{
    return column == 0 || (column >= 2 && column <= 6);
}

} // namespace DetailsColumn
