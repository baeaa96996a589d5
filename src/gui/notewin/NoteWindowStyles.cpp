/*
 * Carries out the font, size and style commands on a note window's text and keeps the label
 * currentFontSizeStyle in step with the selection. Commands come from the menu bar, the toolbar's
 * keys and the field's pastes; the formatting is inherited from StyledTextActions, and the
 * overrides here tie it to the window's undo, dirty mark and default font. The label is more than
 * a display: the style toggles are read back from its text.
 */
#include "gui/notewin/NoteWindowStyles.h"

#include "core/notewin_base/DirtyComparison.h"
#include "gui/app/App.h"
#include "gui/menus/FontMenus.h"
#include "gui/menus/MenuBar1.h"
#include "gui/menus/PopUpTurns.h"
#include "gui/notewin/NoteStyleMenu.h"
#include "gui/notewin/NoteWinToolBar.h"
#include "gui/notewin/NoteWindow.h"
#include "gui/notewin/NoteWindowEditing.h"
#include "gui/notewin/NoteWindowUndo.h"
#include "gui/text/SpellCheckEditField.h"
#include "gui/text/TextStyleCommands.h"

#include <QAction>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>

namespace {

const QString s_notes = QStringLiteral("theNotes");

QAction* popUpAtPointer(QMenu& menu)
{
    // exec runs an event loop of its own, so this returns only when the menu has closed.
    return menu.exec(QCursor::pos());
}

} // namespace

NoteWindowStyles::NoteWindowStyles(NoteWindow& window, NoteWindowUndo& undo)
    : QObject(&window)
    , StyledTextActions(*window.controls().theNotes)
    , m_window(window)
    , m_undo(undo)
    , m_popUp(popUpAtPointer)
    , m_turns(new PopUpTurns(this))
{
    SpellCheckEditField* field = window.controls().theNotes;
    field->pasteAction = [this](const QMimeData* source) { PasteActionForAll(source); };
    connect(field, &QTextEdit::cursorPositionChanged, this, &NoteWindowStyles::SetFontSizeStyle);
    // Both signals are needed: moving through evenly styled text changes no format, and choosing a
    // style with nothing selected can change the typing format without moving the cursor.
    connect(field, &QTextEdit::currentCharFormatChanged, this, &NoteWindowStyles::SetFontSizeStyle);
    // Another note, or none: there is no last paste in it.
    connect(&undo, &NoteWindowUndo::reseeded, this, [this] {
        forgetLastPaste();
        SetFontSizeStyle();
    });
    if (NoteWinToolBar* bar = window.toolBar()) {
        connect(bar, &NoteWinToolBar::keyClicked, this, &NoteWindowStyles::toolbarKey);
    }
    SetFontSizeStyle();
}

NoteWindowStyles::~NoteWindowStyles() = default;

void NoteWindowStyles::newUndoEntry(const QString& label)
{
    m_undo.NewUndoEntry(label);
}

void NoteWindowStyles::changed(bool really)
{
    // The label follows in either case. Only the edit marks below depend on really and on
    // KillChangeEvent, the guard held while code sets the controls itself.
    SetFontSizeStyle();
    if (!really || m_window.KillChangeEvent) {
        return;
    }
    NoteWindowEditing& editing = m_window.editing();
    editing.touch(s_notes, false);
    // A new note is checked by its text's own change handling.
    if (!m_window.state().shown.CurrentFilePath.isEmpty()) {
        // Bold or another size leaves the characters as they were, so the note is marked dirty
        // outright.
        editing.SetDirtyNote(DirtyComparison::MarkDirty, s_notes, QString());
    }
}

TextStyleCommands::Styles NoteWindowStyles::currentStyles()
{
    // The label is brought up to date before it is parsed; a stale one would make a toggle start
    // from the wrong state.
    SetFontSizeStyle();
    return TextStyleCommands::stylesInLabel(m_window.controls().currentFontSizeStyle->text());
}

QString NoteWindowStyles::defaultFont() const
{
    return m_window.application().DefaultNoteFont;
}

int NoteWindowStyles::defaultFontSize() const
{
    return m_window.application().DefaultNoteFontSize;
}

// Runs at each cursor move, so a setter is called only after a comparison finds a difference. The
// label's text is built from the format, and the label's own font is then set from the styles
// parsed out of that text, which keeps the words and the drawing in agreement.
void NoteWindowStyles::SetFontSizeStyle()
{
    QLabel* label = m_window.controls().currentFontSizeStyle;
    if (!label) {
        return;
    }
    const QTextCharFormat format = TextStyleCommands::effectiveFormat(notes());
    const QString text = TextStyleCommands::labelText(format);
    if (label->text() != text) {
        label->setText(text);
    }
    // Text without a colour of its own has no foreground brush; it counts as black, whatever the
    // palette says.
    const QColor color = format.foreground().style() == Qt::NoBrush ? QColor(Qt::black) : format.foreground().color();
    if (label->palette().color(QPalette::WindowText) != color) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, color);
        label->setPalette(palette);
    }
    const TextStyleCommands::Styles styles = TextStyleCommands::stylesInLabel(text);
    QFont font = label->font();
    if (font.bold() != styles.bold || font.italic() != styles.italic || font.underline() != styles.underline) {
        font.setBold(styles.bold);
        font.setItalic(styles.italic);
        font.setUnderline(styles.underline);
        label->setFont(font);
    }
}

void NoteWindowStyles::toolbarKey(const QString& key)
{
    // Case is ignored, so "Font" and "font" are the same key. Other keys do nothing here;
    // NoteWindowTextTools listens to the same signal for its own.
    if (key.compare(QLatin1String("font"), Qt::CaseInsensitive) == 0) {
        m_turns->ask([this] { FontButton(); });
    } else if (key.compare(QLatin1String("style"), Qt::CaseInsensitive) == 0) {
        m_turns->ask([this] { StyleButton(); });
    }
}

bool NoteWindowStyles::opening() const
{
    return m_turns->opening();
}

void NoteWindowStyles::FontButton()
{
    QMenu* menu = m_window.application().FontMenu;
    if (!menu || !answersStyleCommands()) {
        return;
    }
    // The marks stay on the shared menu, so the menu bar shows them too. The
    // chosen item applies itself to the front window, which is this one.
    FontMenus::refreshMarks(*menu, &notes(), FontMenus::Mark::Font);
    m_turns->run(*menu, [this, menu] { return m_popUp(*menu); });
}

void NoteWindowStyles::StyleButton()
{
    if (!answersStyleCommands()) {
        return;
    }
    // Built for this one press and kept until the function ends, because the chosen action belongs
    // to the menu and is still read by apply.
    const std::unique_ptr<QMenu> menu(NoteStyleMenu::BuildCMForStyles(notes()));
    if (QAction* chosen = m_turns->run(*menu, [this, &menu] { return m_popUp(*menu); })) {
        NoteStyleMenu::apply(*chosen, *this);
    }
}

const QList<MenuCommand>& NoteWindowStyles::commands()
{
    static const QList<MenuCommand> commands {
        MenuCommand::TextStylesPlain,
        MenuCommand::TextStylesBold,
        MenuCommand::TextStylesItalic,
        MenuCommand::TextStylesUnderline,
        MenuCommand::TextStylesBigger,
        MenuCommand::TextStylesSmaller,
        MenuCommand::TextUseDefaultFormatforLastPaste,
        MenuCommand::TextSetSelectiontoDefaultStyle,
    };
    return commands;
}

bool NoteWindowStyles::answersMenuCommand(MenuCommand command) const
{
    return commands().contains(command);
}

// The cases must match the list in commands(): an item listed there without a case here would be
// answered but not run. True means the item was taken, even if the command found nothing to
// change.
bool NoteWindowStyles::handleMenuCommand(MenuCommand command)
{
    switch (command) {
    // Named as the main window names them: "Undo Make Bold".
    case MenuCommand::TextStylesPlain:
        FormatStyle(TextStyle::Plain);
        return true;
    case MenuCommand::TextStylesBold:
        FormatStyle(TextStyle::Bold);
        return true;
    case MenuCommand::TextStylesItalic:
        FormatStyle(TextStyle::Italic);
        return true;
    case MenuCommand::TextStylesUnderline:
        FormatStyle(TextStyle::Underline);
        return true;
    case MenuCommand::TextStylesBigger:
        StepFontSize(1);
        return true;
    case MenuCommand::TextStylesSmaller:
        StepFontSize(-1);
        return true;
    case MenuCommand::TextUseDefaultFormatforLastPaste:
        SetLastPasteToDefaultStyle();
        return true;
    case MenuCommand::TextSetSelectiontoDefaultStyle:
        SetSelectionToDefaultStyle();
        return true;
    default:
        return false;
    }
}

void NoteWindowStyles::enableMenuItems(MenuBar1& bar)
{
    // The focus must be in the note text itself; with it in the title, the category or a to-do,
    // these items are all off.
    const bool editable
        = answersStyleCommands() && m_window.state().HasFocus.compare(s_notes, Qt::CaseInsensitive) == 0;
    for (const MenuCommand command : commands()) {
        QAction* item = bar.findItem(command);
        if (!item) {
            continue;
        }
        bool enabled = editable;
        if (command == MenuCommand::TextUseDefaultFormatforLastPaste) {
            // With the text focused and editable, nothing selected and no paste remembered, the
            // two default-style items are off and the other six are on.
            enabled = enabled && lastPaste().lastPasteRange().has_value();
        } else if (command == MenuCommand::TextSetSelectiontoDefaultStyle) {
            enabled = enabled && notes().textCursor().hasSelection();
        }
        item->setEnabled(enabled);
    }
}
