#include "core/index/IndexObject.h"
#include "core/mainwin/BrowserRestore.h"
#include "core/notewin_base/ShownNoteState.h"
#include "gui/app/App.h"
#include "gui/browser/DetailsTableModel.h"
#include "gui/mainwin/BrowserPane.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowLoading.h"
#include "gui/mainwin/NoteFileOpener.h"
#include "gui/menus/MenuBar1.h"
#include "gui/ui/controls/QuillmarControls.h"
#include "support/MainWindowStart.h"
#include "support/TestFiles.h"

#include <QAction>
#include <QDirIterator>
#include <QItemSelectionModel>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

namespace {

// A new user's start on a throwaway desktop, with a folder outside the notes
// home for the files that are handed over.
struct Started : MainWindowStart
{
    QTemporaryDir outside;

    bool openWindowAndWait()
    {
        if (!openWindow()) {
            return false;
        }
        return QTest::qWaitFor([this] { return main->state().MainWindowOpen && !main->loading().isLoading(); });
    }
    QString docs() const { return app().QuillmarDocsPath; }
    const IndexObject& index() const { return *main->loading().thisIndex(); }

    // A note file outside the notes home: the plain fixture under this title.
    QString outsideNote(const QString& name, const QString& title, const QByteArray& from = {}) const
    {
        QByteArray bytes = from.isEmpty() ? TestFiles::fixture(QStringLiteral("notes/plain-note.Quillmo")) : from;
        bytes.replace("<Title>Plans</Title>", "<Title>" + title.toUtf8() + "</Title>");
        const QString path = outside.filePath(name);
        TestFiles::write(path, bytes);
        return path;
    }
    QString nativeOf(const QString& storedPath) const
    {
        QString path = storedPath.mid(1);
        return QDir(docs()).filePath(path.replace(QLatin1Char(':'), QLatin1Char('/')));
    }
    // Every file of the notes home with its bytes.
    QMap<QString, QByteArray> homeFiles() const
    {
        QMap<QString, QByteArray> files;
        QDirIterator it(app().QuillmarFolderPath, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            files.insert(path, TestFiles::contents(path));
        }
        return files;
    }
    QString selectedPath() const
    {
        const QModelIndexList rows = main->browserPane()->detailsTable()->selectionModel()->selectedRows();
        return rows.size() == 1 ? main->browserPane()->detailsModel()->cellText(rows.first().row(), DetailsColumn::Path)
                                : QString();
    }
    QString shownPath() const { return main->shownNote()->CurrentFilePath; }
    // A browser away from the note: Open notes only, a search in the strip.
    void browseElsewhere() const
    {
        BrowserTableState state;
        state.searchString = QStringLiteral("nothing");
        main->browser().SetTableState(state);
        main->preview().clearToNoNote();
    }
};

} // namespace

class TestNoteOpening : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void anUnindexedOutsideFileIsFiledAndLeftAlone();
    void theIndexedFileItselfWritesNothingAndSelectsItsRow();
    void anOutsideCopyOfAnIndexedNoteIsFiledAsNew();
    void aFileThatDoesNotDecryptIsRefused();
    void filesHandedOverDuringTheLoadOpenAfterItInOrder();
};

void TestNoteOpening::anUnindexedOutsideFileIsFiledAndLeftAlone()
{
    Started s;
    QVERIFY(s.openWindowAndWait());
    const QString file = s.outsideNote(QStringLiteral("Plan.Quillmo"), QStringLiteral("Plans"));
    const QByteArray before = TestFiles::contents(file);
    s.browseElsewhere();
    QAction* open = s.app().menuBar()->findItem(QStringLiteral("FileOpen"));
    QVERIFY(open->isEnabled());
    s.scratch.dialogs->answer(ScriptedDialogs::Kind::OpenFile, file);

    open->trigger();

    QVERIFY(s.scratch.dialogs->notices.isEmpty());
    QCOMPARE(TestFiles::contents(file), before);
    QCOMPARE(s.index().pathsList().size(), 1);
    const QString filed = s.index().pathsList().first();
    QVERIFY(QFileInfo(s.nativeOf(filed)).isFile());
    QCOMPARE(s.selectedPath(), filed);
    QCOMPARE(s.shownPath(), filed);
    QCOMPARE(s.main->controls().TopControls->GetText(), QString());
    QCOMPARE(s.main->controls().TopControls->GetStatus(), 3);
    QVERIFY(s.scratch.dialogs->allAnswersUsed());
}

void TestNoteOpening::theIndexedFileItselfWritesNothingAndSelectsItsRow()
{
    Started s;
    QVERIFY(s.openWindowAndWait());
    s.app().Event_OpenDocument(s.outsideNote(QStringLiteral("Plan.Quillmo"), QStringLiteral("Plans")));
    QCOMPARE(s.index().pathsList().size(), 1);
    const QString filed = s.index().pathsList().first();
    s.browseElsewhere();
    QCOMPARE(s.selectedPath(), QString());
    const QMap<QString, QByteArray> before = s.homeFiles();

    s.app().Event_OpenDocument(s.nativeOf(filed));

    QVERIFY(s.scratch.dialogs->notices.isEmpty());
    QCOMPARE(s.homeFiles(), before);
    QCOMPARE(s.index().pathsList(), QStringList { filed });
    QCOMPARE(s.selectedPath(), filed);
    QCOMPARE(s.shownPath(), filed);
    QCOMPARE(s.main->controls().TopControls->GetText(), QString());
}

void TestNoteOpening::anOutsideCopyOfAnIndexedNoteIsFiledAsNew()
{
    Started s;
    QVERIFY(s.openWindowAndWait());
    s.app().Event_OpenDocument(s.outsideNote(QStringLiteral("Plan.Quillmo"), QStringLiteral("Plans")));
    const QString filed = s.index().pathsList().first();
    const QByteArray indexedBytes = TestFiles::contents(s.nativeOf(filed));
    // A copy taken elsewhere and changed there: it still records the indexed path.
    QByteArray copied = indexedBytes;
    copied.replace("<Note>First line", "<Note>Changed outside");
    const QString copy = s.outsideNote(QStringLiteral("Copy.Quillmo"), QStringLiteral("Plans"), copied);
    QVERIFY(TestFiles::contents(copy).contains("<Path>" + filed.toUtf8() + "</Path>"));

    s.app().Event_OpenDocument(copy);

    QVERIFY(s.scratch.dialogs->notices.isEmpty());
    QCOMPARE(TestFiles::contents(s.nativeOf(filed)), indexedBytes);
    QCOMPARE(TestFiles::contents(copy), copied);
    QCOMPARE(s.index().pathsList().size(), 2);
    QStringList paths = s.index().pathsList();
    paths.removeOne(filed);
    const QString added = paths.first();
    QVERIFY(added != filed);
    QVERIFY(TestFiles::contents(s.nativeOf(added)).contains("Changed outside"));
    QCOMPARE(s.selectedPath(), added);
    QCOMPARE(s.shownPath(), added);
}

void TestNoteOpening::aFileThatDoesNotDecryptIsRefused()
{
    Started s;
    QVERIFY(s.openWindowAndWait());
    QByteArray sealed = TestFiles::fixture(QStringLiteral("notes/plain-note.Quillmo"));
    sealed.replace("<Encryption>false</Encryption>", "<Encryption>true</Encryption>");
    const QString file = s.outsideNote(QStringLiteral("Sealed.Quillmo"), QStringLiteral("Plans"), sealed);
    const QMap<QString, QByteArray> before = s.homeFiles();

    s.app().Event_OpenDocument(file);

    QCOMPARE(s.scratch.dialogs->notices.size(), 1);
    const NoticeRequest& refusal = s.scratch.dialogs->notices.first();
    QCOMPARE(refusal.message,
             QStringLiteral("You cannot open this file because it is encrypted or it is not a Quillmar file.  Unlock "
                            "Quillmar and open the file again."));
    QCOMPARE(refusal.actionCaption, QStringLiteral("OK"));
    QCOMPARE(refusal.icon, DialogIcon::Stop);
    QVERIFY(refusal.explanation.isEmpty());
    QCOMPARE(s.homeFiles(), before);
    QVERIFY(s.index().pathsList().isEmpty());
    QCOMPARE(s.shownPath(), QString());
}

void TestNoteOpening::filesHandedOverDuringTheLoadOpenAfterItInOrder()
{
    Started s;
    const QString first = s.outsideNote(QStringLiteral("Alpha.Quillmo"), QStringLiteral("Alpha"));
    const QString second = s.outsideNote(QStringLiteral("Beta.Quillmo"), QStringLiteral("Beta"));
    QVERIFY(s.openWindow());
    QVERIFY(s.main->loading().isLoading());

    s.app().Event_OpenDocument(first);
    s.app().Event_OpenDocument(second);
    QVERIFY(!s.main->loading().thisIndex() || s.index().pathsList().isEmpty());

    QTRY_VERIFY(s.main->state().MainWindowOpen && !s.main->loading().isLoading());
    QVERIFY(s.scratch.dialogs->notices.isEmpty());
    QCOMPARE(s.index().pathsList().size(), 2);
    // The second came last: its note is the one shown and selected.
    const QString shown = s.shownPath();
    QVERIFY(shown.contains(QStringLiteral("Beta")));
    QCOMPARE(s.selectedPath(), shown);
    QVERIFY(s.app().PendingDocuments.isEmpty());
}

QTEST_MAIN(TestNoteOpening)
#include "tst_noteopening.moc"
