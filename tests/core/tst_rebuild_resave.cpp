#include "core/files/FileOps.h"
#include "core/index/IndexObject.h"
#include "core/loading/IndexUpkeep.h"
#include "core/notefile/NoteFileParser.h"
#include "core/notewin_base/NoteSaver.h"
#include "core/notewin_base/RebuildResave.h"
#include "core/storage/NoteStore.h"
#include "support/RebuildFixture.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFiles.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// A rebuild that meets a note of an earlier version writes it again in the
// current format through the real note writer.
class TestRebuildResave : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void earlyNoteIsWrittenInTheCurrentFormat();
};

void TestRebuildResave::earlyNoteIsWrittenInTheCurrentFormat()
{
    QTemporaryDir dir;
    const QString home = dir.path();
    const QString docs = home + QStringLiteral("/Quillmar Documents");
    const QString notePath = docs + QStringLiteral("/Home/Garden/Garden.Quillmo");
    TestFiles::write(notePath, RebuildFixture::noteFile("Home", "Garden", ":Home:Garden:Garden.Quillmo", "0.5.5"));
    TestFiles::write(docs + QStringLiteral("/Work/Plans/Plan.Quillmo"),
                     RebuildFixture::noteFile("Work", "Plans", ":Work:Plans:Plan.Quillmo"));

    FileOps files;
    NoteStore store(files, docs, home);
    ScriptedDialogs dialogs;
    RebuildFixture::RecordingView view;
    IndexUpkeep upkeep(store, dialogs, view);
    NoteSaver saver(store, dialogs, nullptr, nullptr);
    IndexRebuild::Hooks hooks;
    hooks.resaveNote = resaveThroughWriter(saver);
    upkeep.setRebuildHooks(hooks);
    upkeep.setRebuildSettings([&] {
        IndexRebuild::Settings s;
        s.homePath = home;
        s.docsPath = docs;
        s.indexPath = home + QStringLiteral("/Quillmar Index.xml");
        s.VersionFromPrefs = 200;
        return s;
    });

    QSignalSpy done(&upkeep, &IndexUpkeep::rebuildFinished);
    QVERIFY(upkeep.RebuildIndexFile(false));
    QVERIFY(done.wait(20000));
    QVERIFY(done.first().first().toBool());
    QVERIFY(dialogs.notices.isEmpty());

    const auto reread = NoteFileParser::parseNoteFile(TestFiles::contents(notePath));
    QVERIFY(reread.item);
    QCOMPARE(reread.item->GetVersionNumner(), 200);
    QCOMPARE(reread.item->Category, QStringLiteral("Home"));
    QCOMPARE(reread.item->Title, QStringLiteral("Garden"));
    QVERIFY(upkeep.thisIndex());
    QCOMPARE(
        upkeep.thisIndex()->pathsList(),
        QStringList({ QStringLiteral(":Home:Garden:Garden.Quillmo"), QStringLiteral(":Work:Plans:Plan.Quillmo") }));
}

QTEST_GUILESS_MAIN(TestRebuildResave)
#include "tst_rebuild_resave.moc"
