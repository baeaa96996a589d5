/*
 * Follows a note's attachments from the list model through attaching, saving, opening, removing,
 * dragging and painting, in note windows and in the main window's preview. One started application
 * serves all the cases, and init and cleanup put its recorded desktop calls, dialogs and windows
 * back between them. Most cases take the note Alpha, either emptied by freshAlpha or with saved
 * copies from alphaWithCopies, act on it, and compare rows, label, notices, desktop calls and
 * files. Answers to dialogs are scripted, so they must be queued before the action that asks, and
 * cleanup fails if one is left over.
 */
#include "core/storage/TempFolder.h"
#include "core/app/WindowThemeObject.h"
#include "core/attachments/AttachmentColumns.h"
#include "core/attachments/AttachmentReference.h"
#include "core/attachments/AttachmentRules.h"
#include "core/browser/BrowserCellLook.h"
#include "core/browser/DetailsColumn.h"
#include "core/mainwin/BrowserRestore.h"
#include "core/notewin_base/SaveInteraction.h"
#include "core/security/NoteCipher.h"
#include "gui/app/App.h"
#include "gui/attachments/AttachmentListModel.h"
#include "gui/attachments/AttachmentListView.h"
#include "gui/attachments/AttachmentMenuCommands.h"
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
#include "gui/notewin/NoteWindowTextTools.h"
#include "gui/notewin_base/QuillmarWindow_SuperClass.h"
#include "platform/desktop/FakeDesktopServices.h"
#include "platform/keystore/MemoryKeyStore.h"
#include "support/MenuCommandNamed.h"
#include "support/BrowserClicks.h"
#include "support/AttachmentWindowsStart.h"
#include "support/MainWindowStart.h"
#include "support/NoteWindowsStart.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFiles.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDrag>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>

#include <algorithm>
#include <memory>
#include <sys/stat.h>

using namespace AttachmentColumns;

namespace {

const QString s_no = QStringLiteral("No");

// A new user's start with two notes, Alpha and Beta in Work.
struct Started : AttachmentWindowsStart
{
    bool start() { return AttachmentWindowsStart::start({ QStringLiteral("Alpha"), QStringLiteral("Beta") }); }
};

AttachmentListView* listOf(NoteWindow* window)
{
    return window->controls().AttListBox;
}

AttachmentListModel* rowsOf(NoteWindow* window)
{
    return listOf(window)->attachments();
}

// Puts each recorded call into one string of the operation and its first argument, such as "trash
// /folder/B.pdf", in the order the calls came, so that tests can compare whole lists.
QStringList operations(const FakeDesktopServices* desktop)
{
    QStringList done;
    for (const FakeDesktopServices::Call& call : desktop->calls) {
        done.append(call.operation + QLatin1Char(' ') + call.arguments.value(0));
    }
    return done;
}

// The preview's share of the attachment commands, on a window of its own:
// it answers as the main window does.
class PreviewStandIn : public QuillmarWindow_SuperClass
{
public:
    // The list and the label are children of this window, so they are deleted with it.
    explicit PreviewStandIn(App& app)
        : QuillmarWindow_SuperClass(app)
        , list(new AttachmentListView(this))
        , label(new QLabel(this))
    {
    }
    // Code that asks for the kind of window gets the main window's answer here.
    Kind listedKind() const override { return Kind::Main; }
    ShownNoteState* shownNote() override { return &shown; }

    // Starts with no path and no note item, which is the state of a preview that shows nothing.
    ShownNoteState shown;
    AttachmentListView* list;
    QLabel* label;
};

} // namespace

// QTest runs init and cleanup around every data row as well as every plain case, while
// initTestCase runs once. The notes on disk therefore last from row to row, and a case has to set
// up Alpha's attachments for itself.
class TestNoteAttachments : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void modelPassesTheTester();
    void dropOfOwnRowsReorders_data();
    void dropOfOwnRowsReorders();
    void attach_data();
    void attach();
    void openDialogNamesTheCommand_data();
    void openDialogNamesTheCommand();
    void newNoteStartsOnTheDesktop();
    void roundTrip();
    void open_data();
    void open();
    void noteLinkShowsTheNote();
    void remove_data();
    void remove();
    void everyBackspaceActs();
    void sharedCopyStays();
    void refusalBeforeAnyFileMoves();
    void previewBranches_data();
    void previewBranches();
    void previewList_data();
    void previewList();
    void sectionFolds();
    void dragOut_data();
    void dragOut();
    void rowsPaintUnderTheTheme();
    void screenshot();

private:
    // Alpha in a note window with no attachment rows and no Attachments folder; null if the window
    // does not open.
    NoteWindow* freshAlpha();
    // Alpha with stored copies of these files, saved.
    NoteWindow* alphaWithCopies(const QStringList& names);
    // Attaches path the way the command says; the forms of command are told at the definition.
    void attachVia(NoteWindow* window, const QString& command, const QString& path);

    // Made once in initTestCase and shared by all the cases, so preferences changed through app()
    // last until they are set back.
    std::unique_ptr<Started> m_f;
};

void TestNoteAttachments::initTestCase()
{
    // Fixes the language and number formats, so that texts do not depend on the machine's own
    // settings.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    m_f = std::make_unique<Started>();
    QVERIFY(m_f->start());
}

void TestNoteAttachments::init()
{
    m_f->showAll();
    // Cleanup resets this too, but a failed check there returns before it gets that far.
    m_f->main->state().isIndexLoading = false;
    m_f->desktop->calls.clear();
    // The cases that set failPaths and failWith do not clear them, so a planned failure would
    // otherwise carry over into the next data row.
    m_f->desktop->failPaths.clear();
    m_f->desktop->failWith.clear();
}

void TestNoteAttachments::cleanup()
{
    QVERIFY(dropNoteWindows());
    // An unused answer means that an expected question was never asked, and it would answer some
    // later question instead.
    QVERIFY(m_f->dialogs->allAnswersUsed());
    m_f->dialogs->clearRecords();
    m_f->main->state().isIndexLoading = false;
}

// Rows that an earlier case saved in the note are emptied and the empty list is saved. Only then
// is the folder of copies removed, so that the note and its folder start out empty together.
NoteWindow* TestNoteAttachments::freshAlpha()
{
    NoteWindow* window = m_f->edit(QStringLiteral("Alpha"));
    if (window && rowsOf(window)->rowCount() > 0) {
        rowsOf(window)->setRows({});
        window->saveNote(SaveInteraction::UpdateExisting);
    }
    // Copies left over from earlier cases would give new copies numbered names.
    QDir(m_f->attachmentsOf(QStringLiteral("Alpha"))).removeRecursively();
    return window;
}

// The command takes four forms. "copied:" turns the copy preference on, runs the rest of the
// string as a command and turns it off again; "given" attaches directly, as a drop does; "text:"
// uses the note text's menu; and a plain name, such as "FileAttachACopy", is run as a menu
// command.
void TestNoteAttachments::attachVia(NoteWindow* window, const QString& command, const QString& path)
{
    if (command.startsWith(QLatin1String("copied:"))) {
        // "Attach a File..." with the preferences asking for copies.
        m_f->app().DefaultAttachACopy = true;
        // Seven is the length of "copied:", so "copied:FileAttachDel" runs "FileAttachDel".
        attachVia(window, command.mid(7), path);
        m_f->app().DefaultAttachACopy = false;
        return;
    }
    if (command == QLatin1String("given")) {
        // No file dialog comes up on this way, so it has to return before an answer is queued
        // below; cleanup would find that answer unused.
        window->AttachFile(path, false, false);
        return;
    }
    // From here on the command asks for a file, and this path is what the dialog gives back.
    m_f->dialogs->answer(ScriptedDialogs::Kind::OpenFile, path);
    if (command.startsWith(QLatin1String("text:"))) {
        // The note text's own menu: its attach item is enabled and runs the command.
        std::unique_ptr<QMenu> menu(window->textTools().BuildCMForNotes());
        const QList<QAction*> actions = menu->actions();
        // Finds the attach item whether it holds the copy or the alias command. The command run
        // below is chosen by the caller and need not be the one this item holds.
        const auto item = std::find_if(actions.cbegin(), actions.cend(), [](const QAction* action) {
            const NoteTextCommand held = NoteTextMenu::commandOf(action);
            return held == NoteTextCommand::AttachCopy || held == NoteTextCommand::AttachAlias;
        });
        QVERIFY(item != actions.cend());
        QVERIFY((*item)->isEnabled());
        window->textTools().HandleCMForNotes(command == QLatin1String("text:copy") ? NoteTextCommand::AttachCopy
                                                                                   : NoteTextCommand::AttachAlias);
        return;
    }
    // Whether a command is available and whether it runs are two separate answers, so both are
    // checked.
    QVERIFY(window->attachmentCommands()->answersMenuCommand(commandNamed(command)));
    QVERIFY(window->attachmentCommands()->handleMenuCommand(commandNamed(command)));
}

// Attaching only adds rows that point at the outside files; it is the save that files the copies
// and clears the rows' marks. Callers thus get stored attachments in a clean note, or null if
// Alpha could not be opened or saved.
NoteWindow* TestNoteAttachments::alphaWithCopies(const QStringList& names)
{
    NoteWindow* window = freshAlpha();
    if (!window) {
        return nullptr;
    }
    for (const QString& name : names) {
        window->AttachFile(m_f->file(name), false, false);
    }
    if (!window->saveNote(SaveInteraction::UpdateExisting)) {
        return nullptr;
    }
    return window;
}

void TestNoteAttachments::modelPassesTheTester()
{
    AttachmentListModel model;
    // The tester listens to the model's signals and checks its consistency at every change below.
    // In this mode a broken rule fails the test instead of only being logged.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The rows are given with two, five and one cells. The model fills a row up to Count cells, as
    // the size check on row 1 further down shows.
    model.setRows({ { "a", "/a" }, { "b", "/b", "-1", "", "0" }, { "c" } });
    model.appendRow({ "d", "ref", "0", "", "1" });
    model.setCell(1, Flag, QStringLiteral("true"));
    // Qt counts the destination in the rows as they stand before the move. Row 0 going to 3 thus
    // lands before "d", and a, b, c, d becomes b, c, a, d.
    QVERIFY(model.moveRows(QModelIndex(), 0, 1, QModelIndex(), 3));
    QCOMPARE(column(&model, Name), QStringList({ "b", "c", "a", "d" }));
    // Takes two rows starting at row 1, here "c" and "a".
    QVERIFY(model.removeRows(1, 2));
    QCOMPARE(column(&model, Name), QStringList({ "b", "d" }));
    // Putting row 0 before row 1 would change nothing. Qt does not allow such a move between its
    // begin and end signals, so the model has to refuse it.
    QVERIFY(!model.moveRows(QModelIndex(), 0, 1, QModelIndex(), 1));
    QCOMPARE(model.columnCount(), int(Count));
    // The flag was set on "b" when it was row 1, and it has come along through the move and the
    // removal to row 0.
    QCOMPARE(model.data(model.index(0, Flag), AttachmentListModel::RawValueRole).toString(), QStringLiteral("true"));
    QCOMPARE(model.data(model.index(1, Kind), AttachmentListModel::RawValueRole).toString(), QStringLiteral("1"));
    QCOMPARE(model.headerData(7, Qt::Horizontal).toString(), QStringLiteral("Flag Row"));
    QCOMPARE(model.row(1).size(), int(Count));
    // Rows dragged from another list are not taken; nor are files.
    AttachmentListModel other;
    other.setRows({ { "x" } });
    // The caller owns what mimeData returns, hence the unique_ptr. The data comes from a model of
    // the same class, so the model has to tell its own rows from another list's.
    std::unique_ptr<QMimeData> foreign(other.mimeData({ other.index(0, 0) }));
    QVERIFY(!model.canDropMimeData(foreign.get(), Qt::CopyAction, 0, 0, QModelIndex()));
    // The drop is tried even though canDropMimeData has said no, since a caller may skip that
    // question.
    QVERIFY(!model.dropMimeData(foreign.get(), Qt::CopyAction, 0, 0, QModelIndex()));
    QMimeData files;
    files.setUrls({ QUrl::fromLocalFile(QStringLiteral("/tmp/x")) });
    QVERIFY(!model.canDropMimeData(&files, Qt::CopyAction, 0, 0, QModelIndex()));
    std::unique_ptr<QMimeData> own(model.mimeData({ model.index(1, 0) }));
    // The model's own row 1, "d", dropped at row 0 changes b, d to d, b.
    QVERIFY(model.dropMimeData(own.get(), Qt::CopyAction, 0, 0, QModelIndex()));
    QCOMPARE(column(&model, Name), QStringList({ "d", "b" }));
}

void TestNoteAttachments::dropOfOwnRowsReorders_data()
{
    QTest::addColumn<QList<int>>("dragged");
    QTest::addColumn<int>("onto"); // -1: below the last row
    QTest::addColumn<QStringList>("order");
    QTest::newRow("first below the last") << QList<int> { 0 } << -1 << QStringList { "b", "c", "d", "a" };
    QTest::newRow("last onto the first") << QList<int> { 3 } << 0 << QStringList { "d", "a", "b", "c" };
    // Dropped rows land before the row they are dropped on and keep their order in the list: "a"
    // and "d" dropped on "c" give b, a, d, c.
    QTest::newRow("two apart onto the third") << QList<int> { 0, 3 } << 2 << QStringList { "b", "a", "d", "c" };
}

// The view's own drag data dropped on its own viewport, as a real drag ends.
void TestNoteAttachments::dropOfOwnRowsReorders()
{
    QFETCH(QList<int>, dragged);
    QFETCH(int, onto);
    NoteWindow* window = freshAlpha();
    QVERIFY(window);
    AttachmentListView* list = listOf(window);
    // Filling the model directly does not mark the note as changed, as the check below confirms.
    // The change found at the end is therefore due to the drop alone.
    rowsOf(window)->setRows({ { "a", "/a" }, { "b", "/b" }, { "c", "/c" }, { "d", "/d" } });
    window->ShowAttachments(true);
    list->resize(300, 200);
    QVERIFY(!window->state().shown.isNoteDirty);

    QModelIndexList indexes;
    for (const int row : dragged) {
        indexes.append(list->model()->index(row, 0));
    }
    // The events only borrow this data, so it is deleted here after the last of them has been
    // sent.
    QMimeData* data = list->model()->mimeData(indexes);
    // For -1 the point is three pixels above the viewport's lower edge, below the four rows.
    // Otherwise it is one pixel under the upper edge of the target row.
    const QPoint at = onto < 0 ? QPoint(10, list->viewport()->height() - 3)
                               : list->visualRect(list->model()->index(onto, 0)).topLeft() + QPoint(5, 1);
    QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    // Enter, move and drop are sent in the order in which a widget gets them during a real drag.
    QCoreApplication::sendEvent(list->viewport(), &enter);
    QDragMoveEvent move(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list->viewport(), &move);
    QCoreApplication::sendEvent(list->viewport(), &drop);
    delete data;
    QTEST(column(rowsOf(window), Name), "order");
    QVERIFY(window->state().shown.isNoteDirty);
    // A new order alone counts as a change to the note's attachments and is listed under that
    // field.
    QVERIFY(window->state().shown.ModFieldNames.contains(QStringLiteral("Attachment")));
}

void TestNoteAttachments::attach_data()
{
    QTest::addColumn<QString>("before"); // a copy attached first, by file name below "outside"
    QTest::addColumn<QString>("command"); // a File menu item, or "given" (a drop)
    QTest::addColumn<QString>("item"); // below "outside"; "pipe" is made a pipe
    QTest::addColumn<std::optional<Answer>>("answer"); // the folder question's answer, or empty
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("moveIn");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("notice");

    // clang-format off
    QTest::newRow("copy") << "" << "FileAttachACopy" << "Report.pdf" << std::optional<Answer>()
        << "Report.pdf" << "-1" << "0" << "" << "1 Attachment" << "";
    // Differs from the plain copy only in the move mark "1". The outside file is not taken away
    // until the note is saved, as roundTrip shows.
    QTest::newRow("copy with move flag") << "" << "FileAttachDel" << "Report.pdf" << std::optional<Answer>()
        << "Report.pdf" << "-1" << "0" << "1" << "1 Attachment" << "";
    // The same command with the copy preference on: the move mark stays empty, so the outside file
    // is kept.
    QTest::newRow("copy default keeps the file") << "" << "copied:FileAttachDel" << "Report.pdf"
        << std::optional<Answer>() << "Report.pdf" << "-1" << "0" << "" << "1 Attachment" << "";
    // A link has its name in brackets, state "0" and kind "1", where a new copy has state "-1" and
    // kind "0".
    QTest::newRow("alias") << "" << "FileAttachAnAlias" << "Report.pdf" << std::optional<Answer>()
        << "[Report.pdf alias]" << "0" << "1" << "" << "1 Attachment" << "";
    // The same file may be linked twice without a notice. It is a name clash with a copy that is
    // refused, as in the row for the duplicate.
    QTest::newRow("aliased twice") << "alias:Report.pdf" << "FileAttachAnAlias" << "Report.pdf" << std::optional<Answer>()
        << "[Report.pdf alias]" << "0" << "1" << "" << "2 Attachments" << "";
    // A folder is never filed as a copy: with Yes it becomes a link, and with No nothing is added
    // and the note stays unchanged.
    QTest::newRow("folder, Yes") << "" << "given" << "Folder" << std::optional(Answer::Yes)
        << "[Folder alias]" << "0" << "1" << "" << "1 Attachment" << "";
    QTest::newRow("folder, No") << "" << "given" << "Folder" << std::optional(Answer::No)
        << "" << "" << "" << "" << "Attachments" << "";
    // A note file becomes a link whatever the command asks for. Here a copy that takes the
    // original away was asked for, and the move mark still stays empty.
    QTest::newRow("plain note") << "" << "FileAttachDel" << "Plain.Quillmo" << std::optional<Answer>()
        << "[Plain.Quillmo alias]" << "0" << "1" << "" << "1 Attachment" << "";
    // An encrypted note is told from a plain one by kind "2", which the opening code needs while
    // the notes are locked.
    QTest::newRow("encrypted note") << "" << "FileAttachACopy" << "Sealed.Quillmo" << std::optional<Answer>()
        << "[Sealed.Quillmo alias]" << "0" << "2" << "" << "1 Attachment" << "";
    QTest::newRow("earlier edition") << "" << "FileAttachACopy" << "Old.brevix" << std::optional<Answer>()
        << "[Old.brevix alias]" << "0" << "1" << "" << "1 Attachment" << "";
    // The file's XML breaks off inside the title, so the note cannot be parsed and no row is made.
    QTest::newRow("unreadable note") << "" << "FileAttachACopy" << "Broken.Quillmo" << std::optional<Answer>()
        << "" << "" << "" << "" << "Attachments"
        << "\"Broken.Quillmo\" cannot be attached: the note cannot be read.";
    // Names are compared without regard to case, so "REPORT.PDF" clashes with the copy
    // "Report.pdf" although they are different files in different folders. The label still counts
    // one attachment, the earlier copy.
    QTest::newRow("duplicate in another case") << "copy:Report.pdf" << "FileAttachAnAlias" << "Other/REPORT.PDF"
        << std::optional<Answer>() << "" << "" << "" << "" << "1 Attachment"
        << "A file by the name of \"REPORT.PDF\" is already is attached.";
    QTest::newRow("pipe") << "" << "given" << "pipe" << std::optional<Answer>()
        << "" << "" << "" << "" << "Attachments" << "\"pipe\" cannot be attached: it is not a file or a folder.";
    // clang-format on
}

void TestNoteAttachments::attach()
{
    QFETCH(QString, before);
    QFETCH(QString, command);
    QFETCH(QString, item);
    QFETCH(std::optional<Answer>, answer);
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QString, notice);

    // All the outside files are made for every data row, so any one row can be run by itself.
    m_f->file(QStringLiteral("Report.pdf"));
    m_f->file(QStringLiteral("Other/REPORT.PDF"));
    QVERIFY(QDir().mkpath(m_f->outside.filePath(QStringLiteral("Folder"))));
    m_f->outsideNote(QStringLiteral("Plain"), false);
    m_f->outsideNote(QStringLiteral("Sealed"), true);
    m_f->file(QStringLiteral("Old.brevix"), TestFiles::fixture(QStringLiteral("notes/earlier-edition.brevix")));
    m_f->file(QStringLiteral("Broken.Quillmo"), "<?xml version=\"1.0\"?><Quillmar><Quillmo><Title>x");
    const QString path = m_f->outside.filePath(item);
    // The outside folder lasts through all the rows, and mkfifo fails if the name is already
    // there.
    if (item == QLatin1String("pipe") && !QFileInfo::exists(path)) {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    }

    NoteWindow* window = freshAlpha();
    QVERIFY(window);
    QVERIFY(!window->state().shown.isNoteDirty);
    if (!before.isEmpty()) {
        // Takes what follows the colon, so "alias:Report.pdf" gives "Report.pdf", while the part
        // before it chooses between a link and a copy.
        const QString file = m_f->outside.filePath(before.section(QLatin1Char(':'), 1));
        window->AttachFile(file, before.startsWith(QLatin1String("alias")), false);
        QCOMPARE(rowsOf(window)->rowCount(), 1);
    }
    const int rowsBefore = rowsOf(window)->rowCount();
    // Queued only for the rows that expect a question, because cleanup does not accept an answer
    // left over.
    if (answer) {
        m_f->dialogs->answerChoice(answer);
    }
    attachVia(window, command, path);

    if (answer) {
        QCOMPARE(m_f->dialogs->choices.size(), 1);
        QCOMPARE(m_f->dialogs->choices.first().message, AttachmentOperations::folderQuestion());
        QCOMPARE(m_f->dialogs->choices.first().title, QStringLiteral("Folders Attach as Aliases"));
    }
    QStringList notices;
    for (const NoticeRequest& request : m_f->dialogs->notices) {
        notices.append(request.message);
    }
    QCOMPARE(notices, notice.isEmpty() ? QStringList() : QStringList { notice });
    QTEST(window->controls().AttLabelBlack->text(), "label");
    const bool added = !name.isEmpty();
    QCOMPARE(rowsOf(window)->rowCount(), rowsBefore + (added ? 1 : 0));
    // The field is listed once however many attachments were added. A refused attachment adds
    // nothing to it, so after a refusal the count is 1 only when an earlier copy had already
    // changed the note.
    QCOMPARE(window->state().shown.ModFieldNames.count(QStringLiteral("Attachment")), added || rowsBefore > 0 ? 1 : 0);
    QCOMPARE(window->state().shown.isNoteDirty, added || rowsBefore > 0);
    if (!added) {
        return;
    }
    const QStringList row = rowsOf(window)->rows().last();
    QCOMPARE(row.size(), int(Count));
    QCOMPARE(row.at(Name), name);
    QTEST(row.at(State), "state");
    QCOMPARE(row.at(Kind), kind);
    // Cells 3 and 5 are empty in a new row. After the note has been saved and read again, cell 5
    // holds "0", as roundTrip shows.
    QVERIFY(row.at(3).isEmpty());
    QVERIFY(row.at(5).isEmpty());
    QTEST(row.at(MoveIn), "moveIn");
    QVERIFY(row.at(Flag).isEmpty());
    // Until the save, a copy's row holds the plain path of the outside file. A link's row holds a
    // reference instead, which has to be resolved from the Quillmar folder to give the same path.
    if (kind == QLatin1String("0")) {
        QCOMPARE(row.at(Path), path);
    } else {
        QCOMPARE(AttachmentReference::resolve(m_f->app().QuillmarFolderPath, row.at(Path)), path);
    }
}

void TestNoteAttachments::openDialogNamesTheCommand_data()
{
    QTest::addColumn<QString>("option"); // DefaultAttachOption
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("kind");
    // The button's caption follows the command and not the preference: a copy says "Attach" even
    // when the preference is "Alias", and an alias says "Attach Alias" when it is "Copy".
    QTest::newRow("copy under Alias") << "Alias"
                                      << "FileAttachACopy"
                                      << "Attach"
                                      << "0";
    QTest::newRow("copy under Copy") << "Copy"
                                     << "FileAttachACopy"
                                     << "Attach"
                                     << "0";
    QTest::newRow("alias under Copy") << "Copy"
                                      << "FileAttachAnAlias"
                                      << "Attach Alias"
                                      << "1";
    QTest::newRow("alias under Shortcut") << "Shortcut"
                                          << "FileAttachAnAlias"
                                          << "Attach Alias"
                                          << "1";
    QTest::newRow("note text's copy under Copy") << "Copy"
                                                 << "text:copy"
                                                 << "Attach"
                                                 << "0";
    QTest::newRow("note text's alias under Copy") << "Copy"
                                                  << "text:alias"
                                                  << "Attach Alias"
                                                  << "1";
}

void TestNoteAttachments::openDialogNamesTheCommand()
{
    QFETCH(QString, option);
    QFETCH(QString, command);
    m_f->app().DefaultAttachOption = option;
    NoteWindow* window = freshAlpha();
    QVERIFY(window);
    attachVia(window, command, m_f->file(QStringLiteral("Report.pdf")));
    // Exactly one dialog came up, which also makes first() below valid.
    QCOMPARE(m_f->dialogs->fileRequests.size(), 1);
    const FileRequest& request = m_f->dialogs->fileRequests.first();
    QCOMPARE(request.caption, QStringLiteral("Attach a File"));
    QCOMPARE(request.prompt, QStringLiteral("Select the file you wish to attach."));
    QTEST(request.acceptCaption, "caption");
    // A stored note leaves the starting folder to the system.
    QVERIFY(request.directory.isEmpty());
    QTEST(rowsOf(window)->row(0).at(Kind), "kind");
    // The preference belongs to the shared application, so it must not stay changed for the cases
    // that follow.
    m_f->app().DefaultAttachOption = QStringLiteral("Alias");
}

// A note never saved starts the open dialog on the desktop, and attaching
// marks it changed by comparing (it has no record yet).
void TestNoteAttachments::newNoteStartsOnTheDesktop()
{
    NoteWindow* window = m_f->main->noteWindows().NewNote_Preface();
    QVERIFY(window);
    // The empty path is what tells this note from a stored one, for which the dialog is given no
    // starting folder.
    QVERIFY(window->CurrentFilePath().isEmpty());
    attachVia(window, QStringLiteral("FileAttachACopy"), m_f->file(QStringLiteral("Report.pdf")));
    QCOMPARE(m_f->dialogs->fileRequests.size(), 1);
    QCOMPARE(m_f->dialogs->fileRequests.first().directory,
             QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    QCOMPARE(rowsOf(window)->rowCount(), 1);
    QCOMPARE(window->state().shown.ModFieldNames.count(QStringLiteral("Attachment")), 1);
    QVERIFY(window->state().shown.isNoteDirty);
}

// Attaches one file in each of the three ways, saves, and then reads the note again from disk. The
// checks after the save cover the files and the open window's rows; those after the second edit
// cover what the note file itself keeps.
void TestNoteAttachments::roundTrip()
{
    const QString kept = m_f->file(QStringLiteral("Kept.pdf"), "kept bytes");
    const QString moved = m_f->file(QStringLiteral("Moved.pdf"), "moved bytes");
    const QString linked = m_f->file(QStringLiteral("Linked.pdf"));
    NoteWindow* window = freshAlpha();
    QVERIFY(window);
    attachVia(window, QStringLiteral("FileAttachACopy"), kept);
    attachVia(window, QStringLiteral("FileAttachDel"), moved);
    attachVia(window, QStringLiteral("FileAttachAnAlias"), linked);
    // Before this call the three rows only point at outside files. The save files Kept.pdf and
    // Moved.pdf in the note's folder, deletes the outside Moved.pdf because of its move mark, and
    // leaves Linked.pdf alone.
    QVERIFY(window->saveNote(SaveInteraction::UpdateExisting));
    QVERIFY(!window->state().shown.isNoteDirty);

    const QString folder = m_f->attachmentsOf(QStringLiteral("Alpha"));
    QCOMPARE(TestFiles::contents(folder + QStringLiteral("/Kept.pdf")), QByteArray("kept bytes"));
    QCOMPARE(TestFiles::contents(folder + QStringLiteral("/Moved.pdf")), QByteArray("moved bytes"));
    QCOMPARE(TestFiles::contents(kept), QByteArray("kept bytes"));
    QVERIFY(!QFileInfo::exists(moved));
    QVERIFY(QFileInfo::exists(linked));
    // The save's rows: copies filed, marks cleared.
    QCOMPARE(column(rowsOf(window), State), QStringList({ "", "", "" }));
    QCOMPARE(column(rowsOf(window), Name), QStringList({ "Kept.pdf", "Moved.pdf", "[Linked.pdf alias]" }));

    // With its window gone, Alpha has to be opened anew, so the rows below come from the saved
    // note and not from the old window.
    QVERIFY(dropNoteWindows());
    NoteWindow* again = m_f->edit(QStringLiteral("Alpha"));
    QVERIFY(again);
    QCOMPARE(column(rowsOf(again), Name).mid(0, 2), QStringList({ "Kept.pdf", "Moved.pdf" }));
    // The alias row reads as it did when attached and after the save.
    QCOMPARE(rowsOf(again)->row(2).at(Name), QStringLiteral("[Linked.pdf alias]"));
    QCOMPARE(column(rowsOf(again), 3), QStringList({ "", "", "" }));
    QCOMPARE(column(rowsOf(again), MoveIn), QStringList({ "", "", "" }));
    // Cell 5 is filled on reading, with "0" for a file that is there. The open case writes "1"
    // into it to mark a file as missing.
    QCOMPARE(column(rowsOf(again), 5), QStringList({ "0", "0", "0" }));
    QCOMPARE(again->controls().AttLabelBlack->text(), QStringLiteral("3 Attachments"));
    // The two kinds of row are resolved from different roots: a filed copy from the documents
    // folder, a link from the Quillmar folder.
    QCOMPARE(AttachmentRules::copyFile(rowsOf(again)->row(0), m_f->app().QuillmarDocsPath),
             folder + QStringLiteral("/Kept.pdf"));
    QCOMPARE(AttachmentReference::resolve(m_f->app().QuillmarFolderPath, rowsOf(again)->row(2).at(Path)), linked);
}

void TestNoteAttachments::open_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<std::optional<Answer>>("answer"); // the program question's answer, or empty
    QTest::addColumn<QString>("call"); // the desktop request, "open <path below outside or docs>"
    QTest::addColumn<QString>("notice");
    // clang-format off
    QTest::newRow("stored copy") << "stored" << std::optional<Answer>() << "open docs:Report.pdf" << "";
    // The failed request is still recorded as a call, and the text that the desktop gave is shown
    // as the notice.
    QTest::newRow("desktop fails") << "stored fails" << std::optional<Answer>() << "open docs:Report.pdf" << "No application opens it.";
    // A copy that has disappeared is noticed before the desktop is asked, so no call is recorded.
    QTest::newRow("stored copy gone") << "stored gone" << std::optional<Answer>() << "" << "The attached file cannot be found.";
    // The mark in the row is enough: the file itself is still in the folder, yet it is not opened,
    // and the notice gives its path.
    QTest::newRow("marked missing") << "stored missing" << std::optional<Answer>() << ""
        << "This file cannot be found: docs:Report.pdf";
    QTest::newRow("encrypted link while locked") << "sealed link" << std::optional<Answer>() << ""
        << "You need to unlock Quillmar before you can look an an encrypted file.";
    // The doubled spaces are part of the message and are compared as they stand.
    QTest::newRow("gone alias") << "gone alias" << std::optional<Answer>() << ""
        << "The original file for this  alias  cannot be found.";
    QTest::newRow("folder alias") << "folder alias" << std::optional<Answer>() << "open outside:Folder" << "";
    QTest::newRow("program, Cancel") << "program" << std::optional(Answer::Cancel) << "" << "";
    // A program is started by a "launch" request, and only after the user chose Run; other files
    // go out as "open".
    QTest::newRow("program, Run") << "program" << std::optional(Answer::Run) << "launch outside:tool.sh" << "";
    // The row's path climbs out of the documents folder by its ".." parts. It gets the same notice
    // as a missing file, although the file exists outside.
    QTest::newRow("path leaving the documents") << "escape" << std::optional<Answer>() << "" << "The attached file cannot be found.";
    QTest::newRow("nothing selected") << "none selected" << std::optional<Answer>() << "" << "";
    // clang-format on
}

void TestNoteAttachments::open()
{
    QFETCH(QString, setup);
    QFETCH(std::optional<Answer>, answer);
    QFETCH(QString, call);
    QFETCH(QString, notice);
    NoteWindow* window
        = setup.startsWith(QLatin1String("stored")) ? alphaWithCopies({ QStringLiteral("Report.pdf") }) : freshAlpha();
    QVERIFY(window);
    const QString folder = m_f->attachmentsOf(QStringLiteral("Alpha"));
    const QString docs = m_f->app().QuillmarDocsPath;
    if (setup == QLatin1String("stored fails")) {
        m_f->desktop->failWith = QStringLiteral("No application opens it.");
    } else if (setup == QLatin1String("stored gone")) {
        QVERIFY(QFile::remove(folder + QStringLiteral("/Report.pdf")));
    } else if (setup == QLatin1String("stored missing")) {
        // Only the row's mark changes here; Report.pdf stays where it is.
        rowsOf(window)->setCell(0, 5, QStringLiteral("1"));
    } else if (setup == QLatin1String("sealed link")) {
        window->AttachFile(m_f->outsideNote(QStringLiteral("Sealed"), true), false, false);
    } else if (setup == QLatin1String("gone alias")) {
        const QString gone = m_f->file(QStringLiteral("Gone.txt"));
        window->AttachFile(gone, true, false);
        QVERIFY(QFile::remove(gone));
    } else if (setup == QLatin1String("folder alias")) {
        QVERIFY(QDir().mkpath(m_f->outside.filePath(QStringLiteral("Folder"))));
        // This answers the question asked while attaching the folder, which belongs to the setup
        // and not to what is tested.
        m_f->dialogs->answerChoice(Answer::Yes);
        window->AttachFile(m_f->outside.filePath(QStringLiteral("Folder")), false, false);
    } else if (setup == QLatin1String("program")) {
        const QString tool = m_f->file(QStringLiteral("tool.sh"), "#!/bin/sh\n");
        // A newly written file has no execute permission, and it takes one for the script to be a
        // program.
        QVERIFY(QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        window->AttachFile(tool, true, false);
        m_f->dialogs->answerChoice(answer);
    } else if (setup == QLatin1String("escape")) {
        m_f->file(QStringLiteral("Escaped.pdf"));
        // The row is written by hand because no attach command makes such a path. Its empty state
        // and kind "0" make it look like a copy that has already been filed.
        rowsOf(window)->appendRow({ QStringLiteral("Escaped.pdf"),
                                    docs + QStringLiteral(":Work:..:..:..:..:..:..:..:..:..:..:tmp:Escaped.pdf"),
                                    QString(),
                                    QString(),
                                    QStringLiteral("0") });
    } else if (setup == QLatin1String("none selected")) {
        window->AttachFile(m_f->file(QStringLiteral("Report.pdf")), false, false);
    }
    // Whatever the setup caused is dropped here, so the lists compared below hold only the effects
    // of the double click.
    m_f->dialogs->notices.clear();
    m_f->desktop->calls.clear();
    if (setup != QLatin1String("none selected")) {
        select(listOf(window), { 0 });
    } else {
        listOf(window)->clearSelection();
    }
    window->ShowAttachments(true);
    window->DoubleClickAttachment();

    QString expectedCall = call;
    // The table writes short names for folders known only at run time: "open docs:Report.pdf"
    // becomes "open" with the full path in Alpha's Attachments folder, and "outside:" stands for
    // the folder of outside files.
    expectedCall.replace(QStringLiteral("docs:"), folder + QLatin1Char('/'));
    expectedCall.replace(QStringLiteral("outside:"), m_f->outside.path() + QLatin1Char('/'));
    QCOMPARE(operations(m_f->desktop), expectedCall.isEmpty() ? QStringList() : QStringList { expectedCall });
    QString expectedNotice = notice;
    expectedNotice.replace(QStringLiteral("docs:"), folder + QLatin1Char('/'));
    QStringList notices;
    for (const NoticeRequest& request : m_f->dialogs->notices) {
        notices.append(request.message);
    }
    QCOMPARE(notices, expectedNotice.isEmpty() ? QStringList() : QStringList { expectedNotice });
}

// A link to a note shows that note in the main window.
void TestNoteAttachments::noteLinkShowsTheNote()
{
    NoteWindow* window = freshAlpha();
    QVERIFY(window);
    QString beta = m_f->pathOf(QStringLiteral("Beta"));
    // A note's path is written with colons, starting from the documents folder. The replacement
    // works on a copy, because replace changes its string in place and beta is needed unchanged
    // below.
    const QString native = m_f->app().QuillmarDocsPath + QString(beta).replace(QLatin1Char(':'), QLatin1Char('/'));
    QVERIFY(QFileInfo::exists(native));
    window->AttachFile(native, false, false);
    QCOMPARE(rowsOf(window)->row(0).at(Kind), QStringLiteral("1"));
    select(listOf(window), { 0 });
    window->DoubleClickAttachment();
    // Waits for the main window, since it may take a turn of the event loop before it shows the
    // note.
    QTRY_COMPARE(m_f->main->CurrentFilePath(), beta);
    QVERIFY(m_f->desktop->calls.isEmpty());
}

void TestNoteAttachments::remove_data()
{
    QTest::addColumn<QStringList>("fresh"); // new copies attached after the save
    QTest::addColumn<QList<int>>("selected"); // rows: stored A, B, C, then the new ones
    QTest::addColumn<std::optional<Answer>>("answer"); // empty: no question expected
    QTest::addColumn<QString>("failing"); // the stored copy whose trash fails
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QStringList>("trashed");
    QTest::addColumn<QStringList>("notices");
    QTest::addColumn<bool>("dirty");
    QTest::addColumn<QString>("label");
    // clang-format off
    // Taking back the only change leaves the note as saved.
    QTest::newRow("new copy, no question") << QStringList { "N.pdf" } << QList<int> { 3 } << std::optional<Answer>() << ""
        << QStringList { "A.pdf", "B.pdf", "C.pdf" } << QStringList() << QStringList() << false << "3 Attachments";
    // Cancel undoes nothing and removes nothing: the note stays changed because the new copy N.pdf
    // is still unsaved.
    QTest::newRow("new and stored, Cancel") << QStringList { "N.pdf" } << QList<int> { 0, 3 } << std::optional(Answer::Cancel) << ""
        << QStringList { "A.pdf", "B.pdf", "C.pdf", "N.pdf" } << QStringList() << QStringList() << true
        << "4 Attachments";
    // One question covers the whole selection. The removal from the list is not saved, so the note
    // is left changed and no file goes to the Trash.
    QTest::newRow("new and stored, Remove from List") << QStringList { "N.pdf" } << QList<int> { 0, 3 }
        << std::optional(Answer::RemoveFromList) << "" << QStringList { "B.pdf", "C.pdf" } << QStringList() << QStringList() << true
        << "2 Attachments";
    QTest::newRow("stored, Cancel") << QStringList() << QList<int> { 1 } << std::optional(Answer::Cancel) << ""
        << QStringList { "A.pdf", "B.pdf", "C.pdf" } << QStringList() << QStringList() << false << "3 Attachments";
    // Unlike "Remove from List", this answer saves the note at once, so it is clean afterwards.
    QTest::newRow("Remove + Trash") << QStringList() << QList<int> { 1 } << std::optional(Answer::RemoveAndTrash) << ""
        << QStringList { "A.pdf", "C.pdf" } << QStringList { "B.pdf" } << QStringList() << false << "2 Attachments";
    // The files are asked for from the last row to the first, and the failed request for B.pdf is
    // counted among the calls. B.pdf keeps its row while the other two go, and the note is saved
    // with what is left.
    QTest::newRow("one failing trash of three") << QStringList() << QList<int> { 0, 1, 2 } << std::optional(Answer::RemoveAndTrash)
        << "B.pdf" << QStringList { "B.pdf" } << QStringList { "C.pdf", "B.pdf", "A.pdf" }
        << QStringList { "An error has occured in trying to trash the file.   The file was not trashed (docs:B.pdf)" }
        << false << "1 Attachment";
    // clang-format on
}

void TestNoteAttachments::remove()
{
    QFETCH(QStringList, fresh);
    QFETCH(QList<int>, selected);
    QFETCH(std::optional<Answer>, answer);
    QFETCH(QString, failing);
    QFETCH(QStringList, trashed);
    QFETCH(QStringList, notices);
    QFETCH(bool, dirty);

    NoteWindow* window = alphaWithCopies({ QStringLiteral("A.pdf"), QStringLiteral("B.pdf"), QStringLiteral("C.pdf") });
    QVERIFY(window);
    const QString folder = m_f->attachmentsOf(QStringLiteral("Alpha")) + QLatin1Char('/');
    // These come after the save and so remain unsaved rows from row 3 on, behind the three stored
    // ones.
    for (const QString& name : fresh) {
        window->AttachFile(m_f->file(name), false, false);
    }
    if (!failing.isEmpty()) {
        // The failure goes by full path, so the other files in the same folder can still be
        // trashed.
        m_f->desktop->failPaths = { folder + failing };
    }
    if (answer) {
        m_f->dialogs->answerChoice(answer);
    }
    m_f->desktop->calls.clear();
    window->ShowAttachments(true);
    select(listOf(window), selected);
    listOf(window)->setFocus();
    // The key goes to the list widget itself, so the way from the key press to the removal is
    // tested too.
    QTest::keyClick(listOf(window), Qt::Key_Backspace);

    // Taking off copies that were never saved loses nothing, so no question is asked for them.
    QCOMPARE(m_f->dialogs->choices.size(), !answer ? 0 : 1);
    if (answer) {
        const ChoiceRequest& asked = m_f->dialogs->choices.first();
        QCOMPARE(asked.message, QStringLiteral("Remove from the list or delete it?"));
        QCOMPARE(asked.explanation, AttachmentRules::removeExplanation());
        QCOMPARE(captionsOf(asked), QStringList({ "Remove from List", "Remove + Trash", "Cancel" }));
    }
    QTEST(column(rowsOf(window), Name), "left");
    QStringList expectedCalls;
    for (const QString& name : trashed) {
        expectedCalls.append(QStringLiteral("trash ") + folder + name);
    }
    QCOMPARE(operations(m_f->desktop), expectedCalls);
    QStringList shown;
    for (const NoticeRequest& request : m_f->dialogs->notices) {
        shown.append(request.message);
    }
    notices.replaceInStrings(QStringLiteral("docs:"), folder);
    QCOMPARE(shown, notices);
    QCOMPARE(window->state().shown.isNoteDirty, dirty);
    QTEST(window->controls().AttLabelBlack->text(), "label");
    // No file of the note's folder is touched by the removal itself.
    for (const QString name : { "A.pdf", "B.pdf", "C.pdf" }) {
        // The fake desktop only records a request for the Trash, so even the copies named in
        // trashed are still here.
        QVERIFY(QFileInfo::exists(folder + name));
    }
    if (!dirty && answer == Answer::RemoveAndTrash) {
        // Saved: the note read again lists what the window lists.
        QVERIFY(dropNoteWindows());
        NoteWindow* again = m_f->edit(QStringLiteral("Alpha"));
        QVERIFY(again);
        QTEST(column(rowsOf(again), Name), "left");
    }
}

void TestNoteAttachments::everyBackspaceActs()
{
    NoteWindow* window = freshAlpha();
    QVERIFY(window);
    window->AttachFile(m_f->file(QStringLiteral("One.pdf")), false, false);
    // This row is a link and the first one a new copy; neither has been saved, so no question
    // comes up for them.
    window->AttachFile(m_f->file(QStringLiteral("Two.pdf")), true, false);
    window->ShowAttachments(true);
    listOf(window)->setFocus();
    select(listOf(window), { 0 });
    QTest::keyClick(listOf(window), Qt::Key_Backspace);
    QCOMPARE(column(rowsOf(window), Name), QStringList({ "[Two.pdf alias]" }));
    // The link moved up to row 0 when the copy went, and it has to be selected there before the
    // second key press.
    select(listOf(window), { 0 });
    QTest::keyClick(listOf(window), Qt::Key_Backspace);
    QCOMPARE(rowsOf(window)->rowCount(), 0);
    QCOMPARE(window->controls().AttLabelBlack->text(), QStringLiteral("Attachments"));
    // Other keys and an empty selection do nothing.
    QTest::keyClick(listOf(window), Qt::Key_Delete);
    QTest::keyClick(listOf(window), Qt::Key_Backspace);
    QVERIFY(m_f->dialogs->choices.isEmpty());
}

void TestNoteAttachments::sharedCopyStays()
{
    NoteWindow* window = alphaWithCopies({ QStringLiteral("Shared.pdf") });
    QVERIFY(window);
    // Another note beside Alpha lists the same copy.
    QString alpha = m_f->pathOf(QStringLiteral("Alpha"));
    // The path may be changed in place here, as it is not needed again.
    const QString native = m_f->app().QuillmarDocsPath + alpha.replace(QLatin1Char(':'), QLatin1Char('/'));
    const QString twin = QFileInfo(native).absolutePath() + QStringLiteral("/Twin.Quillmo");
    // Copies the note file after Alpha was saved, so the twin lists the same Shared.pdf. It lies
    // in the same folder as Alpha, so both refer to the same stored copy.
    QVERIFY(QFile::copy(native, twin));
    const QString copy = m_f->attachmentsOf(QStringLiteral("Alpha")) + QStringLiteral("/Shared.pdf");

    m_f->dialogs->answerChoice(Answer::RemoveAndTrash);
    select(listOf(window), { 0 });
    window->KeyDownAttachment(Qt::Key_Backspace);
    // Deleted before the checks, because a failed check returns at once. A twin left behind could
    // make Alpha's copies look shared in later cases.
    QFile::remove(twin);
    // The answer still takes the row off this note; only the file is spared.
    QCOMPARE(rowsOf(window)->rowCount(), 0);
    QVERIFY(QFileInfo::exists(copy));
    QVERIFY(m_f->desktop->calls.isEmpty());
    // The question says so before the user answers, the notice after.
    QVERIFY(!m_f->dialogs->choices.isEmpty());
    QCOMPARE(m_f->dialogs->choices.last().explanation,
             AttachmentRules::removeExplanation()
                 + QStringLiteral("  Another note still lists \"Shared.pdf\": \"Remove + Trash\" only takes it off "
                                  "this note and leaves the file in place."));
    QCOMPARE(m_f->dialogs->notices.size(), 1);
    QCOMPARE(m_f->dialogs->notices.first().message,
             QStringLiteral(
                 "\"Shared.pdf\" was removed from this note but not moved to the Trash: another note still lists it."));
}

// While the index loads, a removal that must save refuses before any file moves.
void TestNoteAttachments::refusalBeforeAnyFileMoves()
{
    NoteWindow* window = alphaWithCopies({ QStringLiteral("Kept.pdf") });
    QVERIFY(window);
    // Set after the copy has been stored, because saving is just what is refused while the index
    // loads.
    m_f->main->state().isIndexLoading = true;
    m_f->dialogs->answerChoice(Answer::RemoveAndTrash);
    select(listOf(window), { 0 });
    window->KeyDownAttachment(Qt::Key_Backspace);
    // The row is still there and no desktop call was made, so the refusal came before both the
    // list and the file were touched.
    QCOMPARE(rowsOf(window)->rowCount(), 1);
    QVERIFY(m_f->desktop->calls.isEmpty());
    QCOMPARE(m_f->dialogs->notices.size(), 1);
    QCOMPARE(m_f->dialogs->notices.first().message, SaveInteraction::loadingMessage());
    // "Remove from List" only marks the note, so it needs no save.
    m_f->dialogs->answerChoice(Answer::RemoveFromList);
    // The refused removal left the selection in place, so the same row is acted on without
    // selecting it again.
    window->KeyDownAttachment(Qt::Key_Backspace);
    QCOMPARE(rowsOf(window)->rowCount(), 0);
    QVERIFY(window->state().shown.isNoteDirty);
}

void TestNoteAttachments::previewBranches_data()
{
    QTest::addColumn<QString>("shown"); // "none", "open elsewhere", "stored"
    QTest::addColumn<QString>("action"); // "attach", "attach twice", "remove"
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QString>("notice");
    QTest::newRow("no note") << "none"
                             << "attach" << 0 << false << "";
    QTest::newRow("open in a note window") << "open elsewhere"
                                           << "attach" << 0 << false << "";
    QTest::newRow("attach saves") << "stored"
                                  << "attach" << 1 << true << "";
    // The second attachment is refused with a notice and adds no row, but the section's save is
    // still called.
    QTest::newRow("a duplicate still saves")
        << "stored"
        << "attach twice" << 1 << true << "A file by the name of \"Report.pdf\" is already is attached.";
    // "loading" shows Alpha just as "stored" does, and in addition the section reports that the
    // index is loading.
    QTest::newRow("remove refused while loading") << "loading"
                                                  << "remove" << 1 << false << SaveInteraction::loadingMessage();
}

void TestNoteAttachments::previewBranches()
{
    QFETCH(QString, shown);
    QFETCH(QString, action);
    QFETCH(bool, saved);
    QFETCH(QString, notice);
    PreviewStandIn preview(m_f->app());
    // A QPointer turns null by itself if the note window is deleted, so the lookup below cannot
    // return a stale address.
    QPointer<NoteWindow> other;
    bool didSave = false;
    bool loading = shown == QLatin1String("loading");
    AttachmentOperations::Section section;
    section.list = preview.list;
    section.label = preview.label;
    section.isMainWindow = true;
    section.markChanged = [&preview](int) { preview.shown.isNoteDirty = true; };
    // Writes nothing and reports success; didSave only tells that a save was asked for.
    section.save = [&didSave] {
        didSave = true;
        return true;
    };
    section.isIndexLoading = [&loading] { return loading; };
    // Reads other at the time of the call, so the window opened further down is found although the
    // section was set up earlier. While other is null, the note counts as not open elsewhere.
    section.noteWindowFor = [&other](const QString&) -> QWidget* { return other; };
    preview.setAttachmentSection(section);
    const QString report = m_f->file(QStringLiteral("Report.pdf"));
    // For "none" the path and the note item stay empty, so there is no note to attach to.
    if (shown != QLatin1String("none")) {
        preview.shown.CurrentFilePath = m_f->pathOf(QStringLiteral("Alpha"));
        preview.shown.CurrentNoteItem = NoteItem();
    }
    if (shown == QLatin1String("open elsewhere")) {
        other = m_f->edit(QStringLiteral("Alpha"));
        QVERIFY(other);
        // Takes the focus away from the note window, so that its being active at the end shows
        // that the answer brought it to the front.
        m_f->main->activateWindow();
        m_f->dialogs->answerChoice(Answer::ShowNote);
    }
    if (action == QLatin1String("remove")) {
        // Written by hand with an empty state and kind "0", as a stored copy has, though no such
        // file is needed because the removal is refused.
        preview.list->attachments()->appendRow({ "A.pdf", "/x/A.pdf", "", "", "0" });
        select(preview.list, { 0 });
        preview.KeyDownAttachment(Qt::Key_Backspace);
    } else {
        if (action == QLatin1String("attach twice")) {
            preview.AttachFile(report, false, false);
            // The first attachment has saved already; clearing the flag makes the check below
            // speak for the duplicate alone.
            didSave = false;
        }
        preview.AttachFile(report, false, false);
    }
    QTEST(preview.list->attachments()->rowCount(), "rows");
    QCOMPARE(didSave, saved);
    QStringList notices;
    for (const NoticeRequest& request : m_f->dialogs->notices) {
        notices.append(request.message);
    }
    QCOMPARE(notices, notice.isEmpty() ? QStringList() : QStringList { notice });
    QVERIFY(m_f->dialogs->fileRequests.isEmpty());
    if (other) {
        QCOMPARE(m_f->dialogs->choices.size(), 1);
        QCOMPARE(m_f->dialogs->choices.first().message, QStringLiteral("This note is already open."));
        QTRY_VERIFY(other->isActiveWindow());
    } else {
        QVERIFY(m_f->dialogs->choices.isEmpty());
    }
}

void TestNoteAttachments::previewList_data()
{
    QTest::addColumn<QString>("action"); // "double-click" or "backspace"
    QTest::addColumn<std::optional<Answer>>("answer"); // the remove question's answer, or empty
    QTest::addColumn<QString>("call"); // the desktop request, "open <file in Alpha's Attachments>"
    QTest::addColumn<int>("left"); // rows in the preview and in the note read again
    // clang-format off
    QTest::newRow("double-click opens the copy") << "double-click" << std::optional<Answer>() << "open Report.pdf" << 1;
    QTest::newRow("Backspace, Cancel") << "backspace" << std::optional(Answer::Cancel) << "" << 1;
    // In the preview this answer, too, is saved at once: no row is left when the note is read
    // again.
    QTest::newRow("Backspace, Remove from List") << "backspace" << std::optional(Answer::RemoveFromList) << "" << 0;
    QTest::newRow("Backspace, Remove + Trash") << "backspace" << std::optional(Answer::RemoveAndTrash) << "trash Report.pdf" << 0;
    // clang-format on
}

// The main window's own list: a real double click and a real Backspace in
// the preview, and every change saved at once.
void TestNoteAttachments::previewList()
{
    QFETCH(QString, action);
    QFETCH(std::optional<Answer>, answer);
    QFETCH(QString, call);
    QFETCH(int, left);
    MainWindow* main = m_f->main;
    PreviewPane* preview = main->previewPane();
    AttachmentListView* list = main->controls().AttListBox;
    const QString alpha = m_f->pathOf(QStringLiteral("Alpha"));
    QVERIFY(preview->showNoteAt(alpha));
    // Does for the preview what freshAlpha does for a note window. The rows are emptied directly
    // in the model, so the field is marked as edited by hand before the save.
    if (list->attachments()->rowCount() > 0) {
        list->attachments()->setRows({});
        preview->editing().markFieldEdited(QStringLiteral("Attachment"));
        QVERIFY(main->saving().saveNote(SaveInteraction::UpdateExisting).isSaved());
    }
    const QString folder = m_f->attachmentsOf(QStringLiteral("Alpha"));
    QDir(folder).removeRecursively();

    main->AttachFile(m_f->file(QStringLiteral("Report.pdf")), false, false);
    QCOMPARE(column(list->attachments(), Name), QStringList { "Report.pdf" });
    // The main window saves as part of attaching: the copy is already filed and the note is clean
    // without a call to save here.
    QVERIFY(QFileInfo::exists(folder + QStringLiteral("/Report.pdf")));
    QVERIFY(!main->shownNote()->isNoteDirty);
    QCOMPARE(main->controls().AttLabelBlack->text(), QStringLiteral("1 Attachment"));

    m_f->desktop->calls.clear();
    main->show();
    main->activateWindow();
    // The list must be on screen before real mouse and key events are sent to it, so the section
    // is opened and its appearance awaited.
    preview->sections().setSectionOpen(main->controls().AttDisclosure, true);
    QTRY_VERIFY(list->isVisible());
    select(list, { 0 });
    if (action == QLatin1String("double-click")) {
        const QPoint at = list->visualRect(list->model()->index(0, 0)).center();
        // The press that starts a double click, then the double click itself.
        QTest::mousePress(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    } else {
        m_f->dialogs->answerChoice(answer);
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Backspace);
        QCOMPARE(m_f->dialogs->choices.size(), 1);
    }

    QString expectedCall = call;
    if (!expectedCall.isEmpty()) {
        // The table gives only the file name; the request carries the full path in Alpha's folder.
        expectedCall.replace(QStringLiteral("Report.pdf"), folder + QStringLiteral("/Report.pdf"));
    }
    QCOMPARE(operations(m_f->desktop), expectedCall.isEmpty() ? QStringList() : QStringList { expectedCall });
    QCOMPARE(list->attachments()->rowCount(), left);
    QVERIFY(m_f->dialogs->notices.isEmpty());
    // Nothing waits for a save: the file holds what the preview shows.
    QVERIFY(!main->shownNote()->isNoteDirty);
    // Reads the note from its file again, so the row count that follows tests what was written and
    // not just what the list shows.
    QVERIFY(preview->rereadShownNote());
    QCOMPARE(list->attachments()->rowCount(), left);
    // Only the Trash takes the stored copy; the list's removal leaves it.
    QVERIFY(QFileInfo::exists(folder + QStringLiteral("/Report.pdf")));
}

void TestNoteAttachments::sectionFolds()
{
    NoteWindow* window = freshAlpha();
    QVERIFY(window);
    const NoteWindowControls& c = window->controls();
    // isHidden tells whether the list itself was hidden, whereas isVisible would also depend on
    // the window around it.
    QVERIFY(c.AttListBox->isHidden());
    QTest::mouseClick(c.AttDisclosure, Qt::LeftButton);
    QVERIFY(!c.AttListBox->isHidden());
    QTest::mouseClick(c.AttDisclosure, Qt::LeftButton);
    QVERIFY(c.AttListBox->isHidden());
    // The label folds as the triangle does.
    QTest::mousePress(c.AttLabelBlack, Qt::LeftButton);
    QVERIFY(!c.AttListBox->isHidden());
    QTest::mousePress(c.AttLabelBlack, Qt::LeftButton);
    QVERIFY(c.AttListBox->isHidden());
    // A file dragged over the closed triangle or label opens the section, and may be dropped there.
    for (QWidget* head : std::initializer_list<QWidget*> { c.AttDisclosure, c.AttLabelBlack }) {
        QMimeData files;
        files.setUrls({ QUrl::fromLocalFile(m_f->file(QStringLiteral("Report.pdf"))) });
        QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(head, &enter);
        // Qt sends the moves and the drop of a drag only to a widget that accepted its enter
        // event.
        QVERIFY(enter.isAccepted());
        QVERIFY(!c.AttListBox->isHidden());
        // Closes the section again, so that the second widget also starts from a closed one.
        window->ShowAttachments(false);
    }
    // Dragging over the heads opened the section but attached nothing, since no drop followed.
    QCOMPARE(rowsOf(window)->rowCount(), 0);
}

void TestNoteAttachments::dragOut_data()
{
    QTest::addColumn<QList<int>>("selected"); // rows: stored D1, D2, then an alias
    QTest::addColumn<QStringList>("files"); // the URLs' file names, in order
    QTest::addColumn<bool>("started");
    // The rows are selected as 1, 0 but the files come out as D1, D2: the order is that of the
    // list, not of the selection.
    QTest::newRow("two copies") << QList<int> { 1, 0 } << QStringList { "D1.pdf", "D2.pdf" } << true;
    // The link in row 2 has no copy in the note's folder and is left out, and the drag still
    // starts with the other row.
    QTest::newRow("alias skipped") << QList<int> { 2, 1 } << QStringList { "D2.pdf" } << true;
    QTest::newRow("nothing selected") << QList<int>() << QStringList() << false;
}

void TestNoteAttachments::dragOut()
{
    QFETCH(QList<int>, selected);
    QFETCH(QStringList, files);
    QFETCH(bool, started);
    NoteWindow* window = alphaWithCopies({ QStringLiteral("D1.pdf"), QStringLiteral("D2.pdf") });
    QVERIFY(window);
    window->AttachFile(m_f->file(QStringLiteral("Linked.txt")), true, false);
    AttachmentOperations* ops = window->attachmentOperations();
    QList<QUrl> urls;
    bool ran = false;
    // Takes the place of running the drag, which would wait for a real mouse. The URLs are copied
    // out here because the mime data belongs to the drag.
    ops->dragExec = [&](QDrag& drag) {
        ran = true;
        urls = drag.mimeData()->urls();
    };
    select(listOf(window), selected);
    QModelIndexList indexes;
    for (const int row : selected) {
        indexes.append(rowsOf(window)->index(row, 0));
    }
    QCOMPARE(ops->startDrag(rowsOf(window)->mimeData(indexes)), started);
    // The function holds references to local variables, so it must not stay in the window's
    // operations after this case ends.
    ops->dragExec = nullptr;
    // The hook ran exactly when startDrag reported success, so with nothing selected no drag was
    // begun.
    QCOMPARE(ran, started);
    // Dragged files are put into this temporary folder and the URLs point there, so the receiving
    // program never gets the path of the note's own copy.
    const QString transfer = GetTempFolder(m_f->app().fileOps(), m_f->app().QuillmarFolderPath, true);
    QStringList names;
    for (const QUrl& url : urls) {
        QCOMPARE(QFileInfo(url.toLocalFile()).absolutePath(), transfer);
        names.append(url.fileName());
    }
    QCOMPARE(names, files);
    // What leaves the list is only ever a copy.
    QCOMPARE(rowsOf(window)->supportedDragActions(), Qt::DropActions(Qt::CopyAction));
    if (started) {
        // Whole copies of the note's own files.
        const QString folder = m_f->attachmentsOf(QStringLiteral("Alpha")) + QLatin1Char('/');
        for (const QString& name : files) {
            QCOMPARE(TestFiles::contents(transfer + QLatin1Char('/') + name), TestFiles::contents(folder + name));
        }
    }
}

void TestNoteAttachments::rowsPaintUnderTheTheme()
{
    NoteWindow* window = freshAlpha();
    QVERIFY(window);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // The fourth row has a value in its last cell, the flag, which is why it is expected in the
    // flag colour below.
    rowsOf(window)->setRows({ { "a", "/a" }, { "b", "/b" }, { "c", "/c" }, { "d", "/d", "", "", "", "", "", "x" } });
    window->ShowAttachments(true);
    AttachmentListView* list = listOf(window);
    select(list, { 0 });
    list->setFocus();
    // Asks the window for its own focus widget, so the check does not depend on the system making
    // the window active. The selected row's colour differs with the focus.
    QTRY_VERIFY(window->focusWidget() == list);
    const auto* rows = qobject_cast<const AttachmentRowDelegate*>(list->itemDelegate());
    QVERIFY(rows);
    const WindowThemeObject& theme = rows->theme();
    const QImage shot = list->viewport()->grab().toImage();
    // Reads all the samples from one picture of the viewport, whose coordinates are those of
    // visualRect. The point lies near the right edge, away from the one-letter names at the left.
    const auto pixelOf = [&](int row) {
        const QRect rect = list->visualRect(rowsOf(window)->index(row, 0));
        return shot.pixelColor(rect.right() - 2, rect.top() + 1);
    };
    // Odd rows take the alternate colour, which is white if the theme asks for alternation and
    // otherwise the same as the table's background.
    const QColor alternate = theme.AttAltBackColor ? QColor(Qt::white) : theme.AttTableBackColor;
    QCOMPARE(pixelOf(1), alternate);
    QCOMPARE(pixelOf(2), theme.AttTableBackColor);
    QCOMPARE(pixelOf(3), theme.FlagColor);
    // Below the last row the stripes go on.
    const QRect last = list->visualRect(rowsOf(window)->index(3, 0));
    // Three pixels below row 3 lies the band where row 4 would be. As an even row, it has the
    // table's background colour.
    QCOMPARE(shot.pixelColor(last.right() - 2, last.bottom() + 3), theme.AttTableBackColor);
    // A built-in theme paints the selected row as a gradient, any other theme in a single colour,
    // so the expected value depends on the theme in use.
    if (theme.isBuiltIn()) {
        QCOMPARE(pixelOf(0), BrowserCellLook::gradientColor(1, true));
    } else {
        QCOMPARE(pixelOf(0), theme.WindowHiliteColorInFocus);
    }
}

// Makes a picture of a filled attachment list beside the removal question. It compares no pixels;
// the checks only make sure that both could be shown and saved and that the rows are unchanged.
void TestNoteAttachments::screenshot()
{
    NoteWindow* window = alphaWithCopies({ QStringLiteral("Report.pdf"), QStringLiteral("Budget.xlsx") });
    QVERIFY(window);
    window->AttachFile(m_f->file(QStringLiteral("Minutes.txt")), true, false);
    rowsOf(window)->setCell(1, Flag, QStringLiteral("true"));
    window->ShowAttachments(true);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    select(listOf(window), { 0 });
    listOf(window)->setFocus();
    // Cancel brings up the question without changing the list, so the window can still be pictured
    // with its three rows.
    m_f->dialogs->answerChoice(Answer::Cancel);
    window->KeyDownAttachment(Qt::Key_Backspace);
    QCOMPARE(m_f->dialogs->choices.size(), 1);
    // A copy of the recorded request, with its texts and buttons, from which the box below is
    // built.
    const ChoiceRequest asked = m_f->dialogs->choices.first();

    // The question as the widget dialogs show it.
    QMessageBox box(QMessageBox::Warning, QString(), asked.message);
    box.setInformativeText(asked.explanation);
    for (const ChoiceButton& button : asked.buttons) {
        // The button whose answer is the request's escape answer gets the reject role, and the
        // others the accept role.
        box.addButton(button.caption,
                      button.answer == asked.escapeAnswer() ? QMessageBox::RejectRole : QMessageBox::AcceptRole);
    }
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const QImage windowShot = window->grab().toImage();
    const QImage boxShot = box.grab().toImage();
    // Both pictures fit side by side: the width is the sum of the two plus a gap of ten pixels,
    // and the height is that of the taller one.
    QImage shot(
        windowShot.width() + boxShot.width() + 10, qMax(windowShot.height(), boxShot.height()), QImage::Format_ARGB32);
    shot.fill(Qt::darkGray);
    QPainter painter(&shot);
    painter.drawImage(0, 0, windowShot);
    painter.drawImage(windowShot.width() + 10, 0, boxShot);
    // Painting on the image must be finished before the image is saved.
    painter.end();
    // The picture is written beside the test program and replaces the one from an earlier run.
    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/noteattachments.png");
    QVERIFY(shot.save(path));
    // After Cancel the list still has both copies and the unsaved link.
    QCOMPARE(column(rowsOf(window), Name), QStringList({ "Report.pdf", "Budget.xlsx", "[Minutes.txt alias]" }));
}

QTEST_MAIN(TestNoteAttachments)
#include "tst_noteattachments.moc"
