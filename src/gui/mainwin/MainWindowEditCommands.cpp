#include "gui/mainwin/MainWindowEditCommands.h"

#include "core/browser/DetailsColumn.h"
#include "core/mainwin/MainWindowState.h"
#include "gui/app/SelectedRows.h"
#include "gui/browser/DetailsRows.h"
#include "gui/mainwin/BrowserPane.h"
#include "gui/mainwin/BrowserRowCommands.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/NoteWindowOpener.h"
#include "gui/ui/controls/QuillmarControls.h"

#include <QTreeView>

MainWindowEditCommands::MainWindowEditCommands(MainWindow& window)
    : m_window(window)
{
}

bool MainWindowEditCommands::isEditCommand(MenuCommand command)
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
        // A to-do view's group row names no note; a path with a line end names no single note.
        const QString path = pathOfListIndex();
        return !path.isEmpty() && !path.contains(QLatin1Char('\r'));
    }
    case MenuCommand::EditFind:
    case MenuCommand::EditFindAgain:
        return true;
    case MenuCommand::EditDeleteNote:
        return !m_window.state().ToDoFlag && !notesToDelete().isEmpty();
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
        m_window.browserPane()->rowCommands().deleteNotes(notesToDelete());
        return true;
    default:
        return false;
    }
}

void MainWindowEditCommands::_EditEditNote_Action()
{
    BrowserPane& browser = *m_window.browserPane();
    NoteWindowOpener& opener = m_window.noteWindows();
    if (m_window.state().ToDoFlag) {
        // Every selected to-do's note opens, with the current row's to-do selected.
        opener.EditNote_Preface(browser.detailsRows().cellText(listIndex(), DetailsColumn::DueDateOrText));
        return;
    }
    // Only the current row's note; a note that cannot be read is said by the reader.
    if (const std::optional<NoteItem> note = browser.MakeNoteItemFromXML(pathOfListIndex(), false)) {
        opener.EditNote(*note, QString(), false);
    }
}

int MainWindowEditCommands::listIndex() const
{
    return listIndex(m_window.browserPane());
}

int MainWindowEditCommands::listIndex(const BrowserPane* browser)
{
    if (!browser) {
        return -1;
    }
    const QTreeView* details = browser->detailsTable();
    if (details->currentIndex().isValid()) {
        return details->currentIndex().row();
    }
    const QList<int> selected = GetSelectedRowNumbers(details);
    return selected.isEmpty() ? -1 : selected.first();
}

QString MainWindowEditCommands::pathOfListIndex() const
{
    const int row = listIndex();
    return row < 0 ? QString() : m_window.browserPane()->detailsRows().cellText(row, DetailsColumn::Path);
}

QStringList MainWindowEditCommands::notesToDelete() const
{
    const BrowserPane* browser = m_window.browserPane();
    if (!browser) {
        return {};
    }
    QStringList paths;
    // Letter case ignored, through a set: the enabling asks before every key press.
    QSet<QString> seen;
    for (const int row : GetSelectedRowNumbers(browser->detailsTable())) {
        const QString path = browser->detailsRows().cellText(row, DetailsColumn::Path);
        if (!path.isEmpty() && !seen.contains(path.toCaseFolded())) {
            seen.insert(path.toCaseFolded());
            paths.append(path);
        }
    }
    // Enabling asks only for a current row; that row is the one meant.
    if (paths.isEmpty()) {
        if (const QString current = pathOfListIndex(); !current.isEmpty()) {
            paths.append(current);
        }
    }
    return paths;
}
