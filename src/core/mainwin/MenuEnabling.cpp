/*
 * Turns one snapshot of the main window into a list of verdicts on menu items and submenus,
 * touching no menu itself. The static pass function builds a short-lived Pass, feeds it one rule
 * after another, then takes the collected outcome out of it. Item rules go through Pass::set,
 * which also demands that the command is answered, while submenu rules have no such check. The
 * caller looks verdicts up in the returned outcome by command or submenu. Nothing is kept between
 * runs, so the same snapshot and language give the same outcome.
 */
#include "core/mainwin/MenuEnabling.h"

namespace {

class Pass
{
public:
    explicit Pass(const MenuEnabling::State& state)
        : m_state(state)
    {
    }

    // The rule's verdict, held back while no one answers the command.
    MenuEnabling::Item& set(MenuCommand command, bool enabled)
    {
        // The returned reference points into a growing vector, so it holds only until the next set
        // call, which may move the items. Finish the caption and the check mark before setting
        // another command.
        m_outcome.items.push_back({ command, enabled && m_state.answered.contains(command), std::nullopt, QString() });
        return m_outcome.items.back();
    }
    void setSubmenu(MenuEnabling::Submenu submenu, std::optional<bool> enabled, const QString& caption = QString())
    {
        // Stored as given: unlike set, nothing here looks at the answered commands, so a submenu
        // that depends on them must have that worked into its enabled value.
        m_outcome.submenus.push_back({ submenu, enabled, caption });
    }
    bool answersAny(std::initializer_list<MenuCommand> commands) const
    {
        for (const MenuCommand command : commands) {
            if (m_state.answered.contains(command)) {
                return true;
            }
        }
        return false;
    }
    // Moves the lists out, so this is the last call on a Pass.
    MenuEnabling::Outcome take() { return std::move(m_outcome); }

private:
    // Held by reference: the state must outlive the Pass, as it does within one run.
    const MenuEnabling::State& m_state;
    MenuEnabling::Outcome m_outcome;
};

} // namespace

MenuEnabling::Outcome MenuEnabling::pass(const State& s)
{
    Pass pass(s);
    const bool selected = s.selectedRows > 0;
    // Each command reads the same notes as it acts on: the selected rows'
    // notes, or for the commands on the one shown note those or the preview's.
    const bool rows = s.rowNotes > 0;
    // Differs from rows when no row is selected but the preview still shows a note: acting is then
    // true and rows false.
    const bool acting = s.notesActedOn > 0;
    // Commands on the notes themselves, which the to-do view's rows are not.
    const bool onNotes = rows && !s.loading && !s.toDoView;

    pass.set(MenuCommand::FileClose, false);
    pass.set(MenuCommand::EditPreferences, !s.preferencesShown);
    pass.set(MenuCommand::FilePageSetup, true);
    if (s.toDoView) {
        pass.set(MenuCommand::ViewSortDetails, false);
    } else {
        pass.set(MenuCommand::ViewSortDetails, true).caption = sortDetailsCaption(s.detailsDateColumn);
    }
    pass.set(MenuCommand::FileNew, !s.loading);
    pass.set(MenuCommand::FileNewToDo, acting && s.noteShown && !s.loading && !s.shownNoteInWindow);
    // Each is offered while some group row would change by it; so is each with no group row at all.
    const bool expandAll = s.toDoView && !(s.groupRowExpanded && !s.groupRowCollapsed);
    // With only expanded groups, Expand is off and Collapse on; with only collapsed groups it is
    // the reverse; with a mix of both, or no groups, both are on.
    const bool collapseAll = s.toDoView && !(s.groupRowCollapsed && !s.groupRowExpanded);
    pass.set(MenuCommand::ViewExpandAllToDos, expandAll);
    pass.set(MenuCommand::ViewCollapseAllToDos, collapseAll);
    pass.set(MenuCommand::EditFind, true);
    pass.set(MenuCommand::EditFindAgain, false);
    // Goes by the selected rows themselves, not by the notes read from them, so it can be on while
    // rowNotes is 0.
    pass.set(MenuCommand::FileDuplicate, selected && !s.toDoView);
    pass.set(MenuCommand::FilePrint, true);
    pass.set(MenuCommand::BookmarksEditBookmarks, s.hasBookmarks);
    pass.set(MenuCommand::EditDeleteNote, !s.loading && s.noteShown && acting);
    pass.set(MenuCommand::EditEditNote, rows);
    pass.set(MenuCommand::EditToggleAttachmentFlag, s.attachmentsSelected > 0);

    // The submenu's own enabling is left alone; only the three entries below are switched. Its
    // caption is set on every run, and falls back to the singular when the commands do not apply.
    pass.setSubmenu(Submenu::ChangeStatusTo, std::nullopt, changeStatusCaption(onNotes ? s.rowNotes : 1));
    for (const MenuCommand status :
         { MenuCommand::ChangeStatusToOpen, MenuCommand::ChangeStatusToClosed, MenuCommand::ChangeStatusToOther }) {
        pass.set(status, onNotes);
    }
    // Disabled, it keeps its last caption.
    Item& toggleFlag = pass.set(MenuCommand::EditToggleFlag, onNotes);
    if (onNotes) {
        toggleFlag.caption = toggleFlagCaption(s.rowNotes);
    }

    // Without a label the caption stays empty, which leaves the menu's present text standing. The
    // label "Typing" gives "Undo Typing".
    pass.set(MenuCommand::EditUndo, true).caption = s.undoLabel.isEmpty() ? QString() : undoCaption(s.undoLabel);
    pass.set(MenuCommand::EditRedo, true);
    pass.set(MenuCommand::EditCategoryTitleChange, !s.toDoView);
    // Loading does not matter. The command shows the preview's note, which
    // stays shown when a refill leaves no row selected.
    pass.set(MenuCommand::FileGetInfo, acting);

    const bool attaching = !s.loading && s.noteShown;
    const std::initializer_list<MenuCommand> attachItems
        = { MenuCommand::FileAttachDel, MenuCommand::FileAttachACopy, MenuCommand::FileAttachAnAlias };
    pass.set(MenuCommand::FileSave, !s.loading && s.noteDirty);
    // The main window's note is always the one in the index: nothing to update or copy.
    pass.set(MenuCommand::FileUpdateExistingNote, false);
    pass.set(MenuCommand::FileSaveAsNewNote, false);
    pass.set(MenuCommand::FileSaveAttachment, !s.loading && s.attachmentCurrentRow);
    // The submenu opens only if at least one of its three entries could be enabled. The two
    // new-document commands below are not counted.
    pass.setSubmenu(Submenu::FileAttachments, attaching && pass.answersAny(attachItems));
    for (const MenuCommand command : attachItems) {
        pass.set(command, attaching);
    }
    pass.set(MenuCommand::CreateAttachmentNewExcelfile, attaching);
    pass.set(MenuCommand::CreateAttachmentNewWordfile, attaching);
    pass.set(MenuCommand::FileShowAttachmentFolder, !s.loading && s.previewPathShown);

    for (const MenuCommand style :
         { MenuCommand::TextStylesBold, MenuCommand::TextStylesUnderline, MenuCommand::TextStylesItalic }) {
        pass.set(style, s.notesTextFocused);
    }
    pass.setSubmenu(Submenu::TextFont, s.notesTextFocused);
    pass.setSubmenu(Submenu::TextSize, s.notesTextFocused);

    pass.set(MenuCommand::IndexReloadCurrentIndex, !s.loading);
    pass.set(MenuCommand::RebuildIndexFile, !s.loading);
    pass.set(MenuCommand::RebuildIndexandNotes, !s.loading);

    pass.set(MenuCommand::HistoryBackward, s.historyExists && s.canGoBack);
    pass.set(MenuCommand::HistoryForward, s.historyExists && s.canGoForward);
    pass.set(MenuCommand::HistoryClearHistory, s.historyExists && s.hasHistoryEntries);
    // Anything but "a", an empty setting included, counts as chronological, so exactly one of the
    // two sort items is checked.
    const bool alphabetical = s.historySort == QLatin1String("a");
    pass.set(MenuCommand::SortChronologically, true).checked = !alphabetical;
    pass.set(MenuCommand::SortAlphabetically, true).checked = alphabetical;

    pass.set(MenuCommand::FileExport, rows && !s.toDoView);
    Item& iPod = pass.set(MenuCommand::FileUpdateiPod, !s.iPodVolume.isEmpty() && !s.loading);
    // Tests the item's final state rather than the rule, so the volume's name appears only when
    // the command is also answered. With a volume set but nobody answering, the caption is "Update
    // Pages".
    iPod.caption = iPod.enabled ? tr("Update \"%1\"").arg(s.iPodVolume) : tr("Update Pages");

    Outcome outcome = pass.take();
    outcome.historySort = alphabetical ? QStringLiteral("a") : QStringLiteral("c");
    return outcome;
}

// Searches to the end, so the last verdict on a command would win if it were set twice. The
// pointer leads into this outcome's own list and must not be used after the outcome is gone or its
// items change.
const MenuEnabling::Item* MenuEnabling::Outcome::item(MenuCommand command) const
{
    const Item* found = nullptr;
    for (const Item& item : items) {
        if (item.command == command) {
            found = &item;
        }
    }
    return found;
}

const MenuEnabling::SubmenuItem* MenuEnabling::Outcome::submenu(Submenu which) const
{
    for (const SubmenuItem& item : submenus) {
        if (item.submenu == which) {
            return &item;
        }
    }
    return nullptr;
}

// These strings are lookup keys, not captions, so they are not translated. A value outside the
// enumeration gives an empty string.
QString MenuEnabling::nameOf(Submenu submenu)
{
    switch (submenu) {
    case Submenu::FileAttachments:
        return QStringLiteral("FileAttMenuItem");
    case Submenu::ChangeStatusTo:
        return QStringLiteral("EditChangeStatusTo");
    case Submenu::TextFont:
        return QStringLiteral("TextStylesFont");
    case Submenu::TextSize:
        return QStringLiteral("TextStylesSize");
    }
    return QString();
}

QString MenuEnabling::undoCaption(const QString& label)
{
    return tr("Undo %1").arg(label);
}

// The caption offers the date the table is not showing: column 1, modification dates, offers
// sorting by creation. Another column gives an empty caption, which changes nothing.
QString MenuEnabling::sortDetailsCaption(int detailsDateColumn)
{
    switch (detailsDateColumn) {
    case 1:
        return tr("Sort Details by Date Created");
    case 2:
        return tr("Sort Details by Last Modified Date");
    default:
        return QString();
    }
}

// A count of 0 reads as singular, like 1.
QString MenuEnabling::toggleFlagCaption(int selectedRows)
{
    return selectedRows > 1 ? tr("Toggle Flags") : tr("Toggle Flag");
}

QString MenuEnabling::changeStatusCaption(int selectedRows)
{
    return selectedRows > 1 ? tr("Change Statuses to") : tr("Change Status to");
}
