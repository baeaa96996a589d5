#include "gui/mainwin/MainWindowEditCommands.h"

#include "core/browser/DetailsColumn.h"
#include "core/mainwin/MainWindowState.h"
#include "gui/browser/DetailsRows.h"
#include "gui/mainwin/BrowserPane.h"
#include "gui/mainwin/BrowserRowCommands.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/NoteWindowOpener.h"
#include "gui/ui/controls/QuillmarControls.h"

MainWindowEditCommands::MainWindowEditCommands(MainWindow& window)
    : m_window(window)
{
}

bool MainWindowEditCommands::handles(MenuCommand command) const
{
    switch (command) {
    case MenuCommand::EditEditNote:
    case MenuCommand::EditFind:
    case MenuCommand::EditFindAgain:
    case MenuCommand::EditDeleteNote:
        return true;
    default:
        return false;
    }
}

bool MainWindowEditCommands::answers(MenuCommand command) const
{
    switch (command) {
    case MenuCommand::EditEditNote: {
        // The note of a selected row; a path with a line end names no single note.
        const ShownNotes shown = this->shown();
        const QString path = shown.note();
        return !shown.rowNotes().isEmpty() && !path.contains(QLatin1Char('\r'));
    }
    case MenuCommand::EditFind:
    case MenuCommand::EditFindAgain:
        return true;
    case MenuCommand::EditDeleteNote:
        return !m_window.state().ToDoFlag && !shown().notes().isEmpty();
    default:
        return false;
    }
}

bool MainWindowEditCommands::run(MenuCommand command)
{
    if (!answers(command)) {
        return false;
    }
    switch (command) {
    case MenuCommand::EditEditNote:
        _EditEditNote_Action();
        return true;
    case MenuCommand::EditFind:
    case MenuCommand::EditFindAgain:
        // "Find Next" repeats no search: both put the user in the search field.
        m_window.controls().TopControls->EnterIntoSearchField(false);
        return true;
    case MenuCommand::EditDeleteNote:
        // The deletion refuses while the index loads or the previewed note is
        // open in its own window, and asks before it deletes.
        m_window.browserPane()->rowCommands().deleteNotes(shown().notes());
        return true;
    default:
        return false;
    }
}

void MainWindowEditCommands::_EditEditNote_Action()
{
    BrowserPane& browser = *m_window.browserPane();
    NoteWindowOpener& opener = m_window.noteWindows();
    const ShownNotes shown = this->shown();
    if (m_window.state().ToDoFlag) {
        // Every selected to-do's note opens, with the first selected to-do selected.
        const QList<ShownNotes::Row> rows = shown.rows();
        opener.EditNote_Preface(rows.isEmpty()
                                    ? QString()
                                    : browser.detailsRows().cellText(rows.first().row, DetailsColumn::DueDateOrText));
        return;
    }
    // Only the shown note; a note that cannot be read is said by the reader.
    if (const std::optional<NoteItem> note = browser.MakeNoteItemFromXML(shown.note(), false)) {
        opener.EditNote(*note, QString(), false);
    }
}

ShownNotes MainWindowEditCommands::shown() const
{
    const BrowserPane* browser = m_window.browserPane();
    return browser ? browser->shownNotes() : ShownNotes();
}
