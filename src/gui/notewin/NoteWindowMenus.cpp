/*
 * Answers the menu bar for one note window: which commands it takes, which items are enabled and
 * what the command does. A command is first held against the lock, then offered to the registered
 * parts in the order they were added, and only then run by the window itself. enableMenuItems
 * works in a similar order on the bar shared with the main window: parts first, the window's own
 * rules next, and the locked state last so that it overrides both. A shortcut key refreshes that
 * enabling before Qt looks for its item.
 */
#include "gui/notewin/NoteWindowMenus.h"

#include "core/mainwin/MenuEnabling.h"
#include "core/notewin_base/DirtyComparison.h"
#include "core/notewin_base/SaveInteraction.h"
#include "gui/app/App.h"
#include "gui/app/PageSetupDialogs.h"
#include "gui/attachments/AttachmentContextMenu.h"
#include "gui/attachments/AttachmentMenuCommands.h"
#include "gui/menus/FocusedTextField.h"
#include "gui/menus/MenuBar1.h"
#include "gui/notewin/FindInNote.h"
#include "gui/notewin/NoteWindowUndo.h"
#include "gui/notewin/NoteWinToolBar.h"
#include "gui/notewin/NoteWindow.h"
#include "gui/notewin/NoteWindowEditing.h"
#include "gui/notewin/NoteWindowSaveView.h"
#include "gui/text/SpellCheckEditField.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTextCursor>
#include <QTreeWidget>

#include <algorithm>
#include <iterator>

namespace {

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The items that change the window's note, attach to it, show where it lies
// or print it: all of them wait while the note is locked.
// clang-format off
constexpr MenuCommand s_offWhileLocked[] = {
    MenuCommand::FileSave, MenuCommand::FileSaveAsNewNote, MenuCommand::FileUpdateExistingNote,
    MenuCommand::FileNewToDo, MenuCommand::FileAttachDel, MenuCommand::FileAttachACopy,
    MenuCommand::FileAttachAnAlias, MenuCommand::CreateAttachmentNewExcelfile,
    MenuCommand::CreateAttachmentNewWordfile, MenuCommand::FileShowAttachmentFolder,
    MenuCommand::FileSaveAttachment, MenuCommand::FilePrint, MenuCommand::EditUndo, MenuCommand::EditRedo,
    MenuCommand::EditCheckSpelling, MenuCommand::EditToggleFlag, MenuCommand::EditToggleAttachmentFlag,
    MenuCommand::ChangeStatusToOpen, MenuCommand::ChangeStatusToClosed, MenuCommand::ChangeStatusToOther,
    MenuCommand::ViewToggleToDos, MenuCommand::TextUseDefaultFormatforLastPaste, MenuCommand::TextStylesPlain,
    MenuCommand::TextStylesBold, MenuCommand::TextStylesUnderline, MenuCommand::TextStylesItalic,
    MenuCommand::TextColor, MenuCommand::TextStylesBigger, MenuCommand::TextStylesSmaller,
    MenuCommand::TextSetSelectiontoDefaultStyle, MenuCommand::TextStylesInsertBullet,
    MenuCommand::TextInsertReturnBullet, MenuCommand::TextDateTimeStamp, MenuCommand::TextInsertReturnDateTimeStamp,
};
// clang-format on

bool offWhileLocked(MenuCommand command)
{
    // The same table drives the beep in handleMenuCommand and the disabling in enableMenuItems, so
    // a command added to it is held back in both places while the note is locked.
    return std::find(std::begin(s_offWhileLocked), std::end(s_offWhileLocked), command) != std::end(s_offWhileLocked);
}

} // namespace

// The attachment commands and the toolbar are looked up once, here. The window must have made both
// beforehand, or the contextual menu and the Attach pop-up are not connected.
NoteWindowMenus::NoteWindowMenus(NoteWindow& window)
    : QObject(&window)
    , m_window(window)
    , m_beep([] { QApplication::beep(); })
{
    setObjectName(QStringLiteral("NoteWindowMenus"));
    window.installEventFilter(this);
    // The attachment list's contextual menu and the Attach button's pop-up;
    // the File and Edit menus' attachment items reach them too.
    if (AttachmentMenuCommands* commands = window.attachmentCommands()) {
        auto* attachmentMenus = new AttachmentContextMenu(window, window.application(), window.controls().AttCM, this);
        commands->setContextMenu(attachmentMenus);
        if (NoteWinToolBar* bar = window.toolBar()) {
            // The toolbar reports every button through this one signal, hence the test for the
            // attach key. The menus object is the connection's context, so the connection ends
            // when either it or the toolbar goes.
            connect(bar, &NoteWinToolBar::keyClicked, attachmentMenus, [bar, attachmentMenus](const QString& key) {
                QAction* attach = bar->button(QStringLiteral("Attach"));
                // A disabled button (a locked note's window) opens nothing.
                if (key != QLatin1String("attach") || (attach && !attach->isEnabled())) {
                    return;
                }
                const QWidget* button = attach ? bar->widgetForAction(attach) : nullptr;
                // The pop-up opens at the button's lower left corner. Without a button widget it
                // opens at the toolbar's own top left corner.
                attachmentMenus->openAttachPopUp(button ? button->mapToGlobal(button->rect().bottomLeft())
                                                        : bar->mapToGlobal(QPoint()));
            });
        }
    }
}

NoteWindowMenus::~NoteWindowMenus() = default;

// The order of the calls matters: partFor takes the first part that answers, so an earlier part
// wins over a later one, and each part wins over the window's own handling. A null part is
// ignored.
void NoteWindowMenus::addPart(MenuCommandTarget* part)
{
    if (part) {
        m_parts.push_back(part);
    }
}

// Until a finder is set, the window does not answer Find and Find Again itself.
void NoteWindowMenus::setFindInNote(FindInNote* finder)
{
    m_finder = finder;
}

// Asked each time the menus are enabled, so it should be cheap. Without it the last paste counts
// as empty.
void NoteWindowMenus::setLastPasteText(std::function<QString()> lastPasteText)
{
    m_lastPasteText = std::move(lastPasteText);
}

// Must hold something callable, because m_beep is called without a test wherever a command is
// refused.
void NoteWindowMenus::setBeeper(std::function<void()> beeper)
{
    m_beep = std::move(beeper);
}

MenuCommandTarget* NoteWindowMenus::partFor(MenuCommand command) const
{
    for (MenuCommandTarget* part : m_parts) {
        if (part->answersMenuCommand(command)) {
            return part;
        }
    }
    return nullptr;
}

// Says whether the window itself has a handler, not whether the command makes sense now: FileSave
// is answered for a clean note too. Every command accepted here needs its case in runOwn, whose
// default does nothing and still reports the command as handled.
bool NoteWindowMenus::answersOwn(MenuCommand command) const
{
    switch (command) {
    // The items the window answers itself, whatever its state.
    case MenuCommand::FileNew:
    case MenuCommand::FileClose:
    case MenuCommand::FileSave:
    case MenuCommand::FileSaveAsNewNote:
    case MenuCommand::FileUnlockNotes:
    case MenuCommand::EditUndo:
    case MenuCommand::EditRedo:
    case MenuCommand::EditToggleFlag:
    case MenuCommand::ChangeStatusToOpen:
    case MenuCommand::ChangeStatusToClosed:
    case MenuCommand::ChangeStatusToOther:
    case MenuCommand::ViewToggleToolbar:
    case MenuCommand::ViewToggleNoteWindowHeader:
    case MenuCommand::ViewSetWindowStyle:
    case MenuCommand::ViewToggleToDos:
        return true;
    // Answered once the main window hands the window its opener.
    case MenuCommand::EditPreferences:
        return m_window.host() != nullptr;
    // The find field works once a find drives it.
    case MenuCommand::EditFind:
    case MenuCommand::EditFindAgain:
        return !m_finder.isNull();
    // Page setup serves printing: offered wherever printing is.
    case MenuCommand::FilePageSetup:
        // The test asks the parts for printing, so page setup appears and vanishes together with
        // the part that prints.
        return partFor(MenuCommand::FilePrint) != nullptr;
    default:
        return false;
    }
}

// The one test behind both enabling and handling, so an item is not enabled by this class unless
// something here would answer it.
bool NoteWindowMenus::isAnswered(MenuCommand command) const
{
    return partFor(command) || answersOwn(command);
}

bool NoteWindowMenus::answersMenuCommand(MenuCommand command) const
{
    return isAnswered(command);
}

// True means the command ends here. A locked note's command is refused with a beep and still
// returns true, so it goes no further; one that nobody here answers returns false even while
// locked and is left to the caller.
bool NoteWindowMenus::handleMenuCommand(MenuCommand command)
{
    if (m_window.isEmptiedByLock() && offWhileLocked(command) && isAnswered(command)) {
        m_beep();
        return true;
    }
    if (MenuCommandTarget* part = partFor(command)) {
        return part->handleMenuCommand(command);
    }
    return answersOwn(command) && runOwn(command);
}

// Reached only after answersOwn has accepted the command. Every case but Close reports it as
// handled.
bool NoteWindowMenus::runOwn(MenuCommand command)
{
    switch (command) {
    case MenuCommand::FileClose:
        // The closing asks about unsaved changes itself; the application's
        // Close runs after it.
        m_window.close();
        return false;
    case MenuCommand::FileNew:
        _FileNew_Action();
        break;
    case MenuCommand::FileSave:
        // Takes the same path as the toolbar's Save button, so menu and button cannot drift apart.
        m_window.TB_Action(QStringLiteral("save"));
        break;
    case MenuCommand::FileSaveAsNewNote:
        _FileSaveAsNewNote_Action();
        break;
    case MenuCommand::FileUnlockNotes:
        _FileUnlockNotes_Action();
        break;
    case MenuCommand::FilePageSetup:
        _FilePageSetup_Action();
        break;
    case MenuCommand::EditUndo:
    case MenuCommand::EditRedo:
        undoInFocus(command == MenuCommand::EditRedo);
        break;
    case MenuCommand::EditFind:
        _EditFind_Action();
        break;
    case MenuCommand::EditFindAgain:
        _EditFindAgain_Action();
        break;
    case MenuCommand::EditToggleFlag:
        _EditToggleFlag_Action();
        break;
    case MenuCommand::ChangeStatusToOpen:
        m_window.ChangeStatusMenuHandler(0);
        break;
    case MenuCommand::ChangeStatusToClosed:
        m_window.ChangeStatusMenuHandler(1);
        break;
    case MenuCommand::ChangeStatusToOther:
        m_window.ChangeStatusMenuHandler(2);
        break;
    case MenuCommand::ViewToggleToolbar:
        m_window.ToggleToolbar(0);
        m_window.SetToolbarHeaderStateFlag();
        break;
    case MenuCommand::ViewToggleNoteWindowHeader:
        m_window.ToggleNoteHeader(0);
        m_window.SetToolbarHeaderStateFlag();
        break;
    case MenuCommand::ViewSetWindowStyle:
        _ViewSetWindowStyle_Action();
        break;
    case MenuCommand::ViewToggleToDos:
        // As the toolbar's To-Do button: a selection in the text becomes a to-do.
        m_window.TB_Action(QStringLiteral("todo"));
        break;
    case MenuCommand::EditPreferences:
        if (NoteWindowHost* host = m_window.host()) {
            host->openPreferences();
        }
        break;
    default:
        break;
    }
    return true;
}

// Steps that come later override earlier ones: the parts set their items, the window adjusts them,
// and the locked state has the last word. Keep new rules above the locked block, or they could
// enable an item the lock has to hold back.
void NoteWindowMenus::enableMenuItems(MenuBar1& bar)
{
    for (MenuCommandTarget* part : m_parts) {
        part->enableMenuItems(bar);
    }
    // Enabling needs someone to answer the item; disabling is always done.
    const auto set = [&](MenuCommand command, bool on) {
        if (QAction* action = bar.findItem(command)) {
            action->setEnabled(on && isAnswered(command));
        }
    };
    const auto caption = [&](const char* name, const QString& text) {
        if (QAction* action = bar.findItem(QLatin1String(name))) {
            action->setText(text);
        }
    };
    const NoteWindowControls& c = m_window.controls();
    const NoteWindowState& state = m_window.state();

    set(MenuCommand::FileClose, true);
    const QWidget* preferences = m_window.application().GetWindowByTitle(QStringLiteral("Preferences"), true);
    set(MenuCommand::EditPreferences, !preferences);
    // This step and the next only switch items on. Without a stored path, or without a selected
    // attachment, the items keep the state they arrived with.
    if (!state.shown.CurrentFilePath.isEmpty()) {
        for (const MenuCommand command : { MenuCommand::FileSaveAsNewNote,
                                           MenuCommand::FileShowAttachmentFolder,
                                           MenuCommand::FileAttachACopy,
                                           MenuCommand::FileAttachAnAlias }) {
            set(command, true);
        }
    }
    const int selectedAttachments = int(c.AttListBox->selectedRowNumbers().size());
    if (selectedAttachments > 0) {
        set(MenuCommand::FileSaveAttachment, true);
    }
    QAction* saveButton = m_window.toolBar() ? m_window.toolBar()->button(QStringLiteral("Save")) : nullptr;
    if (state.shown.isNoteDirty) {
        set(MenuCommand::FileSave, true);
    }
    // The button is set from the flag in both directions, so it agrees with the note even if
    // followDirtyState has not run since the last change.
    if (saveButton) {
        saveButton->setEnabled(state.shown.isNoteDirty);
    }
    // Find Again needs a start position above 1: at 1 it is off, at 2 it is on. Without a finder
    // the position comes from the window's state, but the item still stays off unless a part
    // answers it.
    const int findStart = m_finder ? m_finder->FindInNote_TextStartLoc() : state.FindInNote_TextStartLoc;
    set(MenuCommand::EditFindAgain, findStart > 1);
    set(MenuCommand::FileAttachDel, true);
    // isHidden tells whether the widget itself was hidden. isVisible would also be false while the
    // whole window is not on screen, and the caption would then offer to show a header that is
    // already on. The category box stands for the entire header.
    caption("ViewToggleNoteWindowHeader", c.theCategory->isHidden() ? tr("Show Header") : tr("Hide Header"));
    caption("ViewToggleToolbar", c.NoteWinToolBar1->isHidden() ? tr("Show Toolbar") : tr("Hide Toolbar"));
    set(MenuCommand::EditToggleAttachmentFlag, selectedAttachments > 0);
    for (const MenuCommand command : { MenuCommand::EditUndo, MenuCommand::EditRedo, MenuCommand::FilePrint }) {
        set(command, true);
    }
    // The item needs the last pasted text to be still in the note, ignoring case. Emptiness is
    // tested separately because every string contains the empty one.
    const QString lastPaste = m_lastPasteText ? m_lastPasteText() : QString();
    set(MenuCommand::TextUseDefaultFormatforLastPaste,
        !lastPaste.isEmpty() && m_window.notesText().contains(lastPaste, Qt::CaseInsensitive));
    set(MenuCommand::TextSetSelectiontoDefaultStyle, c.theNotes->textCursor().hasSelection());
    // Alt+E and then Right reach the Text menu from the text too.
    const QWidget* focus = FocusedTextField::userFocus();
    // The focus must be in this very window, since another note window's text carries the same
    // object name.
    const bool textFocus
        = focus && focus->window() == &m_window && sameName(focus->objectName(), QStringLiteral("theNotes"));
    if (QMenu* text = bar.findMenu(QStringLiteral("TextMenu"))) {
        text->menuAction()->setEnabled(textFocus);
        // Its items too, or their keys would still reach the text.
        if (!textFocus) {
            for (QAction* action : text->actions()) {
                action->setEnabled(false);
            }
        }
    }

    // The main window leaves its own caption and submenu state on the shared
    // items: a note window has one flag and its statuses can always be set.
    caption("EditToggleFlag", tr("Toggle Flag"));
    for (const char* name : { "EditChangeStatusTo", "ViewSortDetails", "FileUpdateiPod" }) {
        bar.restoreCaption(QLatin1String(name));
    }
    // Undo names its step as in the main window.
    const QString undoStep = m_window.undoSteps().nextUndoLabel();
    if (undoStep.isEmpty()) {
        bar.restoreCaption(QStringLiteral("EditUndo"));
    } else {
        caption("EditUndo", MenuEnabling::undoCaption(undoStep));
    }
    // The submenu's entry may have been left off for the main window. The locked block below can
    // still switch it off again.
    if (QMenu* statuses = bar.findMenu(QStringLiteral("EditChangeStatusTo"))) {
        statuses->menuAction()->setEnabled(true);
    }
    // Must stay after everything above, because several of those steps enable items that are in
    // the table. The submenus' own entries are switched off too, so that they do not open on
    // nothing but disabled items.
    if (m_window.isEmptiedByLock()) {
        for (const MenuCommand command : s_offWhileLocked) {
            set(command, false);
        }
        for (const char* name : { "TextMenu", "EditChangeStatusTo", "FileAttMenuItem", "FileCreateAttachment" }) {
            if (QMenu* menu = bar.findMenu(QLatin1String(name))) {
                menu->menuAction()->setEnabled(false);
            }
        }
    }
}

// Hands this window's category, title and status to NewNote, so notes of one kind can be written
// in a row. A negative status, with no button selected, is passed as 0.
void NoteWindowMenus::_FileNew_Action()
{
    m_window.NewNote(nullptr, m_window.categoryText(), m_window.titleText(), qMax(0, m_window.selectedStatus()));
}

// Does nothing while no notes folder is open. The outcome is used in two separate ways: a save
// that succeeded clears this window's dirty flag, and a copy that was made opens in a window of
// its own.
void NoteWindowMenus::_FileSaveAsNewNote_Action()
{
    if (!m_window.noteBook()) {
        return;
    }
    const QPointer<NoteWindow> window(&m_window);
    const SaveOutcome result = m_window.saveView().save(SaveInteraction::SaveAsNewFromMenu);
    // The window may be gone by the time the save returns, and this object with it, so neither is
    // touched before this test.
    if (!window) {
        return;
    }
    // Only a save that wrote the copy marks this window clean.
    if (result.isSaved()) {
        m_window.editing().SetDirtyNote(DirtyComparison::Clear, QStringLiteral("FileSaveAsNewNote"), QString());
    }
    // A refused or cancelled save holds no copy, and nothing opens.
    if (NoteWindowHost* host = m_window.host(); host && result.duplicate) {
        host->editNote(*result.duplicate);
    }
}

// Asks first whether an unlock is possible, and an empty answer means it is. A refusal is shown
// with its reason and no unlock is requested. Without a host the command ends silently.
void NoteWindowMenus::_FileUnlockNotes_Action()
{
    NoteWindowHost* host = m_window.host();
    const QString refused = host ? host->unlockRefusal() : QString();
    if (!refused.isEmpty()) {
        m_beep();
        NoticeRequest refusal;
        refusal.message = refused;
        refusal.icon = DialogIcon::Caution;
        m_window.application().dialogs().showNotice(refusal);
        return;
    }
    // The main window's lock sets its padlock to the state wanted and toggles;
    // the outcome comes later, and every window follows the cipher.
    if (host) {
        host->requestUnlock([](NoteWindowHost::UnlockEnd) {});
    }
}

void NoteWindowMenus::_FilePageSetup_Action()
{
    QString& pageSetup = m_window.state().PageSetup;
    // Only a confirmed dialog gives a value. A cancelled one leaves the window's page setup as it
    // was, and an empty setup stands for the main window's when printing.
    if (const std::optional<QString> confirmed = m_window.application().pageSetupDialogs().showPageSetup(pageSetup)) {
        pageSetup = *confirmed;
    }
}

// Despite its name it does not look at the focus: undo and redo both work on the window's single
// list of steps. A false result, with no step taken, gives the beep.
void NoteWindowMenus::undoInFocus(bool redo)
{
    NoteWindowUndo& steps = m_window.undoSteps();
    if (!(redo ? steps.redo() : steps.undo())) {
        m_beep();
    }
}

// Only moves the user to the find field; the search is not started here. Focus given for a
// shortcut makes a QLineEdit select its text, so the cursor is placed afterwards to drop that
// selection. Typing then adds to the earlier search text.
void NoteWindowMenus::_EditFind_Action()
{
    QLineEdit* field = m_window.controls().SearchFieldContainer1->field();
    field->setFocus(Qt::ShortcutFocusReason);
    field->setCursorPosition(int(field->text().size()));
}

// Searches for what the field holds now, so text edited since the last find is used without going
// back to the field.
void NoteWindowMenus::_EditFindAgain_Action()
{
    if (m_finder) {
        m_finder->find(m_window.controls().SearchFieldContainer1->GetText());
    }
}

// A disabled box ignores click(), so the command then changes nothing.
void NoteWindowMenus::_EditToggleFlag_Action()
{
    // A click, so the box's own change handling follows.
    m_window.controls().theFlagged->click();
}

// Stores the look in the application, where it takes effect even without a host, and then tells
// the host of the choice.
void NoteWindowMenus::_ViewSetWindowStyle_Action()
{
    const NoteWindowControls& c = m_window.controls();
    const QString look = toolbarHeaderState(!c.NoteWinToolBar1->isHidden(), !c.theCategory->isHidden());
    m_window.application().DefaultNoteWindowToolbarHeaderState = look;
    if (NoteWindowHost* host = m_window.host()) {
        host->toolbarHeaderStateChosen(look);
    }
}

// Shown is written as 1 and hidden as -1, not 0. A visible toolbar over a hidden header gives
// "1,-1".
QString NoteWindowMenus::toolbarHeaderState(bool toolbarShown, bool headerShown)
{
    return QStringLiteral("%1,%2").arg(toolbarShown ? 1 : -1).arg(headerShown ? 1 : -1);
}

// Qt sends ShortcutOverride to the focused widget and up through its parents before it looks for a
// matching shortcut. Refreshing here means the key meets items enabled for the present state, such
// as Undo after a first edit. The event is only observed and goes on as usual.
bool NoteWindowMenus::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_window && event->type() == QEvent::ShortcutOverride) {
        if (MenuBar1* bar = m_window.application().menuBar()) {
            bar->refreshEnabling();
        }
    }
    return QObject::eventFilter(watched, event);
}
