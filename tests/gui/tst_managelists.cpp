/*
 * Drives the Manage Lists dialog, where bookmarks are put in order or deleted and keywords are
 * taken off notes, and checks what arrives in the bookmarks file, the Bookmarks menu and the note
 * files. The bookmark tests run on Managing, which writes a bookmarks file and loads it into the
 * fixture's window; the keyword test runs on KeywordNotes, which starts the app and brings in real
 * note files to be changed. Answers are queued before the click that asks for them. The window may
 * hold on to a closed dialog until the event loop has run, so its disappearance is waited for.
 */
#include "core/browser/SearchFieldMenuContent.h"
#include "core/history/BookmarksFile.h"
#include "core/index/IndexObject.h"
#include "core/notefile/NoteFileParser.h"
#include "gui/browser/DetailsTableModel.h"
#include "gui/mainwin/BrowserPane.h"
#include "gui/mainwin/MainWindowBookmarks.h"
#include "gui/mainwin/MainWindowBulk.h"
#include "gui/mainwin/MainWindowLoading.h"
#include "gui/menus/MenuCommand.h"
#include "gui/ui/dialogs/ListBoxDialog.h"
#include "support/BrowserPaneFixture.h"
#include "support/MainWindowStart.h"
#include "support/TestFiles.h"

#include <QAction>
#include <QApplication>
#include <QMimeData>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

namespace {

// Looks up a part of the dialog by type and object name. The warning puts the missing name into
// the log before the caller goes on with a null pointer.
template <typename T> T* part(const QWidget* dialog, const char* name)
{
    T* found = dialog->findChild<T*>(QLatin1String(name));
    if (!found) {
        qWarning("no %s in the dialog", name);
    }
    return found;
}

// Goes through the program's own parser and keeps the order of the file, which is what the
// reordering tests compare.
QStringList namesIn(const QByteArray& file)
{
    QStringList names;
    for (const BookmarkObject& bookmark : BookmarksFile::parse(file).bookmarks) {
        names.append(bookmark.name);
    }
    return names;
}

// The main window over the fixture's notes with the bookmarks W, X, Y and Z.
struct Managing : BrowserPaneFixture
{
    // An empty list is allowed and gives a file without bookmarks, the case in which the dialog
    // does not open.
    explicit Managing(const QStringList& names = QStringList { "W", "X", "Y", "Z" })
    {
        QList<BookmarkObject> bookmarks;
        for (const QString& name : names) {
            BookmarkObject bookmark;
            bookmark.name = name;
            bookmark.category = QStringLiteral("A");
            bookmarks.append(bookmark);
        }
        // The file has to be written before load() reads it. The bookmarks are alike apart from
        // their names, so the names alone tell their order.
        write(file(), BookmarksFile::serialise(bookmarks));
        main->bookmarks()->load();
    }

    QString file() const { return QDir(home).filePath(BookmarksFile::fileName()); }
    QStringList fileNames() const { return namesIn(TestFiles::contents(file())); }
    QStringList menuNames() const
    {
        MenuBar1& bar = *app.menuBar();
        // Brings the menu bar up to date before it is read. Picking the items by object name then
        // leaves out the other entries of the menu.
        main->enableMenuItems(bar);
        QStringList names;
        const QMenu* menu = bar.findMenu(QStringLiteral("BookmarksMenu"));
        for (const QAction* item : menu->findChildren<QAction*>(QStringLiteral("BookmarkItem"))) {
            names.append(item->text());
        }
        return names;
    }
    // Goes the way of the menu command. The dialog does not block, so the caller gets it while it
    // is open, or null if it did not open.
    ListBoxDialog* open() const
    {
        main->handleMenuCommand(MenuCommand::BookmarksEditBookmarks);
        return main->bookmarks()->manageListsDialog();
    }
};

// A new user's start with notes whose keywords are given, brought in from files.
struct KeywordNotes : MainWindowStart
{
    // Holds the files to be brought in, apart from the app's own folders, and is deleted along
    // with this object.
    QTemporaryDir outside;

    // Waits for the load, brings in one note for each pair of title and keyword and adds a
    // bookmark. True means that the index holds exactly as many notes as were asked for.
    bool start(const QList<QPair<QString, QString>>& titledKeywords)
    {
        if (!openWindow()
            || !QTest::qWaitFor([this] { return main->state().MainWindowOpen && !main->loading().isLoading(); })) {
            return false;
        }
        for (const auto& [title, keyword] : titledKeywords) {
            // Every note starts from the same fixture and differs only in title and keyword. The
            // replacements rely on the exact elements found in that fixture.
            QByteArray bytes = TestFiles::fixture(QStringLiteral("notes/plain-note.Quillmo"));
            bytes.replace("<Title>Plans</Title>", "<Title>" + title.toUtf8() + "</Title>");
            bytes.replace("<Keyword>Garden</Keyword>", "<Keyword>" + keyword.toUtf8() + "</Keyword>");
            const QString path = outside.filePath(title + QStringLiteral(".Quillmo"));
            TestFiles::write(path, bytes);
            app().Event_OpenDocument(path);
        }
        BrowserTableState all;
        all.status = 3;
        main->browser().SetTableState(all);
        // "Manage Lists" opens only over at least one bookmark.
        scratch.dialogs->answer(ScriptedDialogs::Kind::Text, QStringLiteral("Kept"));
        main->bookmarks()->addBookmark();
        return main->loading().thisIndex()->dList().size() == titledKeywords.size();
    }

    // Looks the title up in the index and turns its colon path into a file path: ":A:B:C.Quillmo"
    // becomes "/A/B/C.Quillmo" below the documents folder. The replacement works on a copy, since
    // it changes the string in place and the index entry must stay as it is. An unknown title
    // gives an empty path.
    QString pathOf(const QString& title) const
    {
        for (const dObjectPtr& entry : main->loading().thisIndex()->dList()) {
            if (entry->tName == title) {
                return app().QuillmarDocsPath + QString(entry->Path).replace(QLatin1Char(':'), QLatin1Char('/'));
            }
        }
        return QString();
    }
    // Reads the file anew on each call, so it shows what was saved and not what the index
    // remembers. A file that does not parse gives a default NoteItem.
    NoteItem noteOf(const QString& title) const
    {
        return NoteFileParser::parseNoteFile(TestFiles::contents(pathOf(title))).item.value_or(NoteItem());
    }
};

} // namespace

class TestManageLists : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void opening();
    void editing_data();
    void editing();
    void droppingARow_data();
    void droppingARow();
    void removingKeywords();
};

// Checks the dialog as it opens: nothing without bookmarks, otherwise the bookmark rows in file
// order, and then the switch to the keywords.
void TestManageLists::opening()
{
    Managing none { QStringList() };
    // The command is answered even with no bookmarks; it is the dialog that fails to appear.
    QVERIFY(none.main->answersMenuCommand(MenuCommand::BookmarksEditBookmarks));
    QVERIFY(!none.open());

    Managing m;
    ListBoxDialog* dialog = m.open();
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Manage Lists"));
    QCOMPARE(dialog->size(), QSize(433, 238));
    QCOMPARE(dialog->windowModality(), Qt::WindowModal);
    QVERIFY(dialog->isVisible());
    QVERIFY(part<QRadioButton>(dialog, "RadioButton1")->isChecked());
    QCOMPARE(dialog->rowTexts(), QStringList({ "W", "X", "Y", "Z" }));
    QCOMPARE(part<QLabel>(dialog, "StaticText1")->text(), QStringLiteral("Drag rows to change order"));
    auto* list = part<QTreeWidget>(dialog, "Listbox1");
    QCOMPARE(list->dragDropMode(), QAbstractItemView::InternalMove);
    QCOMPARE(list->columnWidth(0), 20);
    QVERIFY(list->isColumnHidden(2));
    QPushButton* remove = part<QPushButton>(dialog, "DeleteBtn");
    // Delete depends on the check marks alone: it is enabled with the first one and disabled again
    // when the last one goes.
    QVERIFY(!remove->isEnabled());
    dialog->setChecked(1, true);
    QVERIFY(remove->isEnabled());
    dialog->setChecked(1, false);
    QVERIFY(!remove->isEnabled());

    // Checked for the picture, so that it shows the dialog with Delete enabled, and unchecked
    // again afterwards.
    dialog->setChecked(1, true);
    QVERIFY(
        dialog->grab().save(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("manage-lists.png"))));
    dialog->setChecked(1, false);

    dialog->chooseKeywords();
    QCOMPARE(dialog->rowTexts(), SearchFieldMenuContent::sortedKeywords(m.index.keywordList()));
    QCOMPARE(part<QLabel>(dialog, "StaticText1")->text(), QStringLiteral("Keyword are ordered alphabetically"));
    // Keywords are always sorted, so their rows cannot be dragged as the bookmarks can.
    QCOMPARE(list->dragDropMode(), QAbstractItemView::NoDragDrop);
    // The button with this object name is the one the steps further down call "done".
    part<QPushButton>(dialog, "CancelBtn1")->click();
    QVERIFY(!dialog->isVisible());
}

// Steps: "drag:<from>:<to>", "check:<row>", "delete:continue", "delete:dont",
// "keywords", "done", "close". The rows are read while the dialog is open;
// "<keywords>" stands for the index's keywords.
void TestManageLists::editing_data()
{
    // Rows count from 0 at the moment of each step. "drag:3:0" takes the row at 3 and puts it at
    // 0, which turns W X Y Z into Z W X Y.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("file"); // and the Bookmarks menu
    QTest::addColumn<QStringList>("rows"); // empty once closed
    // clang-format off
    QTest::newRow("Z dragged to the top, Done")
        << QStringList { "drag:3:0", "done" } << QStringList { "Z", "W", "X", "Y" } << QStringList {};
    QTest::newRow("a check applies a drag at once")
        << QStringList { "drag:3:0", "check:2" } << QStringList { "Z", "W", "X", "Y" } << QStringList { "Z", "W", "X", "Y" };
    // After the first drag the rows are Z W X Y, and the check applies that order. The second drag
    // takes Y from 3 to 1, giving Z Y W X.
    QTest::newRow("drag, check, drag again, Done")
        << QStringList { "drag:3:0", "check:2", "drag:3:1", "done" } << QStringList { "Z", "Y", "W", "X" } << QStringList {};
    // The check mark travels with its row: X is checked at 1 and dragged to 0, and the deletion
    // takes X, not the W that has moved to row 1.
    QTest::newRow("X checked, dragged to the top, deleted")
        << QStringList { "check:1", "drag:1:0", "delete:continue" } << QStringList { "W", "Y", "Z" } << QStringList { "W", "Y", "Z" };
    QTest::newRow("Don't Delete changes nothing")
        << QStringList { "check:1", "delete:dont" } << QStringList { "W", "X", "Y", "Z" } << QStringList { "W", "X", "Y", "Z" };
    // The dialog stays open over an empty list; the empty rows here do not mean that it was
    // closed.
    QTest::newRow("every bookmark deleted")
        << QStringList { "check:0", "check:1", "check:2", "check:3", "delete:continue" } << QStringList {} << QStringList {};
    QTest::newRow("Keywords apply a drag first")
        << QStringList { "drag:0:3", "keywords" } << QStringList { "X", "Y", "Z", "W" } << QStringList { "<keywords>" };
    // Only Done, a check, a deletion or the switch to the keywords writes an order. A plain close
    // gives up a drag that is still waiting.
    QTest::newRow("closed after a drag: former order")
        << QStringList { "drag:3:0", "close" } << QStringList { "W", "X", "Y", "Z" } << QStringList {};
    // clang-format on
}

void TestManageLists::editing()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, file);
    QFETCH(QStringList, rows);
    Managing m;
    ListBoxDialog* dialog = m.open();
    QVERIFY(dialog);
    // Follows whether the steps have closed the dialog, which decides between reading its rows and
    // waiting for it to go away.
    bool open = true;
    QList<int> checked;
    for (const QString& step : steps) {
        const QStringList parts = step.split(QLatin1Char(':'));
        if (parts.first() == QLatin1String("drag")) {
            // Moves the row by a call; the way over real drop events is tested in droppingARow.
            dialog->moveRow(parts.at(1).toInt(), parts.at(2).toInt());
        } else if (parts.first() == QLatin1String("check")) {
            dialog->setChecked(parts.at(1).toInt(), true);
            checked.append(parts.at(1).toInt());
        } else if (parts.first() == QLatin1String("delete")) {
            const bool go = parts.at(1) == QLatin1String("continue");
            // Queued before the click, because the question is asked and answered within it.
            m.dialogs->answerChoice(go ? Answer::Continue : Answer::Cancel);
            part<QPushButton>(dialog, "DeleteBtn")->click();
            QVERIFY(m.dialogs->allAnswersUsed());
            QCOMPARE(m.dialogs->asked.last().message, ListBoxDialog::bookmarksQuestion());
            // Still checked after "Don't Delete"; none left after a deletion.
            QCOMPARE(part<QPushButton>(dialog, "DeleteBtn")->isEnabled(), !go);
        } else if (parts.first() == QLatin1String("keywords")) {
            dialog->chooseKeywords();
        } else if (parts.first() == QLatin1String("done")) {
            part<QPushButton>(dialog, "CancelBtn1")->click();
            open = false;
        } else if (parts.first() == QLatin1String("close")) {
            QVERIFY(dialog->close());
            open = false;
        }
    }
    // The file and the menu are compared in every case, whether the dialog is still open or not,
    // since both must show the same order.
    QCOMPARE(m.fileNames(), file);
    QCOMPARE(m.menuNames(), file);
    if (open) {
        QVERIFY(dialog->isVisible());
        // The marker is replaced only here, because the table is filled before there is a fixture
        // whose index could be asked.
        if (rows == QStringList { "<keywords>" }) {
            QCOMPARE(dialog->mode(), ListBoxDialog::Mode::Keywords);
            rows = SearchFieldMenuContent::sortedKeywords(m.index.keywordList());
        }
        QCOMPARE(dialog->rowTexts(), rows);
    } else {
        QTRY_VERIFY(!m.main->bookmarks()->manageListsDialog());
    }
    QVERIFY(m.dialogs->notices.isEmpty());
}

void TestManageLists::droppingARow_data()
{
    QTest::addColumn<int>("dragged");
    // A row number, or -1 for the free space below the last row, where lowerHalf has no effect.
    QTest::addColumn<int>("over");
    QTest::addColumn<bool>("lowerHalf");
    QTest::addColumn<QStringList>("order");
    // clang-format off
    QTest::newRow("first onto the third's lower half") << 0 << 2 << true  << QStringList { "X", "Y", "W", "Z" };
    QTest::newRow("last onto the first's upper half")  << 3 << 0 << false << QStringList { "Z", "W", "X", "Y" };
    QTest::newRow("second below the list")             << 1 << -1 << false << QStringList { "W", "Y", "Z", "X" };
    QTest::newRow("onto itself")                       << 2 << 2 << false << QStringList { "W", "X", "Y", "Z" };
    // clang-format on
}

// A row dropped as the list's own drag hands it over (its mime data, then
// enter, move and drop on the list): it moves there, the list keeps every
// row, and Done writes that order.
void TestManageLists::droppingARow()
{
    QFETCH(int, dragged);
    QFETCH(int, over);
    QFETCH(bool, lowerHalf);
    QFETCH(QStringList, order);
    Managing m;
    ListBoxDialog* dialog = m.open();
    QVERIFY(dialog);
    auto* list = part<QTreeWidget>(dialog, "Listbox1");
    const QModelIndex source = list->model()->index(dragged, 1);
    list->setCurrentIndex(source);
    // mimeData() hands its result to the caller, so the pointer is owned here, and it outlives the
    // three events that refer to it.
    std::unique_ptr<QMimeData> data(list->model()->mimeData({ source }));
    QVERIFY(data);
    // Two pixels above the lower edge of the viewport, which lies below the four rows. It stays
    // the target when over is -1.
    QPoint at(40, list->viewport()->height() - 2);
    if (over >= 0) {
        const QRect rect = list->visualRect(list->model()->index(over, 1));
        // One pixel inside the edge of the row, so the point is clearly in the half that is meant.
        at = QPoint(rect.left() + 10, lowerHalf ? rect.bottom() - 1 : rect.top() + 1);
    }
    QDragEnterEvent enter(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    // An item view receives its drag events through the viewport, so all three go there and not to
    // the list itself.
    QApplication::sendEvent(list->viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QDragMoveEvent move(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &move);
    QVERIFY(move.isAccepted());
    QDropEvent drop(QPointF(at), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &drop);
    QVERIFY(drop.isAccepted());
    QCOMPARE(dialog->rowTexts(), order);
    // Still four: the move has neither left a copy of the row behind nor lost it.
    QCOMPARE(list->topLevelItemCount(), 4);
    part<QPushButton>(dialog, "CancelBtn1")->click();
    QTRY_VERIFY(!m.main->bookmarks()->manageListsDialog());
    QCOMPARE(m.fileNames(), order);
    QCOMPARE(m.menuNames(), order);
    QVERIFY(m.dialogs->notices.isEmpty());

    // Text from elsewhere is no row of the list: nothing moves.
    ListBoxDialog* again = m.open();
    QVERIFY(again);
    auto* listAgain = part<QTreeWidget>(again, "Listbox1");
    QMimeData text;
    text.setText(QStringLiteral("W"));
    // The text is the name of an existing bookmark, so the drop must be refused for the kind of
    // its data and not for an unknown name.
    QDropEvent foreign(QPointF(10, 5), Qt::MoveAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(listAgain->viewport(), &foreign);
    QVERIFY(!foreign.isAccepted());
    QCOMPARE(again->rowTexts(), order);
    again->close();
}

// "work" leaves the notes whose keyword is work or Work and "garden" its
// note, counted on in one bar; homework's file is not touched. Meanwhile the
// dialog cannot be closed and nothing in it can be deleted.
void TestManageLists::removingKeywords()
{
    KeywordNotes k;
    QVERIFY(k.start({ { "Alpha", "work" }, { "Beta", "Work" }, { "Gamma", "homework" }, { "Delta", "Garden" } }));
    // Read before the job starts, so that any change to the file of homework shows in the
    // comparison of bytes at the end.
    const QByteArray gamma = TestFiles::contents(k.pathOf(QStringLiteral("Gamma")));
    const NoteItem alphaBefore = k.noteOf(QStringLiteral("Alpha"));
    QCOMPARE(alphaBefore.Keyword, QStringLiteral("work"));

    k.main->bookmarks()->editBookmarks();
    ListBoxDialog* dialog = k.main->bookmarks()->manageListsDialog();
    QVERIFY(dialog);
    dialog->chooseKeywords();
    const QStringList before = dialog->rowTexts();
    // Four notes but three rows: work and Work count as one keyword.
    QCOMPARE(before.size(), 3);
    for (const char* keyword : { "work", "garden" }) {
        // Matches without regard to case, because the row may show either spelling. The anchors
        // keep "work" from finding "homework".
        const int row = int(before.indexOf(QRegularExpression(QStringLiteral("^%1$").arg(QLatin1String(keyword)),
                                                              QRegularExpression::CaseInsensitiveOption)));
        QVERIFY2(row >= 0, keyword);
        dialog->setChecked(row, true);
    }
    // Connected before the click, so the end of the job cannot be missed.
    QSignalSpy done(&k.main->bulk(), &MainWindowBulk::jobFinished);
    QList<QPair<int, int>> bar;
    k.scratch.dialogs->answerChoice(Answer::Continue);
    part<QPushButton>(dialog, "DeleteBtn")->click();
    QCOMPARE(k.scratch.dialogs->asked.last().message, ListBoxDialog::keywordsQuestion());
    BulkJob* job = k.main->bulk().currentJob();
    QVERIFY(job);
    QProgressBar* progress = part<QProgressBar>(dialog, "ProgressBar1");
    // The connection below ends with this object. It is declared after bar and progress and so
    // destroyed before them, which means the lambda cannot run once they are gone.
    QObject watcher;
    QObject::connect(job, &BulkJob::progress, &watcher, [&](int, int) {
        // Records what the progress bar shows instead of the numbers in the signal, so the display
        // itself is tested.
        bar.append({ progress->value(), progress->maximum() });
    });
    QVERIFY(dialog->isRemovingKeywords());
    // The chosen keywords leave the list as soon as the job starts, before their notes have been
    // written.
    QCOMPARE(dialog->rowTexts(), QStringList({ QStringLiteral("homework") }));
    QVERIFY(!part<QPushButton>(dialog, "DeleteBtn")->isEnabled());
    QVERIFY(!part<QPushButton>(dialog, "CancelBtn1")->isEnabled());
    QVERIFY(!part<QTreeWidget>(dialog, "Listbox1")->isEnabled());
    // close() returns false when the dialog refuses. reject(), the way of the Escape key, is tried
    // as well, and the dialog must stay visible after both.
    QVERIFY(!dialog->close());
    dialog->reject();
    QVERIFY(dialog->isVisible());

    QVERIFY(done.wait(20000));
    // Two notes for work and one for garden make three steps in a single count, which does not
    // start again with the second keyword.
    QCOMPARE(bar, (QList<QPair<int, int>> { { 1, 3 }, { 2, 3 }, { 3, 3 } }));
    QCOMPARE(progress->value(), 0);
    QVERIFY(!dialog->isRemovingKeywords());
    QVERIFY(part<QPushButton>(dialog, "CancelBtn1")->isEnabled());
    for (const char* title : { "Alpha", "Beta", "Delta" }) {
        QCOMPARE(k.noteOf(QLatin1String(title)).Keyword, QString());
    }
    const NoteItem alphaAfter = k.noteOf(QStringLiteral("Alpha"));
    QCOMPARE(alphaAfter.CreationDateNum, alphaBefore.CreationDateNum);
    // One more than before: the note was saved exactly once, and its creation date above stayed
    // the same.
    QCOMPARE(alphaAfter.SaveCtr, alphaBefore.SaveCtr + 1);
    QCOMPARE(TestFiles::contents(k.pathOf(QStringLiteral("Gamma"))), gamma);
    // The index has followed the files, and homework is the only keyword left.
    QCOMPARE(k.main->loading().thisIndex()->keywordList(), QStringList({ QStringLiteral("homework") }));
    QVERIFY(k.scratch.dialogs->notices.isEmpty());
    part<QPushButton>(dialog, "CancelBtn1")->click();
    QTRY_VERIFY(!k.main->bookmarks()->manageListsDialog());
}

QTEST_MAIN(TestManageLists)
#include "tst_managelists.moc"
