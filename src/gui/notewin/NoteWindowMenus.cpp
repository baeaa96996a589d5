#include "gui/notewin/NoteWindowMenus.h"

#include "core/notewin_base/DirtyComparison.h"
#include "core/notewin_base/SaveInteraction.h"
#include "gui/app/App.h"
#include "gui/app/PageSetupDialogs.h"
#include "gui/attachments/AttachmentContextMenu.h"
#include "gui/attachments/AttachmentMenuCommands.h"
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

namespace {

// The items the window answers itself, whatever its state.
const QStringList& ownCommands()
{
    static const QStringList names = {
        QStringLiteral("FileNew"),
        QStringLiteral("FileClose"),
        QStringLiteral("FileSave"),
        QStringLiteral("FileSaveAsNewNote"),
        QStringLiteral("FileUnlockNotes"),
        QStringLiteral("EditUndo"),
        QStringLiteral("EditRedo"),
        QStringLiteral("EditToggleFlag"),
        QStringLiteral("ChangeStatusToOpen"),
        QStringLiteral("ChangeStatusToClosed"),
        QStringLiteral("ChangeStatusToOther"),
        QStringLiteral("ViewToggleToolbar"),
        QStringLiteral("ViewToggleNoteWindowHeader"),
        QStringLiteral("ViewSetWindowStyle"),
    };
    return names;
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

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
            connect(bar, &NoteWinToolBar::keyClicked, attachmentMenus, [bar, attachmentMenus](const QString& key) {
                if (key != QLatin1String("attach")) {
                    return;
                }
                QAction* attach = bar->button(QStringLiteral("Attach"));
                const QWidget* button = attach ? bar->widgetForAction(attach) : nullptr;
                attachmentMenus->showAttachPopUp(button ? button->mapToGlobal(button->rect().bottomLeft())
                                                        : bar->mapToGlobal(QPoint()));
            });
        }
    }
}

NoteWindowMenus::~NoteWindowMenus() = default;

void NoteWindowMenus::addPart(MenuCommandTarget* part)
{
    if (part) {
        m_parts.push_back(part);
    }
}

void NoteWindowMenus::setFindInNote(FindInNote* finder)
{
    m_finder = finder;
}

void NoteWindowMenus::setLastPasteText(std::function<QString()> lastPasteText)
{
    m_lastPasteText = std::move(lastPasteText);
}

void NoteWindowMenus::setBeeper(std::function<void()> beeper)
{
    m_beep = std::move(beeper);
}

MenuCommandTarget* NoteWindowMenus::partFor(const QString& name) const
{
    for (MenuCommandTarget* part : m_parts) {
        if (part->answersMenuCommand(name)) {
            return part;
        }
    }
    return nullptr;
}

bool NoteWindowMenus::answersOwn(const QString& name) const
{
    if (ownCommands().contains(name)) {
        return true;
    }
    // The find field works once a find drives it.
    if (name == QLatin1String("EditFind") || name == QLatin1String("EditFindAgain")) {
        return !m_finder.isNull();
    }
    // Page setup serves printing and comes with it.
    if (name == QLatin1String("FilePageSetup")) {
        return partFor(QStringLiteral("FilePrint")) != nullptr;
    }
    return false;
}

bool NoteWindowMenus::isAnswered(const QString& name) const
{
    return partFor(name) || answersOwn(name);
}

bool NoteWindowMenus::answersMenuCommand(const QString& name) const
{
    return isAnswered(name);
}

bool NoteWindowMenus::handleMenuCommand(const QString& name)
{
    if (MenuCommandTarget* part = partFor(name)) {
        return part->handleMenuCommand(name);
    }
    return answersOwn(name) && runOwn(name);
}

bool NoteWindowMenus::runOwn(const QString& name)
{
    if (name == QLatin1String("FileClose")) {
        // The closing asks about unsaved changes itself; the application's
        // Close runs after it.
        m_window.close();
        return false;
    }
    if (name == QLatin1String("FileNew")) {
        _FileNew_Action();
    } else if (name == QLatin1String("FileSave")) {
        m_window.TB_Action(QStringLiteral("save"));
    } else if (name == QLatin1String("FileSaveAsNewNote")) {
        _FileSaveAsNewNote_Action();
    } else if (name == QLatin1String("FileUnlockNotes")) {
        _FileUnlockNotes_Action();
    } else if (name == QLatin1String("FilePageSetup")) {
        _FilePageSetup_Action();
    } else if (name == QLatin1String("EditUndo") || name == QLatin1String("EditRedo")) {
        undoInFocus(name == QLatin1String("EditRedo"));
    } else if (name == QLatin1String("EditFind")) {
        _EditFind_Action();
    } else if (name == QLatin1String("EditFindAgain")) {
        _EditFindAgain_Action();
    } else if (name == QLatin1String("EditToggleFlag")) {
        _EditToggleFlag_Action();
    } else if (name.startsWith(QLatin1String("ChangeStatusTo"))) {
        static const QStringList statuses
            = { QStringLiteral("Open"), QStringLiteral("Closed"), QStringLiteral("Other") };
        m_window.ChangeStatusMenuHandler(int(statuses.indexOf(name.mid(14))));
    } else if (name == QLatin1String("ViewToggleToolbar")) {
        m_window.ToggleToolbar(0);
        m_window.SetToolbarHeaderStateFlag();
    } else if (name == QLatin1String("ViewToggleNoteWindowHeader")) {
        m_window.ToggleNoteHeader(0);
        m_window.SetToolbarHeaderStateFlag();
    } else if (name == QLatin1String("ViewSetWindowStyle")) {
        _ViewSetWindowStyle_Action();
    }
    return true;
}

void NoteWindowMenus::enableMenuItems(MenuBar1& bar)
{
    for (MenuCommandTarget* part : m_parts) {
        part->enableMenuItems(bar);
    }
    // Enabling needs someone to answer the item; disabling is always done.
    const auto set = [&](const char* name, bool on) {
        const QString item = QLatin1String(name);
        if (QAction* action = bar.findItem(item)) {
            action->setEnabled(on && isAnswered(item));
        }
    };
    const auto caption = [&](const char* name, const QString& text) {
        if (QAction* action = bar.findItem(QLatin1String(name))) {
            action->setText(text);
        }
    };
    const NoteWindowControls& c = m_window.controls();
    const NoteWindowState& state = m_window.state();

    set("FileClose", true);
    const QWidget* preferences = m_window.application().GetWindowByTitle(QStringLiteral("Preferences"), true);
    set("EditPreferences", !preferences);
    if (!state.shown.CurrentFilePath.isEmpty()) {
        for (const char* name :
             { "FileSaveAsNewNote", "FileShowAttachmentFolder", "FileAttachACopy", "FileAttachAnAlias" }) {
            set(name, true);
        }
    }
    const int selectedAttachments = int(c.AttListBox->selectedRowNumbers().size());
    if (selectedAttachments > 0) {
        set("FileSaveAttachment", true);
    }
    QAction* saveButton = m_window.toolBar() ? m_window.toolBar()->button(QStringLiteral("Save")) : nullptr;
    if (state.shown.isNoteDirty) {
        set("FileSave", true);
    }
    if (saveButton) {
        saveButton->setEnabled(state.shown.isNoteDirty);
    }
    const int findStart = m_finder ? m_finder->FindInNote_TextStartLoc() : state.FindInNote_TextStartLoc;
    set("EditFindAgain", findStart > 1);
    set("FileAttachDel", true);
    caption("ViewToggleNoteWindowHeader", c.theCategory->isHidden() ? tr("Show Header") : tr("Hide Header"));
    caption("ViewToggleToolbar", c.NoteWinToolBar1->isHidden() ? tr("Show Toolbar") : tr("Hide Toolbar"));
    set("EditToggleAttachmentFlag", selectedAttachments > 0);
    for (const char* name : { "EditUndo", "EditRedo", "FilePrint" }) {
        set(name, true);
    }
    const QString lastPaste = m_lastPasteText ? m_lastPasteText() : QString();
    set("TextUseDefaultFormatforLastPaste",
        !lastPaste.isEmpty() && m_window.notesText().contains(lastPaste, Qt::CaseInsensitive));
    set("TextSetSelectiontoDefaultStyle", c.theNotes->textCursor().hasSelection());
    const QWidget* focus = m_window.focusWidget();
    const bool textFocus = focus && sameName(focus->objectName(), QStringLiteral("theNotes"));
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
    if (QMenu* statuses = bar.findMenu(QStringLiteral("EditChangeStatusTo"))) {
        statuses->menuAction()->setEnabled(true);
    }
}

void NoteWindowMenus::_FileNew_Action()
{
    m_window.NewNote(nullptr, m_window.categoryText(), m_window.titleText(), qMax(0, m_window.selectedStatus()));
}

void NoteWindowMenus::_FileSaveAsNewNote_Action()
{
    if (!m_window.services().save) {
        return;
    }
    const QPointer<NoteWindow> window(&m_window);
    const SaveOutcome result = m_window.saveView().save(SaveInteraction::SaveAsNewFromMenu);
    if (!window) {
        return;
    }
    // Only a save that wrote the copy marks this window clean.
    if (result.isSaved()) {
        m_window.editing().SetDirtyNote(DirtyComparison::Clear, QStringLiteral("FileSaveAsNewNote"), QString());
    }
    // A refused or cancelled save holds no copy, and nothing opens.
    const NoteWindow::Services& services = m_window.services();
    if (result.duplicate && services.editNote) {
        services.editNote(*result.duplicate);
    }
}

void NoteWindowMenus::_FileUnlockNotes_Action()
{
    const NoteWindow::Services& services = m_window.services();
    const QString refused = services.unlockRefusal ? services.unlockRefusal() : QString();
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
    if (services.requestUnlock) {
        services.requestUnlock([](bool) {});
    }
}

void NoteWindowMenus::_FilePageSetup_Action()
{
    QString& pageSetup = m_window.state().PageSetup;
    if (const std::optional<QString> confirmed = m_window.application().pageSetupDialogs().showPageSetup(pageSetup)) {
        pageSetup = *confirmed;
    }
}

void NoteWindowMenus::undoInFocus(bool redo)
{
    NoteWindowUndo& steps = m_window.undoSteps();
    if (!(redo ? steps.redo() : steps.undo())) {
        m_beep();
    }
}

void NoteWindowMenus::_EditFind_Action()
{
    QLineEdit* field = m_window.controls().SearchFieldContainer1->field();
    field->setFocus(Qt::ShortcutFocusReason);
    field->setCursorPosition(int(field->text().size()));
}

void NoteWindowMenus::_EditFindAgain_Action()
{
    if (m_finder) {
        m_finder->find(m_window.controls().SearchFieldContainer1->GetText());
    }
}

void NoteWindowMenus::_EditToggleFlag_Action()
{
    // A click, so the box's own change handling follows.
    m_window.controls().theFlagged->click();
}

void NoteWindowMenus::_ViewSetWindowStyle_Action()
{
    const NoteWindowControls& c = m_window.controls();
    const QString look = toolbarHeaderState(!c.NoteWinToolBar1->isHidden(), !c.theCategory->isHidden());
    m_window.application().DefaultNoteWindowToolbarHeaderState = look;
    const NoteWindow::Services& services = m_window.services();
    if (services.toolbarHeaderStateChosen) {
        services.toolbarHeaderStateChosen(look);
    }
}

QString NoteWindowMenus::toolbarHeaderState(bool toolbarShown, bool headerShown)
{
    return QStringLiteral("%1,%2").arg(toolbarShown ? 1 : -1).arg(headerShown ? 1 : -1);
}

bool NoteWindowMenus::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_window && event->type() == QEvent::ShortcutOverride) {
        if (MenuBar1* bar = m_window.application().menuBar()) {
            bar->refreshEnabling();
        }
    }
    return QObject::eventFilter(watched, event);
}
