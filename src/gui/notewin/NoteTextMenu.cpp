#include "gui/notewin/NoteTextMenu.h"

#include "core/app/AppSettings.h"
#include "gui/menus/MenuText.h"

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
    m_hooks = std::move(hooks);
}

NoteTextCommands NoteTextMenu::commands() const
{
    return NoteTextCommands(m_notes, m_desktop, { m_hooks.reportError, m_hooks.beep });
}

NoteTextMenuContent::State NoteTextMenu::currentState() const
{
    NoteTextMenuContent::State state;
    const NoteTextCommands text = commands();
    state.selectedText = text.selectedText();
    state.noteText = text.noteText();
    state.clipboardText = QApplication::clipboard()->text();
    state.lastPasteText = m_hooks.lastPasteText ? m_hooks.lastPasteText() : QString();
    state.isNoteDirty = m_hooks.isNoteDirty && m_hooks.isNoteDirty();
    state.hasCurrentNote = m_hooks.hasCurrentNote && m_hooks.hasCurrentNote();
    state.status = m_hooks.selectedStatus ? m_hooks.selectedStatus() : -1;
    state.defaultAttachOption = m_settings.DefaultAttachOption;
    state.optionKeyDown = m_hooks.optionKeyDown ? m_hooks.optionKeyDown()
                                                : QApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier);
    state.tesselVersion = m_settings.kTesselVersion;
    if (!state.selectedText.isEmpty() && m_hooks.addressBookName) {
        state.addressBookName = m_hooks.addressBookName(state.selectedText);
    }
    return state;
}

QMenu* NoteTextMenu::BuildCMForNotes(QMenu* base) const
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QMenu* menu = base ? base : new QMenu();
    // The menu may begin with a separator; it is shown, not folded away.
    menu->setSeparatorsCollapsible(false);
    fill(menu, NoteTextMenuContent::build(currentState()));
    QApplication::restoreOverrideCursor();
    return menu;
}

void NoteTextMenu::fill(QMenu* menu, const QList<NoteTextMenuContent::Entry>& entries) const
{
    for (const NoteTextMenuContent::Entry& entry : entries) {
        if (entry.isSeparator()) {
            menu->addSeparator();
            continue;
        }
        QAction* action = nullptr;
        if (!entry.submenu.isEmpty()) {
            QMenu* sub = menu->addMenu(entry.text);
            fill(sub, entry.submenu);
            action = sub->menuAction();
        } else {
            action = menu->addAction(entry.text);
        }
        // A "&" in a selected address must not turn into a shortcut mark.
        action->setText(MenuText::asTyped(entry.text));
        action->setData(QVariant::fromValue(entry.command));
        action->setCheckable(entry.checked);
        action->setChecked(entry.checked);
        bool enabled = entry.enabled;
        if (NoteTextMenuContent::isLaterFeature(entry.command)) {
            enabled = enabled && m_hooks.laterCommands.contains(entry.command);
        }
        action->setEnabled(enabled);
    }
}

void NoteTextMenu::popUp(const QPoint& globalAt)
{
    QMenu* menu = BuildCMForNotes();
    const NoteTextCommand command = commandOf(menu->exec(globalAt));
    delete menu;
    if (command != NoteTextCommand::None) {
        HandleCMForNotes(command);
    }
}

NoteTextCommand NoteTextMenu::commandOf(const QAction* action)
{
    const QVariant data = action ? action->data() : QVariant();
    return data.canConvert<NoteTextCommand>() ? data.value<NoteTextCommand>() : NoteTextCommand::None;
}

bool NoteTextMenu::runLater(NoteTextCommand command)
{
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
    switch (command) {
    case Command::Cut:
        text.Cut();
        break;
    case Command::Copy:
        text.Copy();
        break;
    case Command::Paste:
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
        if (m_hooks.setStatus) {
            m_hooks.setStatus(command == Command::StatusOpen ? 0 : command == Command::StatusClosed ? 1 : 2);
        }
        break;
    case Command::OpenInBrowser:
        text.OpenSelectionInWebBrowser();
        break;
    case Command::EMailNoteText:
        text.EMailNote(QString(), category, title, text.noteText());
        break;
    case Command::EMailSelectedText:
        text.EMailNote(QString(), category, title, text.selectedText());
        break;
    case Command::NewBlankEMail:
        text.NewBlankEMail();
        break;
    case Command::NewEMailWithNoteText:
        text.EMailNote(text.selectedText(), category, title, text.noteText());
        break;
    case Command::NewEMailWithSelectedText:
        text.EMailNote(text.selectedText(), category, title, text.selectedText());
        break;
    case Command::LookupVexadir:
        if (m_settings.kTesselVersion && !text.selectedText().isEmpty()) {
            runLater(command);
        }
        break;
    default:
        // Later features, and items that run nothing.
        runLater(command);
        break;
    }
}
