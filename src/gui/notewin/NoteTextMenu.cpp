#include "gui/notewin/NoteTextMenu.h"

#include "core/app/AppSettings.h"
#include "gui/menus/MenuText.h"
#include "platform/desktop/DesktopServices.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTextCursor>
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

QString NoteTextMenu::selectedText() const
{
    // Paragraph ends read as carriage returns, as the note keeps them.
    return m_notes.textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\r'));
}

QString NoteTextMenu::noteText() const
{
    return m_notes.toPlainText();
}

void NoteTextMenu::beep()
{
    if (m_hooks.beep) {
        m_hooks.beep();
    } else {
        QApplication::beep();
    }
}

NoteTextMenuContent::State NoteTextMenu::currentState() const
{
    NoteTextMenuContent::State state;
    state.selectedText = selectedText();
    state.noteText = noteText();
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

bool NoteTextMenu::openUrl(const QUrl& url)
{
    if (!url.isValid()) {
        beep();
        return false;
    }
    QString error;
    if (!m_desktop.openUrl(url, &error)) {
        if (m_hooks.reportError) {
            m_hooks.reportError(error);
        }
        return false;
    }
    return true;
}

bool NoteTextMenu::EMailNote(const QString& address, const QString& category, const QString& title, const QString& body)
{
    return openUrl(DesktopServices::mailtoUrl(address, category + QLatin1Char('-') + title, body));
}

void NoteTextMenu::HandleCMForNotes(NoteTextCommand command)
{
    using Command = NoteTextCommand;
    const QString category = m_hooks.category ? m_hooks.category() : QString();
    const QString title = m_hooks.title ? m_hooks.title() : QString();
    switch (command) {
    case Command::Cut:
        m_notes.copy();
        if (!m_notes.isReadOnly()) {
            m_notes.textCursor().insertText(QString());
        }
        break;
    case Command::Copy:
        m_notes.copy();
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
        // Only a web address opens; "www" gets http.
        openUrl(DesktopServices::webUrl(selectedText()));
        break;
    case Command::EMailNoteText:
        EMailNote(QString(), category, title, noteText());
        break;
    case Command::EMailSelectedText:
        EMailNote(QString(), category, title, selectedText());
        break;
    case Command::NewBlankEMail:
        openUrl(DesktopServices::mailtoUrl(selectedText()));
        break;
    case Command::NewEMailWithNoteText:
        EMailNote(selectedText(), category, title, noteText());
        break;
    case Command::NewEMailWithSelectedText:
        EMailNote(selectedText(), category, title, selectedText());
        break;
    case Command::LookupVexadir:
        if (m_settings.kTesselVersion && !selectedText().isEmpty()) {
            runLater(command);
        }
        break;
    default:
        // Later features, and items that run nothing.
        runLater(command);
        break;
    }
}
