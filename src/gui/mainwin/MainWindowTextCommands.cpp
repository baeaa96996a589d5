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
#include "gui/menus/FontMenuItem.h"
#include "gui/menus/MenuText.h"
#include "gui/notewin_base/NoteTextCommands.h"
#include "gui/text/SpellCheckEditField.h"
#include "platform/contacts/ContactsStore.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

MainWindowTextCommands::MainWindowTextCommands(MainWindow& window, App& app)
    : QObject(&window)
    , m_window(window)
    , m_app(app)
{
    setObjectName(QStringLiteral("MainWindowTextCommands"));
    // Qt's own menu offers none of the note's commands.
    SpellCheckEditField& text = notes();
    text.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&text, &QWidget::customContextMenuRequested, this, &MainWindowTextCommands::theNotes_ContextMenu);
}

MainWindowTextCommands::~MainWindowTextCommands() = default;

SpellCheckEditField& MainWindowTextCommands::notes() const
{
    return *m_window.controls().theNotes;
}

NoteTextCommands MainWindowTextCommands::commands() const
{
    NoteTextCommands::Hooks hooks;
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
    return choiceOfItem(command).command != PreviewTextCommand::None;
}

PreviewTextChoice MainWindowTextCommands::choiceOfItem(MenuCommand command)
{
    using C = PreviewTextCommand;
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
        return { C::InsertBulletPoint, 0 };
    case MenuCommand::TextInsertReturnBullet:
        return { C::InsertReturnBullet, 0 };
    case MenuCommand::TextDateTimeStamp:
        return { C::InsertStamp, 0 };
    case MenuCommand::TextInsertReturnDateTimeStamp:
        return { C::InsertReturnStamp, 0 };
    default:
        return {};
    }
}

bool MainWindowTextCommands::answers(MenuCommand command) const
{
    return handles(command) && m_window.previewPane();
}

bool MainWindowTextCommands::run(MenuCommand command)
{
    if (!answers(command)) {
        return false;
    }
    HandleCMForNotes(choiceOfItem(command));
    return true;
}

// The contextual menu.

QList<QAction*> MainWindowTextCommands::fontItems() const
{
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

PreviewTextMenuContent::State MainWindowTextCommands::currentState() const
{
    const SpellCheckEditField& text = notes();
    const NoteTextCommands shared = commands();
    PreviewTextMenuContent::State state;
    state.readOnly = text.isReadOnly();
    state.selectedText = shared.selectedText();
    state.hasText = !text.document()->isEmpty();
    state.clipboardText = QApplication::clipboard()->text();
    const NoteTextPaste& paste = m_window.previewPane()->editing().styles().lastPaste();
    state.lastPasteInPlace = paste.lastPasteRange().has_value();
    const QTextCharFormat format = text.currentCharFormat();
    const QStringList families = format.fontFamilies().toStringList();
    state.selectionFont
        = families.isEmpty() || families.first().isEmpty() ? text.document()->defaultFont().family() : families.first();
    state.selectionSize
        = format.fontPointSize() > 0 ? format.fontPointSize() : text.document()->defaultFont().pointSizeF();
    for (const QAction* item : fontItems()) {
        state.fontNames << item->text();
    }
    state.tesselVersion = m_app.kTesselVersion;
    return state;
}

bool MainWindowTextCommands::isAvailable(PreviewTextCommand command) const
{
    switch (command) {
    case PreviewTextCommand::LookInAddressBook:
        return bool(m_hooks.lookInAddressBook);
    // The staff directory has no host to ask.
    case PreviewTextCommand::LookupVexadir:
        return false;
    default:
        return m_window.previewPane() != nullptr;
    }
}

QMenu* MainWindowTextCommands::BuildCMForNotes() const
{
    auto* menu = new QMenu(&m_window);
    menu->setObjectName(QStringLiteral("PreviewTextMenu"));
    // The menu may begin with a separator; it is shown, not folded away.
    menu->setSeparatorsCollapsible(false);
    fill(*menu, PreviewTextMenuContent::build(currentState()));
    return menu;
}

void MainWindowTextCommands::fill(QMenu& menu, const QList<PreviewTextMenuContent::Entry>& entries) const
{
    const QList<QAction*> fonts = fontItems();
    int font = 0;
    for (const PreviewTextMenuContent::Entry& entry : entries) {
        if (entry.isSeparator()) {
            menu.addSeparator();
            continue;
        }
        if (entry.choice.command == PreviewTextCommand::Font && font < fonts.size()) {
            // The application's own font items: chosen, each applies itself,
            // and their marks are the menu bar's too.
            auto* item = static_cast<FontMenuItem*>(fonts.at(font++));
            item->setChecked(entry.checked);
            item->setEnabled(item->canApply());
            menu.addAction(item);
            continue;
        }
        QAction* action = nullptr;
        if (entry.isSubmenu) {
            QMenu* sub = menu.addMenu(MenuText::asTyped(entry.text));
            sub->setSeparatorsCollapsible(false);
            fill(*sub, entry.submenu);
            action = sub->menuAction();
        } else {
            action = menu.addAction(MenuText::asTyped(entry.text));
            action->setData(QVariant::fromValue(entry.choice));
            action->setCheckable(entry.checked);
            action->setChecked(entry.checked);
        }
        action->setEnabled(entry.enabled && isAvailable(entry.choice.command));
    }
    if (font > 0 && m_app.FontMenu) {
        m_app.FontMenu->menuAction()->setEnabled(true);
    }
}

PreviewTextChoice MainWindowTextCommands::choiceOf(const QAction* action)
{
    const QVariant data = action ? action->data() : QVariant();
    return data.canConvert<PreviewTextChoice>() ? data.value<PreviewTextChoice>() : PreviewTextChoice();
}

void MainWindowTextCommands::theNotes_ContextMenu(const QPoint& viewportPos)
{
    const std::unique_ptr<QMenu> menu(BuildCMForNotes());
    const QPoint at = notes().viewport()->mapToGlobal(viewportPos);
    const PreviewTextChoice chosen = choiceOf(menuExec ? menuExec(*menu, at) : menu->exec(at));
    if (chosen.command != PreviewTextCommand::None) {
        HandleCMForNotes(chosen);
    }
}

// The commands.

void MainWindowTextCommands::record(const QString& label)
{
    m_window.previewPane()->editing().undoSteps().NewUndoEntry(label);
}

void MainWindowTextCommands::HandleCMForNotes(PreviewTextChoice choice)
{
    using C = PreviewTextCommand;
    if (choice.command == C::None || !isAvailable(choice.command)) {
        return;
    }
    PreviewTextStyles& styles = m_window.previewPane()->editing().styles();
    NoteTextCommands text = commands();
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
        styles.StepFontSize(choice.command == C::Bigger ? 1 : -1);
        break;
    case C::Size:
        // The text menu's sizes take no undo step.
        styles.applySizeUnrecorded(choice.points);
        break;
    case C::SetSelectionStyle:
        styles.SetSelectionToDefaultStyle();
        break;
    case C::InsertBulletPoint:
    case C::InsertReturnBullet:
    case C::InsertStamp:
    case C::InsertReturnStamp:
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
    case C::OpenInBrowser:
        text.OpenSelectionInWebBrowser();
        break;
    case C::EMailNoteText:
        text.EMailNote(QString(), m_window.categoryText(), m_window.titleText(), text.noteText());
        break;
    case C::EMailSelectedText:
        text.EMailNote(QString(), m_window.categoryText(), m_window.titleText(), text.selectedText());
        break;
    case C::NewBlankEMail:
        text.NewBlankEMail();
        break;
    case C::NewEMailWithNoteText:
        text.EMailNote(text.selectedText(), m_window.categoryText(), m_window.titleText(), text.noteText());
        break;
    case C::NewEMailWithSelectedText:
        text.EMailNote(text.selectedText(), m_window.categoryText(), m_window.titleText(), text.selectedText());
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
    // Unavailable above, or items that apply themselves (the fonts).
    case C::LookupVexadir:
    case C::Font:
    case C::None:
        break;
    }
}

bool MainWindowTextCommands::insert(bool stamp, bool returnFirst)
{
    SpellCheckEditField& text = notes();
    if (text.isReadOnly()) {
        return false;
    }
    record(stamp ? QStringLiteral("Insert Time/Date Stamp") : QStringLiteral("Insert Bullet"));
    TextInsertSettings settings = m_insertSettings ? m_insertSettings() : TextInsertSettings::from(m_app);
    if (returnFirst) {
        QTextCursor cursor = text.textCursor();
        cursor.beginEditBlock();
        cursor.removeSelectedText();
        cursor.insertBlock();
        cursor.endEditBlock();
        text.setTextCursor(cursor);
    } else if (stamp) {
        // The stamp goes before the selection and its Return ends the stamp's
        // line, as after a typed Return, but with no empty line before it.
        settings.defaultStampAction.clear();
    }
    return stamp ? InsertTimeDateStamp(text, true, settings) : InsertBullet(text, settings);
}

void MainWindowTextCommands::createAddressEntry(const QString& selection)
{
    NewContactEntry::create(selection, m_app.contactsStore(), m_app.dialogs());
}
