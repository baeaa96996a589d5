/*
 * Runs the commands that copy attachments out, open a note's attachment folder and create an
 * office document to attach. Each checks its conditions first and returns without a word when they
 * fail or the user cancels, then works through App's services and reports errors with notice().
 * The commands that use the list ask the window for its section on each call instead of keeping
 * it. Window and App are held by reference, so both must outlive this object.
 */
#include "gui/attachments/AttachmentFileCommands.h"

#include "core/app/DialogSeam.h"
#include "core/attachments/AttachmentColumns.h"
#include "core/attachments/AttachmentCopyOut.h"
#include "core/attachments/NewAttachmentDocument.h"
#include "gui/app/App.h"
#include "gui/attachments/AttachmentListModel.h"
#include "gui/attachments/AttachmentListView.h"
#include "gui/attachments/AttachmentOperations.h"
#include "gui/attachments/AttachmentWindow.h"
#include "platform/desktop/DesktopServices.h"
#include "platform/office/OfficeDocuments.h"

#include <QFileInfo>
#include <QStandardPaths>

AttachmentFileCommands::AttachmentFileCommands(AttachmentWindow& window, App& app)
    : m_window(window)
    , m_app(app)
{
}

void AttachmentFileCommands::notice(const QString& message, bool beep)
{
    const AttachmentOperations* operations = m_window.attachmentOperations();
    // The window may have no operations and the section may have no beep set; the notice is shown
    // in either case.
    if (beep && operations && operations->section().beep) {
        operations->section().beep();
    }
    NoticeRequest request;
    request.message = message;
    m_app.dialogs().showNotice(request);
}

void AttachmentFileCommands::SaveAttachment()
{
    const AttachmentOperations* operations = m_window.attachmentOperations();
    AttachmentListView* list = operations ? operations->section().list : nullptr;
    // An empty list ends the command here, before the user is asked for a folder.
    if (!list || list->attachments()->rowCount() == 0) {
        return;
    }
    FileRequest request;
    request.caption = tr("Save Attachment to");
    const std::optional<QString> folder = m_app.dialogs().chooseFolder(request);
    if (!folder || folder->isEmpty()) {
        return;
    }
    const AttachmentCopyOut::Result result = AttachmentCopyOut::copyOut(
        m_app.fileOps(), list->attachments()->rows(), list->selectedRowNumbers(), m_app.QuillmarDocsPath, *folder);
    // Missing files get one notice each, with a beep; failed copies share a single silent notice.
    // Both can follow from the same run, since some rows may be missing while others fail.
    for (const QString& name : result.missing) {
        notice(AttachmentCopyOut::missingMessage(name), true);
    }
    if (!result.failed.isEmpty()) {
        notice(AttachmentCopyOut::failedMessage(*folder, result.failed));
    }
}

void AttachmentFileCommands::ShowAttachmentFolder(const QString& notePath)
{
    const QString folder = NewAttachmentDocument::attachmentsFolder(m_app.QuillmarDocsPath, notePath);
    // A folder that does not exist is passed over silently; only a failure to open an existing one
    // is reported.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        return;
    }
    QString error;
    if (!m_app.desktopServices().openPath(folder, &error)) {
        notice(error);
    }
}

void AttachmentFileCommands::CreateNewAttachment(const QString& kindText)
{
    const AttachmentOperations* operations = m_window.attachmentOperations();
    const std::optional<NewAttachmentDocument::Kind> kind = NewAttachmentDocument::kindOf(kindText);
    // All of this is checked before the dialog opens, so the user is not asked for a place and no
    // file is made when the kind is unknown or the section refuses changes.
    if (!operations || !operations->section().list || !kind || operations->changesRefused()) {
        return;
    }
    const QString notePath = m_window.CurrentFilePath();
    // The preview has nowhere to put a document until it shows a note.
    if (operations->section().isMainWindow && notePath.isEmpty()) {
        return;
    }
    FileRequest request;
    request.caption = NewAttachmentDocument::dialogTitle(*kind);
    request.prompt = NewAttachmentDocument::prompt();
    request.directory = NewAttachmentDocument::startFolder(
        m_app.QuillmarDocsPath, notePath, QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    const std::optional<QString> chosen = m_app.dialogs().saveFile(request);
    if (!chosen || chosen->isEmpty()) {
        return;
    }
    // The same path serves for making the document and for attaching it, so the attached file is
    // the one just written.
    const QString path = NewAttachmentDocument::targetPath(*chosen, *kind);
    OfficeDocuments& office = m_app.officeDocuments();
    QString error;
    const bool made = *kind == NewAttachmentDocument::Kind::Spreadsheet ? office.createSpreadsheet(path, &error)
                                                                        : office.createTextDocument(path, &error);
    if (!made) {
        notice(error);
        return;
    }
    AttachmentListModel* rows = operations->section().list->attachments();
    // Whether the attach worked is read from the row count. With 3 rows before and 4 after, the
    // new row is number 3, the old count, and gets the mark. This relies on AttachFile adding its
    // row at the end, and before the call returns.
    const int before = rows->rowCount();
    m_window.AttachFile(path, false, false);
    // The attach may refuse (the preview while the note is open elsewhere):
    // the document then stays where it was made.
    if (rows->rowCount() == before + 1) {
        rows->setCell(before, AttachmentColumns::NewBlank, QStringLiteral("true"));
    }
}
