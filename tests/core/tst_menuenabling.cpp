#include "core/mainwin/MenuEnabling.h"

#include <QTest>

using State = MenuEnabling::State;
using Commands = QList<MenuCommand>;
// Lets a State be a column of test data; it has to stand outside the namespaces and before the
// first use as a column.
Q_DECLARE_METATYPE(MenuEnabling::State)

namespace {

QSet<MenuCommand> everyCommand()
{
    QSet<MenuCommand> commands;
    // Counts on the values of MenuCommand running from 0 to WindowMain without a gap. A command
    // placed after WindowMain would be missing from the set and count as unanswered.
    for (int i = 0; i <= int(MenuCommand::WindowMain); ++i) {
        commands.insert(MenuCommand(i));
    }
    return commands;
}

// The index loaded, nothing selected, every command answered.
State idle()
{
    State s;
    s.answered = everyCommand();
    s.historyExists = true;
    s.historySort = QStringLiteral("c");
    return s;
}

// Rows of notes selected in the details table, the first the note the preview shows.
State selected(int rows, State s = idle())
{
    // The three counts agree here; rows about a disagreement overwrite some of them afterwards.
    // selected(0) still has a note shown, which is the case of a preview without a selected row.
    s.selectedRows = rows;
    s.rowNotes = rows;
    s.notesActedOn = rows;
    s.noteShown = true;
    s.previewPathShown = true;
    return s;
}

// The two flags are independent: both set means that some groups are open and some closed, neither
// set that there is no group row.
State toDoView(bool expanded, bool collapsed)
{
    State s = selected(1);
    s.toDoView = true;
    s.groupRowExpanded = expanded;
    s.groupRowCollapsed = collapsed;
    return s;
}

// Sets what would otherwise enable saving, attachment and iPod commands, so that loading alone
// accounts for their being disabled.
State loading()
{
    State s = selected(1);
    s.loading = true;
    s.noteDirty = true;
    s.attachmentsSelected = 1;
    s.attachmentCurrentRow = true;
    s.iPodVolume = QStringLiteral("Pod");
    return s;
}

// The state is taken by value, so the change reaches only the copy and the base state can be used
// again.
template <typename Change> State with(State s, Change change)
{
    change(s);
    return s;
}

// The captions the bar shows after these passes, from the bar's own: a pass
// that leaves a caption alone keeps the one before.
struct Bar
{
    QHash<MenuCommand, QString> captions = {
        { MenuCommand::EditToggleFlag, QStringLiteral("Toggle Flag") },
        { MenuCommand::EditUndo, QStringLiteral("&Undo") },
        { MenuCommand::ViewSortDetails, QStringLiteral("Show Date Created in Details") },
    };
    // Written with a capital "To", while the passes give "to", so a test sees whether a pass has
    // set it.
    QString statusCaption = QStringLiteral("Change Status To");
    MenuEnabling::Outcome last;

    void run(const State& state)
    {
        last = MenuEnabling::pass(state);
        for (const MenuEnabling::Item& item : last.items) {
            // An empty caption is no new text but a request to leave the present one.
            if (!item.caption.isEmpty()) {
                captions[item.command] = item.caption;
            }
        }
        // submenu() returns a pointer that may be null, so it is tested before its caption is
        // read.
        const MenuEnabling::SubmenuItem* statuses = last.submenu(MenuEnabling::Submenu::ChangeStatusTo);
        if (statuses && !statuses->caption.isEmpty()) {
            statusCaption = statuses->caption;
        }
    }
};

} // namespace

class TestMenuEnabling : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void enabling_data();
    void enabling();
    void captions_data();
    void captions();
    void unansweredStayDisabled();
    void expandCollapse_data();
    void expandCollapse();
    void historySort_data();
    void historySort();
    void submenus();
};

// A row names only the commands its state is about; the rest are left unchecked, so a missing
// command says nothing about how it behaves.
void TestMenuEnabling::enabling_data()
{
    QTest::addColumn<State>("state");
    QTest::addColumn<Commands>("enabled");
    QTest::addColumn<Commands>("disabled");

    using C = MenuCommand;
    // clang-format off
    QTest::newRow("no selection") << idle()
        << Commands{ C::FileNew, C::EditFind, C::FilePrint, C::FilePageSetup, C::EditUndo, C::EditRedo,
                     C::EditPreferences, C::EditCategoryTitleChange, C::ViewSortDetails, C::SortChronologically,
                     C::SortAlphabetically }
        << Commands{ C::FileClose, C::EditFindAgain, C::FileSaveAsNewNote, C::FileUpdateExistingNote,
                     C::FileNewToDo, C::FileDuplicate, C::FileGetInfo, C::EditEditNote, C::FileExport,
                     C::EditDeleteNote, C::EditToggleFlag, C::ChangeStatusToOpen, C::ChangeStatusToClosed,
                     C::ChangeStatusToOther, C::ViewExpandAllToDos, C::ViewCollapseAllToDos, C::FileSave,
                     C::FileAttachDel, C::FileShowAttachmentFolder, C::FileUpdateiPod, C::HistoryBackward,
                     C::HistoryForward, C::HistoryClearHistory, C::BookmarksEditBookmarks, C::TextStylesBold };
    // The note has no edits and no attachment is selected, hence no saving of either; compare the
    // row with edits below.
    QTest::newRow("one note selected") << selected(1)
        << Commands{ C::FileNewToDo, C::FileDuplicate, C::FileGetInfo, C::EditEditNote, C::FileExport,
                     C::EditDeleteNote, C::EditToggleFlag, C::ChangeStatusToOpen, C::ChangeStatusToClosed,
                     C::ChangeStatusToOther, C::FileAttachDel, C::FileAttachACopy, C::FileAttachAnAlias,
                     C::CreateAttachmentNewWordfile, C::FileShowAttachmentFolder, C::IndexReloadCurrentIndex,
                     C::RebuildIndexFile, C::RebuildIndexandNotes }
        << Commands{ C::FileClose, C::FileSave, C::FileSaveAttachment, C::EditToggleAttachmentFlag,
                     C::FileSaveAsNewNote, C::FileUpdateExistingNote };
    // Commands that read or open a note stay on during a load, those that change notes,
    // attachments or the index go off, although the state has edits and a selected attachment.
    QTest::newRow("loading") << loading()
        << Commands{ C::FileGetInfo, C::EditEditNote, C::FileDuplicate, C::FileExport, C::EditFind,
                     C::EditToggleAttachmentFlag }
        << Commands{ C::FileNew, C::FileNewToDo, C::EditDeleteNote, C::IndexReloadCurrentIndex,
                     C::RebuildIndexFile, C::RebuildIndexandNotes, C::FileSave, C::FileUpdateExistingNote,
                     C::FileSaveAsNewNote, C::FileSaveAttachment, C::FileAttachDel, C::FileAttachACopy,
                     C::FileAttachAnAlias, C::CreateAttachmentNewExcelfile, C::CreateAttachmentNewWordfile,
                     C::FileShowAttachmentFolder, C::EditToggleFlag, C::ChangeStatusToOpen,
                     C::ChangeStatusToClosed, C::ChangeStatusToOther, C::FileUpdateiPod };
    // The four fields set here turn on saving, the attachment commands and the iPod item. Saving
    // as a new note and updating an existing one stay off even with unsaved edits.
    QTest::newRow("edits, attachment row, iPod")
        << with(selected(1), [](State& s) { s.noteDirty = true; s.attachmentsSelected = 2; s.attachmentCurrentRow = true;
                                            s.iPodVolume = QStringLiteral("Pod"); })
        << Commands{ C::FileSave, C::FileSaveAttachment, C::EditToggleAttachmentFlag, C::FileUpdateiPod }
        << Commands{ C::FileSaveAsNewNote, C::FileUpdateExistingNote };
    // A row is selected as in the one-note row, yet duplicating, exporting, flags and statuses are
    // off: the view itself rules them out.
    QTest::newRow("to-do view") << toDoView(true, true)
        << Commands{ C::FileNewToDo, C::FileGetInfo, C::EditEditNote, C::EditDeleteNote }
        << Commands{ C::FileDuplicate, C::FileExport, C::EditCategoryTitleChange, C::EditToggleFlag,
                     C::ChangeStatusToOpen, C::ChangeStatusToClosed, C::ChangeStatusToOther, C::ViewSortDetails };
    // With no row selected the commands act on the note the preview shows.
    QTest::newRow("note shown, none selected") << with(selected(0), [](State& s) { s.notesActedOn = 1; })
        << Commands{ C::EditDeleteNote, C::FileGetInfo, C::FileNewToDo }
        << Commands{ C::EditEditNote, C::EditToggleFlag, C::FileExport, C::FileDuplicate };
    // Tells the commands that go by the selected row, editing and flags, from those that need a
    // shown note, such as deleting and attaching.
    QTest::newRow("selected row, no note shown") << with(selected(1), [](State& s) { s.noteShown = false; })
        << Commands{ C::EditEditNote, C::EditToggleFlag }
        << Commands{ C::EditDeleteNote, C::FileNewToDo, C::FileAttachDel };
    // The preview shows a note that no selected row names: nothing acts on either.
    QTest::newRow("preview and rows disagree") << with(selected(1), [](State& s) { s.rowNotes = 0; s.notesActedOn = 0; })
        << Commands{ C::FileDuplicate }
        << Commands{ C::EditEditNote, C::EditDeleteNote, C::FileExport, C::FileNewToDo, C::EditToggleFlag,
                     C::ChangeStatusToOpen, C::FileGetInfo };
    // The counterpart of the row with a shown note and no selection: without the note, deleting,
    // information and the new to-do go off too.
    QTest::newRow("no row, no note shown") << idle()
        << Commands{}
        << Commands{ C::EditEditNote, C::EditDeleteNote, C::FileExport, C::FileNewToDo, C::FileGetInfo };
    // The same selection as in the one-note row; the window of its own takes away the new to-do
    // but not editing.
    QTest::newRow("shown note in its own window") << with(selected(1), [](State& s) { s.shownNoteInWindow = true; })
        << Commands{ C::EditEditNote }
        << Commands{ C::FileNewToDo };
    // The style commands go by the focus in the note text and need no selected note; the first row
    // has Bold disabled without it.
    QTest::newRow("note text focused") << with(idle(), [](State& s) { s.notesTextFocused = true; })
        << Commands{ C::TextStylesBold, C::TextStylesUnderline, C::TextStylesItalic }
        << Commands{};
    QTest::newRow("preferences shown") << with(idle(), [](State& s) { s.preferencesShown = true; })
        << Commands{}
        << Commands{ C::EditPreferences };
    // Only going back is possible in this state, so the forward command shows that the two
    // directions are judged separately.
    QTest::newRow("history and bookmarks") << with(idle(), [](State& s) { s.canGoBack = true; s.hasHistoryEntries = true;
                                                                          s.hasBookmarks = true; })
        << Commands{ C::HistoryBackward, C::HistoryClearHistory, C::BookmarksEditBookmarks }
        << Commands{ C::HistoryForward };
    // The flags for going back and forward are set on purpose: without a history they must not
    // count. The two sort commands don't depend on it.
    QTest::newRow("no history kept") << with(idle(), [](State& s) { s.historyExists = false; s.canGoBack = true;
                                                                    s.canGoForward = true; s.hasHistoryEntries = true; })
        << Commands{ C::SortChronologically, C::SortAlphabetically }
        << Commands{ C::HistoryBackward, C::HistoryForward, C::HistoryClearHistory };
    // clang-format on
}

void TestMenuEnabling::enabling()
{
    QFETCH(State, state);
    QFETCH(Commands, enabled);
    QFETCH(Commands, disabled);

    const MenuEnabling::Outcome outcome = MenuEnabling::pass(state);
    for (const MenuCommand command : enabled) {
        // item() gives null for a command the outcome does not list, so the pointer is tested
        // first. The failure message is the command's number in the enum.
        const MenuEnabling::Item* item = outcome.item(command);
        QVERIFY2(item && item->enabled, qPrintable(QString::number(int(command))));
    }
    for (const MenuCommand command : disabled) {
        const MenuEnabling::Item* item = outcome.item(command);
        // A command that is missing from the outcome fails here too; being absent does not count
        // as being disabled.
        QVERIFY2(item && !item->enabled, qPrintable(QString::number(int(command))));
    }
}

// Each row plays its passes in order through one Bar. The caption is what has built up by the end,
// while the enabled state is that of the last pass.
void TestMenuEnabling::captions_data()
{
    QTest::addColumn<QList<State>>("passes");
    QTest::addColumn<MenuCommand>("command");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("statusCaption");

    const State typing = with(idle(), [](State& s) { s.undoLabel = QStringLiteral("Typing"); });
    const State dates = with(idle(), [](State& s) { s.detailsDateColumn = 2; });
    const State oddDates = with(idle(), [](State& s) { s.detailsDateColumn = 0; });
    const State toDos = toDoView(false, false);
    using C = MenuCommand;
    // clang-format off
    QTest::newRow("one row")            << QList<State>{ selected(1) }              << C::EditToggleFlag << "Toggle Flag"  << true  << "Change Status to";
    QTest::newRow("two rows")           << QList<State>{ selected(2) }              << C::EditToggleFlag << "Toggle Flags" << true  << "Change Statuses to";
    // The second pass leaves the flag caption alone, so the plural stays on a disabled item, but
    // the status caption is set anew to the singular.
    QTest::newRow("two rows then none") << QList<State>{ selected(2), idle() }      << C::EditToggleFlag << "Toggle Flags" << false << "Change Status to";
    // While loading, the two rows don't count: the flag caption stays as the bar began, and the
    // statuses read as for one note.
    QTest::newRow("two rows, loading")  << QList<State>{ with(selected(2), [](State& s) { s.loading = true; }) }
                                                                                    << C::EditToggleFlag << "Toggle Flag"  << false << "Change Status to";
    QTest::newRow("Undo Typing")        << QList<State>{ typing }                   << C::EditUndo << "Undo Typing" << true << "Change Status to";
    // The second state has no undo label, and the pass then gives no caption, so "Undo Typing"
    // outlives the typing.
    QTest::newRow("typing undone")      << QList<State>{ typing, idle() }           << C::EditUndo << "Undo Typing" << true << "Change Status to";
    QTest::newRow("never typed")        << QList<State>{ idle() }                   << C::EditUndo << "&Undo"       << true << "Change Status to";
    QTest::newRow("modified dates")     << QList<State>{ idle() }                   << C::ViewSortDetails << "Sort Details by Date Created"       << true << "Change Status to";
    // The caption offers the other order, not the present one: sorted by creation date, the item
    // offers the modified date.
    QTest::newRow("created dates")      << QList<State>{ dates }                    << C::ViewSortDetails << "Sort Details by Last Modified Date" << true << "Change Status to";
    QTest::newRow("other date column")  << QList<State>{ oddDates }                 << C::ViewSortDetails << "Show Date Created in Details"       << true << "Change Status to";
    // The to-do view disables the item and gives it no caption, so the text from the first pass is
    // still there.
    QTest::newRow("to-do view keeps")   << QList<State>{ dates, toDos }             << C::ViewSortDetails << "Sort Details by Last Modified Date" << false << "Change Status to";
    // clang-format on
}

void TestMenuEnabling::captions()
{
    QFETCH(QList<State>, passes);
    QFETCH(MenuCommand, command);
    QFETCH(QString, caption);
    QFETCH(bool, enabled);
    QFETCH(QString, statusCaption);

    // A new Bar for each row, so that captions don't carry over from one row to the next.
    Bar bar;
    for (const State& state : passes) {
        bar.run(state);
    }
    QCOMPARE(bar.captions.value(command), caption);
    // Makes sure the item exists before the next line reads through the pointer.
    QVERIFY(bar.last.item(command));
    QCOMPARE(bar.last.item(command)->enabled, enabled);
    QCOMPARE(bar.statusCaption, statusCaption);
}

// A feature not built yet answers no command: its items stay disabled in
// every state, and the iPod item reads as when there is none.
void TestMenuEnabling::unansweredStayDisabled()
{
    // Sets up reasons for many commands to be enabled, so that the short list of answered commands
    // is the one thing against them.
    State state = with(selected(2), [](State& s) {
        s.noteDirty = true;
        s.notesTextFocused = true;
        s.hasBookmarks = true;
        s.canGoBack = true;
        s.iPodVolume = QStringLiteral("Pod");
    });
    state.answered = { MenuCommand::FileNew };
    const MenuEnabling::Outcome outcome = MenuEnabling::pass(state);
    for (const MenuEnabling::Item& item : outcome.items) {
        // Checked for the whole outcome and in both directions: FileNew must be on, the others
        // off.
        QCOMPARE(item.enabled, item.command == MenuCommand::FileNew);
    }
    // A volume is named in the state, but with no one to answer the command the caption stays the
    // general one.
    QCOMPARE(outcome.item(MenuCommand::FileUpdateiPod)->caption, QStringLiteral("Update Pages"));
    // The submenu goes off with its commands, although a note is shown.
    QCOMPARE(outcome.submenu(MenuEnabling::Submenu::FileAttachments)->enabled, std::optional<bool>(false));

    // The same state with the commands answered brings the volume's name into the caption, so the
    // difference above comes from the answered set alone.
    state.answered = everyCommand();
    QCOMPARE(MenuEnabling::pass(state).item(MenuCommand::FileUpdateiPod)->caption, QStringLiteral("Update \"Pod\""));
}

// Expand All is off only when the open groups are the only ones, and Collapse All only when the
// closed ones are. With no group row neither condition holds, and both stay on.
void TestMenuEnabling::expandCollapse_data()
{
    QTest::addColumn<State>("state");
    QTest::addColumn<bool>("expandAll");
    QTest::addColumn<bool>("collapseAll");

    // clang-format off
    QTest::newRow("all expanded")  << toDoView(true, false)  << false << true;
    QTest::newRow("all collapsed") << toDoView(false, true)  << true  << false;
    QTest::newRow("mixed")         << toDoView(true, true)   << true  << true;
    QTest::newRow("no group row")  << toDoView(false, false) << true  << true;
    // Both flags are set, yet neither command is offered: outside the to-do view they don't count.
    QTest::newRow("notes view")    << with(selected(1), [](State& s) { s.groupRowExpanded = true; s.groupRowCollapsed = true; })
                                                             << false << false;
    // clang-format on
}

void TestMenuEnabling::expandCollapse()
{
    QFETCH(State, state);
    QFETCH(bool, expandAll);
    QFETCH(bool, collapseAll);

    const MenuEnabling::Outcome outcome = MenuEnabling::pass(state);
    QCOMPARE(outcome.item(MenuCommand::ViewExpandAllToDos)->enabled, expandAll);
    QCOMPARE(outcome.item(MenuCommand::ViewCollapseAllToDos)->enabled, collapseAll);
}

// Only "a" selects the alphabetical order; an empty or unknown setting is replaced by "c", and the
// outcome carries the value to store.
void TestMenuEnabling::historySort_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("alphabetical");

    QTest::newRow("empty becomes c") << ""
                                     << "c" << false;
    QTest::newRow("c") << "c"
                       << "c" << false;
    QTest::newRow("a") << "a"
                       << "a" << true;
    QTest::newRow("unknown becomes c") << "z"
                                       << "c" << false;
}

void TestMenuEnabling::historySort()
{
    QFETCH(QString, setting);
    QFETCH(QString, stored);
    QFETCH(bool, alphabetical);

    State state = idle();
    state.historySort = setting;
    const MenuEnabling::Outcome outcome = MenuEnabling::pass(state);
    QCOMPARE(outcome.historySort, stored);
    // One of the two sort items is checked and the other is not, for each setting in the table.
    QCOMPARE(outcome.item(MenuCommand::SortAlphabetically)->checked, std::optional<bool>(alphabetical));
    QCOMPARE(outcome.item(MenuCommand::SortChronologically)->checked, std::optional<bool>(!alphabetical));
    // A command without a check mark has no value at all, which is not the same as being
    // unchecked.
    QVERIFY(!outcome.item(MenuCommand::EditToggleFlag)->checked.has_value());
}

// The submenus: Attachments by the shown note, Font and Size by the focus; the
// statuses' submenu keeps its enabled state.
void TestMenuEnabling::submenus()
{
    using S = MenuEnabling::Submenu;
    const MenuEnabling::Outcome shown = MenuEnabling::pass(selected(1));
    QCOMPARE(shown.submenu(S::FileAttachments)->enabled, std::optional<bool>(true));
    QCOMPARE(shown.submenu(S::TextFont)->enabled, std::optional<bool>(false));
    QCOMPARE(shown.submenu(S::TextSize)->enabled, std::optional<bool>(false));
    // No value means that the pass has no say in it: the bar must leave the submenu as it is,
    // neither enabling nor disabling it.
    QVERIFY(!shown.submenu(S::ChangeStatusTo)->enabled.has_value());

    // Focus without a selected note, the reverse of the state above, so the three submenus all
    // change sides.
    const MenuEnabling::Outcome focused = MenuEnabling::pass(with(idle(), [](State& s) { s.notesTextFocused = true; }));
    QCOMPARE(focused.submenu(S::FileAttachments)->enabled, std::optional<bool>(false));
    QCOMPARE(focused.submenu(S::TextFont)->enabled, std::optional<bool>(true));
    QCOMPARE(focused.submenu(S::TextSize)->enabled, std::optional<bool>(true));
    // The name is not that of the enumerator: it has "Edit" in front.
    QCOMPARE(MenuEnabling::nameOf(S::ChangeStatusTo), QStringLiteral("EditChangeStatusTo"));
}

// The passes work on plain values, so the tests need no menu bar and no display.
QTEST_GUILESS_MAIN(TestMenuEnabling)
#include "tst_menuenabling.moc"
