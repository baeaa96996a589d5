#pragma once

#include <QCoreApplication>
#include <QString>

class App;
class AttachmentWindow;

// The attachment commands that work with files outside the list: copying
// the selected attachments into a folder, showing the note's "Attachments"
// folder, and making a new blank office document and attaching it. Each
// works on the window's attachment section; a window without one ignores
// them. Every question and report goes through the dialog seam.
class AttachmentFileCommands
{
    Q_DECLARE_TR_FUNCTIONS(AttachmentFileCommands)

public:
    AttachmentFileCommands(AttachmentWindow& window, App& app);

    // Copies the selected rows' files into a folder the user picks; never
    // overwrites, and reports missing files and failed copies by name.
    void SaveAttachment();
    // Opens the "Attachments" folder beside the note stored at notePath,
    // when there is one.
    void ShowAttachmentFolder(const QString& notePath);
    // kind: "XL" a spreadsheet, "Word" a text document. Asks where, makes the
    // file, attaches it and marks its row as a new blank document.
    void CreateNewAttachment(const QString& kind);

private:
    void notice(const QString& message, bool beep = false);

    AttachmentWindow& m_window;
    App& m_app;
};
