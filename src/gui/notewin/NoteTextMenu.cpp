#include "gui/notewin/NoteTextMenu.h"

#include "core/app/AppSettings.h"
#include "platform/desktop/DesktopServices.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTextCursor>
#include <QTextEdit>

namespace {

// Commands compare without regard to case.
bool is(const QString& text, const char* command)
{
    return text.compare(QLatin1String(command), Qt::CaseInsensitive) == 0;
}

QString keyOf(const QString& text)
{
    return text.toLower();
}

} // namespace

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
        action->setText(QString(entry.text).replace(QLatin1Char('&'), QLatin1String("&&")));
        action->setData(entry.text);
        action->setCheckable(entry.checked);
        action->setChecked(entry.checked);
        bool enabled = entry.enabled;
        if (NoteTextMenuContent::isLaterFeature(entry.text)) {
            const QString key = entry.text.startsWith(NoteTextMenuContent::addressEntryPrefix(), Qt::CaseInsensitive)
                ? QStringLiteral("CreateMacABEntry")
                : entry.text;
            enabled = enabled && m_hooks.laterCommands.contains(keyOf(key));
        }
        action->setEnabled(enabled);
    }
}

void NoteTextMenu::popUp(const QPoint& globalAt)
{
    QMenu* menu = BuildCMForNotes();
    const QAction* chosen = menu->exec(globalAt);
    const QString text = chosen ? chosen->data().toString() : QString();
    delete menu;
    if (!text.isEmpty()) {
        HandleCMForNotes(text);
    }
}

bool NoteTextMenu::runLater(const QString& key)
{
    const auto command = m_hooks.laterCommands.constFind(keyOf(key));
    if (command == m_hooks.laterCommands.constEnd() || !*command) {
        return false;
    }
    (*command)();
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

void NoteTextMenu::HandleCMForNotes(const QString& given)
{
    const QString text = given.startsWith(NoteTextMenuContent::addressEntryPrefix(), Qt::CaseInsensitive)
        ? QStringLiteral("CreateMacABEntry")
        : given;
    const QString category = m_hooks.category ? m_hooks.category() : QString();
    const QString title = m_hooks.title ? m_hooks.title() : QString();
    if (is(text, "Cut")) {
        m_notes.copy();
        if (!m_notes.isReadOnly()) {
            m_notes.textCursor().insertText(QString());
        }
    } else if (is(text, "Copy")) {
        m_notes.copy();
    } else if (is(text, "Paste")) {
        if (m_hooks.paste) {
            m_hooks.paste();
        } else {
            m_notes.paste();
        }
    } else if (is(text, "Save Note...") || is(text, "Save as New Note") || is(text, "Update Existing Note")) {
        const int mode = is(text, "Save Note...") ? 0 : is(text, "Save as New Note") ? 1 : 2;
        if (m_hooks.saveNote) {
            m_hooks.saveNote(mode);
        }
    } else if (is(text, "Open") || is(text, "Closed") || is(text, "Other")) {
        if (m_hooks.setStatus) {
            m_hooks.setStatus(is(text, "Open") ? 0 : is(text, "Closed") ? 1 : 2);
        }
    } else if (is(text, "Open Selection in Web Browser")) {
        // Only a web address opens; "www" gets http.
        openUrl(DesktopServices::webUrl(selectedText()));
    } else if (is(text, "E-Mail Note Text")) {
        EMailNote(QString(), category, title, noteText());
    } else if (is(text, "E-Mail Selected Text")) {
        EMailNote(QString(), category, title, selectedText());
    } else if (is(text, "New Blank E-Mail...")) {
        openUrl(DesktopServices::mailtoUrl(selectedText()));
    } else if (is(text, "New E-Mail with Note Text...")) {
        EMailNote(selectedText(), category, title, noteText());
    } else if (is(text, "New E-Mail with Selected Text...")) {
        EMailNote(selectedText(), category, title, selectedText());
    } else if (is(text, "Lookup in Vexadir")) {
        if (m_settings.kTesselVersion && !selectedText().isEmpty()) {
            runLater(text);
        }
    } else {
        // Later features, and texts that name no command, which do nothing.
        runLater(text);
    }
}
