/*
 * Runs the note-text commands of the main window's preview, whether they come from the menu bar or
 * from the text's contextual menu. Both ways turn the chosen item into a NoteTextChoice and meet
 * in HandleCMForNotes, which checks availability again and passes the command on: to the web and
 * mail commands first, then to the preview's styles, the shared text commands, the insertions or
 * the window. Cut, Copy and the insertions record their undo step before they act. Apart from the
 * address book lookup, a command is available only while the window has a preview pane.
 */
#include "gui/mainwin/MainWindowTextCommands.h"

#include "core/app/DialogSeam.h"
#include "gui/app/App.h"
#include "gui/attachments/AttachmentMenuCommands.h"
#include "gui/contacts/NewContactEntry.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowControls.h"
#include "gui/mainwin/PreviewPane.h"
#include "gui/mainwin/PreviewTextEditing.h"
#include "gui/mainwin/PreviewTextStyles.h"
#include "gui/mainwin/PreviewUndo.h"
#include "gui/menus/FocusedTextField.h"
#include "gui/menus/FontMenuItem.h"
#include "gui/notewin_base/NoteTextCommands.h"
#include "gui/notewin_base/NoteTextMenuItems.h"
#include "gui/text/SpellCheckEditField.h"
#include "gui/text/TextStyleCommands.h"
#include "platform/contacts/ContactsStore.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextEdit>

// The window is the QObject parent, so this object does not outlive the window that m_window
// refers to.
MainWindowTextCommands::MainWindowTextCommands(MainWindow& window, App& app)
    : QObject(&window)
    , m_window(window)
    , m_app(app)
{
    setObjectName(QStringLiteral("MainWindowTextCommands"));
    // Qt's own menu offers none of the note's commands.
    SpellCheckEditField& text = notes();
    // Under this policy Qt sends customContextMenuRequested in place of opening the field's own
    // menu; without it the connection below would not be called.
    text.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&text, &QWidget::customContextMenuRequested, this, &MainWindowTextCommands::theNotes_ContextMenu);
}

MainWindowTextCommands::~MainWindowTextCommands() = default;

SpellCheckEditField& MainWindowTextCommands::notes() const
{
    return *m_window.controls().theNotes;
}

// Made anew for each use, around the field as it is now, so nothing has to be kept in step between
// calls.
NoteTextCommands MainWindowTextCommands::commands() const
{
    NoteTextCommands::Hooks hooks;
    // The hook captures the app's dialogs and not this object, so it depends only on the dialogs
    // still being there when an error is reported.
    hooks.reportError = [dialogs = &m_app.dialogs()](const QString& message) {
        NoticeRequest notice;
        notice.message = message;
        notice.icon = DialogIcon::Caution;
        dialogs->showNotice(notice);
    };
    return NoteTextCommands(notes(), m_app.desktopServices(), std::move(hooks));
}

// The Text menu.

bool MainWindowTextCommands::handles(MenuCommand command) const
{
    // The switch in choiceOfItem is the only list of handled items: a case added there is handled
    // here with no second list to keep up.
    return choiceOfItem(command).command != NoteTextCommand::None;
}

// A choice's points are read only for Size, which no menu-bar item maps to, so the 0 in these
// cases is never used as a size.
NoteTextChoice MainWindowTextCommands::choiceOfItem(MenuCommand command)
{
    using C = NoteTextCommand;
    switch (command) {
    case MenuCommand::TextUseDefaultFormatforLastPaste:
        return { C::SetLastPasteStyle, 0 };
    case MenuCommand::TextStylesPlain:
        return { C::Plain, 0 };
    case MenuCommand::TextStylesBold:
        return { C::Bold, 0 };
    case MenuCommand::TextStylesUnderline:
        return { C::Underline, 0 };
    case MenuCommand::TextStylesItalic:
        return { C::Italic, 0 };
    case MenuCommand::TextColor:
        return { C::Color, 0 };
    case MenuCommand::TextStylesBigger:
        return { C::Bigger, 0 };
    case MenuCommand::TextStylesSmaller:
        return { C::Smaller, 0 };
    case MenuCommand::TextSetSelectiontoDefaultStyle:
        return { C::SetSelectionStyle, 0 };
    // "Insert Bullet" puts the bullet before the selection; the Return-items
    // put a Return in place of the selection first.
    case MenuCommand::TextStylesInsertBullet:
        return { C::InsertBullet, 0 };
    case MenuCommand::TextInsertReturnBullet:
        return { C::InsertReturnBullet, 0 };
    case MenuCommand::TextDateTimeStamp:
        return { C::InsertStamp, 0 };
    case MenuCommand::TextInsertReturnDateTimeStamp:
        return { C::InsertReturnStamp, 0 };
    // The Edit menu's Paste, from anywhere in the window, pastes into the note text.
    case MenuCommand::EditPaste:
        return { C::Paste, 0 };
    default:
        // The empty choice must keep None as its command: handles takes it to mean that the item
        // is not one of these.
        return {};
    }
}

// False leaves the item to others. With the focus in the search field, Paste is not answered but
// Bold still is, and goes to the note text.
bool MainWindowTextCommands::answers(MenuCommand command) const
{
    if (!handles(command) || !m_window.previewPane()) {
        return false;
    }
    // A text field with the focus (the search field, the header fields, the
    // note text) pastes by itself.
    return command != MenuCommand::EditPaste || !FocusedTextField::current().exists();
}

bool MainWindowTextCommands::run(MenuCommand command)
{
    if (!answers(command)) {
        return false;
    }
    // The true below says that the command was taken, not that the text changed: Insert Bullet on
    // a read-only note also gives true.
    HandleCMForNotes(choiceOfItem(command));
    return true;
}

// The contextual menu.

QList<QAction*> MainWindowTextCommands::fontItems() const
{
    // Keeps the Font menu's order and leaves out its other actions. currentState takes the font
    // names from this list and BuildCMForNotes hands over the actions from it, so names and
    // actions come in the same order.
    QList<QAction*> items;
    if (const QMenu* fonts = m_app.FontMenu) {
        for (QAction* action : fonts->actions()) {
            if (qobject_cast<FontMenuItem*>(action)) {
                items << action;
            }
        }
    }
    return items;
}

// Reads all that the menu's content depends on at the moment the menu opens. The preview pane must
// exist, as its last paste is read without a check.
NoteTextMenuContent::State MainWindowTextCommands::currentState() const
{
    const SpellCheckEditField& text = notes();
    const NoteTextCommands shared = commands();
    NoteTextMenuContent::State state;
    state.host = NoteTextMenuContent::Host::Preview;
    state.readOnly = text.isReadOnly();
    state.selectedText = shared.selectedText();
    state.hasText = !text.document()->isEmpty();
    state.clipboardText = QApplication::clipboard()->text();
    const NoteTextPaste& paste = m_window.previewPane()->editing().styles().lastPaste();
    state.lastPasteInPlace = paste.lastPasteRange().has_value();
    const QTextCharFormat format = TextStyleCommands::effectiveFormat(text);
    // value(0) gives an empty name when the format has no font family, where a plain index would
    // be out of range.
    state.selectionFont = format.fontFamilies().toStringList().value(0);
    state.selectionSize = format.fontPointSize();
    for (const QAction* item : fontItems()) {
        state.fontNames << item->text();
    }
    state.tesselVersion = m_app.kTesselVersion;
    return state;
}

// Asked twice, when the menu is filled and again when a command runs, so the menu and the menu bar
// follow one rule.
bool MainWindowTextCommands::isAvailable(NoteTextCommand command) const
{
    switch (command) {
    case NoteTextCommand::LookInAddressBook:
        // An unset hook makes the item unavailable, which is what lets HandleCMForNotes call the
        // hook without testing it.
        return bool(m_hooks.lookInAddressBook);
    // The staff directory has no host to ask.
    case NoteTextCommand::LookupVexadir:
        return false;
    default:
        return m_window.previewPane() != nullptr;
    }
}

QMenu* MainWindowTextCommands::BuildCMForNotes() const
{
    // The caller has to delete the menu. The window as parent is only a backstop: a menu not
    // deleted would stay until the window goes.
    auto* menu = new QMenu(&m_window);
    menu->setObjectName(QStringLiteral("PreviewTextMenu"));
    // The menu may begin with a separator; it is shown, not folded away.
    menu->setSeparatorsCollapsible(false);
    const int fonts = NoteTextMenuItems::fill(
        *menu,
        NoteTextMenuContent::build(currentState()),
        [this](NoteTextCommand command) { return isAvailable(command); },
        fontItems());
    // When fill reports no fonts, the app's Font menu keeps the enabled state it had. That menu
    // belongs to the app, so the change is not limited to this contextual menu.
    if (fonts > 0 && m_app.FontMenu) {
        m_app.FontMenu->menuAction()->setEnabled(true);
    }
    return menu;
}

NoteTextChoice MainWindowTextCommands::choiceOf(const QAction* action)
{
    return NoteTextMenuItems::choiceOf(action);
}

void MainWindowTextCommands::theNotes_ContextMenu(const QPoint& viewportPos)
{
    // Owned here until the method returns. The choice is a value read from the action, so nothing
    // refers to the menu once it is gone.
    const std::unique_ptr<QMenu> menu(BuildCMForNotes());
    // For a scroll area Qt gives this position in the viewport's coordinates; mapping it from the
    // field itself would be off by the frame.
    const QPoint at = notes().viewport()->mapToGlobal(viewportPos);
    // QMenu::exec answers null when the menu is closed without a choice, so choiceOf is also asked
    // about a null action.
    const NoteTextChoice chosen = choiceOf(menuExec ? menuExec(*menu, at) : menu->exec(at));
    if (chosen.command != NoteTextCommand::None) {
        HandleCMForNotes(chosen);
    }
}

// The commands.

void MainWindowTextCommands::record(const QString& label)
{
    // Called before the text is touched, so that the step marks the state to go back to.
    m_window.previewPane()->editing().undoSteps().NewUndoEntry(label);
}

void MainWindowTextCommands::HandleCMForNotes(NoteTextChoice choice)
{
    using C = NoteTextCommand;
    if (choice.command == C::None || !isAvailable(choice.command)) {
        return;
    }
    PreviewTextStyles& styles = m_window.previewPane()->editing().styles();
    NoteTextCommands text = commands();
    // True means that the command was dealt with there, and the switch below is not reached. The
    // shown category and title go along for commands that need them.
    if (text.runWebOrMail(choice.command, m_window.categoryText(), m_window.titleText())) {
        return;
    }
    // On a read-only note Cut and Copy are still called, but without an undo step, as there is no
    // edit to take back.
    const bool editable = !notes().isReadOnly();
    switch (choice.command) {
    case C::Cut:
        if (editable) {
            record(QStringLiteral("Cut"));
        }
        text.Cut();
        break;
    case C::Copy:
        if (editable) {
            record(QStringLiteral("Copy"));
        }
        text.Copy();
        break;
    case C::Paste:
        // Through the field's paste action, which records "Pasting" and keeps the last paste.
        notes().paste();
        break;
    case C::SetLastPasteStyle:
        styles.SetLastPasteToDefaultStyle();
        break;
    case C::Plain:
        styles.FormatPlain();
        break;
    case C::Bold:
        styles.FormatBold();
        break;
    case C::Underline:
        styles.FormatUnderline();
        break;
    case C::Italic:
        styles.FormatItalic();
        break;
    case C::Color:
        styles.TextColor();
        break;
    case C::Bigger:
    case C::Smaller:
        // One step up or down: Bigger passes 1, Smaller -1.
        styles.StepFontSize(choice.command == C::Bigger ? 1 : -1);
        break;
    case C::Size:
        // The text menu's sizes take no undo step.
        styles.applySizeUnrecorded(choice.points);
        break;
    case C::SetSelectionStyle:
        styles.SetSelectionToDefaultStyle();
        break;
    case C::InsertBullet:
    case C::InsertReturnBullet:
    case C::InsertStamp:
    case C::InsertReturnStamp:
        // Four commands become two questions, stamp or bullet and Return first or not:
        // InsertReturnStamp calls insert(true, true), InsertBullet insert(false, false). The note
        // is marked edited only when insert answers true, so a read-only note stays unmarked.
        if (insert(choice.command == C::InsertStamp || choice.command == C::InsertReturnStamp,
                   choice.command == C::InsertReturnBullet || choice.command == C::InsertReturnStamp)) {
            m_window.previewPane()->editing().markEdited();
        }
        break;
    case C::AttachFile:
        m_window.AttachFile(QString(), false, false);
        break;
    case C::AttachNewSpreadsheet:
    case C::AttachNewWordDocument:
        // As the File menu's Create Attachment items, for the note shown.
        if (AttachmentMenuCommands* commands = m_window.attachmentCommands()) {
            commands->handleMenuCommand(choice.command == C::AttachNewSpreadsheet
                                            ? MenuCommand::CreateAttachmentNewExcelfile
                                            : MenuCommand::CreateAttachmentNewWordfile);
        }
        break;
    case C::LookInAddressBook:
        m_hooks.lookInAddressBook(text.selectedText());
        break;
    case C::CreateAddressEntry:
        createAddressEntry(text.selectedText());
        break;
    case C::Print:
        // The notes selected in the details table, after the print options.
        m_window.PrintNote(std::nullopt);
        break;
    // Unavailable above, items that apply themselves (the fonts), and the
    // note window's own.
    default:
        break;
    }
}

bool MainWindowTextCommands::insert(bool stamp, bool returnFirst)
{
    SpellCheckEditField& text = notes();
    // Tested before the undo step is recorded, or a read-only note would gain a step with no edit
    // behind it.
    if (text.isReadOnly()) {
        return false;
    }
    record(stamp ? QStringLiteral("Insert Time/Date Stamp") : QStringLiteral("Insert Bullet"));
    // A local copy, from the hook when one is set and otherwise from the app. Clearing the stamp
    // action below therefore holds for this one insertion and leaves the user's setting as it is.
    TextInsertSettings settings = m_insertSettings ? m_insertSettings() : TextInsertSettings::from(m_app);
    if (returnFirst) {
        // Leaves before that clearing: after a Return in place of the selection, the stamp action
        // applies as it is set.
        return InsertReturnThen(text, stamp, settings);
    }
    if (stamp) {
        // The stamp goes before the selection and its Return ends the stamp's
        // line, as after a typed Return, but with no empty line before it.
        settings.defaultStampAction.clear();
    }
    // The answer decides in HandleCMForNotes whether the note is marked edited.
    return stamp ? InsertTimeDateStamp(text, true, settings) : InsertBullet(text, settings);
}

void MainWindowTextCommands::createAddressEntry(const QString& selection)
{
    // The selection is passed on as it stands, even when it is empty; nothing is checked or
    // trimmed here.
    NewContactEntry::create(selection, m_app.contactsStore(), m_app.dialogs());
}
