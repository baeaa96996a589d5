#include "core/browser/DetailsColumn.h"
#include "core/mainwin/ToDoViewSwitch.h"
#include "core/notefile/NoteFileReader.h"
#include "core/notefile/NoteFileWriter.h"
#include "core/prefs/PrefsLocations.h"
#include "core/notewin_base/ToDoListCell.h"
#include "core/notewin_base/ToDoRow.h"
#include "core/security/EncryptedFields.h"
#include "core/security/NoteCipher.h"
#include "core/security/SecurityError.h"
#include "core/storage/NoteStore.h"
#include "core/storage/OperationLog.h"
#include "core/todos/VTodoText.h"
#include "core/ui/MenuCommand.h"
#include "gui/browser/ToDoListModel.h"
#include "gui/mainwin/BrowserViews.h"
#include "gui/mainwin/ExpressToDoWindow.h"
#include "gui/mainwin/MainWindowQuickToDo.h"
#include "gui/mainwin/MainWindowLock.h"
#include "gui/mainwin/MainWindowToDos.h"
#include "gui/mainwin/NoteWindowOpener.h"
#include "gui/mainwin/PreviewPane.h"
#include "gui/mainwin/PreviewToDoList.h"
#include "gui/mainwin/SearchPart.h"
#include "gui/mainwin/SearchToDoView.h"
#include "gui/notewin/NoteWindow.h"
#include "gui/notewin/NoteWindowControls.h"
#include "gui/notewin/NoteWindowState.h"
#include "gui/notewin/NoteWindowToDos.h"
#include "gui/notewin_base/ToDoPopUps.h"
#include "gui/text/SpellCheckEditField.h"
#include "core/todos/CalendarExchange.h"
#include "platform/calendar/VdirCalendarStore.h"
#include "support/BrowserClicks.h"
#include "support/FaultyFileOps.h"
#include "support/IndexTestNotes.h"
#include "support/ManualCountdownTimer.h"
#include "support/ScriptedDialogs.h"
#include "support/ToDoNotesStart.h"

#include <QCheckBox>
#include <QDirIterator>
#include <QFileInfo>
#include <QMap>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QTimeZone>
#include <QTimer>
#include <QTreeView>

namespace {

using IndexTestNotes::toDo;

const QString s_uid = QStringLiteral("secret-uid-1");

enum class Route
{
    NoteWindowSave,
    PreviewTick,
    ToDoViewTick,
    QuickToDo,
};

const QString s_marker = QStringLiteral("NEW2DO Work");

// A calendars folder with the calendar "Work"; for a linked to-do it holds
// the to-do as the note has it, as the last send left it.
void makeCalendars(const QString& root, const QString& link)
{
    const QString work = root + QStringLiteral("/work");
    QDir().mkpath(work);
    TestFiles::write(work + QStringLiteral("/displayname"), "Work");
    if (link != s_uid) {
        return;
    }
    CalendarToDo sent;
    sent.uid = s_uid;
    sent.calendarName = QStringLiteral("Work");
    sent.text = QStringLiteral("secret task");
    sent.priority = QStringLiteral("low");
    TestFiles::write(work + QLatin1Char('/') + s_uid + QStringLiteral(".ics"), VTodoText::write(sent));
}

// Every file under the folder, by path, with its bytes.
QMap<QString, QByteArray> filesIn(const QString& root)
{
    QMap<QString, QByteArray> files;
    QDirIterator found(root, QDir::Files, QDirIterator::Subdirectories);
    while (found.hasNext()) {
        const QString path = found.next();
        files.insert(path, TestFiles::contents(path));
    }
    return files;
}

// Every file under the folder that holds the text.
QStringList filesHolding(const QString& root, const QByteArray& text)
{
    QStringList holding;
    const QMap<QString, QByteArray> files = filesIn(root);
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        if (it.value().contains(text)) {
            holding.append(it.key());
        }
    }
    return holding;
}

// The to-dos of the note of that title as its file holds them, opened with the key.
QList<ToDoObject> openedToDos(const ToDoNotesStart& start, const QString& title)
{
    std::optional<NoteItem> read = start.stored(title);
    if (!read) {
        return {};
    }
    if (read->Encryption) {
        read->isEncoded = true;
        SecurityError error;
        if (!EncryptedFields::DecodeEncryptedFields(*read, start.app().noteCipher(), &error)) {
            return {};
        }
    }
    return read->ToDos;
}

struct Started : ToDoNotesStart
{
    FaultyFileOps calendarOps;
    QString root;
    QString notePath;
    QString m_link;

    bool startWith(bool encrypted, const QString& link, bool calendars = true)
    {
        if (!start({})) {
            return false;
        }
        root = outside.filePath(QStringLiteral("Calendars"));
        if (calendars) {
            makeCalendars(root, link);
        }
        app().setCalendarStore(std::make_unique<VdirCalendarStore>(calendarOps, [this] { return root; }));
        app().DefaultToDoSyncStatus = true;
        app().DefaultToDoAppName = QStringLiteral("iCal");
        app().UseICal = true;
        NoteCipher& cipher = app().noteCipher();
        cipher.setNewSaltLimits({ 1, 8 });
        SecurityError error;
        if (!cipher.unlock(QStringLiteral("calendar password"), &error)) {
            return false;
        }
        main->state().isUnlocked = true;
        NoteItem note
            = IndexTestNotes::workNoteWith(QStringLiteral("Secret"), { toDo("secret task", false, {}, link) });
        m_link = link;
        note.Encryption = encrypted;
        if (encrypted && !EncryptedFields::EncodeEncryptedFields(note, cipher, &error)) {
            return false;
        }
        const QString file = outside.filePath(QStringLiteral("Secret.Quillmo"));
        TestFiles::write(file, NoteFileWriter::document(note, {}));
        app().Event_OpenDocument(file);
        notePath = pathOf(QStringLiteral("Secret"));
        return !notePath.isEmpty() && dialogs->notices.isEmpty();
    }

    // The note's to-dos as its file holds them, opened with the key.
    QList<ToDoObject> storedToDos() const { return openedToDos(*this, QStringLiteral("Secret")); }
};

ToDoRow previewRow(const QString& path, const ToDoObject& toDo)
{
    return ToDoRow { toDo, path };
}

// The calendar's own edit of the linked to-do, on disk and newer than the note.
void editInTheCalendar(const Started& s, const QString& text, const QDate& due, const QString& priority = {})
{
    CalendarToDo edited;
    edited.uid = s_uid;
    edited.calendarName = QStringLiteral("Work");
    edited.text = text;
    edited.priority = priority;
    edited.due = due;
    edited.modified = QDateTime::currentDateTime().addSecs(3600);
    TestFiles::write(s.root + QStringLiteral("/work/") + s_uid + QStringLiteral(".ics"), VTodoText::write(edited));
}

// The user comes to the note "Secret" from another note, as a click in the
// details table shows it in the preview.
bool showAfterAnother(Started& s)
{
    const QString other = s.outside.filePath(QStringLiteral("Other.Quillmo"));
    TestFiles::write(other, NoteFileWriter::document(IndexTestNotes::workNoteWith(QStringLiteral("Other"), {}), {}));
    s.app().Event_OpenDocument(other);
    BrowserTableState all;
    all.status = 3;
    s.main->browser().SetTableState(all);
    const QStringList titles = BrowserClicks::rowsOf(s.details(), DetailsColumn::Title);
    if (!titles.contains(QStringLiteral("Other")) || !titles.contains(QStringLiteral("Secret"))) {
        return false;
    }
    BrowserClicks::clickRow(s.details(), int(titles.indexOf(QStringLiteral("Other"))));
    if (s.main->controls().previewPanePath->text() != s.pathOf(QStringLiteral("Other"))) {
        return false;
    }
    BrowserClicks::clickRow(s.details(), int(titles.indexOf(QStringLiteral("Secret"))));
    return s.main->controls().previewPanePath->text() == s.notePath;
}

// The COMPLETED time of the calendar file of the linked to-do.
QDateTime completedTime(const Started& s)
{
    const QByteArray text = TestFiles::contents(s.root + QStringLiteral("/work/") + s_uid + QStringLiteral(".ics"));
    for (const QByteArray& line : text.split('\n')) {
        if (line.startsWith("COMPLETED:")) {
            QDateTime moment = QDateTime::fromString(QString::fromLatin1(line.mid(10).trimmed()),
                                                     QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
            moment.setTimeZone(QTimeZone::utc());
            return moment;
        }
    }
    return {};
}

} // namespace

Q_DECLARE_METATYPE(Route)

// The calendars folder holds plain text: an encrypted note's to-do never
// reaches it, by any road that sends a to-do, while its link stays in the
// note. A plain note's to-do goes there by the same roads.
class TestCalendarSending : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sentOnlyFromPlainNotes_data();
    void sentOnlyFromPlainNotes();
    void paneSaysWhy();
    void missingCalendarsFolderIsNamed_data();
    void missingCalendarsFolderIsNamed();
    void encryptingSaveAsksAboutTheCopies_data();
    void encryptingSaveAsksAboutTheCopies();
    void calendarEditSurvivesTheNextSend_data();
    void calendarEditSurvivesTheNextSend();
    void calendarEditShowsInEveryView_data();
    void calendarEditShowsInEveryView();
    void calendarTextTheNoteCannotHoldIsTakenOnce();
    void tickSendsItsMoment_data();
    void tickSendsItsMoment();
    void sendIsOnRecordUntilTheCalendarHoldsIt_data();
    void sendIsOnRecordUntilTheCalendarHoldsIt();

private:
    bool run(Started& s, Route route);
};

void TestCalendarSending::sentOnlyFromPlainNotes_data()
{
    QTest::addColumn<Route>("route");
    QTest::addColumn<bool>("encrypted");
    QTest::addColumn<QString>("link");
    const QList<std::pair<const char*, Route>> routes { { "note window save", Route::NoteWindowSave },
                                                        { "preview tick", Route::PreviewTick },
                                                        { "to-do view tick", Route::ToDoViewTick },
                                                        { "quick to-do", Route::QuickToDo } };
    for (const auto& [name, route] : routes) {
        QTest::addRow("%s, encrypted, to be created", name) << route << true << s_marker;
        QTest::addRow("%s, encrypted, linked", name) << route << true << s_uid;
        QTest::addRow("%s, plain, to be created", name) << route << false << s_marker;
        QTest::addRow("%s, plain, linked", name) << route << false << s_uid;
    }
}

void TestCalendarSending::sentOnlyFromPlainNotes()
{
    QFETCH(Route, route);
    QFETCH(bool, encrypted);
    QFETCH(QString, link);
    Started s;
    QVERIFY(s.startWith(encrypted, link));
    const QMap<QString, QByteArray> before = filesIn(s.root);
    QVERIFY(run(s, route));
    const QList<ToDoObject> toDos = s.storedToDos();
    QCOMPARE(toDos.size(), 1);
    QVERIFY(toDos.first().todoText.startsWith(QLatin1String("secret task")));
    if (encrypted) {
        // Not a byte written; the link or the marker stays for a later send.
        QCOMPARE(filesIn(s.root), before);
        if (link == s_marker) {
            QCOMPARE(filesHolding(s.root, "secret task"), QStringList());
        }
        QCOMPARE(toDos.first().iCalUID, link);
    } else {
        QVERIFY(filesIn(s.root) != before);
        QCOMPARE(filesHolding(s.root, "secret task").size(), 1);
        QVERIFY(!toDos.first().iCalUID.isEmpty() && toDos.first().iCalUID != s_marker);
    }
    QVERIFY(s.dialogs->notices.isEmpty());
}

bool TestCalendarSending::run(Started& s, Route route)
{
    switch (route) {
    case Route::NoteWindowSave: {
        QPointer<NoteWindow> window
            = s.main->noteWindows().EditNote(*s.stored(QStringLiteral("Secret")), QString(), true);
        if (!window) {
            return false;
        }
        window->ToggleToDo();
        window->SelectToDoByString(QStringLiteral("secret task"));
        QTest::keyClicks(window->findChild<QTextEdit*>(QStringLiteral("ToDoString")), QStringLiteral(" now"));
        const bool saved = window->saveNote(2);
        window->close();
        return saved;
    }
    case Route::PreviewTick:
        return s.main->toDos().tickFromPreviewRow(previewRow(s.notePath, toDo("secret task", false, {}, s.m_link)),
                                                  true);
    case Route::ToDoViewTick: {
        s.main->searchPart()->toDoView().ToggleToDos(ToDoViewSwitch::Mode::On);
        const int row = int(
            BrowserClicks::rowsOf(s.details(), DetailsColumn::DueDateOrText).indexOf(QStringLiteral("secret task")));
        if (row < 0) {
            return false;
        }
        // As the table's delegate asks for a click on the box.
        const QModelIndex box = s.details()->model()->index(row, DetailsColumn::Done);
        s.details()->model()->setData(box, Qt::Checked, Qt::CheckStateRole);
        return QTest::qWaitFor([&s] {
            const QList<ToDoObject> toDos = s.storedToDos();
            return !toDos.isEmpty() && toDos.first().status;
        });
    }
    case Route::QuickToDo: {
        s.app().DefaultToDoShow = QStringLiteral("Show All To-Dos");
        QTreeView* listBox = s.main->controls().ToDoListBox;
        const int row = int(BrowserClicks::rowsOf(listBox, ToDoListCell::Text).indexOf(QStringLiteral("secret task")));
        if (row < 0) {
            return false;
        }
        BrowserViews::selectOnly(listBox, row);
        MainWindowQuickToDo& quick = s.main->quickToDo();
        quick.EditMainWindowToDo(MainWindowQuickToDo::List::Preview);
        ExpressToDoWindow* window = quick.shownWindow();
        if (!window) {
            return false;
        }
        QSignalSpy finished(&quick, &MainWindowQuickToDo::finished);
        window->findChild<QPlainTextEdit*>(QStringLiteral("ToDoString"))
            ->setPlainText(QStringLiteral("secret task later"));
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("BevelButton1")), Qt::LeftButton);
        return (!finished.isEmpty() || finished.wait(5000)) && finished.first().first().toBool();
    }
    }
    return false;
}

// The to-do pane of an encrypted note says why its to-dos stay out of the
// calendars, on the calendar row and in the calendar menu; unticking
// Encrypted shows the calendar again.
void TestCalendarSending::paneSaysWhy()
{
    Started s;
    QVERIFY(s.startWith(true, s_uid));
    QPointer<NoteWindow> window = s.main->noteWindows().EditNote(*s.stored(QStringLiteral("Secret")), QString(), true);
    QVERIFY(window);
    window->ToggleToDo();
    window->SelectToDoByString(QStringLiteral("secret task"));
    auto* calendar = window->findChild<QLabel*>(QStringLiteral("ToDoCalName"));
    QVERIFY(calendar->isVisible());
    QCOMPARE(calendar->text(), QStringLiteral("Not sent"));
    QCOMPARE(calendar->toolTip(), CalendarExchange::withheldReason());

    QStringList notices;
    QStringList checked;
    bool choosable = false;
    window->findChild<ToDoPopUps*>()->menuExec = [&](QMenu& menu, const QPoint&) -> QAction* {
        for (const QAction* item : menu.actions()) {
            if (item->objectName() == QLatin1String("CalendarNotice")) {
                choosable = choosable || item->isEnabled();
                notices.append(item->text());
            } else if (item->isChecked()) {
                checked.append(item->text());
            }
        }
        return nullptr;
    };
    QTest::mouseClick(calendar, Qt::LeftButton);
    QCOMPARE(notices, QStringList { CalendarExchange::withheldReason() });
    QVERIFY(!choosable);
    // The menu still shows which calendar the link names.
    QCOMPARE(checked, QStringList { QStringLiteral("Work") });

    QTest::mouseClick(window->controls().theEncryption, Qt::LeftButton, {}, QPoint(4, 10));
    QVERIFY(!window->isEncrypted());
    QCOMPARE(calendar->text(), QStringLiteral("Work"));
    QVERIFY(calendar->toolTip().isEmpty());
    window->state().shown.isNoteDirty = false;
    window->close();
}

enum class Missing
{
    NoteWindowChoice,
    QuickToDoChoice,
    NoteWindowSend,
    QuickToDoSend,
};

void TestCalendarSending::missingCalendarsFolderIsNamed_data()
{
    QTest::addColumn<int>("step");
    QTest::newRow("note window Calendar choice") << int(Missing::NoteWindowChoice);
    QTest::newRow("quick to-do Calendar choice") << int(Missing::QuickToDoChoice);
    QTest::newRow("note window save") << int(Missing::NoteWindowSend);
    QTest::newRow("quick to-do save") << int(Missing::QuickToDoSend);
}

// A calendars folder set in the settings that is not there is named where
// the calendars are asked for: in the calendar menu when it opens, and in the
// message when a to-do cannot be sent.
void TestCalendarSending::missingCalendarsFolderIsNamed()
{
    QFETCH(int, step);
    Started s;
    QVERIFY(s.startWith(false, s_uid, false));
    const QString named = QStringLiteral("\"%1\"").arg(s.root);
    QStringList notices;
    int menuWidth = 0;
    const auto readMenu = [&notices, &menuWidth](QMenu& menu, const QPoint&) -> QAction* {
        for (const QAction* item : menu.actions()) {
            if (item->objectName() == QLatin1String("CalendarNotice")) {
                notices.append(item->text());
            }
        }
        menuWidth = menu.sizeHint().width();
        return nullptr;
    };
    switch (Missing(step)) {
    case Missing::NoteWindowChoice: {
        QPointer<NoteWindow> window
            = s.main->noteWindows().EditNote(*s.stored(QStringLiteral("Secret")), QString(), true);
        QVERIFY(window);
        window->ToggleToDo();
        window->SelectToDoByString(QStringLiteral("secret task"));
        window->findChild<ToDoPopUps*>()->menuExec = readMenu;
        QTest::mouseClick(window->findChild<QLabel*>(QStringLiteral("ToDoCalName")), Qt::LeftButton);
        window->close();
        break;
    }
    case Missing::QuickToDoChoice: {
        BrowserClicks::clickRow(s.details(), 0);
        QVERIFY(s.main->handleMenuCommand(MenuCommand::FileNewToDo));
        ExpressToDoWindow* window = s.main->quickToDo().shownWindow();
        QVERIFY(window);
        s.main->quickToDo().popUps().menuExec = readMenu;
        QTest::mouseClick(window->findChild<QLabel*>(QStringLiteral("ToDoCalNameBtn")), Qt::LeftButton);
        window->reject();
        break;
    }
    case Missing::NoteWindowSend:
    case Missing::QuickToDoSend: {
        QVERIFY(run(s, Missing(step) == Missing::NoteWindowSend ? Route::NoteWindowSave : Route::QuickToDo));
        QCOMPARE(s.dialogs->notices.size(), 1);
        notices.append(s.dialogs->notices.first().message);
        s.dialogs->notices.clear();
        // Saved all the same, with the link kept for the next send.
        QCOMPARE(s.storedToDos().first().iCalUID, s_uid);
        break;
    }
    }
    QCOMPARE(notices.size(), 1);
    QVERIFY2(notices.first().contains(named), qPrintable(notices.first()));
    QVERIFY(notices.first().contains(QStringLiteral("cannot be found")));
    // What to do about it, in the file that holds the setting.
    QVERIFY2(notices.first().contains(QStringLiteral("the DefaultCalendarsPath element of the preferences file \"")
                                      + PrefsLocations::standard().prefsFilePath() + QLatin1Char('"')),
             qPrintable(notices.first()));
    QVERIFY(!notices.first().contains(QStringLiteral("settings")));
    // In the menu the sentence is wrapped: it stays about as wide as its calendars.
    if (Missing(step) == Missing::NoteWindowChoice || Missing(step) == Missing::QuickToDoChoice) {
        QVERIFY2(menuWidth > 0 && menuWidth < 320, qPrintable(QString::number(menuWidth)));
    }
    QVERIFY(s.dialogs->notices.isEmpty());
}

// A plain note whose two to-dos have copies in the calendar "Work", opened
// in a note window; its calendar is the fake store.
struct LinkedStart : ToDoNotesStart
{
    QPointer<NoteWindow> window;

    bool startLinked()
    {
        NoteItem note = IndexTestNotes::workNoteWith(
            QStringLiteral("Plans"), { toDo("book flights", false, {}, "uid-1"), toDo("pack", false, {}, "uid-2") });
        if (!start({ note })) {
            return false;
        }
        for (const char* uid : { "uid-1", "uid-2" }) {
            CalendarToDo copy;
            copy.uid = QString::fromLatin1(uid);
            copy.calendarName = QStringLiteral("Work");
            copy.text = uid == QByteArray("uid-1") ? QStringLiteral("book flights") : QStringLiteral("pack");
            calendar->toDos.insert(copy.uid, copy);
        }
        app().DefaultToDoSyncStatus = true;
        app().DefaultToDoAppName = QStringLiteral("iCal");
        app().UseICal = true;
        NoteCipher& cipher = app().noteCipher();
        cipher.setNewSaltLimits({ 1, 8 });
        SecurityError error;
        if (!cipher.unlock(QStringLiteral("calendar password"), &error)) {
            return false;
        }
        main->state().isUnlocked = true;
        window = main->noteWindows().EditNote(*stored(QStringLiteral("Plans")), QString(), true);
        if (!window) {
            return false;
        }
        window->activateWindow();
        return QTest::qWaitForWindowActive(window) && dialogs->notices.isEmpty();
    }

    // The note's to-dos as its file holds them, opened with the key.
    QList<ToDoObject> storedToDos() const { return openedToDos(*this, QStringLiteral("Plans")); }
};

void TestCalendarSending::encryptingSaveAsksAboutTheCopies_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("idle"); // the idle lock saves the window, no one there to answer
    QTest::newRow("Remove") << Answer::Remove << false;
    QTest::newRow("Keep") << Answer::Keep << false;
    QTest::newRow("Cancel") << Answer::Cancel << false;
    QTest::newRow("idle lock: kept unasked") << Answer::Keep << true;
}

// Ticking Encrypted and saving asks what becomes of the to-dos' copies in the
// calendar, which would stay readable there: Remove deletes them, Keep keeps
// them and says so, Cancel saves nothing. The to-dos keep their links.
void TestCalendarSending::encryptingSaveAsksAboutTheCopies()
{
    QFETCH(Answer, answer);
    QFETCH(bool, idle);
    LinkedStart s;
    QVERIFY(s.startLinked());
    const QByteArray plainFile = TestFiles::contents(s.nativePathOf(QStringLiteral("Plans")));
    NoteWindow& window = *s.window;
    QTest::mouseClick(window.controls().theEncryption, Qt::LeftButton, {}, QPoint(4, 10));
    QVERIFY(window.isEncrypted());
    QVERIFY(window.state().shown.isNoteDirty);
    const auto keptMessage = QStringLiteral("The copies of the 2 linked to-dos stay readable in the calendar "
                                            "\u201CWork\u201D. The encrypted note no longer updates them.");
    if (idle) {
        s.app().MinutesToLock = 10;
        auto owned = std::make_unique<ManualCountdownTimer>();
        ManualCountdownTimer* timer = owned.get();
        s.main->lock().replaceTimer(std::move(owned));
        QSignalSpy finished(&s.main->lock(), &MainWindowLock::lockToggleFinished);
        timer->advanceMinutes(8.5);
        timer->advanceMinutes(1);
        timer->advanceMinutes(0.5);
        QVERIFY(finished.size() == 1 || finished.wait(5000));
        // Locked with the note saved encrypted; nothing was asked, the copies stay, and it is said.
        QVERIFY(!s.app().noteCipher().isUnlocked());
        QVERIFY(s.dialogs->choices.isEmpty());
        QVERIFY(s.stored(QStringLiteral("Plans"))->Encryption);
        QCOMPARE(s.calendar->toDos.size(), 2);
        QTRY_COMPARE(s.dialogs->notices.size(), 1);
        QCOMPARE(s.dialogs->notices.first().message, keptMessage);
        window.close();
        return;
    }
    s.dialogs->answerChoice(answer);
    QSignalSpy removed(&s.app().calendarExchange(), &CalendarExchange::removalFinished);
    QTest::keyClick(window.controls().theNotes, Qt::Key_S, Qt::ControlModifier);

    QCOMPARE(s.dialogs->choices.size(), 1);
    const ChoiceRequest& asked = s.dialogs->choices.first();
    QCOMPARE(
        asked.message,
        QStringLiteral("The 2 linked to-dos of this note stay readable in the calendar \u201CWork\u201D unless they "
                       "are removed."));
    QCOMPARE(captionsOf(asked), QStringList({ "Remove", "Keep", "Cancel" }));
    QCOMPARE(asked.cancelButton, std::optional<Answer>(Answer::Cancel));
    if (answer == Answer::Cancel) {
        QCOMPARE(TestFiles::contents(s.nativePathOf(QStringLiteral("Plans"))), plainFile);
        QCOMPARE(s.calendar->toDos.size(), 2);
        QVERIFY(window.state().shown.isNoteDirty);
        QVERIFY(s.dialogs->notices.isEmpty());
        window.state().shown.isNoteDirty = false;
        window.close();
        return;
    }
    QTRY_VERIFY(!window.state().shown.isNoteDirty);
    QVERIFY(s.stored(QStringLiteral("Plans"))->Encryption);
    const QList<ToDoObject> toDos = s.storedToDos();
    QCOMPARE(toDos.size(), 2);
    QCOMPARE(toDos.at(0).iCalUID, QStringLiteral("uid-1"));
    QCOMPARE(toDos.at(1).iCalUID, QStringLiteral("uid-2"));
    if (answer == Answer::Remove) {
        QVERIFY(removed.count() > 0 || removed.wait(10000));
        QVERIFY(s.calendar->toDos.isEmpty());
        QCOMPARE(s.calendar->deleted, QStringList({ "uid-1", "uid-2" }));
        QVERIFY(s.dialogs->notices.isEmpty());
    } else {
        QCOMPARE(s.calendar->toDos.size(), 2);
        QVERIFY(s.calendar->deleted.isEmpty());
        QTRY_COMPARE(s.dialogs->notices.size(), 1);
        QCOMPARE(s.dialogs->notices.first().message, keptMessage);
        s.dialogs->notices.clear();
    }
    // Saved again, encrypted, nothing more is asked; the links stay, also
    // after the note's window is opened anew on the removed copies.
    window.close();
    QTRY_VERIFY(!s.window);
    QPointer<NoteWindow> again = s.main->noteWindows().EditNote(*s.stored(QStringLiteral("Plans")), QString(), true);
    QVERIFY(again);
    again->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(again));
    again->controls().theNotes->setFocus();
    QTest::keyClicks(again->controls().theNotes, QStringLiteral("more "));
    QVERIFY(again->state().shown.isNoteDirty);
    QTest::keyClick(again->controls().theNotes, Qt::Key_S, Qt::ControlModifier);
    QTRY_VERIFY(!again->state().shown.isNoteDirty);
    QCOMPARE(s.dialogs->choices.size(), 1);
    QCOMPARE(s.storedToDos().at(0).iCalUID, QStringLiteral("uid-1"));
    QCOMPARE(s.storedToDos().at(1).iCalUID, QStringLiteral("uid-2"));
    QCOMPARE(s.calendar->toDos.size(), answer == Answer::Keep ? 2 : 0);
    QVERIFY(s.dialogs->notices.isEmpty());
    again->close();
}

enum class Follow
{
    ToDoViewTick,
    PreviewTick,
    NoteWindowSave,
};

void TestCalendarSending::calendarEditSurvivesTheNextSend_data()
{
    QTest::addColumn<int>("road");
    QTest::newRow("tick in the to-do view") << int(Follow::ToDoViewTick);
    QTest::newRow("tick in the preview list") << int(Follow::PreviewTick);
    QTest::newRow("note window save") << int(Follow::NoteWindowSave);
}

// The calendar renamed the to-do, moved its due day and raised its priority
// (its file is newer than the note). The next send from the note takes those
// into the note first and sends only what the user changed: the calendar's
// edit stays in both. The preview shows the calendar's text, and its box
// finds the to-do by its link and place.
void TestCalendarSending::calendarEditSurvivesTheNextSend()
{
    QFETCH(int, road);
    Started s;
    QVERIFY(s.startWith(false, s_uid));
    QPointer<NoteWindow> window;
    if (Follow(road) == Follow::NoteWindowSave) {
        // Opened before the calendar changed: its rows show the note's values.
        window = s.main->noteWindows().EditNote(*s.stored(QStringLiteral("Secret")), QString(), true);
        QVERIFY(window);
    }
    editInTheCalendar(s, QStringLiteral("secret task moved"), QDate(2031, 6, 1), QStringLiteral("high"));

    bool ticks = true;
    switch (Follow(road)) {
    case Follow::ToDoViewTick: {
        s.main->searchPart()->toDoView().ToggleToDos(ToDoViewSwitch::Mode::On);
        // The view lists the note's to-dos as the index holds them.
        const int row = int(
            BrowserClicks::rowsOf(s.details(), DetailsColumn::DueDateOrText).indexOf(QStringLiteral("secret task")));
        QVERIFY(row >= 0);
        const QModelIndex box = s.details()->model()->index(row, DetailsColumn::Done);
        s.details()->model()->setData(box, Qt::Checked, Qt::CheckStateRole);
        break;
    }
    case Follow::PreviewTick: {
        s.app().DefaultToDoShow = QStringLiteral("Show All To-Dos");
        // The user comes to the note from another after the calendar changed it.
        QVERIFY(showAfterAnother(s));
        ToDoListModel* rows = s.main->previewPane()->toDos().rows();
        QTRY_COMPARE(rows->rowCount(), 1);
        // The preview shows the calendar's copy.
        QCOMPARE(rows->cell(0, ToDoListCell::Text), QStringLiteral("secret task moved"));
        rows->setData(rows->index(0, ToDoListCell::Check), Qt::Checked, Qt::CheckStateRole);
        break;
    }
    case Follow::NoteWindowSave:
        ticks = false;
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        window->controls().theNotes->setFocus();
        QTest::keyClicks(window->controls().theNotes, QStringLiteral("more "));
        QVERIFY(window->state().shown.isNoteDirty);
        QTest::keyClick(window->controls().theNotes, Qt::Key_S, Qt::ControlModifier);
        QTRY_VERIFY(!window->state().shown.isNoteDirty);
        break;
    }
    if (ticks) {
        QTRY_VERIFY(!s.storedToDos().isEmpty() && s.storedToDos().first().status);
    }
    const ToDoObject kept = s.storedToDos().first();
    QCOMPARE(kept.todoText, QStringLiteral("secret task moved"));
    QCOMPARE(kept.dueDate, QStringLiteral("6/1/2031"));
    QCOMPARE(kept.priority, QStringLiteral("High"));
    QCOMPARE(kept.iCalUID, s_uid);
    QCOMPARE(kept.status, ticks);
    FaultyFileOps ops;
    QString error;
    const std::optional<CalendarToDo> copy = VdirCalendarStore(ops, [&s] { return s.root; }).toDo(s_uid, &error);
    QVERIFY2(copy, qPrintable(error));
    QCOMPARE(copy->text, QStringLiteral("secret task moved"));
    QCOMPARE(copy->due, QDate(2031, 6, 1));
    QCOMPARE(copy->priority, QStringLiteral("high"));
    QCOMPARE(copy->completed.isValid(), ticks);
    QVERIFY(s.dialogs->notices.isEmpty());
    if (window) {
        // The window shows what it wrote.
        const QList<QStringList> rows = window->toDoRows();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(ToDoListCell::cell(rows.first(), ToDoListCell::Text), QStringLiteral("secret task moved"));
        QCOMPARE(ToDoListCell::cell(rows.first(), ToDoListCell::DueDate), QStringLiteral("6/1/2031"));
        QCOMPARE(ToDoListCell::cell(rows.first(), ToDoListCell::Priority), QStringLiteral("\u2022\u2022\u2022"));
        QVERIFY(!window->state().shown.isNoteDirty);
        window->close();
    }
}

enum class Showing
{
    Plain,
    OpenInANoteWindow,
    Encrypted,
};

void TestCalendarSending::calendarEditShowsInEveryView_data()
{
    QTest::addColumn<int>("showing");
    QTest::addColumn<bool>("taken");
    QTest::newRow("plain note: taken into the note") << int(Showing::Plain) << true;
    QTest::newRow("open in a note window: the note's own") << int(Showing::OpenInANoteWindow) << false;
    QTest::newRow("encrypted note: the note's own") << int(Showing::Encrypted) << false;
}

// The calendar renamed the linked to-do and gave it a due day. Showing the
// note in the preview takes that into the note as a saved change, so the
// preview, the file, the to-do view and a search all show the calendar's
// side, written last. Where the note cannot take it at once (a note window
// holds it) or never sends (encrypted), every view shows the note's own.
void TestCalendarSending::calendarEditShowsInEveryView()
{
    QFETCH(int, showing);
    QFETCH(bool, taken);
    Started s;
    QVERIFY(s.startWith(Showing(showing) == Showing::Encrypted, s_uid));
    s.app().DefaultToDoShow = QStringLiteral("Show All To-Dos");
    QPointer<NoteWindow> window;
    if (Showing(showing) == Showing::OpenInANoteWindow) {
        window = s.main->noteWindows().EditNote(*s.stored(QStringLiteral("Secret")), QString(), true);
        QVERIFY(window);
        s.main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(s.main));
    }
    editInTheCalendar(s, QStringLiteral("Phone the plumber"), QDate(2027, 1, 5));
    QVERIFY(showAfterAnother(s));

    const QString shown = taken ? QStringLiteral("Phone the plumber") : QStringLiteral("secret task");
    const QString other = taken ? QStringLiteral("secret task") : QStringLiteral("Phone the plumber");
    ToDoListModel* rows = s.main->previewPane()->toDos().rows();
    QTRY_COMPARE(s.storedToDos().first().todoText, shown);
    QTRY_COMPARE(rows->rowCount(), 1);
    QCOMPARE(rows->cell(0, ToDoListCell::Text), shown);
    QCOMPARE(rows->cell(0, ToDoListCell::DueDate), taken ? QStringLiteral("1/5/2027") : QString());
    const ToDoObject stored = s.storedToDos().first();
    QCOMPARE(stored.dueDate, taken ? QStringLiteral("1/5/2027") : QString());
    QCOMPARE(stored.iCalUID, s_uid);
    // Nothing waits to be saved, and the calendar was not written again.
    QVERIFY(!s.main->shownNote()->isNoteDirty);
    FaultyFileOps ops;
    QString error;
    const std::optional<CalendarToDo> copy = VdirCalendarStore(ops, [&s] { return s.root; }).toDo(s_uid, &error);
    QVERIFY2(copy, qPrintable(error));
    QCOMPARE(copy->text, QStringLiteral("Phone the plumber"));

    // The to-do view lists the to-do as the preview shows it.
    s.main->searchPart()->toDoView().ToggleToDos(ToDoViewSwitch::Mode::On);
    const QStringList viewed = BrowserClicks::rowsOf(s.details(), DetailsColumn::DueDateOrText);
    QVERIFY2(!viewed.contains(other), qPrintable(viewed.join(QLatin1Char('|'))));
    if (Showing(showing) != Showing::Encrypted) {
        QVERIFY2(viewed.contains(shown), qPrintable(viewed.join(QLatin1Char('|'))));
    }
    s.main->searchPart()->toDoView().ToggleToDos(ToDoViewSwitch::Mode::Off);

    // A search for the calendar's word finds the note exactly when it shows it.
    auto* field = s.main->findChild<QLineEdit*>(QStringLiteral("SearchField"));
    auto* timer = s.main->findChild<QTimer*>(QStringLiteral("SearchTimer"));
    QVERIFY(field && timer);
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("phone"));
    QVERIFY(timer->isActive());
    QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
    timer->stop();
    QCOMPARE(BrowserClicks::rowsOf(s.details(), DetailsColumn::Title).contains(QStringLiteral("Secret")), taken);
    QVERIFY(s.dialogs->notices.isEmpty());
    if (window) {
        QVERIFY(!window->state().shown.isNoteDirty);
        window->close();
    }
}

// A calendar's text with a character the note file cannot hold, stamped
// ahead of the note: the note takes it once, as far as it can hold it, and
// is not written again each time it is shown again.
void TestCalendarSending::calendarTextTheNoteCannotHoldIsTakenOnce()
{
    Started s;
    QVERIFY(s.startWith(false, s_uid));
    s.app().DefaultToDoShow = QStringLiteral("Show All To-Dos");
    editInTheCalendar(s, QStringLiteral("Phone\u0001 the plumber"), QDate(2027, 1, 5));
    QVERIFY(showAfterAnother(s));
    QTRY_COMPARE(s.storedToDos().first().dueDate, QStringLiteral("1/5/2027"));
    const qint32 written = s.stored(QStringLiteral("Secret"))->SaveCtr;
    // Whatever the showing again queued has run.
    for (int round = 0; round < 5; ++round) {
        QCoreApplication::sendPostedEvents();
    }
    QCOMPARE(s.stored(QStringLiteral("Secret"))->SaveCtr, written);
    QVERIFY(s.dialogs->notices.isEmpty());
}

void TestCalendarSending::tickSendsItsMoment_data()
{
    QTest::addColumn<Route>("route");
    QTest::newRow("preview tick") << Route::PreviewTick;
    QTest::newRow("to-do view tick") << Route::ToDoViewTick;
}

// A tick sends the moment the to-do was done as its COMPLETED time, not
// noon of the day.
void TestCalendarSending::tickSendsItsMoment()
{
    QFETCH(Route, route);
    Started s;
    QVERIFY(s.startWith(false, s_uid));
    QVERIFY(!completedTime(s).isValid());
    // Whole seconds: the file keeps no finer time.
    const QDateTime before = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch(), QTimeZone::utc());
    QVERIFY(run(s, route));
    const QDateTime after = QDateTime::currentDateTimeUtc();
    const QDateTime completed = completedTime(s);
    QVERIFY(completed.isValid());
    QVERIFY2(completed >= before && completed <= after,
             qPrintable(
                 QStringLiteral("%1 not within %2 to %3")
                     .arg(completed.toString(Qt::ISODate), before.toString(Qt::ISODate), after.toString(Qt::ISODate))));
    QVERIFY(s.storedToDos().first().status);
    QVERIFY(s.dialogs->notices.isEmpty());
}

void TestCalendarSending::sendIsOnRecordUntilTheCalendarHoldsIt_data()
{
    sentOnlyFromPlainNotes_data();
}

// By every road that sends a to-do, the send is on record in the notes home's
// log while the calendar's file is written, after the note's own write: a
// kill there is finished by the next start. It goes once the calendar holds
// the to-do; an encrypted note's to-do puts nothing on record.
void TestCalendarSending::sendIsOnRecordUntilTheCalendarHoldsIt()
{
    QFETCH(Route, route);
    QFETCH(bool, encrypted);
    QFETCH(QString, link);
    Started s;
    QVERIFY(s.startWith(encrypted, link));
    NoteStore* store = s.main->loading().store();
    QVERIFY(store);
    const QString log = store->operationLog().filePath();
    const auto sendsOnRecord = [&log] {
        const QList<OperationLog::Operation> operations
            = QFileInfo::exists(log) ? OperationLog::readFile(log) : QList<OperationLog::Operation>();
        return int(std::count_if(operations.cbegin(), operations.cend(), [](const OperationLog::Operation& each) {
            return each.kind == OperationLog::Kind::CalendarSend && !each.finished;
        }));
    };
    // What the log holds as the calendar's file goes into place, and what
    // the note's file then names.
    int recorded = -1;
    QList<ToDoObject> written;
    const QString calendars = s.root + QLatin1Char('/');
    s.calendarOps.failIf = [&](FaultyFileOps::Op op, const QString& path) {
        if (recorded < 0 && path.startsWith(calendars) && path.endsWith(QLatin1String(".ics"))
            && (op == FaultyFileOps::Op::CreateNew || op == FaultyFileOps::Op::Rename
                || op == FaultyFileOps::Op::RenameNoReplace)) {
            recorded = sendsOnRecord();
            written = s.storedToDos();
        }
        return false;
    };
    QVERIFY(run(s, route));
    s.calendarOps.failIf = nullptr;
    if (encrypted) {
        QCOMPARE(recorded, -1);
    } else {
        QCOMPARE(recorded, 1);
        QCOMPARE(written.size(), 1);
        QVERIFY(written.first().todoText.startsWith(QLatin1String("secret task")));
        QVERIFY(written.first().iCalUID != s_marker);
    }
    QTRY_COMPARE(sendsOnRecord(), 0);
    QVERIFY(s.dialogs->notices.isEmpty());
}

QTEST_MAIN(TestCalendarSending)
#include "tst_calendarsending.moc"
