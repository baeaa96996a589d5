/*
 * Supplies what windows showing a note have in common, on top of virtual accessors that each
 * window overrides. shownNote gives the window's note state or null, and the path, note and Set_
 * functions check it before acting. shownFields collects the accessors' values into one record,
 * which BuildPrintField also uses when it is given no note. Attachment calls go to an
 * AttachmentOperations object that exists only once setAttachmentSection has run. Many of the
 * other methods just hand their arguments to a helper, some adding the application's cipher,
 * dialogs or default font.
 */
#include "gui/notewin_base/QuillmarWindow_SuperClass.h"

#include "core/notebook/NoteBook.h"
#include "core/notewin_base/NameFilter.h"
#include "core/notewin_base/NoteRecordBuilder.h"
#include "core/notewin_base/NoteWindowServices.h"
#include "core/output/NotePrintField.h"
#include "core/security/EncryptedFields.h"
#include "core/security/NoteCipher.h"
#include "core/text/QuotedPrintable.h"
#include "core/text/StyleRunString.h"
#include "core/text/StyledTextCopy.h"
#include "core/text/TextAbstract.h"
#include "gui/app/App.h"
#include "gui/attachments/AttachmentDropTarget.h"
#include "gui/attachments/AttachmentListView.h"
#include "gui/attachments/AttachmentMenuCommands.h"
#include "gui/attachments/AttachmentRowDelegate.h"
#include "platform/keystore/KeyChainManager.h"

#include <QDateTime>
#include <QLocale>
#include <QMimeData>
#include <QTextEdit>

QuillmarWindow_SuperClass::QuillmarWindow_SuperClass(App& app, QWidget* parent)
    : QMainWindow(parent)
    , m_app(app)
{
}

// The body runs before the members are destroyed, so m_attachments is still there while the drop
// target goes. A window that never watched for drops has a null pointer here, which delete
// accepts.
QuillmarWindow_SuperClass::~QuillmarWindow_SuperClass()
{
    // Its refusal asks the attachment operations, which go before the
    // widgets it watches do: closing those widgets still sends it events.
    delete m_dropTarget;
}

QString QuillmarWindow_SuperClass::CurrentFilePath() const
{
    const ShownNoteState* shown = shownNote();
    return shown ? shown->CurrentFilePath : QString();
}

const NoteItem* QuillmarWindow_SuperClass::CurrentNoteItem() const
{
    const ShownNoteState* shown = shownNote();
    // Null both for a window without a note state and for a state without a note. Otherwise it
    // points at the item the state holds, not at a copy, so it must not be kept past a change of
    // that item.
    return shown && shown->CurrentNoteItem ? &*shown->CurrentNoteItem : nullptr;
}

// Everything is read through the accessors, so a window that overrides none of them yields, for
// example, empty texts, a status of -1 and no rows.
NoteFields QuillmarWindow_SuperClass::shownFields(NoteFields::Window window) const
{
    NoteFields fields;
    fields.window = window;
    fields.path = CurrentFilePath();
    // Without a note, fields.current stays unset, and BuildPrintField tests for that.
    if (const NoteItem* current = CurrentNoteItem()) {
        fields.current = *current;
    }
    fields.text = notesText();
    fields.status = selectedStatus();
    fields.flagged = isFlagged();
    fields.encrypted = isEncrypted();
    fields.category = categoryText();
    fields.title = titleText();
    fields.keyword = keywordText();
    fields.styleString = styleStringOfText();
    fields.styleData = styleData();
    fields.toDoRows = toDoRows();
    fields.attachmentRows = attachmentRows();
    if (const ShownNoteState* shown = shownNote()) {
        fields.modFieldNames = shown->ModFieldNames;
    }
    return fields;
}

QString QuillmarWindow_SuperClass::Abstract(const QString& text)
{
    // The leading :: picks the free function of the same name. Without it the method would call
    // itself without end; the same goes for DecodeQuotedMore.
    return ::Abstract(text);
}

QString QuillmarWindow_SuperClass::FilterForWindows(const QString& name)
{
    return NameFilter::FilterForWindows(name);
}

QString QuillmarWindow_SuperClass::CalculateWindowTitle(const NoteItem& note, bool plainTitle) const
{
    // The callback tells whether a window is already found under a title, so NameFilter needs no
    // access to the application.
    return NameFilter::CalculateWindowTitle(
        note, plainTitle, [this](const QString& title) { return m_app.GetWindowByTitle(title, true) != nullptr; });
}

QString QuillmarWindow_SuperClass::DecodeQuotedMore(const QString& text)
{
    return ::DecodeQuotedMore(text);
}

QString QuillmarWindow_SuperClass::GetDateName(const QString& sortableDate)
{
    return NoteWindowServices::GetDateName(sortableDate);
}

int QuillmarWindow_SuperClass::GetFileNameLen()
{
    return NoteWindowServices::GetFileNameLen();
}

QString QuillmarWindow_SuperClass::GetAppDiv()
{
    return NoteWindowServices::GetAppDiv();
}

int QuillmarWindow_SuperClass::IndexLoadingDialog() const
{
    return NoteWindowServices::IndexLoadingDialog(m_app.dialogs());
}

bool QuillmarWindow_SuperClass::Encryption(const QString& text,
                                           int direction,
                                           QString* result,
                                           SecurityError* error) const
{
    return m_app.noteCipher().Encryption(text, direction, result, error);
}

bool QuillmarWindow_SuperClass::GenerateKey(const QString& password, QString* error)
{
    return NoteCipher::GenerateKey(password, error);
}

bool QuillmarWindow_SuperClass::ToggleEncryptionToDos(int direction, NoteItem& note, SecurityError* error) const
{
    return EncryptedFields::ToggleEncryptionToDos(direction, note, m_app.noteCipher(), error);
}

void QuillmarWindow_SuperClass::ManageKeyChain(int mode,
                                               const QString& text,
                                               std::function<void(const KeyChainResult&)> done)
{
    m_app.keyChain().ManageKeyChain(mode, text, std::move(done));
}

QString QuillmarWindow_SuperClass::GetStyleString(const QTextDocument& document)
{
    return StyleRunString::GetStyleString(document);
}

void QuillmarWindow_SuperClass::SetStyleString(QTextDocument& document, const QString& text, const QString& styleString)
{
    StyleRunString::SetStyleString(document, text, styleString);
}

// Needs an object, unlike GetStyleString and SetStyleString, because it adds the application's
// default note font and size, read anew at each call.
void QuillmarWindow_SuperClass::CopyStyleText(const QTextDocument& source, QTextDocument& target) const
{
    ::CopyStyleText(source, target, m_app.DefaultNoteFont, m_app.DefaultNoteFontSize);
}

void QuillmarWindow_SuperClass::Set_isNoteDirty(QuillmarWindow_SuperClass* window, bool dirty)
{
    // A null window and a window whose shownNote is null both give a null pointer here, so one
    // test covers the two cases.
    if (ShownNoteState* shown = window ? window->shownNote() : nullptr) {
        shown->isNoteDirty = dirty;
    }
}

void QuillmarWindow_SuperClass::Set_ModFieldNames(QuillmarWindow_SuperClass* window, const QStringList& names)
{
    if (ShownNoteState* shown = window ? window->shownNote() : nullptr) {
        shown->ModFieldNames = names;
    }
}

void QuillmarWindow_SuperClass::Set_CurrentFilePath(QuillmarWindow_SuperClass* window, const QString& storedPath)
{
    if (ShownNoteState* shown = window ? window->shownNote() : nullptr) {
        shown->CurrentFilePath = storedPath;
    }
}

void QuillmarWindow_SuperClass::Set_theFlagged(QuillmarWindow_SuperClass* window, bool flagged)
{
    if (window && window->shownNote()) {
        // Writes no state itself: the window's override of showFlagState does the work, and the
        // base version does nothing. shownFields reads the flag back through isFlagged.
        window->showFlagState(flagged);
    }
}

void QuillmarWindow_SuperClass::Set_KillChangeEvent(QuillmarWindow_SuperClass* window, bool kill)
{
    if (window && window->shownNote()) {
        // KillChangeEvent belongs to the window object and not to its note state, yet it too is
        // set only while a note state exists.
        window->KillChangeEvent = kill;
    }
}

void QuillmarWindow_SuperClass::setAttachmentSection(AttachmentOperations::Section section)
{
    // The delegate is set up first because it needs the list and the parsed search from section,
    // which is moved away below.
    if (section.list) {
        auto* rows = new AttachmentRowDelegate(m_app, section.list);
        rows->setSearch(section.parsedSearch);
        section.list->setItemDelegate(rows);
    }
    // Kept aside before the move, since the drag and drop set-up still needs the list afterwards.
    AttachmentListView* list = section.list;
    m_attachments = std::make_unique<AttachmentOperations>(*this, m_app, std::move(section));
    if (list) {
        // The callback looks at m_attachments when a drag starts, so it also works after a later
        // call has replaced the object. It has to dispose of rowData: startDrag is given it, or it
        // is deleted here so that it does not leak.
        list->setDragStarter([this](AttachmentListView&, QMimeData* rowData) {
            if (m_attachments) {
                m_attachments->startDrag(rowData);
            } else {
                delete rowData;
            }
        });
        watchDrops(list);
    }
    // Made with or without a list, so attachmentCommands is not null once this method has run.
    m_attachmentCommands = std::make_unique<AttachmentMenuCommands>(*this, app());
}

void QuillmarWindow_SuperClass::watchDrops(AttachmentListView* list)
{
    // Only a window that shows a note takes drops.
    if (!shownNote()) {
        return;
    }
    // A repeated call replaces the earlier target, so that two of them do not handle the same
    // drop.
    delete m_dropTarget;
    m_dropTarget = new AttachmentDropTarget(
        list, [this](const QMimeData& drag, bool alias, bool mayMove) { DropAction(drag, alias, mayMove); }, this);
    // Evaluated each time the target asks, so it follows the current state of the operations.
    // Without operations nothing is refused here, and DropAction then ignores the drop.
    m_dropTarget->setRefusal([this] { return m_attachments && m_attachments->changesRefused(); });
    // The note text and every section head of the window attach as the list does.
    static const char* const places[] = { "theNotes",        "AttDisclosure",  "AttLabelBlack", "NotesDisclosure",
                                          "NotesLabelBlack", "ToDoDisclosure", "ToDoLabelBlack" };
    // The widgets are found by object name among those that exist now, so they must be created and
    // named before setAttachmentSection is called. A widget renamed elsewhere is no longer found
    // here.
    for (const char* place : places) {
        m_dropTarget->watch(findChild<QWidget*>(QString::fromLatin1(place)));
    }
}

void QuillmarWindow_SuperClass::DropAction(const QMimeData& drag, bool alias, bool mayMove)
{
    if (m_attachments) {
        m_attachments->DropAction(drag, alias, mayMove);
    }
}

void QuillmarWindow_SuperClass::AttachFile(
    const QString& file, bool alias, bool move, int unusedNumber, const QString& unusedText)
{
    Q_UNUSED(unusedNumber);
    Q_UNUSED(unusedText);
    if (m_attachments) {
        m_attachments->AttachFile(file, alias, move);
    }
}

void QuillmarWindow_SuperClass::DoubleClickAttachment()
{
    if (m_attachments) {
        m_attachments->DoubleClickAttachment();
    }
}

void QuillmarWindow_SuperClass::KeyDownAttachment(int key)
{
    if (m_attachments) {
        m_attachments->KeyDownAttachment(key);
    }
}

void QuillmarWindow_SuperClass::BuildPrintField(const std::optional<NoteItem>& note)
{
    QTextEdit* field = printField();
    if (!field) {
        return;
    }
    // Cleared before the steps that can fail, so that a note that cannot be opened does not leave
    // the previous one in the field.
    field->clear();
    // Read once, so that the record and the print layout work with the same moment.
    const QDateTime now = QDateTime::currentDateTime();
    NoteItem record;
    if (note) {
        // openFields works on this copy, which leaves the caller's note as it was.
        record = *note;
        SecurityError error;
        if (!NoteBook::openFields(record, &m_app.noteCipher(), &error)) {
            return;
        }
    } else {
        // Only a listed kind of Main is read as the main window; every other kind counts as a note
        // window.
        const NoteFields fields
            = shownFields(listedKind() == Kind::Main ? NoteFields::Window::Main : NoteFields::Window::Note);
        record = NoteRecordBuilder::fromWindow(fields, QString(), 0, now);
        // Set after fromWindow, replacing whatever date that gave: the current note's own creation
        // date, or the fixed text theCreationDate when there is no current note.
        record.CreationDateNum = fields.current ? fields.current->CreationDateNum : QStringLiteral("theCreationDate");
    }
    NotePrintField::BuildPrintField(*field->document(), record, QLocale::system(), now);
}
