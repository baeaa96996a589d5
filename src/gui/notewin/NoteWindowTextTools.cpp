/*
 * Runs a note window's text commands that are not about styles: bullets, time stamps, colour,
 * spelling, finding in the note and the address book. They arrive from the menu bar, the toolbar,
 * the context menu and the event filter on the text. Several of these paths meet in a
 * NoteTextMenu, built for each use from the hooks prepared at construction, minus those that do
 * not apply at that moment. A search runs in m_find, while m_readOnlyBeforeFind keeps the text's
 * earlier state so that endFind can put it back.
 */
#include "gui/notewin/NoteWindowTextTools.h"

#include "core/app/DialogSeam.h"
#include "core/notewin_base/DirtyComparison.h"
#include "gui/app/App.h"
#include "gui/attachments/AttachmentMenuCommands.h"
#include "gui/contacts/ABook.h"
#include "gui/contacts/NewContactEntry.h"
#include "gui/menus/MenuBar1.h"
#include "gui/notewin/FindInNote.h"
#include "gui/text/StyledTextActions.h"
#include "gui/notewin/NoteTextMenu.h"
#include "gui/notewin/NoteWinToolBar.h"
#include "gui/notewin/NoteWindow.h"
#include "gui/notewin/NoteWindowStyles.h"
#include "gui/notewin/NoteWindowToDos.h"
#include "gui/notewin/NoteWindowEditing.h"
#include "gui/text/SpellCheckEditField.h"
#include "gui/text/SpellingSupport.h"
#include "gui/text/WebAddressStyling.h"
#include "gui/ui/controls/SearchFieldContainer.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTextCursor>

NoteWindowTextTools::NoteWindowTextTools(NoteWindow& window)
    : QObject(&window)
    , m_window(window)
{
    setObjectName(QStringLiteral("NoteWindowTextTools"));
    const NoteWindowControls& c = window.controls();
    // The leading colons name the class; inside this class the plain name means the method
    // FindInNote.
    m_find = new ::FindInNote(*c.theNotes, this);
    makeHooks();

    SearchFieldContainer& field = findField();
    field.setEnabled(true);
    connect(&field, &SearchFieldContainer::SearchFieldHitReturn, this, &NoteWindowTextTools::FindInNote);
    connect(&field, &SearchFieldContainer::SearchFieldCleared, this, &NoteWindowTextTools::endFind);
    connect(&field, &SearchFieldContainer::SearchFieldTextChanged, this, [this](const QString& text) {
        // Emptying the field by typing ends the search just as clearing it does. endFind returns
        // at once when no search is running, so both signals may come for one clearing.
        if (text.isEmpty()) {
            endFind();
        }
    });

    // Qt's own menu offers none of the note's commands.
    c.theNotes->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(c.theNotes, &QWidget::customContextMenuRequested, this, &NoteWindowTextTools::showTextMenu);
    // Installed after the editing handlers, so a Return taken here never
    // counts as typing.
    c.theNotes->installEventFilter(this);
    // A text edit gets its keys itself but its mouse presses through the viewport, so the filter
    // has to sit on both.
    c.theNotes->viewport()->installEventFilter(this);

    if (NoteWinToolBar* bar = window.toolBar()) {
        connect(bar, &NoteWinToolBar::keyClicked, this, [this](const QString& key) { TB_Action(key); });
    }
}

NoteWindowTextTools::~NoteWindowTextTools() = default;

SpellCheckEditField& NoteWindowTextTools::notes() const
{
    return *m_window.controls().theNotes;
}

SearchFieldContainer& NoteWindowTextTools::findField() const
{
    return *m_window.controls().SearchFieldContainer1;
}

void NoteWindowTextTools::setInsertSettings(std::function<TextInsertSettings()> settings)
{
    m_insertSettings = std::move(settings);
}

TextInsertSettings NoteWindowTextTools::insertSettings() const
{
    // The function is asked at each insertion, so a changed setting counts from the next bullet or
    // stamp on. Without one the application's settings are used.
    return m_insertSettings ? m_insertSettings() : TextInsertSettings::from(m_window.application());
}

// Fills m_hooks once. The functions read the window when they are called, not now, so a menu built
// later sees the note, status and lock of that moment. The commands in laterCommands are the ones
// makeMenu may take out of its copy.
void NoteWindowTextTools::makeHooks()
{
    // A reference to the window, so the lambdas that capture it by reference hold the window and
    // not this local name.
    NoteWindow& w = m_window;
    NoteTextMenu::Hooks& hooks = m_hooks;
    hooks.isNoteDirty = [&w] { return w.state().shown.isNoteDirty; };
    hooks.hasCurrentNote = [&w] { return w.CurrentNoteItem() != nullptr; };
    hooks.selectedStatus = [&w] { return w.selectedStatus(); };
    hooks.isNoteLocked = [&w] { return w.isEmptiedByLock(); };
    hooks.category = [&w] { return w.categoryText(); };
    hooks.title = [&w] { return w.titleText(); };
    hooks.lastPasteText = [&w] { return w.styles().lastPaste().LastPasteText(); };
    hooks.saveNote = [&w](int mode) { w.saveNote(mode); };
    hooks.setStatus = [&w](int status) {
        const NoteWindowControls& c = w.controls();
        // 0 and 1 pick their own buttons; any other value, 2 included, picks theStatus2.
        QRadioButton* radio = status == 0 ? c.theStatus0 : status == 1 ? c.theStatus1 : c.theStatus2;
        // As a click on the button: its handlers mark the note and the header follows.
        radio->click();
        w.UpdateHeaderInfo();
    };
    hooks.reportError = [&w](const QString& message) {
        NoticeRequest notice;
        notice.message = message;
        notice.icon = DialogIcon::Caution;
        w.application().dialogs().showNotice(notice);
    };
    hooks.laterCommands.insert(NoteTextCommand::InsertBullet, [this] {
        undoStep(QStringLiteral("Insert Bullet"));
        InsertBullet(notes(), insertSettings());
    });
    hooks.laterCommands.insert(NoteTextCommand::InsertStamp, [this] {
        undoStep(QStringLiteral("Insert Time/Date Stamp"));
        InsertTimeDateStamp(notes(), false, insertSettings());
    });
    hooks.laterCommands.insert(NoteTextCommand::SetLastPasteStyle, [&w] { w.styles().SetLastPasteToDefaultStyle(); });
    hooks.laterCommands.insert(NoteTextCommand::CheckSpelling, [this] { notes().SpellingSpelling(); });
    hooks.laterCommands.insert(NoteTextCommand::Print, [&w] { w.PrintNote(); });
    // A new spreadsheet or word-processor document, attached as the File menu's items do.
    for (const auto& [item, command] :
         { std::pair { NoteTextCommand::AttachNewSpreadsheet, MenuCommand::CreateAttachmentNewExcelfile },
           std::pair { NoteTextCommand::AttachNewWordDocument, MenuCommand::CreateAttachmentNewWordfile } }) {
        // The init-capture gives the lambda a copy under a name of its own, since a structured
        // binding cannot be captured directly in C++17.
        hooks.laterCommands.insert(item, [&w, command = command] {
            // Asked for when the command runs, not when the hook is made; without attachment
            // commands nothing happens.
            if (AttachmentMenuCommands* commands = w.attachmentCommands()) {
                commands->handleMenuCommand(command);
            }
        });
    }
    // The selected text becomes a to-do of the pane, which opens for it; the
    // user goes on typing in the to-do's text.
    hooks.laterCommands.insert(NoteTextCommand::CreateToDo, [this, &w] {
        // Qt marks a paragraph break in a selection with U+2029. Two selected lines "milk" and
        // "eggs" come as one string with that mark between them and leave here with a newline
        // instead.
        const QString selected
            = notes().textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        // ToggleToDo would close a pane that is already open, so it is called only for a hidden
        // one. The selection was read before this, while the text was still as the user left it.
        if (!w.toDos().isShown()) {
            w.ToggleToDo();
        }
        w.toDos().AddToDoForEditing(selected);
    });
    // The selection looked up in the Address Book, or made into a new entry of it.
    hooks.addressBookName = [](const QString& selection) { return NewContactEntry::nameFor(selection); };
    hooks.laterCommands.insert(NoteTextCommand::LookInAddressBook, [this] { lookInAddressBook(); });
    hooks.laterCommands.insert(NoteTextCommand::CreateAddressEntry, [this] { createAddressEntry(); });
    // Each item attaches the kind it names, whatever the setting.
    for (const bool alias : { false, true }) {
        // The first pass, with false, registers AttachCopy and the second AttachAlias. The flag is
        // captured by value because the loop variable is gone when the command runs.
        hooks.laterCommands.insert(alias ? NoteTextCommand::AttachAlias : NoteTextCommand::AttachCopy, [&w, alias] {
            if (AttachmentMenuCommands* commands = w.attachmentCommands()) {
                commands->attachFromNoteText(alias);
            }
        });
    }
}

std::unique_ptr<NoteTextMenu> NoteWindowTextTools::makeMenu() const
{
    // Built per use: the desktop services are the application's of the moment.
    auto menu
        = std::make_unique<NoteTextMenu>(notes(), m_window.application().desktopServices(), m_window.application());
    // A copy, so what is removed below is missing from this menu only; the next one starts from
    // the full set again.
    NoteTextMenu::Hooks hooks = m_hooks;
    // The toolbar and the menu bar insert bullets and stamps through this menu too, so the removal
    // holds for them as well.
    if (!textEditable()) {
        hooks.laterCommands.remove(NoteTextCommand::InsertBullet);
        hooks.laterCommands.remove(NoteTextCommand::InsertStamp);
    }
    // Only the lookup needs the address book's window. Creating an entry works on the contacts
    // store, so it stays.
    if (!addressBook()) {
        hooks.laterCommands.remove(NoteTextCommand::LookInAddressBook);
    }
    if (m_window.isEmptiedByLock()) {
        // Nothing of a locked note is shown: nothing changes it, attaches to it or prints it.
        for (const NoteTextCommand command : { NoteTextCommand::SetLastPasteStyle,
                                               NoteTextCommand::CheckSpelling,
                                               NoteTextCommand::Print,
                                               NoteTextCommand::CreateToDo }) {
            hooks.laterCommands.remove(command);
        }
    }
    // Attaching needs both the window's attachment commands and a note that is not locked away.
    if (!m_window.attachmentCommands() || m_window.isEmptiedByLock()) {
        hooks.laterCommands.remove(NoteTextCommand::AttachCopy);
        hooks.laterCommands.remove(NoteTextCommand::AttachAlias);
        hooks.laterCommands.remove(NoteTextCommand::AttachNewSpreadsheet);
        hooks.laterCommands.remove(NoteTextCommand::AttachNewWordDocument);
    }
    menu->setHooks(std::move(hooks));
    return menu;
}

QMenu* NoteWindowTextTools::BuildCMForNotes() const
{
    return makeMenu()->BuildCMForNotes();
}

void NoteWindowTextTools::HandleCMForNotes(NoteTextCommand command)
{
    // The menu is not shown, only used to run the command. A toolbar key thus meets the same hooks
    // and the same removals as the context menu.
    makeMenu()->HandleCMForNotes(command);
}

void NoteWindowTextTools::showTextMenu(const QPoint& viewportPos)
{
    // For a scroll area such as a text edit, Qt reports the requested position in the viewport's
    // coordinates, so it is the viewport that maps it to the screen.
    makeMenu()->popUp(notes().viewport()->mapToGlobal(viewportPos));
}

ABook* NoteWindowTextTools::addressBook() const
{
    // Null when there is no address book window or when it is of another class; callers check for
    // that.
    return qobject_cast<ABook*>(m_window.application().addressBookWindow());
}

QString NoteWindowTextTools::selectedText() const
{
    // With nothing selected this is an empty string, which the address book calls receive
    // unchecked.
    return notes().textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

void NoteWindowTextTools::lookInAddressBook()
{
    if (ABook* book = addressBook()) {
        book->OpenABWindow(selectedText());
    }
}

void NoteWindowTextTools::createAddressEntry()
{
    App& app = m_window.application();
    NewContactEntry::create(selectedText(), app.contactsStore(), app.dialogs());
}

bool NoteWindowTextTools::textEditable() const
{
    return !notes().isReadOnly();
}

bool NoteWindowTextTools::headerHasFocus() const
{
    const QString& focus = m_window.state().HasFocus;
    return focus == QLatin1String("theCategory") || focus == QLatin1String("theTitle");
}

// Finding.

void NoteWindowTextTools::FindInNote(const QString& text)
{
    // Noted only when a search starts, since later the flag may be the search's own doing. On a
    // read-only text the first find notes true, further finds leave that alone, and endFind
    // restores it.
    if (!m_find->isSearching()) {
        m_readOnlyBeforeFind = notes().isReadOnly();
    }
    m_find->find(text);
    syncFindState();
}

void NoteWindowTextTools::endFind()
{
    if (!m_find->isSearching()) {
        // No search of ours: the text's state (a locked note's read-only
        // text) is not the find field's to change.
        return;
    }
    m_find->end();
    // Only read-only is put back. For a text that was editable, the state m_find leaves behind
    // stands.
    if (m_readOnlyBeforeFind) {
        notes().setReadOnly(true);
    }
    syncFindState();
}

void NoteWindowTextTools::syncFindState()
{
    // The window's state holds a copy of the position, so it has to be refreshed after each find
    // and after the end of a search.
    m_window.state().FindInNote_TextStartLoc = m_find->FindInNote_TextStartLoc();
}

void NoteWindowTextTools::focusFindField()
{
    QLineEdit* edit = findField().field();
    edit->setFocus(Qt::ShortcutFocusReason);
    // A line edit selects all its text when the focus comes by shortcut. Placing the cursor
    // afterwards drops that selection, so typing adds to the earlier search text; the other order
    // would not.
    edit->setCursorPosition(int(edit->text().size()));
}

bool NoteWindowTextTools::mayFindNext() const
{
    return m_find->mayFindNext();
}

// Commands.

void NoteWindowTextTools::TextColor()
{
    // Checked before the undo step, so a read-only text gets neither a step nor the colour dialog.
    if (!textEditable()) {
        return;
    }
    undoStep(QStringLiteral("Text Color"));
    if (StyledTextActions::chooseColor(notes(), m_window.application().dialogs())) {
        // A colour leaves the plain text as it was; it is still the user's edit.
        m_window.editing().touch(QStringLiteral("theNotes"), false);
        m_window.editing().SetDirtyNote(DirtyComparison::MarkDirty, QStringLiteral("theNotes"), QString());
    }
}

void NoteWindowTextTools::undoStep(const QString& label) const
{
    // The text as it was, under the command's name, before the command changes it.
    if (notes().newUndoEntry) {
        notes().newUndoEntry(label);
    }
}

// One flag picks both the undo label and the insertion: false for a bullet, true for a stamp. The
// call at the end, with a capital I, is the shared function that edits the text; false comes back
// without an undo step when the text is read-only.
bool NoteWindowTextTools::insertReturnThen(bool stamp)
{
    if (!textEditable()) {
        return false;
    }
    undoStep(stamp ? QStringLiteral("Insert Time/Date") : QStringLiteral("Insert Bullet"));
    return InsertReturnThen(notes(), stamp, insertSettings());
}

// Keys are compared with their case, so "Bullet" is not taken. False means the key is not one of
// these four, as with "font" and "style", which NoteWindowStyles picks up from the same signal.
bool NoteWindowTextTools::TB_Action(const QString& key)
{
    if (key == QLatin1String("bullet")) {
        HandleCMForNotes(NoteTextCommand::InsertBullet);
    } else if (key == QLatin1String("stamp")) {
        HandleCMForNotes(NoteTextCommand::InsertStamp);
    } else if (key == QLatin1String("color")) {
        TextColor();
    } else if (key == QLatin1String("spelling")) {
        HandleCMForNotes(NoteTextCommand::CheckSpelling);
    } else {
        return false;
    }
    return true;
}

// This list decides what is answered and which items are enabled. A new entry also needs a case in
// handleMenuCommand; without one it would be reported as handled while nothing ran.
QList<MenuCommand> NoteWindowTextTools::commands()
{
    return { MenuCommand::TextStylesInsertBullet,
             MenuCommand::TextInsertReturnBullet,
             MenuCommand::TextDateTimeStamp,
             MenuCommand::TextInsertReturnDateTimeStamp,
             MenuCommand::TextColor,
             MenuCommand::EditCheckSpelling,
             MenuCommand::EditFind,
             MenuCommand::EditFindAgain,
             MenuCommand::ViewAddressBook };
}

bool NoteWindowTextTools::answersMenuCommand(MenuCommand command) const
{
    return commands().contains(command);
}

// Find, Find Next, spelling and the address book do not depend on the text being editable. In a
// read-only note Find therefore stays on while Insert Bullet is off.
bool NoteWindowTextTools::isCommandEnabled(MenuCommand command) const
{
    switch (command) {
    case MenuCommand::EditFind:
        return true;
    case MenuCommand::EditFindAgain:
        return mayFindNext();
    case MenuCommand::EditCheckSpelling:
        return SpellingSupport::instance() != nullptr;
    case MenuCommand::ViewAddressBook:
        return addressBook() != nullptr;
    default:
        // The Text menu's items: off while the focus is in the header, and
        // where the text takes no edits.
        return answersMenuCommand(command) && textEditable() && !headerHasFocus();
    }
}

void NoteWindowTextTools::enableMenuItems(MenuBar1& bar)
{
    for (const MenuCommand command : commands()) {
        if (QAction* item = bar.findItem(command)) {
            item->setEnabled(isCommandEnabled(command));
        }
    }
}

bool NoteWindowTextTools::handleMenuCommand(MenuCommand command)
{
    if (!answersMenuCommand(command)) {
        return false;
    }
    // Tested again because a command may come without its menu item having been updated. True
    // keeps it from being passed on: Find Next with nothing to repeat ends here instead of
    // reaching the window's own command.
    if (!isCommandEnabled(command)) {
        // Answered, and nothing to do.
        return true;
    }
    switch (command) {
    case MenuCommand::TextStylesInsertBullet:
        HandleCMForNotes(NoteTextCommand::InsertBullet);
        break;
    case MenuCommand::TextDateTimeStamp:
        HandleCMForNotes(NoteTextCommand::InsertStamp);
        break;
    case MenuCommand::TextInsertReturnBullet:
        insertReturnThen(false);
        break;
    case MenuCommand::TextInsertReturnDateTimeStamp:
        insertReturnThen(true);
        break;
    case MenuCommand::TextColor:
        TextColor();
        break;
    case MenuCommand::EditCheckSpelling:
        notes().SpellingSpelling();
        break;
    case MenuCommand::EditFind:
        focusFindField();
        break;
    case MenuCommand::EditFindAgain:
        // The text is read from the field now, so Find Next looks for what stands there, even if
        // it was edited since the last search.
        FindInNote(findField().GetText());
        break;
    case MenuCommand::ViewAddressBook:
        _ViewAddressBook_Action();
        break;
    default:
        break;
    }
    return true;
}

void NoteWindowTextTools::_ViewAddressBook_Action()
{
    if (ABook* book = addressBook()) {
        book->ViewAddressBook(selectedText());
    }
}

// The text's own events.

bool NoteWindowTextTools::eventFilter(QObject* watched, QEvent* event)
{
    // A true from either handler stops the event, and the text edit never sees it; false lets it
    // go on as usual.
    if (watched == &notes() && event->type() == QEvent::KeyPress) {
        return notesKeyDown(static_cast<QKeyEvent*>(event));
    }
    if (watched == notes().viewport() && event->type() == QEvent::MouseButtonPress) {
        return optionClick(static_cast<QMouseEvent*>(event));
    }
    return QObject::eventFilter(watched, event);
}

// The find comes first and ignores modifiers, so with text in an active find field even Alt+Return
// goes to the next match. Otherwise Alt or Control with Return inserts a new line and a bullet,
// and Shift added makes it a stamp. Plain Return and the keypad's Enter go on to the text edit.
bool NoteWindowTextTools::notesKeyDown(QKeyEvent* key)
{
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) {
        return false;
    }
    // While the find field holds text, Return walks through the matches.
    if (findField().GetState() && !findField().GetText().isEmpty()) {
        FindInNote(findField().GetText());
        return true;
    }
    const Qt::KeyboardModifiers mods = key->modifiers();
    if (key->key() == Qt::Key_Return && (mods & (Qt::AltModifier | Qt::ControlModifier)) && textEditable()) {
        insertReturnThen(mods.testFlag(Qt::ShiftModifier));
        return true;
    }
    return false;
}

bool NoteWindowTextTools::optionClick(QMouseEvent* mouse)
{
    if (mouse->button() != Qt::LeftButton || !mouse->modifiers().testFlag(Qt::AltModifier)) {
        return false;
    }
    // The press was caught on the viewport, whose coordinates cursorForPosition expects, so no
    // mapping is needed.
    const int position = notes().cursorForPosition(mouse->position().toPoint()).position();
    const QPair<int, int> address = webAddressAt(notes(), position);
    // A negative start means there is no web address at that place; the press then stays an
    // ordinary click.
    if (address.first < 0) {
        return false;
    }
    QTextCursor cursor = notes().textCursor();
    cursor.setPosition(address.first);
    // The pair is a start and a length: (10, 18) selects from 10 up to 28. The first setPosition
    // moves the anchor as well, which drops any older selection.
    cursor.setPosition(address.first + address.second, QTextCursor::KeepAnchor);
    notes().setFocus(Qt::MouseFocusReason);
    // textCursor handed out a copy, so the selection shows only once it is set back.
    notes().setTextCursor(cursor);
    // Taken here, because the text edit's own handling of the press would move the cursor to the
    // click and lose the selection.
    return true;
}
