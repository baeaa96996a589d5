#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <functional>

class App;
class QDrag;
class QMimeData;
class AttachmentListView;
class QLabel;
class AttachmentWindow;

// Attaching, opening and removing the attachments of the note a window
// shows. The rows are the note's attachments until the next save; nothing
// here writes into the notes home except the save the window runs and the
// Trash, and the user's own files are never touched.
class AttachmentOperations
{
    Q_DECLARE_TR_FUNCTIONS(AttachmentOperations)

public:
    // What differs per window. Hooks left empty do nothing.
    struct Section
    {
        AttachmentListView* list = nullptr;
        QLabel* label = nullptr;
        // The preview's branches: refusals while no stored note is shown or
        // while it is open in a note window, and a save after every change.
        bool isMainWindow = false;
        // Records the change: "Attachment" among the changed fields, then the
        // dirty state (mode 1 with a note record, 0 without).
        std::function<void(int dirtyMode)> markChanged;
        // Saves the shown note as an update without asking; true when it was written.
        std::function<bool()> save;
        std::function<bool()> isIndexLoading;
        // The window shows a note the lock has emptied: nothing is attached,
        // removed or flagged there, and drops are refused. Unset: never.
        std::function<bool()> isLocked;
        // Shows a note document in the main window.
        std::function<void(const QString& path)> openNote;
        // The note window that shows the note at a stored path, if any.
        std::function<QWidget*(const QString& storedPath)> noteWindowFor;
        std::function<void()> beep;
        // Before a drop attaches: settles the shown note's unsaved edits;
        // false stops the drop with nothing attached.
        std::function<bool()> beforeDrop;
        // Whether the attachment section is open, and opening it. Unset, the
        // window's triangle "AttDisclosure" is read and set.
        std::function<bool()> isSectionOpen;
        std::function<void()> openSection;
        // The window's search, parsed, for marking rows; empty while no
        // search is typed. Unset: no row is marked.
        std::function<QStringList()> parsedSearch;
    };

    AttachmentOperations(AttachmentWindow& window, App& app, Section section);

    const Section& section() const { return m_section; }
    // Whether the window's note may not change now (see Section::isLocked).
    bool changesRefused() const { return m_section.isLocked && m_section.isLocked(); }

    // Adds one row for file (none: the user picks one). Folders become
    // aliases after a question; note documents become links.
    void AttachFile(const QString& file, bool alias, bool move);
    // Opens the first selected row.
    void DoubleClickAttachment();
    // Backspace removes the selected rows, each by its kind.
    void KeyDownAttachment(int key);
    // Attaches what a drop carries: files and folders (moved in when the
    // source lets them be moved, mayMove, and DefaultAttachACopy is off;
    // copied otherwise), then dragged notes as links, each an alias when
    // alias is set. The section opens when it was closed and has rows.
    void DropAction(const QMimeData& drag, bool alias, bool mayMove);

    // The label's text from the rows now in the list.
    void updateLabel();

    // Drags the selected rows out as copies in the transfer folder, with
    // rowData (the rows' numbers, taken over) for a reorder inside the list.
    // False when no drag starts (an empty list or no selection).
    bool startDrag(QMimeData* rowData);
    // Runs a drag that startDrag made; unset, QDrag::exec. Tests capture here.
    std::function<void(QDrag& drag)> dragExec;

    static QString folderQuestion();

private:
    // removing: the refusal of a removal, which says so.
    bool refusedInMainWindow(bool removing = false);
    void openSectionWhenFilled();
    // A save would be refused: says why and returns true.
    bool saveRefused();
    void saveOrMark(bool save);
    void notice(const QString& message, bool beep = false);

    AttachmentWindow& m_window;
    App& m_app;
    Section m_section;
};
