#pragma once

#include "core/notewin_base/NoteFields.h"
#include "core/notewin_base/ShownNoteState.h"
#include "gui/attachments/AttachmentOperations.h"
#include "gui/attachments/AttachmentWindow.h"
#include "gui/windows/ListedWindow.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <optional>

class App;
class AttachmentDropTarget;
class AttachmentListView;
class AttachmentMenuCommands;
class QMimeData;
class QTextEdit;
class QTextDocument;
struct KeyChainResult;
struct SecurityError;

// The base of every window that shows a note: the main window (its preview)
// and the note windows. It holds the note logic they share. What differs per
// window it reaches through virtual accessors, never by testing the class.
class QuillmarWindow_SuperClass : public QMainWindow, public ListedWindow, public AttachmentWindow
{
    Q_OBJECT

public:
    // The application's services (dialogs, cipher, key store, settings) come
    // from app.
    explicit QuillmarWindow_SuperClass(App& app, QWidget* parent = nullptr);
    ~QuillmarWindow_SuperClass() override;

    // The note this window shows; null for a window that shows none.
    ShownNoteState* shownNote() override { return nullptr; }
    const ShownNoteState* shownNote() const { return const_cast<QuillmarWindow_SuperClass*>(this)->shownNote(); }

    // One answer for the Window menu and the save: the shown note's stored
    // path (empty without a file) and the note as last read or saved.
    QString CurrentFilePath() const override;
    const NoteItem* CurrentNoteItem() const override;

    // The shown fields; windows that show fields override these.
    virtual QString notesText() const { return QString(); }
    virtual int selectedStatus() const { return -1; }
    virtual bool isFlagged() const { return false; }
    virtual bool isEncrypted() const { return false; }
    virtual QString categoryText() const { return QString(); }
    virtual QString titleText() const { return QString(); }
    virtual QString keywordText() const { return QString(); }
    virtual QString styleStringOfText() const { return QString(); }
    virtual QByteArray styleData() const { return QByteArray(); }
    virtual QList<QStringList> toDoRows() const { return {}; }
    virtual QList<QStringList> attachmentRows() const { return {}; }
    virtual void setAttachmentRows(const QList<QStringList>& rows) { Q_UNUSED(rows); }

    // The shown fields read once, as a save takes them; the window adds the
    // text of its created-date label, which only it knows.
    NoteFields shownFields(NoteFields::Window window) const;

    // The window's hidden print field; null for a window without one.
    virtual QTextEdit* printField() const { return nullptr; }
    // Fills the print field with one note laid out for printing: the given
    // record, or the window's fields when none is given. An encrypted record
    // prints opened while the notes are unlocked; while they are locked the
    // field is left empty.
    void BuildPrintField(const std::optional<NoteItem>& note);

    // Shared operations; each hands over to the one place that does it.
    static QString Abstract(const QString& text);
    static QString FilterForWindows(const QString& name);
    QString CalculateWindowTitle(const NoteItem& note, bool plainTitle) const;
    static QString DecodeQuotedMore(const QString& text);
    static QString GetDateName(const QString& sortableDate);
    static int GetFileNameLen();
    static QString GetAppDiv();
    int IndexLoadingDialog() const;
    bool Encryption(const QString& text, int direction, QString* result, SecurityError* error) const;
    static bool GenerateKey(const QString& password, QString* error);
    bool ToggleEncryptionToDos(int direction, NoteItem& note, SecurityError* error) const;
    void ManageKeyChain(int mode, const QString& text, std::function<void(const KeyChainResult&)> done);
    static QString GetStyleString(const QTextDocument& document);
    static void SetStyleString(QTextDocument& document, const QString& text, const QString& styleString);
    void CopyStyleText(const QTextDocument& source, QTextDocument& target) const;

    // The attachment commands; a window without an attachment section
    // (setAttachmentSection never called) ignores them. The number and text
    // arguments are accepted for every caller's sake and not used.
    void AttachFile(const QString& file,
                    bool alias,
                    bool move,
                    int unusedNumber = 0,
                    const QString& unusedText = QString()) override;
    void DoubleClickAttachment();
    void KeyDownAttachment(int key);
    // A drop of files or note rows onto the window's attachment section,
    // its note text, or the section's triangle or label; mayMove: the drag's
    // source lets its files be moved.
    void DropAction(const QMimeData& drag, bool alias, bool mayMove);
    void setAttachmentSection(AttachmentOperations::Section section);
    AttachmentOperations* attachmentOperations() const override { return m_attachments.get(); }
    QWidget* attachmentWidget() override { return this; }
    // The File menu's attach items for this window, for its menu dispatcher.
    AttachmentMenuCommands* attachmentCommands() const { return m_attachmentCommands.get(); }

protected:
    // Each setter works on the window it is given, and leaves a window that
    // shows no note alone.
    static void Set_isNoteDirty(QuillmarWindow_SuperClass* window, bool dirty);
    static void Set_ModFieldNames(QuillmarWindow_SuperClass* window, const QStringList& names);
    static void Set_CurrentFilePath(QuillmarWindow_SuperClass* window, const QString& storedPath);
    static void Set_theFlagged(QuillmarWindow_SuperClass* window, bool flagged);
    static void Set_KillChangeEvent(QuillmarWindow_SuperClass* window, bool kill);

    // Shows the flag state in the window's own control.
    virtual void showFlagState(bool flagged) { Q_UNUSED(flagged); }

    App& app() const { return m_app; }

private:
    // Drops on the list, the note text and the section heads attach.
    void watchDrops(AttachmentListView* list);

    App& m_app;
    AttachmentDropTarget* m_dropTarget = nullptr;
    std::unique_ptr<AttachmentOperations> m_attachments;
    std::unique_ptr<AttachmentMenuCommands> m_attachmentCommands;
};
