#include "core/app/PathResolver.h"
#include "core/browser/DetailsColumn.h"
#include "core/notefile/NoteFileParser.h"
#include "gui/app/App.h"
#include "gui/browser/DetailsTableModel.h"
#include "gui/mainwin/BrowserPane.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowControls.h"
#include "support/BrowserClicks.h"
#include "support/NoteWindowsStart.h"
#include "support/TestFiles.h"
#include "support/UnreadableFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>

#include <optional>

namespace {

const QString s_reading = QStringLiteral("There was a problem reading the note file: ");

} // namespace

// Note files that are there but give no note, met as a new user meets them:
// opened with File > Open, or chosen in the details table.
class TestUnreadableNotes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void theMessageNamesTheCause_data();
    void theMessageNamesTheCause();

private:
    // The row selected in the details table and the note the preview shows
    // are the same one, or the preview shows none.
    bool selectionAndPreviewAgree() const;

    std::unique_ptr<NoteWindowsStart> m_f;
};

void TestUnreadableNotes::initTestCase()
{
    m_f = std::make_unique<NoteWindowsStart>();
    QVERIFY(m_f->start());
}

void TestUnreadableNotes::init()
{
    // Alpha in the preview, chosen by a click on its row.
    BrowserClicks::clickRow(m_f->details(), m_f->rowOf(QStringLiteral("Alpha")));
    QTRY_COMPARE(m_f->main->controls().theTitleDisplay->text(), QStringLiteral("Alpha"));
}

void TestUnreadableNotes::cleanup()
{
    QVERIFY(m_f->dialogs->allAnswersUsed());
    m_f->dialogs->clearRecords();
}

bool TestUnreadableNotes::selectionAndPreviewAgree() const
{
    const QString shown = m_f->main->browserPane()->shownPath();
    const QModelIndexList rows = m_f->details()->selectionModel()->selectedRows();
    if (shown.isEmpty()) {
        return m_f->main->controls().theTitleDisplay->text().isEmpty();
    }
    if (rows.size() != 1) {
        return false;
    }
    QString selected = m_f->main->browserPane()->detailsModel()->cellText(rows.first().row(), DetailsColumn::Path);
    if (!selected.startsWith(QLatin1Char(':'))) {
        selected.prepend(QLatin1Char(':'));
    }
    return selected.compare(shown.startsWith(QLatin1Char(':')) ? shown : QLatin1Char(':') + shown, Qt::CaseInsensitive)
        == 0;
}

void TestUnreadableNotes::theMessageNamesTheCause_data()
{
    QTest::addColumn<QString>("road"); // "open": File > Open; "row": a click on Beta's row
    QTest::addColumn<QString>("problem");
    QTest::addColumn<QString>("cause"); // in the explanation
    QTest::addColumn<bool>("deletionOffered");
    // clang-format off
    QTest::newRow("opened, unreadable") << "open" << "unreadable" << "The system says: Permission denied." << false;
    // A file of the user's own from outside the notes home that holds no note
    // is only refused: nothing to rebuild, nothing to delete.
    QTest::newRow("opened, empty") << "open" << "empty" << "is empty.  Quillmar has not changed it." << false;
    QTest::newRow("opened, cut off") << "open" << "cut off" << "ends before a note would" << false;
    QTest::newRow("chosen, unreadable") << "row" << "unreadable" << "The system says: Permission denied." << false;
    QTest::newRow("chosen, cut off") << "row" << "cut off" << "The file ends before its note does" << true;
    QTest::newRow("opened, too large") << "open" << "too large" << "The file is too large to be a note" << false;
    QTest::newRow("chosen, too large") << "row" << "too large" << "The file is too large to be a note" << false;
    // clang-format on
}

void TestUnreadableNotes::theMessageNamesTheCause()
{
    QFETCH(QString, road);
    QFETCH(QString, problem);
    QFETCH(QString, cause);
    QFETCH(bool, deletionOffered);
    QString path;
    if (road == QLatin1String("open")) {
        path = m_f->outside.filePath(QStringLiteral("Trouble.Quillmo"));
    } else {
        QVERIFY(resolveStoredPath(m_f->app().QuillmarDocsPath, m_f->pathOf(QStringLiteral("Beta")), &path, nullptr));
    }
    const QByteArray before = TestFiles::fixture(QStringLiteral("notes/plain-note.Quillmo"));
    QByteArray bytes = before;
    if (problem == QLatin1String("empty")) {
        bytes.clear();
    } else if (problem == QLatin1String("cut off")) {
        bytes = TestFiles::fixture(QStringLiteral("notes/broken.Quillmo"));
    }
    const QByteArray kept = road == QLatin1String("row") ? TestFiles::contents(path) : QByteArray();
    TestFiles::write(path, bytes);
    const bool tooLarge = problem == QLatin1String("too large");
    if (tooLarge) {
        // A sparse file: the note, then zeros past the largest size a note has.
        QVERIFY(QFile::resize(path, NoteFileParser::kLargestNoteFile + 1));
    }
    std::optional<UnreadableFile> unreadable;
    if (problem == QLatin1String("unreadable")) {
        unreadable.emplace(path);
        if (!unreadable->holds()) {
            unreadable.reset();
            if (!kept.isEmpty()) {
                TestFiles::write(path, kept);
            }
            QSKIP("This system lets the test read a file it took the permissions of.");
        }
    }

    if (road == QLatin1String("open")) {
        m_f->dialogs->answer(ScriptedDialogs::Kind::OpenFile, path);
        QTest::keyClick(m_f->main, Qt::Key_O, Qt::ControlModifier);
    } else {
        BrowserClicks::clickRow(m_f->details(), m_f->rowOf(QStringLiteral("Beta")));
    }

    unreadable.reset();
    QCOMPARE(m_f->dialogs->notices.size(), 1);
    const NoticeRequest& notice = m_f->dialogs->notices.first();
    const bool refusedAsNoNote = road == QLatin1String("open") && !deletionOffered
        && (problem == QLatin1String("empty") || problem == QLatin1String("cut off"));
    QCOMPARE(notice.message,
             refusedAsNoNote ? QStringLiteral("\"Trouble.Quillmo\" is not a Quillmar note, so it was not opened.")
                             : s_reading + QDir::toNativeSeparators(path));
    QVERIFY2(notice.explanation.contains(cause), qPrintable(notice.explanation));
    QCOMPARE(notice.explanation.contains(QLatin1String("delete"), Qt::CaseInsensitive), deletionOffered);
    QVERIFY(m_f->dialogs->choices.isEmpty());
    // After OK the details table and the preview tell the same story.
    QVERIFY(selectionAndPreviewAgree());
    if (road == QLatin1String("row")) {
        QVERIFY(m_f->main->controls().theTitleDisplay->text().isEmpty());
    }
    if (tooLarge) {
        QCOMPARE(QFileInfo(path).size(), NoteFileParser::kLargestNoteFile + 1);
        QVERIFY(QFile::resize(path, bytes.size()));
    }
    QCOMPARE(TestFiles::contents(path), bytes);
    if (!kept.isEmpty()) {
        TestFiles::write(path, kept);
    }
}

QTEST_MAIN(TestUnreadableNotes)
#include "tst_unreadablenotes.moc"
