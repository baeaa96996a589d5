/*
 * Drives attachment drag and drop through real Qt drag events and checks the rows, the stored note
 * and the files on disk. One application start is shared by all the tests, so each test first
 * brings Alpha to a known state, in a note window or in the main window's preview, and the setup
 * and cleanup around it reset flags, answers and records. The drop helper then sends enter, move
 * and drop to the control, and scripted dialogs supply the answers and keep the messages. Painting
 * is checked by grabbing widgets and comparing pixels with the theme's colours.
 */
#include "core/app/PathResolver.h"
#include "core/storage/TempFolder.h"
#include "core/app/WindowThemeObject.h"
#include "core/attachments/AttachmentColumns.h"
#include "core/attachments/NoteRowDrag.h"
#include "core/browser/BrowserCellLook.h"
#include "core/browser/DetailsColumn.h"
#include "core/mainwin/BrowserRestore.h"
#include "core/notefile/NoteFileReader.h"
#include "core/notewin_base/SaveInteraction.h"
#include "core/ui/controls/SearchString.h"
#include "gui/app/App.h"
#include "gui/attachments/AttachmentDragOut.h"
#include "gui/attachments/AttachmentListModel.h"
#include "gui/attachments/AttachmentListView.h"
#include "gui/attachments/AttachmentOperations.h"
#include "gui/attachments/AttachmentRowDelegate.h"
#include "gui/browser/DetailsTableModel.h"
#include "gui/mainwin/BrowserPane.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowLoading.h"
#include "gui/mainwin/MainWindowSaving.h"
#include "gui/mainwin/NoteWindowOpener.h"
#include "gui/mainwin/PreviewPane.h"
#include "gui/mainwin/PreviewSections.h"
#include "gui/mainwin/PreviewTextEditing.h"
#include "gui/notewin/NoteWindow.h"
#include "gui/notewin_base/QuillmarWindow_SuperClass.h"
#include "gui/text/SpellCheckEditField.h"
#include "gui/ui/controls/QuillmarControls.h"
#include "gui/windows/ControlEventFilter.h"
#include "platform/desktop/FakeDesktopServices.h"
#include "platform/keystore/MemoryKeyStore.h"
#include "support/BrowserClicks.h"
#include "support/AttachmentWindowsStart.h"
#include "support/MainWindowStart.h"
#include "support/NoteWindowsStart.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>

#include <algorithm>
#include <memory>
#include <sys/stat.h>

using namespace AttachmentColumns;

namespace {

// Compared character for character with the question asked, so the two spaces after the full stop
// count.
const QString s_question
    = QStringLiteral("Changes were made to the note in the Main Window.  Do you want to save them?");

// A new user's start with three notes, Alpha, Beta and Gamma in Work.
struct Started : AttachmentWindowsStart
{
    // Hides the base start that takes the titles, so the tests call it without arguments. False
    // means the start failed, and initTestCase then stops the whole run.
    bool start()
    {
        return AttachmentWindowsStart::start(
            { QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma") });
    }
    // Reads the identifier from the details table's cells, so the title must have a row in the
    // table as it is listed at the moment. That is why init calls showAll before each test.
    QString idOf(const QString& title) const
    {
        return main->browserPane()->detailsModel()->cellText(rowOf(title), DetailsColumn::Id);
    }
    // Turns the path under which the note is listed into one the file system can open. The result
    // stays empty if the resolving fills in nothing.
    QString nativeOf(const QString& title) const
    {
        QString native;
        resolveStoredPath(app().QuillmarDocsPath, pathOf(title), &native, nullptr);
        return native;
    }
    // Reads the note back from its file, so a test sees what was written and not what a window
    // holds.
    NoteItem stored(const QString& title) const
    {
        // The reader gets dialogs of its own, so a message raised while reading does not end up
        // among the records the tests compare. An unreadable note comes back as an empty NoteItem,
        // which then fails the comparison of its text.
        ScriptedDialogs quiet;
        return NoteFileReader(app().QuillmarDocsPath, quiet).MakeNoteItemFromXML(pathOf(title)).value_or(NoteItem());
    }
};

// A scroll area gets its mouse and drag events on its viewport, so lists and text fields are
// addressed there; a plain widget such as a label or a tool button is its own receiver.
QWidget* receiverOf(QWidget* target)
{
    auto* area = qobject_cast<QAbstractScrollArea*>(target);
    return area ? area->viewport() : target;
}

// A drop as the platform delivers it: enter, move, drop (the drop goes
// where the enter was taken). True when the drop was taken.
bool dropOn(QWidget* target,
            const QMimeData* data,
            Qt::KeyboardModifiers modifiers = Qt::NoModifier,
            Qt::DropActions actions = Qt::CopyAction,
            QPoint at = QPoint(-1, -1))
{
    // Positions are in the receiver's coordinates. For a list that is the viewport, the same
    // system visualRect uses, so a row's rectangle can be passed on without mapping.
    QWidget* receiver = receiverOf(target);
    // The default of -1 means the middle of the control. A caller's own point is used as it is,
    // which matters for reorders, where the place decides between which rows the drop lands.
    if (at.x() < 0) {
        at = receiver->rect().center();
    }
    QDragEnterEvent enter(at, actions, data, Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(receiver, &enter);
    // A refused enter ends the drag, as it does on a real desktop: no move or drop follows, and
    // the control's drop code does not run.
    if (!enter.isAccepted()) {
        return false;
    }
    QDragMoveEvent move(at, actions, data, Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(receiver, &move);
    QDropEvent drop(at, actions, data, Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(receiver, &drop);
    return drop.isAccepted();
}

// Collects just the message texts, in the order they were shown, so a test can compare the whole
// list at once; an empty list proves that the user was told nothing.
QStringList noticesOf(const ScriptedDialogs* dialogs)
{
    QStringList notices;
    for (const NoticeRequest& request : dialogs->notices) {
        notices.append(request.message);
    }
    return notices;
}

// A window of its own with an attachment list, answering as the main window
// does, whose search is whatever the test types.
class ListStandIn : public QuillmarWindow_SuperClass
{
public:
    // Both child widgets get this window as parent, so Qt deletes them with it and the raw
    // pointers stay valid as long as the window does.
    explicit ListStandIn(App& app)
        : QuillmarWindow_SuperClass(app)
        , list(new AttachmentListView(this))
        , label(new QLabel(this))
    {
        setCentralWidget(list);
        list->setObjectName(QStringLiteral("AttListBox"));
    }
    // Answering Main makes the list treat this window as the main window, without loading a note
    // or running a search.
    Kind listedKind() const override { return Kind::Main; }
    ShownNoteState* shownNote() override { return &shown; }

    // Handed out by pointer from shownNote, so it has to live as long as the window.
    ShownNoteState shown;
    AttachmentListView* list;
    QLabel* label;
    QString search;
};

// A control that notes the drops that reach it.
class DropCounter : public QWidget
{
public:
    // Qt delivers drag events only to widgets that accept drops, so without this the control would
    // stay unreached whatever the filter decides.
    DropCounter() { setAcceptDrops(true); }
    bool reached = false;

protected:
    // The enter has to be accepted, or no drop would be passed on to this control.
    void dragEnterEvent(QDragEnterEvent* event) override { event->acceptProposedAction(); }
    void dropEvent(QDropEvent* event) override
    {
        reached = true;
        event->acceptProposedAction();
    }
};

// The limits leave room for smoothed letter edges while keeping the test theme's fills out: its
// yellow (250, 230, 20) has too much green, and its flag colour (200, 160, 250) fails because red
// must be above 200.
bool isRed(const QColor& color)
{
    return color.red() > 200 && color.green() < 90 && color.blue() < 90;
}

// Whether some pixel of the rectangle is the missing rows' red.
bool hasRedText(const QImage& shot, const QRect& rect)
{
    // QRect's bottom and right are the last pixels inside the rectangle, hence the <= in both
    // loops. The rectangle's numbers are used directly as image pixels, which fits a grab with a
    // pixel ratio of 1. An empty rectangle gives false.
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            if (isRed(shot.pixelColor(x, y))) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

// The slots run in the order they are declared, on one shared start. No test may rely on the rows
// or files an earlier one left; freshAlpha and previewAlphaWith exist to clear them.
class TestAttachmentDrops : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void untakenDropStaysTheControls_data();
    void untakenDropStaysTheControls();
    void dropTable_data();
    void dropTable();
    void dropMovesOnlyWhatTheSourceLets_data();
    void dropMovesOnlyWhatTheSourceLets();
    void closedSectionOpensOnlyWithRows();
    void triangleShowsTheSection();
    void previewDropSettlesEditsFirst_data();
    void previewDropSettlesEditsFirst();
    void previewReorderSavesTheOrder();
    void previewReorderFailedSaveStaysDirty();
    void previewKeys();
    void detailsRowsDragTheirIdentifiers();
    void dragOutKeepsBothNames();
    void paintingTable_data();
    void paintingTable();
    void screenshot();

private:
    NoteWindow* freshAlpha();
    // The preview shows Alpha with these stored copies, saved.
    bool previewAlphaWith(const QStringList& names);

    // Made in initTestCase and kept for the whole run, so changes to preferences, theme or stored
    // notes carry over to later tests unless they are undone.
    std::unique_ptr<Started> m_f;
};

void TestAttachmentDrops::initTestCase()
{
    // Set before the application starts, because a default locale reaches only what is created
    // after it. Number and date texts then do not depend on the machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    m_f = std::make_unique<Started>();
    QVERIFY(m_f->start());
}

void TestAttachmentDrops::init()
{
    // Everything a previous test may have changed and a later one depends on is put back here: the
    // listed notes, the loading flag, the copy preference and the recorded desktop calls. A test
    // that wants another value sets it after this.
    m_f->showAll();
    m_f->main->state().isIndexLoading = false;
    m_f->app().DefaultAttachACopy = false;
    m_f->desktop->calls.clear();
}

void TestAttachmentDrops::cleanup()
{
    // The note windows go first, so no window on Alpha is left to get in the way of the next
    // test's preview.
    QVERIFY(dropNoteWindows());
    // An unused answer means that a question the test expected was never asked, so it counts as a
    // failure even if the test's own checks passed.
    QVERIFY(m_f->dialogs->allAnswersUsed());
    m_f->dialogs->clearRecords();
    // Cleared here as well as in the test that sets it, since a failing check returns from the
    // test before its own reset.
    m_f->main->state().isIndexLoading = false;
}

// Opens Alpha in a note window with no rows and a closed section. Leftover rows are removed and
// the note is saved, so the window starts unchanged and a later dirty flag can only come from the
// drop. Returns null when the window could not be opened, which callers check first.
NoteWindow* TestAttachmentDrops::freshAlpha()
{
    NoteWindow* window = m_f->edit(QStringLiteral("Alpha"));
    if (window && window->controls().AttListBox->attachments()->rowCount() > 0) {
        window->controls().AttListBox->attachments()->setRows({});
        window->saveNote(SaveInteraction::UpdateExisting);
    }
    if (window) {
        // Closed explicitly, because a note that had attachments opens with its section shown, and
        // the tests check that a drop opens it.
        window->ShowAttachments(false);
    }
    return window;
}

// Builds the state in steps: show Alpha, empty its list and save, clear the folder of copies, then
// attach the names one by one. An empty list of names gives an Alpha without attachments. False
// means a step failed or the result is not what was asked for, so callers wrap it in QVERIFY.
bool TestAttachmentDrops::previewAlphaWith(const QStringList& names)
{
    MainWindow* main = m_f->main;
    PreviewPane* preview = main->previewPane();
    AttachmentListView* list = main->controls().AttListBox;
    if (!preview->showNoteAt(m_f->pathOf(QStringLiteral("Alpha")))) {
        return false;
    }
    if (list->attachments()->rowCount() > 0) {
        list->attachments()->setRows({});
        // The rows were emptied from code and not by the user, so the field is marked as edited by
        // hand before the save.
        preview->editing().markFieldEdited(QStringLiteral("Attachment"));
        if (!main->saving().saveNote(SaveInteraction::UpdateExisting).isSaved()) {
            return false;
        }
    }
    // The copies lie in an Attachments folder beside the note's file. It is removed so that a file
    // of the same name from an earlier test cannot meet the ones attached next.
    QString stored = m_f->nativeOf(QStringLiteral("Alpha"));
    QDir(QFileInfo(stored).absolutePath() + QStringLiteral("/Attachments")).removeRecursively();
    for (const QString& name : names) {
        main->AttachFile(m_f->file(name), false, false);
    }
    // Two things have to hold: the rows carry exactly the wanted names in the wanted order, and
    // attaching left nothing unsaved. With a dirty note the next drop would raise the save
    // question.
    return column(list->attachments(), Name) == names && !main->shownNote()->isNoteDirty;
}

void TestAttachmentDrops::untakenDropStaysTheControls_data()
{
    // The two columns are opposites: the handler's return value decides whether the event ends
    // there or goes on to the control.
    QTest::addColumn<bool>("handlerTakes");
    QTest::addColumn<bool>("controlGetsIt");
    QTest::newRow("handler takes the drop") << true << false;
    QTest::newRow("handler leaves it to the control") << false << true;
}

void TestAttachmentDrops::untakenDropStaysTheControls()
{
    QFETCH(bool, handlerTakes);
    ControlEventFilter events;
    DropCounter control;
    bool raised = false;
    // The handler runs before the control sees the drop. Returning true ends the event there;
    // returning false lets it through to dropEvent, which sets reached.
    events.on(&control, ControlEventFilter::Event::DropObject, [&](QEvent*, QPoint) {
        raised = true;
        return handlerTakes;
    });
    QMimeData data;
    data.setText(QStringLiteral("x"));
    // The drop goes where the enter was taken.
    QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&control, &enter);
    QDropEvent drop(QPointF(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&control, &drop);
    // Checked in both cases: the handler is asked even when it leaves the drop to the control.
    QVERIFY(raised);
    QTEST(control.reached, "controlGetsIt");
}

void TestAttachmentDrops::dropTable_data()
{
    QTest::addColumn<QString>("target"); // the note window's control
    QTest::addColumn<QString>("payload"); // "files", "notes", "own rows"
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("actions");
    QTest::addColumn<bool>("attachACopy");
    QTest::addColumn<QStringList>("names"); // "@Gamma": the link to that note
    QTest::addColumn<QStringList>("moveIn");

    // Kept as int because the columns are int; dropTable turns them back into Qt's flag types.
    const int none = Qt::NoModifier;
    const int alt = Qt::AltModifier;
    const int copy = Qt::CopyAction;
    const int copyOrMove = Qt::CopyAction | Qt::MoveAction;
    const int link = Qt::LinkAction;
    // The order of the names is part of the check: rows have to appear in the order of the dragged
    // addresses.
    const QStringList three { "A.txt", "B.txt", "C.txt" };
    const QStringList threeAliases { "[A.txt alias]", "[B.txt alias]", "[C.txt alias]" };
    // clang-format off
    QTest::newRow("three files, moved in") << "AttListBox" << "files" << none << copyOrMove << false
                                           << three << QStringList { "1", "1", "1" };
    // Differs from the row above only in the allowed actions. MoveIn becomes "1" when the source
    // allows a move, the preference asks for no copy and the row is not an alias; here the first
    // condition fails, so it stays empty.
    QTest::newRow("a source that only copies keeps its files") << "AttListBox" << "files" << none << copy << false
                                                               << three << QStringList { "", "", "" };
    QTest::newRow("three files, copies setting") << "AttListBox" << "files" << none << copyOrMove << true
                                                 << three << QStringList { "", "", "" };
    QTest::newRow("Alt gives aliases") << "AttListBox" << "files" << alt << copy << false
                                       << threeAliases << QStringList { "", "", "" };
    QTest::newRow("a link drop gives aliases") << "AttListBox" << "files" << none << link << false
                                               << threeAliases << QStringList { "", "", "" };
    QTest::newRow("note text acts as the list") << "theNotes" << "files" << none << copyOrMove << false
                                                << three << QStringList { "1", "1", "1" };
    QTest::newRow("triangle acts as the list") << "AttDisclosure" << "files" << alt << copy << false
                                               << threeAliases << QStringList { "", "", "" };
    QTest::newRow("label acts as the list") << "AttLabelBlack" << "files" << none << copy << true
                                            << three << QStringList { "", "", "" };
    // The payload is Gamma, 999999, Beta. The middle identifier is in no index, so two rows
    // remain, in the dragged order and not in the order of the table.
    QTest::newRow("two notes in order, an unknown one skipped") << "AttListBox" << "notes" << none << copy << false
                                                                << QStringList { "@Gamma", "@Beta" }
                                                                << QStringList { "", "" };
    QTest::newRow("notes on the note text") << "theNotes" << "notes" << alt << copy << false
                                            << QStringList { "@Gamma", "@Beta" } << QStringList { "", "" };
    // Starts with X above Y and drags Y onto the top of X, so the names come out as Y, X. Neither
    // a third row nor Z.txt may appear.
    QTest::newRow("the list's own rows attach nothing") << "AttListBox" << "own rows" << none << copy << false
                                                        << QStringList { "Y.txt", "X.txt" } << QStringList { "", "" };
    // clang-format on
}

// Synthetic drag data through real drop events on a note window.
void TestAttachmentDrops::dropTable()
{
    QFETCH(QString, target);
    QFETCH(QString, payload);
    QFETCH(int, modifiers);
    QFETCH(int, actions);
    QFETCH(bool, attachACopy);
    QFETCH(QStringList, names);
    QFETCH(QStringList, moveIn);
    // Set before the window is opened and the drop is sent, so the preference already holds for
    // both. init sets it back to false for the next row.
    m_f->app().DefaultAttachACopy = attachACopy;
    NoteWindow* window = freshAlpha();
    QVERIFY(window);
    AttachmentListView* list = window->controls().AttListBox;
    QMimeData data;
    if (payload == QLatin1String("files")) {
        QList<QUrl> urls;
        for (const char* name : { "A.txt", "B.txt", "C.txt" }) {
            urls.append(QUrl::fromLocalFile(m_f->file(name)));
        }
        data.setUrls(urls);
    } else if (payload == QLatin1String("notes")) {
        // The details table's text, with an identifier the index does not hold.
        data.setData(
            QString::fromLatin1(NoteRowDrag::MimeType),
            NoteRowDrag::text(
                { m_f->idOf(QStringLiteral("Gamma")), QStringLiteral("999999"), m_f->idOf(QStringLiteral("Beta")) }));
    } else {
        // The rows need a laid out list, because the drop point below is worked out from the first
        // row's rectangle. The other payloads leave the section closed, to see the drop open it.
        window->ShowAttachments(true);
        list->resize(300, 200);
        list->attachments()->setRows({ { "X.txt", m_f->file(QStringLiteral("X.txt")), "-1", "", "0" },
                                       { "Y.txt", m_f->file(QStringLiteral("Y.txt")), "-1", "", "0" } });
        // Only the row format is taken over from the model's own data, which is then put beside a
        // file address. If the address won, Z.txt would be attached as a new row.
        std::unique_ptr<QMimeData> own(list->attachments()->mimeData({ list->model()->index(1, 0) }));
        // A drag out of the list carries copies' addresses too: still a reorder.
        data.setData(QString::fromLatin1(AttachmentListModel::RowsMimeType),
                     own->data(QString::fromLatin1(AttachmentListModel::RowsMimeType)));
        data.setUrls({ QUrl::fromLocalFile(m_f->file(QStringLiteral("Z.txt"))) });
    }
    QWidget* control = window->findChild<QWidget*>(target);
    QVERIFY(control);
    // One pixel below the top edge of the first row counts as above it, so the dragged row goes in
    // front. The other payloads land in the middle of their control.
    const QPoint at = payload == QLatin1String("own rows")
        ? list->visualRect(list->model()->index(0, 0)).topLeft() + QPoint(5, 1)
        : QPoint(-1, -1);
    QVERIFY(dropOn(control, &data, Qt::KeyboardModifiers(modifiers), Qt::DropActions(actions), at));

    // Resolves the @ names at run time, since the file name of a stored note is known only after
    // the start: "@Gamma" becomes "[" plus the name of Gamma's file plus " alias]".
    QStringList expected;
    for (const QString& name : names) {
        expected.append(name.startsWith(QLatin1Char('@'))
                            ? QStringLiteral("[%1 alias]").arg(QFileInfo(m_f->nativeOf(name.mid(1))).fileName())
                            : name);
    }
    QCOMPARE(column(list->attachments(), Name), expected);
    QCOMPARE(column(list->attachments(), MoveIn), moveIn);
    // The unknown identifier in the notes payload is skipped without a message, and a reorder says
    // nothing either.
    QVERIFY(noticesOf(m_f->dialogs).isEmpty());
    // The section shows what was dropped; the note waits for its save.
    QVERIFY(!list->isHidden());
    QVERIFY(window->controls().AttDisclosure->isChecked());
    QVERIFY(window->state().shown.isNoteDirty);
}

void TestAttachmentDrops::dropMovesOnlyWhatTheSourceLets_data()
{
    QTest::addColumn<bool>("inNoteWindow"); // else the main window's preview
    QTest::addColumn<int>("actions"); // what the drag's source allows
    QTest::addColumn<bool>("attachACopy");
    QTest::addColumn<bool>("moved");
    const int copy = Qt::CopyAction;
    const int copyOrMove = Qt::CopyAction | Qt::MoveAction;
    // Moving needs both conditions: the source allows a move and attachACopy is false. Each note
    // window row after the first changes one value, so a failure points to the condition that
    // broke it.
    QTest::newRow("note window, source only copies") << true << copy << false << false;
    QTest::newRow("note window, source lets it move") << true << copyOrMove << false << true;
    QTest::newRow("note window, source lets it move, copies setting") << true << copyOrMove << true << false;
    QTest::newRow("preview, source only copies") << false << copy << false << false;
    QTest::newRow("preview, source lets it move") << false << copyOrMove << false << true;
}

// A dropped file is moved into the note at its save only when the drag's
// source lets it go and the preferences ask for no copy; the source is told
// of a copy either way, so it never removes the file itself.
void TestAttachmentDrops::dropMovesOnlyWhatTheSourceLets()
{
    QFETCH(bool, inNoteWindow);
    QFETCH(int, actions);
    QFETCH(bool, attachACopy);
    QFETCH(bool, moved);
    m_f->app().DefaultAttachACopy = attachACopy;
    // Stays null for the preview, and the later steps use that to tell the two paths apart.
    NoteWindow* window = nullptr;
    AttachmentListView* list = nullptr;
    if (inNoteWindow) {
        window = freshAlpha();
        QVERIFY(window);
        list = window->controls().AttListBox;
        // Dropped.pdf is attached in several rows of the table. Without this an earlier copy could
        // satisfy the check for the file at the end.
        QDir(m_f->attachmentsOf(QStringLiteral("Alpha"))).removeRecursively();
    } else {
        QVERIFY(previewAlphaWith({}));
        list = m_f->main->controls().AttListBox;
    }
    const QString source = m_f->file(QStringLiteral("Dropped.pdf"));
    QMimeData data;
    data.setUrls({ QUrl::fromLocalFile(source) });
    QWidget* receiver = receiverOf(list);
    const QPoint at = receiver->rect().center();
    // The events are sent by hand and not through dropOn, because the drop's resulting action has
    // to be read afterwards.
    QDragEnterEvent enter(at, Qt::DropActions(actions), &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(receiver, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::DropActions(actions), &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(receiver, &drop);
    QVERIFY(drop.isAccepted());
    // Holds even when the source offers copy and move. A source that was told of a move could
    // delete its file, while here the application alone decides whether the file leaves its place.
    QCOMPARE(drop.dropAction(), Qt::CopyAction);
    QCOMPARE(column(list->attachments(), Name), QStringList { "Dropped.pdf" });
    // In a note window the drop only marks the row, and the file is copied or moved at the save,
    // so the mark is checked first and then the note is saved. The preview saves as part of the
    // drop, so there is nothing left to trigger.
    if (window) {
        QCOMPARE(column(list->attachments(), MoveIn), QStringList { moved ? QStringLiteral("1") : QString() });
        QVERIFY(window->saveNote(SaveInteraction::UpdateExisting));
    }
    QVERIFY(noticesOf(m_f->dialogs).isEmpty());
    QVERIFY(QFileInfo::exists(m_f->attachmentsOf(QStringLiteral("Alpha")) + QStringLiteral("/Dropped.pdf")));
    // The copy in the note exists in every case; only the original tells a move from a copy. With
    // moved true it has to be gone, otherwise it has to be still there.
    QCOMPARE(QFileInfo::exists(source), !moved);
}

void TestAttachmentDrops::closedSectionOpensOnlyWithRows()
{
    NoteWindow* window = freshAlpha();
    QVERIFY(window);
    const NoteWindowControls& c = window->controls();
    QVERIFY(c.AttListBox->isHidden());
    // Something that cannot be attached: the section stays closed.
    const QString pipe = m_f->outside.filePath(QStringLiteral("a pipe"));
    // A named pipe exists on disk but is neither a file nor a folder, so it is refused for its
    // kind and not for being missing. The system call needs the path as encoded bytes and returns
    // 0 on success.
    QVERIFY(::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);
    QMimeData refused;
    refused.setUrls({ QUrl::fromLocalFile(pipe) });
    // Dropped on the note text: a drag over the triangle would open the section.
    QVERIFY(dropOn(c.theNotes, &refused));
    // The refusal is one message that names the pipe by its file name only. The drop itself still
    // counts as taken, so the note text does not insert the address as text.
    QCOMPARE(noticesOf(m_f->dialogs),
             QStringList { QStringLiteral("\"a pipe\" cannot be attached: it is not a file or a folder.") });
    QVERIFY(c.AttListBox->isHidden());
    QVERIFY(!c.AttDisclosure->isChecked());
    QCOMPARE(c.AttListBox->attachments()->rowCount(), 0);
    // A file: one row, and the section opens.
    QMimeData files;
    files.setUrls({ QUrl::fromLocalFile(m_f->file(QStringLiteral("Report.pdf"))) });
    // The same closed section and the same control as before, so the only difference from the
    // refused drop is that a row is added.
    QVERIFY(dropOn(c.theNotes, &files));
    QCOMPARE(column(c.AttListBox->attachments(), Name), QStringList { "Report.pdf" });
    QVERIFY(!c.AttListBox->isHidden());
    QVERIFY(c.AttDisclosure->isChecked());
    // Text dragged onto the note text is the text's, never an attachment.
    QMimeData text;
    text.setText(QStringLiteral("plain words"));
    dropOn(c.theNotes, &text);
    // Still the one row from Report.pdf. Whether the text field takes the words is left open; only
    // the list has to stay as it was.
    QCOMPARE(c.AttListBox->attachments()->rowCount(), 1);
}

void TestAttachmentDrops::triangleShowsTheSection()
{
    NoteWindow* window = freshAlpha();
    QVERIFY(window);
    const NoteWindowControls& c = window->controls();
    // Shown for real, because clicks and the grabbed pixels below need a laid out window on the
    // screen.
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // Opened from code (as a note with attachments opens), the triangle points down.
    window->ShowAttachments(true);
    // List, checked state and arrow are three separate things that have to agree, so each is
    // looked at after every way of opening or closing.
    QVERIFY(!c.AttListBox->isHidden());
    QVERIFY(c.AttDisclosure->isChecked());
    QCOMPARE(c.AttDisclosure->arrowType(), Qt::DownArrow);
    // A click closes what is open, and opens it again.
    QTest::mouseClick(c.AttDisclosure, Qt::LeftButton);
    QVERIFY(c.AttListBox->isHidden());
    QCOMPARE(c.AttDisclosure->arrowType(), Qt::RightArrow);
    QTest::mouseClick(c.AttDisclosure, Qt::LeftButton);
    QVERIFY(!c.AttListBox->isHidden());
    QCOMPARE(c.AttDisclosure->arrowType(), Qt::DownArrow);
    // Open, the triangle is still a triangle, not a pressed button: its
    // corners show the window behind it, no frame.
    QVERIFY(c.AttDisclosure->isChecked());
    // The grab starts two pixels left of the button: x = 0 is the window beside it, and x = 2 is
    // the button's own first column. Both corners, top left and bottom right, have to match the
    // colour outside; a frame or a pressed background would differ there.
    const QRect place = c.AttDisclosure->geometry();
    const QImage shot = c.AttDisclosure->parentWidget()->grab(place.adjusted(-2, 0, 0, 0)).toImage();
    const QColor beside = shot.pixelColor(0, 1);
    QCOMPARE(shot.pixelColor(2, 1), beside);
    QCOMPARE(shot.pixelColor(shot.width() - 1, shot.height() - 2), beside);
    // The label follows too.
    QTest::mousePress(c.AttLabelBlack, Qt::LeftButton);
    // A press is enough here, with no release: the label closes the section on mouse down, and the
    // triangle has to turn with it although it was not clicked itself.
    QVERIFY(c.AttListBox->isHidden());
    QVERIFY(!c.AttDisclosure->isChecked());
    QCOMPARE(c.AttDisclosure->arrowType(), Qt::RightArrow);
}

void TestAttachmentDrops::previewDropSettlesEditsFirst_data()
{
    QTest::addColumn<std::optional<Answer>>("answer"); // empty: Cancel
    QTest::addColumn<bool>("editsStored");
    QTest::addColumn<bool>("attached");
    QTest::addColumn<bool>("editsShown");
    // Save writes the words and attaches; Don't Save drops the words from file and screen and
    // attaches; Cancel attaches nothing and leaves the words on the screen, unsaved.
    QTest::newRow("Save") << std::optional(Answer::Save) << true << true << true;
    QTest::newRow("Don't Save") << std::optional(Answer::DontSave) << false << true << false;
    QTest::newRow("Cancel") << std::optional<Answer>() << false << false << true;
}

void TestAttachmentDrops::previewDropSettlesEditsFirst()
{
    QFETCH(std::optional<Answer>, answer);
    QFETCH(bool, editsStored);
    QFETCH(bool, attached);
    QFETCH(bool, editsShown);
    MainWindow* main = m_f->main;
    QVERIFY(previewAlphaWith({}));
    main->show();
    main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main));
    // The text in the file and the text on the screen are remembered separately, and each is later
    // compared with its own kind.
    const QString before = m_f->stored(QStringLiteral("Alpha")).Note;
    SpellCheckEditField* notes = main->controls().theNotes;
    const QString shownBefore = notes->toPlainText();
    notes->setFocus();
    // The caret goes to the end first, so the typed words follow the existing text and the
    // expected result is simply the old text plus " and more".
    QTextCursor caret = notes->textCursor();
    caret.movePosition(QTextCursor::End);
    notes->setTextCursor(caret);
    QTest::keyClicks(notes, QStringLiteral(" and more"));
    QVERIFY(main->shownNote()->isNoteDirty);

    // The answer has to be queued before the drop, because the question is asked and answered
    // while the drop event is being handled.
    m_f->dialogs->answerChoice(answer);
    QMimeData files;
    files.setUrls({ QUrl::fromLocalFile(m_f->file(QStringLiteral("Report.pdf"))) });
    dropOn(main->controls().AttListBox, &files);

    // Proves that the question was really asked; without it the Cancel row would also pass if the
    // drop were merely ignored.
    QVERIFY(m_f->dialogs->allAnswersUsed());
    QCOMPARE(m_f->dialogs->asked.last().message, s_question);
    const NoteItem stored = m_f->stored(QStringLiteral("Alpha"));
    // Read from the file, so Don't Save and Cancel both have to show the old text here, although
    // the screen differs between them.
    QCOMPARE(stored.Note, editsStored ? before + QStringLiteral(" and more") : before);
    AttachmentListModel* rows = main->controls().AttListBox->attachments();
    QCOMPARE(column(rows, Name), attached ? QStringList { "Report.pdf" } : QStringList());
    QCOMPARE(notes->toPlainText(), editsShown ? shownBefore + QStringLiteral(" and more") : shownBefore);
    // Attached means saved at once; kept edits are still the user's to save.
    QCOMPARE(main->shownNote()->isNoteDirty, !attached);
    QVERIFY(noticesOf(m_f->dialogs).isEmpty());
    // What the file holds now (the kept edits go, for the next cases).
    QVERIFY(main->previewPane()->rereadShownNote());
    // The rows are the same after reading the file again, so the attachment was stored and not
    // just listed.
    QCOMPARE(column(rows, Name), attached ? QStringList { "Report.pdf" } : QStringList());
}

void TestAttachmentDrops::previewReorderSavesTheOrder()
{
    MainWindow* main = m_f->main;
    QVERIFY(previewAlphaWith({ QStringLiteral("One.txt"), QStringLiteral("Two.txt") }));
    AttachmentListView* list = main->controls().AttListBox;
    main->show();
    // The section has to be open and visible before the drop point is worked out, because it comes
    // from the first row's rectangle on the screen.
    main->previewPane()->sections().setSectionOpen(main->controls().AttDisclosure, true);
    QTRY_VERIFY(list->isVisible());
    // Row 2 dragged above row 1: the list's own data dropped on its first row.
    std::unique_ptr<QMimeData> data(list->attachments()->mimeData({ list->model()->index(1, 0) }));
    const QPoint at = list->visualRect(list->model()->index(0, 0)).topLeft() + QPoint(5, 1);
    // The model's own drag data lets the list recognise a reorder. Starting from One, Two, the
    // second row dropped on the upper edge of the first gives Two, One.
    QVERIFY(dropOn(list, data.get(), Qt::NoModifier, Qt::CopyAction, at));

    QCOMPARE(column(list->attachments(), Name), QStringList({ "Two.txt", "One.txt" }));
    // In the preview a reorder is saved at once, so no unsaved change may remain. In a note window
    // the same reorder waits for the user's save.
    QVERIFY(!main->shownNote()->isNoteDirty);
    QVERIFY(noticesOf(m_f->dialogs).isEmpty());
    // The file holds the new order, and no row was added.
    QVERIFY(main->previewPane()->rereadShownNote());
    QCOMPARE(column(list->attachments(), Name), QStringList({ "Two.txt", "One.txt" }));
}

void TestAttachmentDrops::previewReorderFailedSaveStaysDirty()
{
    MainWindow* main = m_f->main;
    QVERIFY(previewAlphaWith({ QStringLiteral("One.txt"), QStringLiteral("Two.txt") }));
    AttachmentListView* list = main->controls().AttListBox;
    main->show();
    main->previewPane()->sections().setSectionOpen(main->controls().AttDisclosure, true);
    QTRY_VERIFY(list->isVisible());
    // While the index counts as loading, the preview's save does not go through, which gives a
    // failing save without touching the disk. It is set only now, because previewAlphaWith has to
    // save.
    main->state().isIndexLoading = true;
    std::unique_ptr<QMimeData> data(list->attachments()->mimeData({ list->model()->index(1, 0) }));
    const QPoint at = list->visualRect(list->model()->index(0, 0)).topLeft() + QPoint(5, 1);
    QVERIFY(dropOn(list, data.get(), Qt::NoModifier, Qt::CopyAction, at));

    // The list keeps the new order although the save failed; it is not rolled back to One, Two.
    QCOMPARE(column(list->attachments(), Name), QStringList({ "Two.txt", "One.txt" }));
    // Not written: the user hears why, and the note stays changed for a later save.
    QVERIFY(!m_f->dialogs->notices.isEmpty() || !m_f->dialogs->asked.isEmpty());
    QVERIFY(main->shownNote()->isNoteDirty);
    // The cause of the failure is removed, so the next save can go through with the rows as they
    // are shown.
    main->state().isIndexLoading = false;
    // Written later, the order is the one shown.
    QVERIFY(main->saving().saveNote(SaveInteraction::UpdateExisting).isSaved());
    QVERIFY(main->previewPane()->rereadShownNote());
    QCOMPARE(column(list->attachments(), Name), QStringList({ "Two.txt", "One.txt" }));
}

void TestAttachmentDrops::previewKeys()
{
    MainWindow* main = m_f->main;
    QVERIFY(previewAlphaWith({ QStringLiteral("One.txt"), QStringLiteral("Two.txt") }));
    AttachmentListView* list = main->controls().AttListBox;
    // A second window on the same note is what makes the removal in the main window refused. The
    // guarded pointer turns null if the window is deleted.
    QPointer<NoteWindow> other = m_f->edit(QStringLiteral("Alpha"));
    QVERIFY(other);
    main->show();
    main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main));
    main->previewPane()->sections().setSectionOpen(main->controls().AttDisclosure, true);
    QTRY_VERIFY(list->isVisible());
    list->setFocus();
    // Selecting and making current are separate: the selection is what Backspace would remove, and
    // the current row is where the arrow keys start from.
    select(list, { 0 });
    list->setCurrentIndex(list->model()->index(0, 0));
    // Each Backspace is refused with the message; the rows stay.
    m_f->dialogs->answerChoice(Answer::Cancel);
    m_f->dialogs->answerChoice(Answer::Cancel);
    // Pressed twice, with an answer queued for each, to show that the refusal comes every time and
    // that the list still takes keys after the first dialog.
    QTest::keyClick(list, Qt::Key_Backspace);
    QTest::keyClick(list, Qt::Key_Backspace);
    QCOMPARE(m_f->dialogs->choices.size(), 2);
    for (const ChoiceRequest& asked : m_f->dialogs->choices) {
        QCOMPARE(asked.message, QStringLiteral("This note is already open."));
        QCOMPARE(asked.explanation,
                 QStringLiteral(
                     "You can't remove an attachment in the Main Window when a note is open in it's own Note Window."));
    }
    // Both rows are still there, although the selected one was the target of two Backspaces.
    QCOMPARE(list->attachments()->rowCount(), 2);
    // Down is the list's: the selection moves and nothing is asked.
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(m_f->dialogs->choices.size(), 2);
    // From row 0 the Down key leads to row 1, and the number of questions stays at 2, so the key
    // handling passes on the keys it does not use.
    QCOMPARE(list->selectedRowNumbers(), QList<int> { 1 });
}

void TestAttachmentDrops::detailsRowsDragTheirIdentifiers()
{
    QTreeView* details = m_f->details();
    DetailsTableModel* model = m_f->main->browserPane()->detailsModel();
    details->clearSelection();
    // Selected bottom first: the data still follows the rows top to bottom.
    for (const int row : { 2, 0 }) {
        details->selectionModel()->select(model->index(row, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Without this flag the view would not start a drag from the row at all.
    QVERIFY(model->flags(model->index(0, 0)).testFlag(Qt::ItemIsDragEnabled));
    // With rows 0 and 2 selected, the data is the identifier of row 0, a comma, the identifier of
    // row 2 and a line feed. The unselected row 1 does not appear.
    std::unique_ptr<QMimeData> data(model->mimeData(details->selectionModel()->selectedIndexes()));
    const QByteArray expected
        = (model->cellText(0, DetailsColumn::Id) + QLatin1Char(',') + model->cellText(2, DetailsColumn::Id)).toUtf8()
        + '\n';
    QCOMPARE(data->data(QString::fromLatin1(NoteRowDrag::MimeType)), expected);
    // The direct call with a single row gives the same format without a comma: one identifier and
    // the closing line feed.
    std::unique_ptr<QMimeData> one(model->DetailsTable_DragRow({ 1 }));
    QCOMPARE(one->data(QString::fromLatin1(NoteRowDrag::MimeType)),
             model->cellText(1, DetailsColumn::Id).toUtf8() + '\n');
    details->clearSelection();
}

void TestAttachmentDrops::dragOutKeepsBothNames()
{
    const QString home = m_f->app().QuillmarFolderPath;
    // The place that copyOut is expected to fill. The leftovers are put here first, to show that a
    // new drag clears both loose files and numbered folders.
    const QString transfer = GetTempFolder(m_f->app().fileOps(), home, true);
    QVERIFY(!transfer.isEmpty());
    // What the last drag left: a copy and a numbered folder.
    TestFiles::write(transfer + QStringLiteral("/old.txt"), "old");
    QVERIFY(QDir().mkpath(transfer + QStringLiteral("/1")));
    TestFiles::write(transfer + QStringLiteral("/1/older.txt"), "older");
    // Three sources in different folders: two share a name exactly, and the third differs only in
    // upper and lower case. Their contents differ, so a copy that overwrote another would be
    // noticed.
    const QString first = m_f->file(QStringLiteral("a/Report.pdf"), "first");
    const QString second = m_f->file(QStringLiteral("b/Report.pdf"), "second");
    const QString third = m_f->file(QStringLiteral("c/report.PDF"), "third");
    const QList<QStringList> rows { { "Report.pdf", first, "-1", "", "0" },
                                    { "Notes.txt", m_f->file(QStringLiteral("Notes.txt")), "-1", "", "0" },
                                    { "Report.pdf", second, "-1", "", "0" },
                                    { "report.PDF", third, "-1", "", "0" } };
    // Rows 0, 2 and 3 are dragged; row 1, Notes.txt, is listed but not asked for and must not be
    // among the addresses.
    const QList<QUrl> urls
        = AttachmentDragOut::copyOut(rows, { 0, 2, 3 }, m_f->app().QuillmarDocsPath, home, m_f->app().fileOps());

    QStringList places;
    for (const QUrl& url : urls) {
        places.append(QDir(transfer).relativeFilePath(url.toLocalFile()));
    }
    // The first copy lies directly in the folder, and the next ones go to folders 1 and 2 and keep
    // their names instead of being renamed. report.PDF gets its own folder too, so names that
    // differ only in case count as equal.
    QCOMPARE(places, QStringList({ "Report.pdf", "1/Report.pdf", "2/report.PDF" }));
    // Each place holds a whole copy of its own file.
    QCOMPARE(TestFiles::contents(transfer + QStringLiteral("/Report.pdf")), QByteArray("first"));
    QCOMPARE(TestFiles::contents(transfer + QStringLiteral("/1/Report.pdf")), QByteArray("second"));
    QCOMPARE(TestFiles::contents(transfer + QStringLiteral("/2/report.PDF")), QByteArray("third"));
    // Nothing of the last drag is left.
    QVERIFY(!QFileInfo::exists(transfer + QStringLiteral("/old.txt")));
    QVERIFY(!QFileInfo::exists(transfer + QStringLiteral("/1/older.txt")));
}

void TestAttachmentDrops::paintingTable_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("theme"); // "built-in" or "user"
    QTest::addColumn<int>("selected"); // -1: none
    // Per row, Report.pdf, Budget.xlsx (flagged), Minutes.txt (missing), Other.txt:
    // "hit", "flag", "plain" (the row colour), "selection".
    QTest::addColumn<QStringList>("fills");
    // clang-format off
    QTest::newRow("report kind:att marks Report.pdf") << "report kind:att" << "built-in" << -1
        << QStringList { "hit", "flag", "plain", "plain" };
    // The flag colour does not depend on the search, which is why Budget.xlsx reads "flag" in this
    // row too.
    QTest::newRow("kind:title marks nothing") << "report kind:title" << "built-in" << -1
        << QStringList { "plain", "flag", "plain", "plain" };
    // A kind without a word to look for gives nothing to match, so no row is marked.
    QTest::newRow("kind:att alone marks nothing") << "kind:att" << "user" << -1
        << QStringList { "plain", "flag", "plain", "plain" };
    // The selection covers both the search mark and the flag; the next two rows check this for the
    // flag and for a missing row.
    QTest::newRow("selection over the mark, built-in") << "report" << "built-in" << 0
        << QStringList { "selection", "flag", "plain", "plain" };
    QTest::newRow("selection over the flag, user theme") << "" << "user" << 1
        << QStringList { "plain", "selection", "plain", "plain" };
    QTest::newRow("missing row selected, user theme") << "minutes" << "user" << 2
        << QStringList { "plain", "flag", "selection", "plain" };
    // clang-format on
}

void TestAttachmentDrops::paintingTable()
{
    QFETCH(QString, search);
    QFETCH(QString, theme);
    QFETCH(int, selected);
    QFETCH(QStringList, fills);
    App& app = m_f->app();
    // The theme is a setting of the shared application, so the old name is kept and put back at
    // the end.
    const QString themeBefore = app.WindowTheme;
    if (theme == QLatin1String("user")) {
        // The test theme is made once; later rows with "user" find its name and only switch to it.
        // Its colours are all different, so each fill can be told from the others by a single
        // pixel.
        if (!WindowThemeObject::GetThemeNames(app, 1).contains(QStringLiteral("Drops Test"))) {
            app.WindowTheme = QStringLiteral("Built-in Standard");
            WindowThemeObject* mine = WindowThemeObject::DuplicateTheme(app, QStringLiteral("Drops Test"));
            QVERIFY(mine);
            mine->WindowHiliteColorInFocus = QColor(10, 120, 30);
            mine->WindowHiliteColorNotInFocus = QColor(90, 90, 90);
            mine->SearchHiliteColor = QColor(250, 230, 20);
            mine->FlagColor = QColor(200, 160, 250);
            mine->AttTableBackColor = QColor(230, 240, 255);
        }
        app.WindowTheme = QStringLiteral("Drops Test");
    } else {
        app.WindowTheme = QStringLiteral("Built-in Standard");
    }
    // Created after the theme is chosen, so its list is built and painted with the theme under
    // test.
    ListStandIn stand(app);
    AttachmentOperations::Section section;
    section.list = stand.list;
    section.label = stand.label;
    section.isMainWindow = true;
    // Reads the search text each time it is called, so the text assigned after the section is set
    // still counts. The capture by reference is valid because stand outlives the section's use.
    section.parsedSearch = [&stand] { return SearchString::GetParsedSearchString(stand.search); };
    stand.setAttachmentSection(section);
    stand.search = search;
    AttachmentListModel* rows = stand.list->attachments();
    // The sixth value "1" makes a row missing, and the eighth value "true" makes it flagged.
    // Shorter rows simply leave those out. The paths under /x need not exist, since the states are
    // given here.
    rows->setRows({ { "Report.pdf", "/x/Report.pdf", "", "", "0" },
                    { "Budget.xlsx", "/x/Budget.xlsx", "", "", "0", "", "", "true" },
                    { "Minutes.txt", "/x/Minutes.txt", "", "", "0", "1" },
                    { "Other.txt", "/x/Other.txt", "", "", "0" } });
    stand.resize(300, 200);
    stand.show();
    QVERIFY(QTest::qWaitForWindowExposed(&stand));
    stand.activateWindow();
    stand.list->setFocus();
    // The expected selection colour is the one for a focused list, and a theme may use another
    // without focus, so painting has to wait until the focus has arrived.
    QTRY_VERIFY(stand.focusWidget() == stand.list);
    select(stand.list, selected < 0 ? QList<int>() : QList<int> { selected });

    const auto* delegate = qobject_cast<const AttachmentRowDelegate*>(stand.list->itemDelegate());
    QVERIFY(delegate);
    const WindowThemeObject look = delegate->theme();
    // Makes sure that the delegate paints with the theme just chosen; otherwise the colours below
    // would be compared with the wrong set.
    QCOMPARE(look.Name, app.WindowTheme);
    const QImage shot = stand.list->viewport()->grab().toImage();
    for (int row = 0; row < rows->rowCount(); ++row) {
        const QRect rect = stand.list->visualRect(rows->index(row, 0));
        // Taken close to the right edge and one pixel below the top, away from the row's text, so
        // the pixel shows the plain fill.
        const QColor pixel = shot.pixelColor(rect.right() - 2, rect.top() + 1);
        const QString fill = fills.at(row);
        QColor wanted;
        if (fill == QLatin1String("hit")) {
            wanted = look.SearchHiliteColor;
        } else if (fill == QLatin1String("flag")) {
            wanted = look.FlagColor;
        } else if (fill == QLatin1String("plain")) {
            wanted = AttachmentRowDelegate::rowColor(look, row, false);
        } else {
            // The built-in selection is a gradient, so the wanted colour is the one for position
            // 1, matching the pixel taken one below the row's top. A user theme fills the whole
            // row with one colour.
            wanted = look.isBuiltIn() ? BrowserCellLook::gradientColor(1, true) : look.WindowHiliteColorInFocus;
        }
        QVERIFY2(
            pixel == wanted,
            qPrintable(QStringLiteral("row %1: %2, wanted %3 (%4)").arg(row).arg(pixel.name(), wanted.name(), fill)));
        // Only the missing row reads red, selected or not.
        QCOMPARE(hasRedText(shot, rect.adjusted(2, 2, -2, -2)), row == 2);
    }
    stand.hide();
    app.WindowTheme = themeBefore;
}

void TestAttachmentDrops::screenshot()
{
    MainWindow* main = m_f->main;
    QVERIFY(previewAlphaWith({}));
    AttachmentListView* list = main->controls().AttListBox;
    // These rows are only set in the model for the picture and are not saved, so the made-up paths
    // do not reach Alpha's file.
    list->attachments()->setRows({ { "Report.pdf", "/x/Report.pdf", "", "", "0" },
                                   { "Budget.xlsx", "/x/Budget.xlsx", "", "", "0", "", "", "true" },
                                   { "Minutes.txt", "/x/Minutes.txt", "", "", "0", "1" },
                                   { "Quarterly report.odt", "/x/Quarterly report.odt", "", "", "0" },
                                   { "Photo.jpg", "/x/Photo.jpg", "", "", "0" } });
    main->show();
    main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main));
    main->previewPane()->sections().setSectionOpen(main->controls().AttDisclosure, true);
    QTRY_VERIFY(list->isVisible());
    // The search text comes from this strip, and the list reads it while painting. Its signals are
    // blocked only inside the braces, so later tests get a working strip.
    QuillmarControls* strip = main->controls().TopControls;
    {
        // The search as typed, without running it.
        const QSignalBlocker quiet(strip);
        strip->SetText(QStringLiteral("report kind:att"));
        strip->setInSearchMode(true);
    }
    // Photo.jpg is selected because the search does not match it; the matching rows stay
    // unselected and show their mark.
    select(list, { 4 });
    // Files dragged over the list: it shows the drop highlight.
    QMimeData files;
    files.setUrls({ QUrl::fromLocalFile(m_f->file(QStringLiteral("Dropped.pdf"))) });
    // Only an enter is sent, with no drop, so the list stays in its highlighted state while the
    // picture is taken.
    QDragEnterEvent enter(list->viewport()->rect().center(), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list->viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QVERIFY(list->dropHighlight());

    const QImage shot = main->controls().AttCanvas->grab().toImage();
    // Written beside the test program and overwritten on each run. The file is for people to look
    // at; the check below uses a separate grab of the list.
    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/attachmentdrops.png");
    QVERIFY(shot.save(path));
    const auto* delegate = qobject_cast<const AttachmentRowDelegate*>(list->itemDelegate());
    QVERIFY(delegate);
    const QImage rowsShot = list->viewport()->grab().toImage();
    // Row 3 is "Quarterly report.odt", which matches "report" in the middle of its name. The pixel
    // lies further inside the row than in paintingTable, because the drop highlight is showing.
    const QRect report = list->visualRect(list->model()->index(3, 0));
    QCOMPARE(rowsShot.pixelColor(report.right() - 6, report.top() + 3), delegate->theme().SearchHiliteColor);

    // Ends the drag without a drop, so the highlight has to go and no attachment is added.
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(list->viewport(), &leave);
    QVERIFY(!list->dropHighlight());
    {
        const QSignalBlocker quiet(strip);
        strip->SetText(QString());
        strip->setInSearchMode(false);
    }
    // Takes the made-up rows away again, so the shared main window does not keep listing files
    // that do not exist.
    list->attachments()->setRows({});
}

// Supplies main with a QApplication, which the widgets need. The moc file included after it is
// required because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestAttachmentDrops)
#include "tst_attachmentdrops.moc"
