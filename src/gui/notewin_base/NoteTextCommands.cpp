/*
 * Runs the text commands of one QTextEdit. runWebOrMail picks a method by command, that method has
 * DesktopServices build a URL from the selection or the whole text, and openUrl is the one place
 * that hands it to the desktop. An invalid URL beeps, while one the desktop refuses goes to the
 * reportError hook. The editor and the desktop services are held by reference, so both must
 * outlive this object.
 */
#include "gui/notewin_base/NoteTextCommands.h"

#include "core/notewin_base/NoteWindowText.h"
#include "platform/desktop/DesktopServices.h"

#include <QApplication>
#include <QTextCursor>
#include <QTextEdit>
#include <QUrl>

NoteTextCommands::NoteTextCommands(QTextEdit& notes, DesktopServices& desktop, Hooks hooks)
    : m_notes(notes)
    , m_desktop(desktop)
    , m_hooks(std::move(hooks))
{
}

QString NoteTextCommands::selectedText() const
{
    // Qt separates paragraphs in a selection by U+2029; each becomes a single CR, so the length
    // stays the same.
    return m_notes.textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\r'));
}

QString NoteTextCommands::noteText() const
{
    // Lines end in a line feed here, not in the CR that selectedText gives.
    return m_notes.toPlainText();
}

void NoteTextCommands::Cut()
{
    m_notes.copy();
    if (!m_notes.isReadOnly()) {
        // Inserting empty text replaces the selection by nothing; without a selection the text is
        // unchanged.
        m_notes.textCursor().insertText(QString());
    }
}

void NoteTextCommands::Copy()
{
    m_notes.copy();
}

bool NoteTextCommands::openUrl(const QUrl& url)
{
    if (!url.isValid()) {
        if (m_hooks.beep) {
            m_hooks.beep();
        } else {
            QApplication::beep();
        }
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

bool NoteTextCommands::OpenSelectionInWebBrowser()
{
    return openUrl(DesktopServices::webUrl(selectedText()));
}

bool NoteTextCommands::NewBlankEMail()
{
    return openUrl(DesktopServices::mailtoUrl(selectedText()));
}

bool NoteTextCommands::EMailNote(const QString& address,
                                 const QString& category,
                                 const QString& title,
                                 const QString& body)
{
    return openUrl(DesktopServices::mailtoUrl(address, NoteWindowText::mailSubject(category, title), body));
}

bool NoteTextCommands::runWebOrMail(NoteTextCommand command, const QString& category, const QString& title)
{
    switch (command) {
    case NoteTextCommand::OpenInBrowser:
        OpenSelectionInWebBrowser();
        // True says that the command was one of these, not that a page or mail opened; openUrl has
        // already dealt with a failure.
        return true;
    case NoteTextCommand::EMailNoteText:
        EMailNote(QString(), category, title, noteText());
        return true;
    case NoteTextCommand::EMailSelectedText:
        EMailNote(QString(), category, title, selectedText());
        return true;
    case NoteTextCommand::NewBlankEMail:
        NewBlankEMail();
        return true;
    case NoteTextCommand::NewEMailWithNoteText:
        EMailNote(selectedText(), category, title, noteText());
        return true;
    case NoteTextCommand::NewEMailWithSelectedText:
        // The selection serves twice here, as the mail's address and as its body.
        EMailNote(selectedText(), category, title, selectedText());
        return true;
    default:
        return false;
    }
}
