/*
 * Builds the note text's contextual menu from a snapshot of the window's state and runs the
 * command picked from it. popUp goes through the whole path: currentState gathers the snapshot,
 * BuildCMForNotes turns it into items, commandOf reads the pick and HandleCMForNotes carries it
 * out. What the window alone knows or does comes through the hooks, which are tested before each
 * call because calling an empty std::function throws.
 */
#include "gui/notewin/NoteTextMenu.h"

#include "core/app/AppSettings.h"
#include "gui/notewin_base/NoteTextMenuItems.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTextEdit>

NoteTextMenu::NoteTextMenu(QTextEdit& notes, DesktopServices& desktop, const AppSettings& settings)
    : m_notes(notes)
    , m_desktop(desktop)
    , m_settings(settings)
{
}

void NoteTextMenu::setHooks(Hooks hooks)
{
    // Replaces the whole set: a hook left empty in the new one is unset afterwards, even if it was
    // set before.
    m_hooks = std::move(hooks);
}

NoteTextCommands NoteTextMenu::commands() const
{
    // Made anew at each call, so it takes the reportError and beep hooks as they stand at that
    // moment.
    return NoteTextCommands(m_notes, m_desktop, { m_hooks.reportError, m_hooks.beep });
}

NoteTextMenuContent::State NoteTextMenu::currentState() const
{
    NoteTextMenuContent::State state;
    state.host = NoteTextMenuContent::Host::NoteWindow;
    const NoteTextCommands text = commands();
    state.selectedText = text.selectedText();
    const QString noteText = text.noteText();
    state.hasText = !noteText.isEmpty();
    state.clipboardText = QApplication::clipboard()->text();
    state.lastPasteInPlace
        = m_hooks.lastPasteText && NoteTextMenuContent::lastPasteFound(noteText, m_hooks.lastPasteText());
    state.isNoteDirty = m_hooks.isNoteDirty && m_hooks.isNoteDirty();
    state.hasCurrentNote = m_hooks.hasCurrentNote && m_hooks.hasCurrentNote();
    state.status = m_hooks.selectedStatus ? m_hooks.selectedStatus() : -1;
    state.noteLocked = m_hooks.isNoteLocked && m_hooks.isNoteLocked();
    state.defaultAttachOption = m_settings.DefaultAttachOption;
    // Without the hook the keyboard itself is asked, not the modifiers of the last event, so Alt
    // counts if it is down while the menu is being built.
    state.optionKeyDown = m_hooks.optionKeyDown ? m_hooks.optionKeyDown()
                                                : QApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier);
    state.tesselVersion = m_settings.kTesselVersion;
    // Without its hook the window finds no name for an entry.
    state.addressBookName = !state.selectedText.isEmpty() && m_hooks.addressBookName
        ? m_hooks.addressBookName(state.selectedText)
        : QString();
    return state;
}

QMenu* NoteTextMenu::BuildCMForNotes(QMenu* base) const
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QMenu* menu = base ? base : new QMenu();
    // The menu may begin with a separator; it is shown, not folded away.
    menu->setSeparatorsCollapsible(false);
    // Decides command by command what the window can carry out: one that is no later feature
    // passes at once, a later one only if laterCommands has an entry for it.
    NoteTextMenuItems::fill(*menu, NoteTextMenuContent::build(currentState()), [this](NoteTextCommand command) {
        return !NoteTextMenuContent::isLaterFeature(command) || m_hooks.laterCommands.contains(command);
    });
    QApplication::restoreOverrideCursor();
    return menu;
}

void NoteTextMenu::popUp(const QPoint& globalAt)
{
    QMenu* menu = BuildCMForNotes();
    // exec waits until the menu closes and returns null when nothing was picked. The command is
    // read before the menu is deleted, because the action must not be used after that, and it runs
    // once the menu is gone.
    const NoteTextCommand command = commandOf(menu->exec(globalAt));
    delete menu;
    if (command != NoteTextCommand::None) {
        HandleCMForNotes(command);
    }
}

NoteTextCommand NoteTextMenu::commandOf(const QAction* action)
{
    return NoteTextMenuItems::choiceOf(action).command;
}

bool NoteTextMenu::runLater(NoteTextCommand command)
{
    // Returns false both for a command without an entry and for an entry holding an empty
    // function, so neither is called.
    const auto run = m_hooks.laterCommands.constFind(command);
    if (run == m_hooks.laterCommands.constEnd() || !*run) {
        return false;
    }
    (*run)();
    return true;
}

bool NoteTextMenu::EMailNote(const QString& address, const QString& category, const QString& title, const QString& body)
{
    return commands().EMailNote(address, category, title, body);
}

void NoteTextMenu::HandleCMForNotes(NoteTextCommand command)
{
    using Command = NoteTextCommand;
    const QString category = m_hooks.category ? m_hooks.category() : QString();
    const QString title = m_hooks.title ? m_hooks.title() : QString();
    NoteTextCommands text = commands();
    // Web and mail commands get the first try; when this returns true the command is done and the
    // switch below is not reached.
    if (text.runWebOrMail(command, category, title)) {
        return;
    }
    switch (command) {
    case Command::Cut:
        text.Cut();
        break;
    case Command::Copy:
        text.Copy();
        break;
    case Command::Paste:
        // The hook replaces the field's own paste, so only one of the two runs.
        if (m_hooks.paste) {
            m_hooks.paste();
        } else {
            m_notes.paste();
        }
        break;
    case Command::SaveNote:
    case Command::SaveAsNew:
    case Command::UpdateExisting:
        if (m_hooks.saveNote) {
            m_hooks.saveNote(command == Command::SaveNote ? 0 : command == Command::SaveAsNew ? 1 : 2);
        }
        break;
    case Command::StatusOpen:
    case Command::StatusClosed:
    case Command::StatusOther:
        // A locked note's status is not there to change, whichever road asks.
        if (m_hooks.setStatus && !(m_hooks.isNoteLocked && m_hooks.isNoteLocked())) {
            // StatusOpen gives 0, StatusClosed 1 and StatusOther 2, the same numbers the
            // selectedStatus hook reports.
            m_hooks.setStatus(command == Command::StatusOpen ? 0 : command == Command::StatusClosed ? 1 : 2);
        }
        break;
    case Command::LookupVexadir:
        // Tested again here because a command can also arrive without the menu having been built.
        if (m_settings.kTesselVersion && !text.selectedText().isEmpty()) {
            runLater(command);
        }
        break;
    default:
        // The commands the window carries out itself (bullets, stamps,
        // spelling, printing, to-dos, the address book); an item the window
        // handed no command for runs nothing.
        runLater(command);
        break;
    }
}
