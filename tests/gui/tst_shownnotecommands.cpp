#include "core/browser/DetailsColumn.h"
#include "core/deletion/DeleteNotesCommand.h"
#include "core/index/IndexObject.h"
#include "core/mainwin/BrowserRestore.h"
#include "core/notefile/NoteFileWriter.h"
#include "core/security/NoteCipher.h"
#include "gui/app/App.h"
#include "gui/app/SelectedRows.h"
#include "gui/browser/DetailsRows.h"
#include "gui/mainwin/BrowserPane.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowLoading.h"
#include "gui/mainwin/MainWindowLock.h"
#include "gui/menus/MenuBar1.h"
#include "gui/notewin/NoteWindow.h"
#include "gui/ui/controls/QuillmarControls.h"
#include "platform/keystore/MemoryKeyStore.h"
#include "support/BrowserClicks.h"
#include "support/IndexTestNotes.h"
#include "support/MainWindowStart.h"
#include "support/MenuBarItems.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFiles.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

namespace {

const QString s_password = QStringLiteral("correct horse");

struct Note
{
    int status;
    const char* category;
    const char* title;
    const char* name;
};

// A dozen notes in a few categories, Open unless said.
// clang-format off
const Note s_notes[] = {
    { 0, "Work", "Budget", "Budget review" },
    { 0, "Work", "Budget", "Budget draft" },
    { 0, "Work", "Contractors", "Contractors" },
    { 0, "Work", "Meetings", "Monday" },
    { 0, "Home", "Kitchen", "Kitchen" },
    { 0, "Home", "Garden", "Roses" },
    { 0, "Home", "Garden", "Tulips" },
    { 0, "Travel", "Japan", "Kyoto" },
    { 1, "Work", "Budget", "Old budget" },
    { 1, "Home", "Garden", "Hedge" },
    { 1, "Travel", "Japan", "Tokyo" },
    { 2, "Travel", "Italy", "Rome" },
};
// clang-format on

// Scripted answers; while asked for a password the prompt is a window of its
// own in front, with the focus in its field, as the password window is.
class PromptingDialogs : public ScriptedDialogs
{
public:
    std::optional<QString> promptPassword(const PasswordRequest& request) override
    {
        QLineEdit prompt;
        prompt.setObjectName(QStringLiteral("PasswordPrompt"));
        prompt.show();
        prompt.activateWindow();
        if (QTest::qWaitForWindowActive(&prompt)) {
            prompt.setFocus();
            if (!QTest::qWaitFor([&prompt] { return prompt.hasFocus(); })) {
                qWarning("the password prompt never took the focus");
            }
        }
        return ScriptedDialogs::promptPassword(request);
    }
};

// A new user's start on the dozen notes, brought in from files, with the
// strip on Open and the key store in memory.
struct DozenNotes : MainWindowStart
{
    QTemporaryDir outside;
    MemoryKeyStore* keys = nullptr;

    bool start()
    {
        auto store = std::make_unique<MemoryKeyStore>();
        keys = store.get();
        app().setKeyStore(std::move(store));
        auto prompting = std::make_unique<PromptingDialogs>();
        scratch.dialogs = prompting.get();
        app().setDialogs(std::move(prompting));
        if (!openWindow()) {
            return false;
        }
        if (!QTest::qWaitFor([this] { return main->state().MainWindowOpen && !main->loading().isLoading(); })) {
            return false;
        }
        int minute = 0;
        for (const Note& n : s_notes) {
            add(n.status,
                QString::fromUtf8(n.category),
                QString::fromUtf8(n.title),
                QString::fromUtf8(n.name),
                ++minute);
        }
        BrowserTableState open;
        open.status = 0;
        main->browser().SetTableState(open);
        main->activateWindow();
        return QTest::qWaitForWindowActive(main) && dialogs().notices.isEmpty() && details()->model()->rowCount() == 8;
    }
    void add(int status, const QString& category, const QString& title, const QString& name, int minute)
    {
        NoteItem note = IndexTestNotes::note(status, category, title, QString());
        note.DisplayName = name;
        note.Note = name + QStringLiteral(" text");
        note.ModDateNum = QStringLiteral("2024-05-02 11:%1:00").arg(minute, 2, 10, QLatin1Char('0'));
        const QString file = outside.filePath(name + QStringLiteral(".Quillmo"));
        TestFiles::write(file, NoteFileWriter::document(note, {}));
        app().Event_OpenDocument(file);
    }

    ScriptedDialogs& dialogs() const { return *scratch.dialogs; }
    BrowserPane& pane() const { return *main->browserPane(); }
    QTreeView* details() const { return pane().detailsTable(); }
    QuillmarControls* strip() const { return main->controls().TopControls; }
    MenuBar1& bar() const { return *app().menuBar(); }

    QStringList shownNames() const { return BrowserClicks::rowsOf(details(), DetailsColumn::Note); }
    void click(const QString& name) const
    {
        const QStringList rows = shownNames();
        QVERIFY2(rows.contains(name), qPrintable(name + " in " + rows.join(',')));
        BrowserClicks::clickRow(details(), int(rows.indexOf(name)));
    }
    // The slider moved by a click on its zone, as the user moves it.
    void slideTo(int status) const
    {
        const QRect slider = strip()->elementRect(QuillmarControls::Element::StatusSlider);
        QVERIFY(slider.isValid());
        const QPoint at(slider.left() + slider.width() * (2 * status + 1) / 8, slider.center().y());
        QTest::mouseClick(strip(), Qt::LeftButton, {}, at);
        QCOMPARE(strip()->GetStatus(), status);
    }
    QStringList selectedNames() const
    {
        QStringList names;
        for (const int row : GetSelectedRowNumbers(details())) {
            names.append(pane().detailsRows().cellText(row, DetailsColumn::Note));
        }
        return names;
    }
    QString previewName() const
    {
        const std::optional<NoteItem>& note = main->shownNote()->CurrentNoteItem;
        return note ? note->DisplayName : QString();
    }
    dObjectPtr entryOf(const QString& name) const
    {
        for (const dObjectPtr& entry : main->loading().thisIndex()->dList()) {
            if (entry->DisplayName == name) {
                return entry;
            }
        }
        return nullptr;
    }
    QString fileOf(const QString& name) const
    {
        const dObjectPtr entry = entryOf(name);
        QString relative = entry ? entry->Path.toString() : QString();
        return entry ? app().QuillmarDocsPath + relative.replace(QLatin1Char(':'), QLatin1Char('/')) : QString();
    }
    QAction* item(const QString& name) const { return MenuBarItems::item(bar(), name); }
    bool trigger(const QString& name) const { return MenuBarItems::trigger(bar(), name); }
    // The padlock clicked, and the end of the toggle it starts.
    bool clickPadlock() const
    {
        QSignalSpy finished(&main->lock(), &MainWindowLock::lockToggleFinished);
        QTest::mouseClick(strip(), Qt::LeftButton, {}, strip()->elementRect(QuillmarControls::Element::Lock).center());
        return !finished.isEmpty() || finished.wait(5000);
    }
    bool lockAndUnlock() const
    {
        NoteCipher& cipher = app().noteCipher();
        cipher.setNewSaltLimits({ 1, 8 });
        keys->setStoredPassword(s_password);
        dialogs().answer(ScriptedDialogs::Kind::Password, s_password);
        if (!clickPadlock() || !cipher.isUnlocked() || !clickPadlock() || cipher.isUnlocked()) {
            return false;
        }
        dialogs().answer(ScriptedDialogs::Kind::Password, s_password);
        if (!clickPadlock() || !cipher.isUnlocked()) {
            return false;
        }
        // The prompt gone, the window manager gives the window back.
        main->activateWindow();
        return QTest::qWaitForWindowActive(main);
    }
};

// The window's states a user reaches before choosing a command; each ends
// with the preview on Contractors.
enum class Before
{
    SliderRoundTrip,
    HistoryCleared,
    Deletion,
    LockAndUnlock,
};

void reach(DozenNotes& s, Before before)
{
    for (const char* name : { "Budget review", "Kyoto", "Roses", "Budget draft" }) {
        s.click(QString::fromUtf8(name));
    }
    switch (before) {
    case Before::SliderRoundTrip:
        break;
    case Before::HistoryCleared:
        QVERIFY(s.trigger(QStringLiteral("HistoryClearHistory")));
        break;
    case Before::Deletion:
        s.click(QStringLiteral("Monday"));
        s.dialogs().answerChoice(Answer::Yes);
        QVERIFY(s.trigger(QStringLiteral("EditDeleteNote")));
        QVERIFY(!s.entryOf(QStringLiteral("Monday")));
        break;
    case Before::LockAndUnlock:
        QVERIFY(s.lockAndUnlock());
        break;
    }
    s.click(QStringLiteral("Contractors"));
    s.slideTo(1);
    s.slideTo(0);
    QTRY_COMPARE(s.previewName(), QStringLiteral("Contractors"));
}

} // namespace

class TestShownNoteCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void slideBackRestoresTheChosenRow();
    void slideBackSelectsTheShownRow();
    void deleteActsOnTheShownNote_data();
    void deleteActsOnTheShownNote();
    void editActsOnTheShownNote_data();
    void editActsOnTheShownNote();
    void flagActsOnTheShownNote();
    void disagreeingWindowActsOnNothing();
    void listsLoseADeletedCategory_data();
    void listsLoseADeletedCategory();
    void menusFollowAnUnlockWithoutAClick();
    void newToDoInTheToDoView();
};

// Back on Open, the row chosen there is selected again with the preview on it.
void TestShownNoteCommands::slideBackRestoresTheChosenRow()
{
    DozenNotes s;
    QVERIFY(s.start());
    reach(s, Before::SliderRoundTrip);
    QCOMPARE(s.selectedNames(), QStringList { QStringLiteral("Contractors") });
    QCOMPARE(s.previewName(), QStringLiteral("Contractors"));
}

// A note chosen at All and none at Open: back on Open the shown note's row is selected.
void TestShownNoteCommands::slideBackSelectsTheShownRow()
{
    DozenNotes s;
    QVERIFY(s.start());
    s.slideTo(3);
    s.click(QStringLiteral("Tulips"));
    QTRY_COMPARE(s.previewName(), QStringLiteral("Tulips"));
    s.slideTo(0);
    QCOMPARE(s.previewName(), QStringLiteral("Tulips"));
    QCOMPARE(s.selectedNames(), QStringList { QStringLiteral("Tulips") });
}

void TestShownNoteCommands::deleteActsOnTheShownNote_data()
{
    QTest::addColumn<Before>("before");
    QTest::newRow("after a slider round trip") << Before::SliderRoundTrip;
    QTest::newRow("after History > Clear History") << Before::HistoryCleared;
    QTest::newRow("after a deletion") << Before::Deletion;
    QTest::newRow("after a lock and an unlock") << Before::LockAndUnlock;
}

// Edit > Delete... names the note the window shows, and removes that file only.
void TestShownNoteCommands::deleteActsOnTheShownNote()
{
    QFETCH(Before, before);
    DozenNotes s;
    QVERIFY(s.start());
    reach(s, before);
    const QString contractors = s.fileOf(QStringLiteral("Contractors"));
    const QString budget = s.fileOf(QStringLiteral("Budget review"));
    QVERIFY(QFileInfo::exists(contractors) && QFileInfo::exists(budget));
    s.dialogs().choices.clear();
    s.dialogs().answerChoice(Answer::Yes);
    QVERIFY(s.trigger(QStringLiteral("EditDeleteNote")));
    QCOMPARE(s.dialogs().choices.size(), 1);
    QCOMPARE(s.dialogs().choices.first().message, DeleteNotesCommand::questionFor(1));
    QVERIFY2(s.dialogs().choices.first().explanation.contains(QStringLiteral("Contractors")),
             qPrintable(s.dialogs().choices.first().explanation));
    QVERIFY(!s.dialogs().choices.first().explanation.contains(QStringLiteral("Budget")));
    QVERIFY(!QFileInfo::exists(contractors));
    QVERIFY(QFileInfo::exists(budget));
    QVERIFY(!s.entryOf(QStringLiteral("Contractors")));
    QVERIFY(s.entryOf(QStringLiteral("Budget review")));
}

void TestShownNoteCommands::editActsOnTheShownNote_data()
{
    deleteActsOnTheShownNote_data();
}

// Edit > Edit Note... opens the note the window shows.
void TestShownNoteCommands::editActsOnTheShownNote()
{
    QFETCH(Before, before);
    DozenNotes s;
    QVERIFY(s.start());
    reach(s, before);
    QVERIFY(s.trigger(QStringLiteral("EditEditNote")));
    QStringList opened;
    QList<NoteWindow*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<NoteWindow*>(widget); window && window->isVisible()) {
            windows.append(window);
            opened.append(window->shownNote()->CurrentNoteItem ? window->shownNote()->CurrentNoteItem->DisplayName
                                                               : QString());
        }
    }
    // The windows go before the application they belong to.
    for (NoteWindow* window : std::as_const(windows)) {
        window->hide();
        window->deleteLater();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(opened, QStringList { QStringLiteral("Contractors") });
}

// Edit > Toggle Flag flags the note the window shows and no other.
void TestShownNoteCommands::flagActsOnTheShownNote()
{
    DozenNotes s;
    QVERIFY(s.start());
    reach(s, Before::HistoryCleared);
    QVERIFY(s.trigger(QStringLiteral("EditToggleFlag")));
    QTRY_VERIFY(s.entryOf(QStringLiteral("Contractors"))->Flag);
    for (const Note& n : s_notes) {
        if (QString::fromUtf8(n.name) != QLatin1String("Contractors")) {
            QVERIFY2(!s.entryOf(QString::fromUtf8(n.name))->Flag, n.name);
        }
    }
}

// A preview that shows a note no selected row names: the note commands are
// disabled, and run anyway (a trigger, the menu bar's dispatch) they do nothing.
void TestShownNoteCommands::disagreeingWindowActsOnNothing()
{
    DozenNotes s;
    QVERIFY(s.start());
    s.click(QStringLiteral("Contractors"));
    QTRY_COMPARE(s.previewName(), QStringLiteral("Contractors"));
    {
        // The rows change under the preview without loading it, as a kept edit does.
        const int row = int(s.shownNames().indexOf(QStringLiteral("Budget review")));
        const bool kill = s.main->KillChangeEvent;
        s.main->KillChangeEvent = true;
        s.details()->selectionModel()->select(s.details()->model()->index(row, 0),
                                              QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        s.main->KillChangeEvent = kill;
    }
    QCOMPARE(s.previewName(), QStringLiteral("Contractors"));
    QCOMPARE(s.selectedNames(), QStringList { QStringLiteral("Budget review") });
    const QString budget = s.fileOf(QStringLiteral("Budget review"));
    const QString contractors = s.fileOf(QStringLiteral("Contractors"));
    for (const char* name : { "EditDeleteNote", "EditEditNote", "EditToggleFlag", "FileGetInfo", "FileExport" }) {
        QAction* action = s.item(QString::fromUtf8(name));
        QVERIFY2(action && !action->isEnabled(), name);
        action->trigger();
        const std::optional<MenuCommand> command = MenuCommands::of(action);
        QVERIFY(command);
        QVERIFY2(!s.bar().dispatch(*command), name);
    }
    QVERIFY(s.dialogs().choices.isEmpty());
    QVERIFY(QFileInfo::exists(budget) && QFileInfo::exists(contractors));
    QVERIFY(!s.entryOf(QStringLiteral("Budget review"))->Flag && !s.entryOf(QStringLiteral("Contractors"))->Flag);
}

void TestShownNoteCommands::listsLoseADeletedCategory_data()
{
    QTest::addColumn<QString>("category"); // chosen in the list before the deletion; empty: All
    QTest::addColumn<QString>("deleted");
    QTest::addColumn<QStringList>("categories");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QString>("chosen");

    const QStringList categories { "All", "Home", "Travel", "Work" };
    QTest::newRow("a new category's note, all listed")
        << QString() << "Omega note" << categories
        << QStringList { "All", "Budget", "Contractors", "Garden", "Japan", "Kitchen", "Meetings" } << "All";
    QTest::newRow("its category chosen") << "Zeta"
                                         << "Omega note" << categories
                                         << QStringList { "All",   "Budget",  "Contractors", "Garden",
                                                          "Japan", "Kitchen", "Meetings" }
                                         << "All";
    QTest::newRow("a title's only note, its category chosen")
        << "Home"
        << "Kitchen" << QStringList { "All", "Home", "Travel", "Work", "Zeta" } << QStringList { "All", "Garden" }
        << "Home";
}

// After a deletion the lists hold what the index holds: no category or
// title whose last note went, and the details of the choice that remains.
void TestShownNoteCommands::listsLoseADeletedCategory()
{
    QFETCH(QString, category);
    QFETCH(QString, deleted);
    QFETCH(QStringList, categories);
    QFETCH(QStringList, titles);
    QFETCH(QString, chosen);
    DozenNotes s;
    QVERIFY(s.start());
    s.add(0, QStringLiteral("Zeta"), QStringLiteral("Omega"), QStringLiteral("Omega note"), 59);
    BrowserTableState open;
    s.main->browser().SetTableState(open);
    if (!category.isEmpty()) {
        BrowserClicks::clickName(s.pane().categoryTable(), category);
    }
    s.click(deleted);
    QTRY_COMPARE(s.previewName(), deleted);
    s.dialogs().answerChoice(Answer::Yes);
    QVERIFY(s.trigger(QStringLiteral("EditDeleteNote")));
    QVERIFY(!s.entryOf(deleted));

    QStringList shownCategories = BrowserClicks::rowsOf(s.pane().categoryTable());
    QCOMPARE(shownCategories, categories);
    QCOMPARE(BrowserClicks::rowsOf(s.pane().titleTable()), titles);
    QCOMPARE(s.pane().selectedName(s.pane().categoryTable()), chosen);
    // The details are the chosen category's Open notes, each once.
    QStringList expected;
    for (const dObjectPtr& entry : s.main->loading().thisIndex()->dList()) {
        if (entry->Status == 0 && (chosen == QLatin1String("All") || entry->cName == chosen)) {
            expected.append(entry->DisplayName);
        }
    }
    QStringList shown = s.shownNames();
    expected.sort();
    shown.sort();
    QCOMPARE(shown, expected);
    // A click on each category lists that category's notes only.
    for (const QString& name : categories.mid(1)) {
        BrowserClicks::clickName(s.pane().categoryTable(), name);
        for (int row = 0; row < s.details()->model()->rowCount(); ++row) {
            QCOMPARE(s.pane().detailsRows().cellText(row, DetailsColumn::Category), name);
        }
    }
}

// Unlocked from the padlock, the menus are the unlocked window's as soon as
// it is in front again, with no click in it.
void TestShownNoteCommands::menusFollowAnUnlockWithoutAClick()
{
    DozenNotes s;
    QVERIFY(s.start());
    s.click(QStringLiteral("Contractors"));
    s.app().noteCipher().setNewSaltLimits({ 1, 8 });
    s.keys->setStoredPassword(s_password);
    s.dialogs().answer(ScriptedDialogs::Kind::Password, s_password);
    QVERIFY(s.clickPadlock());
    QVERIFY(s.app().noteCipher().isUnlocked());
    // The prompt has gone; the window comes back to the front with no
    // control of its own focused, as a window manager gives it back.
    if (QWidget* focused = QApplication::focusWidget()) {
        focused->clearFocus();
    }
    s.main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(s.main));
    // Read the items as the menu bar holds them.
    for (const char* name : { "FileNew", "FileUnlockNotes", "FilePrint", "FilePageSetup" }) {
        QAction* action = s.bar().findItem(QString::fromUtf8(name));
        QVERIFY2(action && action->isEnabled(), name);
    }
    QAction* close = s.bar().findItem(QStringLiteral("FileClose"));
    QVERIFY(close && !close->isEnabled());
}

// File > New To-Do is offered in the to-do view for the note the preview
// shows, before and after a click on one of its to-dos, and opens the quick
// to-do window for that note.
void TestShownNoteCommands::newToDoInTheToDoView()
{
    DozenNotes s;
    QVERIFY(s.start());
    NoteItem note = IndexTestNotes::note(0, QStringLiteral("Work"), QStringLiteral("Plans"), QString());
    note.DisplayName = QStringLiteral("Plans");
    note.ToDos = { IndexTestNotes::toDo(QStringLiteral("call the bank"), false) };
    const QString file = s.outside.filePath(QStringLiteral("Plans.Quillmo"));
    TestFiles::write(file, NoteFileWriter::document(note, {}));
    s.app().Event_OpenDocument(file);
    BrowserTableState open;
    s.main->browser().SetTableState(open);
    s.click(QStringLiteral("Plans"));
    QTRY_COMPARE(s.previewName(), QStringLiteral("Plans"));
    QTest::mouseClick(s.strip(), Qt::LeftButton, {}, s.strip()->elementRect(QuillmarControls::Element::ToDo).center());
    QTRY_VERIFY(s.main->state().ToDoFlag);
    if (s.previewName() == QLatin1String("Plans")) {
        QAction* action = s.item(QStringLiteral("FileNewToDo"));
        QVERIFY(action && action->isEnabled());
    }
    const QStringList texts = BrowserClicks::rowsOf(s.details(), DetailsColumn::DueDateOrText);
    const int row = int(texts.indexOf(QStringLiteral("call the bank")));
    QVERIFY2(row >= 0, qPrintable(texts.join(',')));
    BrowserClicks::clickRow(s.details(), row);
    QTRY_COMPARE(s.previewName(), QStringLiteral("Plans"));
    QVERIFY(s.trigger(QStringLiteral("FileNewToDo")));
    QWidget* quick = nullptr;
    QTRY_VERIFY((quick = s.main->findChild<QWidget*>(QStringLiteral("ExpressToDoWindow"))) && quick->isVisible());
    quick->close();
}

QTEST_MAIN(TestShownNoteCommands)
#include "tst_shownnotecommands.moc"
