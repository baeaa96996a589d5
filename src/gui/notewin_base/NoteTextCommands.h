#pragma once

#include "core/notewin_base/NoteTextCommand.h"

#include <QString>

#include <functional>

class DesktopServices;
class QTextEdit;
class QUrl;

// The commands on a note's text that the preview and the note windows share:
// cutting and copying, the selection opened as a web page, and mail built
// from the note or the selection. Addresses are made only by DesktopServices,
// so nothing but an http or https page opens and no selected text can add a
// field to a mail.
class NoteTextCommands
{
public:
    struct Hooks
    {
        // An address the desktop would not open; unset, nothing is said.
        std::function<void(const QString& message)> reportError;
        // A selection that is no web address; QApplication::beep when unset.
        std::function<void()> beep;
    };

    NoteTextCommands(QTextEdit& notes, DesktopServices& desktop, Hooks hooks = {});

    // The selection with its paragraph ends as the note keeps them (CR).
    QString selectedText() const;
    QString noteText() const;

    // Copies the selection and removes it; a read-only text keeps it.
    void Cut();
    void Copy();
    // Opens the selection as a web page; "www" gets http, nothing else opens.
    bool OpenSelectionInWebBrowser();
    // A new mail to the selection as the address, with nothing else in it.
    bool NewBlankEMail();
    // Opens a mail message: subject "category-title", every part percent-encoded.
    bool EMailNote(const QString& address, const QString& category, const QString& title, const QString& body);
    // The web and mail items of the text's menu, which every window runs
    // alike, the mail's subject naming the note's category and title. False,
    // and nothing run, for any other command.
    bool runWebOrMail(NoteTextCommand command, const QString& category, const QString& title);

private:
    bool openUrl(const QUrl& url);

    QTextEdit& m_notes;
    DesktopServices& m_desktop;
    Hooks m_hooks;
};
