#include "core/files/FileOps.h"
#include "core/storage/IndexWriter.h"
#include "core/storage/NoteStore.h"
#include "core/loading/IndexLoader.h"
#include "core/loading/IndexLoaderView.h"
#include "core/loading/LateBatchFiling.h"
#include "core/index/IndexObject.h"
#include "core/index/IndexSlabs.h"
#include "core/rebuild/IndexRebuildHook.h"
#include "core/storage/OperationLog.h"
#include "core/storage/RecoveryCopies.h"
#include "core/ui/CancelToken.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFiles.h"
#include "support/TreeSnapshot.h"
#include "support/UnavailableIndexRebuild.h"
#include "support/IndexFileLoad.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Records the window steps in order, with the size of the index installed.
class RecordingView : public IndexLoaderView
{
public:
    // LoggingDialogs holds a pointer to this list and appends its questions here too, which is
    // what lets a test prove that a question came before or after a window step.
    QStringList log;
    std::shared_ptr<IndexObject> index;
    bool loading = false;
    bool needsRebuild = false;
    // Stays at -1 until the loader gives a value, so a bar that was not shown differs from one
    // shown with 0.
    int loadBarMaximum = -1;
    int loadBarValue = -1;
    QStringList opened;
    std::function<void()> onFollowUps;
    // Runs inside the loader's own progress call, so a test can cancel in the middle of the filing
    // rather than between two loads.
    std::function<void()> onLoadBarValue;
    // When set, the follow-ups end only when the test calls the held done.
    bool holdFollowUps = false;
    std::function<void()> heldDone;
    QStringList estimates; // each text the progress was given, in order

    void setIndexLoading(bool on) override
    {
        loading = on;
        log.append(QStringLiteral("loading:%1").arg(on));
    }
    void setSplashProgress(const QString&, int, int) override { }
    void installIndex(std::shared_ptr<IndexObject> installed) override
    {
        // The index must not be null, as its size is read right after the move. The size goes into
        // the log because the same step happens several times in one load: "install:0" is the
        // empty index at the start, "install:2" the fixture's two Open notes.
        index = std::move(installed);
        log.append(QStringLiteral("install:%1").arg(index->dList().size()));
    }
    // Logs the status of each entry and not just the count, so "populate:00" shows that only Open
    // notes were there when the lists were filled. An empty index gives "populate:" with nothing
    // after it.
    void populateInitialState() override { log.append(QStringLiteral("populate:%1").arg(statuses())); }
    void closeSplash() override { log.append(QStringLiteral("closeSplash")); }
    void showMainWindow() override { log.append(QStringLiteral("show")); }
    void showLoadBar(int maximum) override
    {
        loadBarMaximum = maximum;
        log.append(QStringLiteral("loadBar:%1").arg(maximum));
    }
    void setLoadBarValue(int value) override
    {
        // The value is kept but not logged. The tests compare the log entry by entry, and the
        // number of progress steps would otherwise have to be part of each expected list.
        loadBarValue = value;
        if (onLoadBarValue) {
            onLoadBarValue();
        }
    }
    void hideLoadBar() override { log.append(QStringLiteral("hideLoadBar")); }
    void setLoadEstimate(const QString& text) override { estimates.append(text); }
    void refillKeepingPlace() override { log.append(QStringLiteral("refill:%1").arg(index->dList().size())); }
    void runStartupFollowUps(std::function<void()> done) override
    {
        // QVERIFY returns from this function when it fails, so done is then not called and the
        // load does not get past its follow-ups. The follow-ups therefore count on an index having
        // been installed earlier in the load.
        QVERIFY(index);
        log.append(QStringLiteral("followUps"));
        if (onFollowUps) {
            onFollowUps();
        }
        // With the hold set, the load stays open after this call returns, as it does when a
        // follow-up has to wait for something. The test must then call heldDone itself, or
        // finished does not come.
        if (holdFollowUps) {
            heldDone = std::move(done);
        } else {
            done();
        }
    }
    void setIndexNeedsRebuild(bool needed) override
    {
        needsRebuild = needed;
        log.append(QStringLiteral("needsRebuild:%1").arg(needed));
    }
    void openDocument(const QString& path) override { opened.append(path); }

    // Gives one digit per entry in the index's own order, so the fixture with two Open (0), two
    // Closed (1) and one Other (2) note reads "00112". An index must have been installed before
    // this is called.
    QString statuses() const
    {
        QString text;
        for (int status : index->statusList()) {
            text += QString::number(status);
        }
        return text;
    }
};

// Writes each question into the view's log before the scripted answer is taken, so its place among
// the window steps is kept. The pointer to the log must be set before a load asks anything, since
// choose() uses it unchecked.
class LoggingDialogs : public ScriptedDialogs
{
public:
    QStringList* log = nullptr;
    QString lastExplanation;
    QString lastTitle;
    Answer choose(const ChoiceRequest& request) override
    {
        lastExplanation = request.explanation;
        lastTitle = request.title;
        // Keeps the first three words of the message, parts 0 to 2 between spaces: a message
        // starting "Your index is" is logged as "ask:Your index is". The expected logs thus do not
        // depend on the rest of the wording.
        log->append(QStringLiteral("ask:") + request.message.section(QLatin1Char(' '), 0, 2));
        return ScriptedDialogs::choose(request);
    }
};

// Reports each rebuild as started without touching a file, and keeps the paths handed over for
// opening afterwards. A test can so tell documents passed to the rebuild from those opened in the
// window.
class FakeRebuild : public IndexRebuildHook
{
public:
    int started = 0;
    QStringList toOpen;
    bool RebuildIndexFile(bool, QString*) override
    {
        ++started;
        return true;
    }
    void openAfterRebuild(const QStringList& paths) override { toOpen = paths; }
};

} // namespace

// Each slot runs with a fresh home folder, but all of them share one temporary directory, so a
// test that writes beside the home folder, as the one with the "outside" folder does, leaves its
// files there for later runs.
class TestIndexLoader : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Ends with a slash, because the paths of the documents folder, the index file and the
    // temporary items are made by appending to it directly.
    QString m_home;
    QString m_docs;
    QString m_indexPath;
    RecordingView m_view;
    LoggingDialogs m_dialogs;
    UnavailableIndexRebuild m_unavailable;
    FileOps m_files;
    std::unique_ptr<NoteStore> m_store;

    // Built at each call, as init() replaces the store before every run and an older setup would
    // point to one that is gone.
    IndexLoader::Setup setup() const { return { m_indexPath, m_docs, m_store.get(), nullptr }; }

    IndexLoader::Outcome runLoad(IndexLoader& loader)
    {
        // The spy has to exist before start(), or a finished signal sent during the start would be
        // missed. For the same reason the list is checked before waiting: wait() only notices
        // signals that come while it runs.
        QSignalSpy finished(&loader, &IndexLoader::finished);
        if (!loader.start(setup())) {
            qWarning("load did not start");
        }
        // A deadline for a hang only: under the sanitizers on a busy machine
        // a load of a few thousand entries has taken over ten seconds.
        if (finished.isEmpty() && !finished.wait(60000)) {
            qWarning("load did not finish");
            return IndexLoader::Outcome::Canceled;
        }
        // The outcome is the first argument of the first finished signal. A load that passed the
        // deadline also comes back as Canceled, told apart only by the warning printed before it.
        return finished.first().first().value<IndexLoader::Outcome>();
    }

    // The five-note fixture repeated: 2 Open, 2 Closed and 1 Other note per copy.
    void writeCopies(int copies, const QByteArray& tail = {})
    {
        // The slice runs from the first entry to the closing tag of the whole index, so it holds
        // all five entries and the text between them. What stands before the slice is written
        // once, which gives 1000 copies a single header and 5000 entries.
        const QByteArray one = TestFiles::fixture(QStringLiteral("index/index-three-statuses.xml"));
        const qsizetype from = one.indexOf("<Quillmo>");
        const qsizetype to = one.lastIndexOf("</QuillmarIndex>");
        QByteArray entries;
        for (int i = 0; i < copies; ++i) {
            entries += one.mid(from, to - from);
        }
        // The tail goes behind all the copies and before the closing tag. Damage passed in here is
        // therefore met only after every sound entry, which is how a test gets a file whose first
        // part loads and whose rest fails.
        TestFiles::write(m_indexPath, one.left(from) + entries + tail + "</QuillmarIndex>\n");
    }

    // Open notes among the first entries of writeCopies, shown before the rest.
    static constexpr int kFirstOpen = IndexLoader::kFirstEntries / 5 * 2;

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_home = m_dir.path() + QStringLiteral("/Quillmar/");
        m_docs = m_home + QStringLiteral("Quillmar Documents");
        m_indexPath = m_home + QStringLiteral("Quillmar Index.xml");
        // The store is destroyed before its folder is removed and made again only once the
        // documents folder exists, so no store from the previous run is left working on the new
        // files.
        m_store.reset();
        QDir(m_home).removeRecursively();
        QVERIFY(QDir().mkpath(m_docs));
        m_store = std::make_unique<NoteStore>(m_files, m_docs, m_home);
        m_view = RecordingView();
        m_dialogs = LoggingDialogs();
        // Must follow the assignment above, which replaced the pointer with the null of a new
        // LoggingDialogs. The view is assigned in place, so the address of its log stays the same
        // from test to test.
        m_dialogs.log = &m_view.log;
    }

    void loadsOpenNotesFirst()
    {
        TestFiles::write(m_indexPath, TestFiles::fixture(QStringLiteral("index/index-three-statuses.xml")));
        IndexLoader loader(m_view, m_dialogs, m_unavailable);
        QString openAtSignal;
        // The statuses are taken while the signal is being sent. After the load they would read
        // "00112" and could no longer show that only the Open notes were in at that moment.
        connect(&loader, &IndexLoader::openNotesLoaded, this, [&] { openAtSignal = m_view.statuses(); });
        QCOMPARE(runLoad(loader), IndexLoader::Outcome::Loaded);

        QCOMPARE(openAtSignal, QStringLiteral("00"));
        // The whole log is compared, so an extra or missing window step fails as well as a wrong
        // order. The bar's maximum of 3 is the five notes less the two Open ones already shown; it
        // counts late notes, not all notes.
        QCOMPARE(m_view.log,
                 (QStringList { "loading:1",
                                "install:0",
                                "install:2",
                                "populate:00",
                                "closeSplash",
                                "show",
                                "loadBar:3",
                                "hideLoadBar",
                                // The Closed and Other notes came after the window showed.
                                "refill:5",
                                "followUps",
                                "loading:0" }));
        QCOMPARE(m_view.statuses(), QStringLiteral("00112"));
        QCOMPARE(m_view.index.get(), loader.index().get());
        QCOMPARE(m_view.loadBarValue, 3);
        QVERIFY(!loader.isLoading());
        QVERIFY(m_dialogs.asked.isEmpty());
    }

    void manyNotesLoadInSteps()
    {
        QByteArray entries;
        const QByteArray one = TestFiles::fixture(QStringLiteral("index/index-three-statuses.xml"));
        const qsizetype from = one.indexOf("<Quillmo>");
        const qsizetype to = one.lastIndexOf("</QuillmarIndex>");
        for (int i = 0; i < 250; ++i) {
            entries += one.mid(from, to - from);
        }
        TestFiles::write(m_indexPath, one.left(from) + entries + "</QuillmarIndex>\n");
        IndexLoader loader(m_view, m_dialogs, m_unavailable);
        QCOMPARE(runLoad(loader), IndexLoader::Outcome::Loaded);
        QCOMPARE(m_view.index->dList().size(), 1250);
        // 250 copies hold 1250 notes, 500 of them Open. The bar covers the other 750, and the
        // install of 500 checked below shows that all the Open notes of a file of this size arrive
        // together before the window shows.
        QCOMPARE(m_view.loadBarMaximum, 750);
        QCOMPARE(m_view.loadBarValue, 750);
        QVERIFY(m_view.log.contains(QStringLiteral("install:500")));
    }

    void stepsDoNotRescanTheIndex()
    {
        writeCopies(1000);
        IndexLoader loader(m_view, m_dialogs, m_unavailable);
        QCOMPARE(runLoad(loader), IndexLoader::Outcome::Loaded);
        const IndexObject& loaded = *m_view.index;
        QCOMPARE(loaded.dList().size(), 5000);
        QCOMPARE(m_view.loadBarValue, 5000 - kFirstOpen);
        // Many steps, yet the bulk inserts walked the first Open entries once
        // when they were filed and all 5000 once more at the end: no pass per step.
        QCOMPARE(loaded.arrays().rowsMerged(), qsizetype(kFirstOpen + 5000));

        // Filing once gives the index that filing step by step gives.
        IndexObject stepwise;
        QVERIFY(loadIndexFile(stepwise, m_indexPath, nullptr));
        // Shows that filing step by step really took the costlier way, with more than three times
        // the rows walked. Without this the comparisons that follow could be between two indexes
        // built alike and would prove nothing about the bulk way.
        QVERIFY(stepwise.arrays().rowsMerged() > 3 * loaded.arrays().rowsMerged());
        QCOMPARE(loaded.pathsList(), stepwise.pathsList());
        QCOMPARE(loaded.statusList(), stepwise.statusList());
        QCOMPARE(loaded.keywordList(), stepwise.keywordList());
        QCOMPARE(loaded.GetFamily(NameFamilies::AllCategories, {}),
                 stepwise.GetFamily(NameFamilies::AllCategories, {}));
        QCOMPARE(loaded.GetFamily(NameFamilies::AllTitles, {}), stepwise.GetFamily(NameFamilies::AllTitles, {}));
        // The copies repeat their paths, so a path of the fixture stands in the index a thousand
        // times. Both ways of filing must settle on the same one of these equal entries, not just
        // find some entry.
        const QString closed = QStringLiteral(":Work:Done:closed.Quillmo");
        QCOMPARE(loaded.GetPathIndex(closed), stepwise.GetPathIndex(closed));
    }

    void longLoadSaysItsTimeLeft_data()
    {
        QTest::addColumn<qint64>("clockStepMs");
        // The value is how far the test clock moves at each reading, not how long the load takes:
        // with 2000 the loader sees 2, 4, 6 seconds and so on, whatever the machine's speed.
        QTest::newRow("a load of seconds") << qint64(2000);
        QTest::newRow("a load of no time") << qint64(0);
    }

    // A load that runs a second or more tells the time its late notes have
    // left, and says nothing once they are in; a quick one never does.
    void longLoadSaysItsTimeLeft()
    {
        QFETCH(qint64, clockStepMs);
        writeCopies(1000);
        IndexLoader loader(m_view, m_dialogs, m_unavailable);
        qint64 now = 0;
        // Each call advances the time and returns the new value, so the estimate can be tested
        // without waiting. The captured counter lives in this function and must outlast the
        // loader's use of the clock.
        loader.setClock([&now, clockStepMs] { return now += clockStepMs; });
        QCOMPARE(runLoad(loader), IndexLoader::Outcome::Loaded);
        if (clockStepMs == 0) {
            QVERIFY(m_view.estimates.isEmpty());
            return;
        }
        // At least two texts are needed: one or more estimates, then the empty text that clears
        // them. The last estimate must have counted down to 0 seconds, and the loop below leaves
        // the closing empty text out of its check.
        QVERIFY(m_view.estimates.size() >= 2);
        QCOMPARE(m_view.estimates.last(), QString());
        QCOMPARE(m_view.estimates.at(m_view.estimates.size() - 2), QStringLiteral("0 seconds remaining..."));
        for (const QString& text : m_view.estimates.mid(0, m_view.estimates.size() - 1)) {
            QVERIFY2(text.endsWith(QLatin1String(" remaining...")), qPrintable(text));
        }
    }

    void cancelMidwayKeepsWholeSteps()
    {
        writeCopies(1000);
        IndexLoader loader(m_view, m_dialogs, m_unavailable);
        // Called from within the loader's progress report, so the request to stop arrives while a
        // step is under way. Later reports would cancel again, which must do no harm.
        m_view.onLoadBarValue = [&] { loader.cancel(); };
        QCOMPARE(runLoad(loader), IndexLoader::Outcome::Canceled);
        // The first Open notes and the late ones of the steps taken whole, in
        // the order they are filed (the rest's Open notes, then Closed, then
        // Other), all findable.
        const QList<int> statuses = m_view.index->statusList();
        // The entries beyond the first Open notes, that is, how many late ones were filed before
        // the stop took effect.
        const qsizetype late = statuses.size() - kFirstOpen;
        // Each late batch is built in whole steps of its own, so a stop lands
        // on one of their ends: the rest's Open notes, then the Closed notes
        // of the first entries and of the rest, then the Other notes likewise
        // (each copy holds two Open, two Closed and one Other note).
        const qsizetype firstCopies = IndexLoader::kFirstEntries / 5;
        const qsizetype restCopies = 1000 - firstCopies;
        QList<qsizetype> stepEnds;
        qsizetype filed = 0;
        // The sizes must add up to all late notes. With f first and r remaining copies they give
        // 2r + 2f + 2r + f + r = 5r + 3f, and as f + r is 1000 that is 5000 - 2f, the total less
        // the first Open notes.
        for (const qsizetype batch : { 2 * restCopies, 2 * firstCopies, 2 * restCopies, firstCopies, restCopies }) {
            for (qsizetype from = 0; from < batch; from += LateBatchFiling::kStep) {
                // The last step of a batch is cut to what is left of it, so steps do not run
                // across two batches. Were kStep 100, a batch of 250 would end steps at 100, 200
                // and 250, and the next batch would count on from 250.
                filed += std::min<qsizetype>(LateBatchFiling::kStep, batch - from);
                stepEnds.append(filed);
            }
        }
        QVERIFY2(stepEnds.contains(late), qPrintable(QString::number(late)));
        const qsizetype open = kFirstOpen + std::min<qsizetype>(late, 2000 - kFirstOpen);
        // Works out the expected lists from the count alone, as the late notes fill up Open to
        // 2000, then Closed to 2000, then Other. A stop at 2600 entries thus means 2000 Open, 600
        // Closed and no Other note.
        const qsizetype closed = std::min<qsizetype>(statuses.size() - open, 2000);
        QCOMPARE(statuses,
                 QList<int>(open, 0) + QList<int>(closed, 1) + QList<int>(statuses.size() - open - closed, 2));
        QVERIFY(m_view.index->GetPathIndex(QStringLiteral(":Work:Plans:open1.Quillmo")) >= 0);
        QCOMPARE(m_view.log.mid(m_view.log.size() - 2), (QStringList { "hideLoadBar", "loading:0" }));
        QVERIFY(!m_view.log.contains(QStringLiteral("followUps")));
        // Lets events that are already queued run. The count compared next would grow if a filing
        // step left over from the canceled load still went ahead.
        QTest::qWait(0);
        QCOMPARE(m_view.index->statusList().size(), statuses.size());
    }

    void noIndexWriteRunsWhileTheFileIsRead()
    {
        const QByteArray fixture = TestFiles::fixture(QStringLiteral("index/index-three-statuses.xml"));
        TestFiles::write(m_indexPath, fixture);
        const qsizetype from = fixture.indexOf("<Quillmo>");
        // The 10 is the length of the closing tag, which has to be part of the copied entry for
        // the edited file to stay well formed.
        const QByteArray entry = fixture.mid(from, fixture.indexOf("</Quillmo>") + 10 - from);
        // Adds a copy of the first entry under another path.
        const auto addNote = [entry](const QString& name) {
            // The entry and the name are captured by value, because the store runs the edit later,
            // when the argument of addNote is gone. The captured entry is constant inside the
            // lambda, so the path is replaced in a copy.
            return [entry, name](QByteArray& bytes, QString*) {
                QByteArray added = entry;
                added.replace("other.Quillmo", name.toUtf8());
                bytes.replace("</QuillmarIndex>", "    " + added + "\n</QuillmarIndex>");
                return true;
            };
        };
        // A save made just before the load reaches the file before it is read.
        m_store->queueIndexEdit(addNote(QStringLiteral("before.Quillmo")));
        IndexLoader loader(m_view, m_dialogs, m_unavailable);
        QSignalSpy finished(&loader, &IndexLoader::finished);
        QVERIFY(loader.start(setup()));
        // One queued while the file is read waits until the reader is done.
        m_store->queueIndexEdit(addNote(QStringLiteral("during.Quillmo")));
        // The wait must report that the write is still outstanding; the file is then looked at
        // directly, to show that the edit was held back and not just reported late.
        QVERIFY(!m_store->indexWriter().waitForWrites(false));
        QVERIFY(!TestFiles::contents(m_indexPath).contains("during.Quillmo"));
        QVERIFY(finished.wait(60000));
        QCOMPARE(finished.first().first().value<IndexLoader::Outcome>(), IndexLoader::Outcome::Loaded);
        QVERIFY(m_view.index->GetPathIndex(QStringLiteral(":Archive:Old:before.Quillmo")) >= 0);
        // The loaded index reflects the file as it was read. The edit queued meanwhile is missing
        // from it, yet must reach the file once the reader has let go, which the last two checks
        // confirm.
        QCOMPARE(m_view.index->GetPathIndex(QStringLiteral(":Archive:Old:during.Quillmo")), -1);
        QVERIFY(m_store->waitForIndexWrites());
        QVERIFY(TestFiles::contents(m_indexPath).contains("during.Quillmo"));
    }

    void theWindowShowsTheFirstEntriesAtOnce()
    {
        writeCopies(1000);
        IndexLoader loader(m_view, m_dialogs, m_unavailable);
        QString shownAtSignal;
        connect(&loader, &IndexLoader::openNotesLoaded, this, [&] { shownAtSignal = m_view.statuses(); });
        QCOMPARE(runLoad(loader), IndexLoader::Outcome::Loaded);
        // The first entries' Open notes show; the rest come behind them and
        // the lists are filled again once they are all in.
        QCOMPARE(shownAtSignal, QString(kFirstOpen, QLatin1Char('0')));
        const QString install = QStringLiteral("install:%1").arg(kFirstOpen);
        QCOMPARE(
            m_view.log.mid(0, 6),
            (QStringList { "loading:1", "install:0", install, "populate:" + shownAtSignal, "closeSplash", "show" }));
        // There is no second install among these steps: the rest is filed into the index already
        // on show, and one refill at 5000 entries brings the lists up to date.
        QCOMPARE(m_view.log.mid(6),
                 (QStringList { QStringLiteral("loadBar:%1").arg(5000 - kFirstOpen),
                                "hideLoadBar",
                                "refill:5000",
                                "followUps",
                                "loading:0" }));
        // The rest's Open notes arrive after the window shows but still end up ahead of every
        // Closed one, so the final order goes by status and not by the time of arrival.
        QCOMPARE(m_view.index->statusList(), QList<int>(2000, 0) + QList<int>(2000, 1) + QList<int>(1000, 2));
    }

    void aFinishedLoadHoldsNoRecord_data()
    {
        QTest::addColumn<int>("copies");
        QTest::addColumn<bool>("damaged");
        QTest::addColumn<bool>("canceled");
        QTest::addColumn<IndexLoader::Outcome>("outcome");
        QTest::newRow("a file read whole") << 10 << false << false << IndexLoader::Outcome::Loaded;
        QTest::newRow("first entries ahead of the rest") << 1000 << false << false << IndexLoader::Outcome::Loaded;
        QTest::newRow("damage found in the rest") << 1000 << true << false << IndexLoader::Outcome::RebuildNeeded;
        QTest::newRow("stopped while the rest is filed") << 1000 << false << true << IndexLoader::Outcome::Canceled;
    }

    // The records read from the index file live on only in the index built
    // from them: neither the loader nor a finished reading keeps any.
    void aFinishedLoadHoldsNoRecord()
    {
        QFETCH(int, copies);
        QFETCH(bool, damaged);
        QFETCH(bool, canceled);
        QFETCH(IndexLoader::Outcome, outcome);
        // The damaged entry opens Category and closes it with a different tag, which is not
        // well-formed XML. A reader meets it only behind the 5000 sound entries.
        writeCopies(copies, damaged ? "<Quillmo><Category>Work</Catego></Quillmo>\n" : QByteArray());
        if (damaged) {
            m_dialogs.answerChoice(Answer::No);
        }
        IndexLoader loader(m_view, m_dialogs, m_unavailable);
        if (canceled) {
            m_view.onLoadBarValue = [&] { loader.cancel(); };
        }
        QCOMPARE(runLoad(loader), outcome);
        // Asked while the loader is still alive, since a destroyed one would trivially hold
        // nothing. The count of entries is checked only for a completed load; where a canceled one
        // stops is not fixed.
        QCOMPARE(loader.heldRecords(), 0);
        if (outcome == IndexLoader::Outcome::Loaded) {
            QCOMPARE(m_view.index->dList().size(), copies * 5);
        }
    }

    // An index that something else replaces (a rebuild's) goes at once: the
    // loader only looks at the index it filled once the load has ended.
    void anEndedLoadKeepsNoHoldOfItsIndex()
    {
        writeCopies(1000);
        IndexLoader loader(m_view, m_dialogs, m_unavailable);
        QCOMPARE(runLoad(loader), IndexLoader::Outcome::Loaded);
        QCOMPARE(loader.index(), m_view.index);
        // A weak pointer watches the index without keeping it alive. Once the view's pointer is
        // replaced below, any owner still left would have to be the loader or something it
        // started.
        const std::weak_ptr<IndexObject> loaded = m_view.index;
        m_view.index = std::make_shared<IndexObject>();
        // Retries while events are processed, so a hold that is dropped by work still pending is
        // allowed for, while one that lasts makes the test fail.
        QTRY_VERIFY(loaded.expired());
        QVERIFY(!loader.index());
    }

    // Every loaded entry lies in the index's slabs: the first ones the window
    // shows at once, the first Closed and Other ones filed after it, and the
    // rest built as they are parsed.
    void theLoadedEntriesLieInTheSlabs()
    {
        if (!IndexSlabs::enabled()) {
            QSKIP("every block is malloc's under AddressSanitizer");
        }
        writeCopies(1000);
        IndexLoader loader(m_view, m_dialogs, m_unavailable);
        QCOMPARE(runLoad(loader), IndexLoader::Outcome::Loaded);
        const QList<dObjectPtr>& entries = m_view.index->dList();
        QCOMPARE(entries.size(), 5000);
        qsizetype inSlabs = 0;
        for (const dObjectPtr& entry : entries) {
            // An entry counts only if both the object itself and the block of its path lie in the
            // slabs; one of the two outside leaves the sum short of 5000.
            inSlabs += IndexSlabs::holds(entry.get()) && IndexSlabs::holds(entry->Path.heapBlock()) ? 1 : 0;
        }
        QCOMPARE(inSlabs, entries.size());
    }

    void damageFoundAfterTheWindowShowedEmptiesIt()
    {
        writeCopies(1000, "<Quillmo><Category>Work</Catego></Quillmo>\n");
        m_dialogs.answerChoice(Answer::No);
        IndexLoader loader(m_view, m_dialogs, m_unavailable);
        QCOMPARE(runLoad(loader), IndexLoader::Outcome::RebuildNeeded);
        // Shown at first, then emptied again before the question: nothing of
        // a damaged file stays in the lists.
        const qsizetype shown = m_view.log.indexOf(QStringLiteral("show"));
        // The steps before "show" are the install, the filling of the lists and the closing of the
        // splash, so the install with the first Open notes is found three places back. The
        // searches for the emptying start from here, as "install:0" also stands at the start of
        // every load.
        QVERIFY(shown > 0);
        QCOMPARE(m_view.log.at(shown - 3), QStringLiteral("install:%1").arg(kFirstOpen));
        const qsizetype emptied = m_view.log.indexOf(QStringLiteral("install:0"), shown);
        QVERIFY(emptied > shown);
        QCOMPARE(m_view.log.at(emptied + 1), QStringLiteral("populate:"));
        QVERIFY(m_view.log.indexOf(QStringLiteral("ask:Your index is"), emptied) > emptied);
        QVERIFY(!m_view.log.contains(QStringLiteral("refill:5000")));
        QVERIFY(m_view.index->dList().isEmpty());
        QVERIFY(m_view.index->eDItems().isEmpty());
        QVERIFY(m_view.needsRebuild);
        QVERIFY(!m_dialogs.lastExplanation.isEmpty());
    }

    void rebuildQuestion_data()
    {
        QTest::addColumn<QString>("fixture"); // "-" missing, "" empty, else a file or a version
        QTest::addColumn<bool>("docsHoldNotes");
        QTest::addColumn<bool>("asks");
        // clang-format off
        QTest::newRow("version 55") << "version:55" << true << true;
        // The version rows put the limit between 55 and 55.5: 55 and 7 ask, while 55.5, 56 and 412
        // load. An empty, missing or non-numeric version asks too, so a file that does not tell
        // its version is treated like an old one.
        QTest::newRow("version 7") << "version:7" << true << true;
        QTest::newRow("empty version") << "version:" << true << true;
        QTest::newRow("version not a number") << "version:abc" << true << true;
        QTest::newRow("no version attribute") << "noversion" << true << true;
        QTest::newRow("version 56") << "version:56" << true << false;
        QTest::newRow("version 55.5") << "version:55.5" << true << false;
        QTest::newRow("version 412") << "version:412" << true << false;
        QTest::newRow("damaged file") << "index/index-damaged.xml" << true << true;
        // For a missing or an empty index file the documents folder decides. With notes there the
        // index must have been lost, so the question comes; without any it is a first start, and
        // the load ends normally with nothing to show.
        QTest::newRow("missing file, notes there") << "-" << true << true;
        QTest::newRow("missing file, first start") << "-" << false << false;
        QTest::newRow("empty file, notes there") << "" << true << true;
        QTest::newRow("empty file, no notes") << "" << false << false;
        QTest::newRow("index cannot be named") << "unnamed" << true << true;
        // clang-format on
    }

    void rebuildQuestion()
    {
        QFETCH(QString, fixture);
        QFETCH(bool, docsHoldNotes);
        QFETCH(bool, asks);
        const QByteArray sound = TestFiles::fixture(QStringLiteral("index/index-three-statuses.xml"));
        QByteArray bytes;
        if (fixture.startsWith(QLatin1String("version:"))) {
            bytes = sound;
            // Cuts off the 8 characters of "version:", so "version:55" becomes lastrebuild="55"
            // and a bare "version:" becomes an empty attribute, which is a different case from
            // "noversion", where the attribute is taken out.
            bytes.replace("lastrebuild=\"200\"", "lastrebuild=\"" + fixture.mid(8).toUtf8() + "\"");
        } else if (fixture == QLatin1String("noversion")) {
            bytes = sound;
            bytes.replace(" lastrebuild=\"200\"", "");
        } else if (fixture.startsWith(QLatin1String("index/"))) {
            bytes = TestFiles::fixture(fixture);
        }
        // An empty fixture name does write a file, of no bytes; only "-" and "unnamed" leave none
        // behind. This keeps the empty file apart from the missing one.
        if (fixture != QLatin1String("-") && fixture != QLatin1String("unnamed")) {
            TestFiles::write(m_indexPath, bytes);
        }
        if (docsHoldNotes) {
            TestFiles::write(m_docs + QStringLiteral("/Work/a.Quillmo"), "note");
        }
        IndexLoader::Setup where = setup();
        if (fixture == QLatin1String("unnamed")) {
            where.indexPath.clear();
        }
        if (asks) {
            m_dialogs.answerChoice(Answer::No);
        }
        IndexLoader loader(m_view, m_dialogs, m_unavailable);
        QSignalSpy finished(&loader, &IndexLoader::finished);
        QVERIFY(loader.start(where));
        QVERIFY(finished.wait(60000));
        QCOMPARE(finished.first().first().value<IndexLoader::Outcome>(),
                 asks ? IndexLoader::Outcome::RebuildNeeded : IndexLoader::Outcome::Loaded);

        QVERIFY(m_dialogs.allAnswersUsed());
        QCOMPARE(m_dialogs.asked.size(), asks ? 1 : 0);
        QVERIFY(!m_view.loading);
        QVERIFY(m_view.index);
        QCOMPARE(m_view.needsRebuild, asks);
        if (asks) {
            QCOMPARE(m_dialogs.asked.first().message, IndexLoader::rebuildQuestion());
            QCOMPARE(m_dialogs.lastTitle, QStringLiteral("Rebuild Index"));
            // Follow-ups first, guards cleared, then the question; the window shows after the answer.
            const QStringList tail = m_view.log.mid(m_view.log.indexOf(QStringLiteral("followUps")));
            QCOMPARE(tail,
                     (QStringList {
                         "followUps", "loading:0", "closeSplash", "ask:Your index is", "show", "needsRebuild:1" }));
            // Holds for the old versions as well, although their entries are the same sound ones
            // that load in other rows: an index that needs a rebuild shows none of its notes.
            QCOMPARE(m_view.index->dList().size(), 0);
            // "No" keeps the file as it was and the home folder in place.
            if (fixture != QLatin1String("-") && fixture != QLatin1String("unnamed")) {
                QCOMPARE(TestFiles::contents(m_indexPath), bytes);
            }
            QVERIFY(QFileInfo::exists(m_docs + QStringLiteral("/Work/a.Quillmo")));
        } else if (fixture.startsWith(QLatin1String("version:"))) {
            QCOMPARE(m_view.statuses(), QStringLiteral("00112"));
        }
    }

    // Every path an index entry gives is opened as a note's file: one that is
    // no stored path inside the documents folder is damage, met with the
    // rebuild question, and no entry of the file is shown.
    void entryNamingNoNoteInsideIsDamage_data()
    {
        QTest::addColumn<QString>("path"); // "<outside>" and "<docs>" stand for those folders' native paths
        // clang-format off
        QTest::newRow("absolute path elsewhere") << "<outside>/secret.Quillmo";
        // This path names a note that the test really creates, and one inside the documents
        // folder. It is refused for its form alone, since the index gives paths in colons from
        // that folder.
        QTest::newRow("absolute path into the documents folder") << "<docs>/Work/Plans/open1.Quillmo";
        QTest::newRow("out with ..") << ":..:..:outside:secret.Quillmo";
        QTest::newRow(".. deeper down") << ":Work:..:..:outside:secret.Quillmo";
        QTest::newRow("native relative path") << "Work/Plans/open1.Quillmo";
        QTest::newRow("the documents folder itself") << ":";
        QTest::newRow("empty part") << ":Work::open1.Quillmo";
        // clang-format on
    }

    void entryNamingNoNoteInsideIsDamage()
    {
        QFETCH(QString, path);
        const QString outside = m_dir.filePath(QStringLiteral("outside"));
        // A readable note is put at the place the bad paths lead to, so a refusal cannot come from
        // the file merely being absent. The snapshot taken later shows that it was not changed
        // either.
        TestFiles::write(outside + QStringLiteral("/secret.Quillmo"),
                         TestFiles::fixture(QStringLiteral("notes/plain-note.Quillmo")));
        path.replace(QLatin1String("<outside>"), outside).replace(QLatin1String("<docs>"), m_docs);
        TestFiles::write(m_docs + QStringLiteral("/Work/Plans/open1.Quillmo"),
                         TestFiles::fixture(QStringLiteral("notes/plain-note.Quillmo")));
        QByteArray bytes = TestFiles::fixture(QStringLiteral("index/index-three-statuses.xml"));
        // Only this one path is replaced and the other entries stay sound, so the empty index
        // checked below shows that a single bad entry rejects the whole file.
        bytes.replace("<Path>:Work:Plans:open1.Quillmo</Path>", "<Path>" + path.toUtf8() + "</Path>");
        TestFiles::write(m_indexPath, bytes);
        const auto before = treeSnapshot(outside);
        m_dialogs.answerChoice(Answer::No);
        IndexLoader loader(m_view, m_dialogs, m_unavailable);
        QCOMPARE(runLoad(loader), IndexLoader::Outcome::RebuildNeeded);
        QCOMPARE(m_dialogs.asked.size(), 1);
        QCOMPARE(m_dialogs.asked.first().message, IndexLoader::rebuildQuestion());
        QVERIFY2(m_dialogs.lastExplanation.contains(QLatin1String("which is no note in the documents folder")),
                 qPrintable(m_dialogs.lastExplanation));
        QVERIFY(m_view.needsRebuild);
        QVERIFY(m_view.index->dList().isEmpty());
        QCOMPARE(TestFiles::contents(m_indexPath), bytes);
        QCOMPARE(treeSnapshot(outside), before);
    }

    void damagedFileExplainsWhy()
    {
        TestFiles::write(m_indexPath, TestFiles::fixture(QStringLiteral("index/index-damaged.xml")));
        m_dialogs.answerChoice(Answer::No);
        IndexLoader loader(m_view, m_dialogs, m_unavailable);
        QCOMPARE(runLoad(loader), IndexLoader::Outcome::RebuildNeeded);
        QVERIFY2(m_dialogs.lastExplanation.contains(QLatin1String("Rebuild the index")),
                 qPrintable(m_dialogs.lastExplanation));
        QVERIFY(!m_view.loading);
        // The program stays usable: a reload runs again and asks again.
        m_dialogs.answerChoice(Answer::No);
        // The same loader is started again, which proves that a load ending in the rebuild
        // question leaves no loading state behind. The dialogs keep counting over both loads,
        // hence two questions.
        QCOMPARE(runLoad(loader), IndexLoader::Outcome::RebuildNeeded);
        QCOMPARE(m_dialogs.asked.size(), 2);
    }

    void yesWithoutRebuildRefuses()
    {
        // There is a note but no index file, which is enough to bring up the rebuild question.
        TestFiles::write(m_docs + QStringLiteral("/Work/a.Quillmo"), "note");
        m_dialogs.answerChoice(Answer::Yes);
        IndexLoader loader(m_view, m_dialogs, m_unavailable);
        QCOMPARE(runLoad(loader), IndexLoader::Outcome::RebuildNeeded);
        QCOMPARE(m_dialogs.notices.size(), 1);
        QString why;
        QVERIFY(!m_unavailable.RebuildIndexFile(false, &why));
        QCOMPARE(m_dialogs.notices.first().message, why);
        QVERIFY(m_view.needsRebuild);
    }

    void yesStartsRebuildAndQueuesDocuments()
    {
        const QString document = m_docs + QStringLiteral("/Work/a.Quillmo");
        TestFiles::write(document, "note");
        FakeRebuild rebuild;
        m_dialogs.answerChoice(Answer::Yes);
        IndexLoader loader(m_view, m_dialogs, rebuild);
        QSignalSpy finished(&loader, &IndexLoader::finished);
        QVERIFY(loader.start(setup()));
        // Accepted because the load is under way. As the load ends in a started rebuild, the
        // document must go to the rebuild and not be opened in the window, where the index is
        // still empty.
        QVERIFY(loader.queueIfLoading(document));
        QVERIFY(finished.wait(60000));
        QCOMPARE(rebuild.started, 1);
        QCOMPARE(rebuild.toOpen, QStringList { document });
        QVERIFY(m_view.opened.isEmpty());
        QVERIFY(!m_view.needsRebuild);
        QVERIFY(m_dialogs.notices.isEmpty());
    }

    // The unlock prompt may wait for the key store: the load stays flagged
    // and asks its rebuild question only once the follow-ups are over; a
    // stop meanwhile drops the rest.
    void followUpsEndBeforeTheRebuildQuestion_data()
    {
        QTest::addColumn<bool>("stopped");
        QTest::newRow("follow-ups end, then the question") << false;
        QTest::newRow("stopped while they run") << true;
    }

    void followUpsEndBeforeTheRebuildQuestion()
    {
        QFETCH(bool, stopped);
        TestFiles::write(m_docs + QStringLiteral("/Work/a.Quillmo"), "note");
        m_view.holdFollowUps = true;
        IndexLoader loader(m_view, m_dialogs, m_unavailable);
        QSignalSpy finished(&loader, &IndexLoader::finished);
        QVERIFY(loader.start(setup()));
        // Waits for the follow-ups to be reached. The checks after it show a load standing still
        // there: flagged as loading, with no question asked and no finished signal sent.
        QTRY_VERIFY(m_view.heldDone);
        QVERIFY(loader.isLoading());
        QVERIFY(m_view.loading);
        QVERIFY(m_dialogs.asked.isEmpty());
        QVERIFY(finished.isEmpty());
        if (stopped) {
            loader.cancel();
        } else {
            // Scripted before the held call is made, because the question is asked inside that
            // call and there is no later chance to supply the answer.
            m_dialogs.answerChoice(Answer::No);
        }
        // Takes the function out of the view before calling it, so the member is already empty
        // while the load runs to its end. No event loop follows: finished must have been sent
        // exactly once by the time the call returns.
        std::exchange(m_view.heldDone, {})();
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().value<IndexLoader::Outcome>(),
                 stopped ? IndexLoader::Outcome::Canceled : IndexLoader::Outcome::RebuildNeeded);
        QVERIFY(!loader.isLoading());
        QVERIFY(!m_view.loading);
        QCOMPARE(m_dialogs.asked.size(), stopped ? 0 : 1);
        QVERIFY(m_dialogs.allAnswersUsed());
    }

    void queuedDocumentsOpenAfterLoad()
    {
        TestFiles::write(m_indexPath, TestFiles::fixture(QStringLiteral("index/index-three-statuses.xml")));
        const QString document = m_docs + QStringLiteral("/Work/a.Quillmo");
        TestFiles::write(document, "note");
        IndexLoader loader(m_view, m_dialogs, m_unavailable);
        QSignalSpy finished(&loader, &IndexLoader::finished);
        // Refused when no load is running, before the start and again at the end of the test,
        // which leaves the opening to the caller. The second start() is refused in the same way
        // while the first load goes on.
        QVERIFY(!loader.queueIfLoading(document));
        QVERIFY(loader.start(setup()));
        QVERIFY(!loader.start(setup()));
        QVERIFY(loader.queueIfLoading(document));
        // A path with no file behind it is accepted into the queue but must not be opened later,
        // so the check for the file comes after queueing.
        QVERIFY(loader.queueIfLoading(m_docs + QStringLiteral("/gone.Quillmo")));
        // The document handed over at start-up arrives during the follow-ups.
        m_view.onFollowUps = [&] { QVERIFY(loader.queueIfLoading(document)); };
        QVERIFY(m_view.opened.isEmpty());
        QVERIFY(finished.wait(60000));
        // The document was queued twice, once after the start and once from the follow-ups, yet
        // opens a single time; the missing file does not appear at all.
        QCOMPARE(m_view.opened, QStringList { document });
        QVERIFY(!loader.queueIfLoading(document));
    }

    void cancelBeforeRead()
    {
        TestFiles::write(m_indexPath, TestFiles::fixture(QStringLiteral("index/index-three-statuses.xml")));
        IndexLoader loader(m_view, m_dialogs, m_unavailable);
        QSignalSpy finished(&loader, &IndexLoader::finished);
        QVERIFY(loader.start(setup()));
        loader.cancel();
        // No wait comes before this, so cancel() itself must send finished and clear the loading
        // state. The view still has an index, as the empty one is installed without any entry
        // having been read.
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().value<IndexLoader::Outcome>(), IndexLoader::Outcome::Canceled);
        QVERIFY(!m_view.loading);
        QVERIFY(m_view.index);
        // A later load is not stopped by the earlier cancel, and the stale result is dropped.
        finished.clear();
        QVERIFY(loader.start(setup()));
        QVERIFY(finished.wait(60000));
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().value<IndexLoader::Outcome>(), IndexLoader::Outcome::Loaded);
        QCOMPARE(m_view.statuses(), QStringLiteral("00112"));
        // Waits for the loader's workers before it goes out of scope, as the reading that was
        // canceled may take longer than the load that followed it.
        loader.waitForWorkers();
    }

    void cancelAfterOpenNotes()
    {
        TestFiles::write(m_indexPath, TestFiles::fixture(QStringLiteral("index/index-three-statuses.xml")));
        IndexLoader loader(m_view, m_dialogs, m_unavailable);
        // Both ends live in the same thread, so the connection is direct and cancel() runs while
        // the signal is still being sent, before any late note is filed. The two Open notes
        // already installed stay.
        connect(&loader, &IndexLoader::openNotesLoaded, &loader, &IndexLoader::cancel);
        QCOMPARE(runLoad(loader), IndexLoader::Outcome::Canceled);
        QCOMPARE(m_view.statuses(), QStringLiteral("00"));
        QCOMPARE(m_view.log.mid(m_view.log.size() - 2), (QStringList { "hideLoadBar", "loading:0" }));
        QVERIFY(!m_view.log.contains(QStringLiteral("followUps")));
        const int entries = int(m_view.index->dList().size());
        QTest::qWait(0);
        QCOMPARE(int(m_view.index->dList().size()), entries);
    }

    void recoveryCopyOfferedOncePerLoad()
    {
        TestFiles::write(m_indexPath, TestFiles::fixture(QStringLiteral("index/index-three-statuses.xml")));
        const QString note = m_docs + QStringLiteral("/Work/Plans/open1.Quillmo");
        TestFiles::write(note, "a note");
        {
            // The operation is begun but not ended before the object goes out of scope, which
            // leaves the files as an interrupted run would. The loader later finds them with no
            // help from this object.
            RecoveryCopies interrupted(m_files, m_home);
            const QString operation = interrupted.beginOperation();
            QString copy;
            QString error;
            QVERIFY2(interrupted.SaveRecoveryFile(operation, RecoveryCopies::Kind::Note, note, &copy, &error),
                     qPrintable(error));
        }
        m_dialogs.answerChoice(Answer::Cancel);
        IndexLoader loader(m_view, m_dialogs, m_unavailable);
        QCOMPARE(runLoad(loader), IndexLoader::Outcome::Loaded);
        QCOMPARE(m_dialogs.asked.size(), 1);
        QVERIFY(m_dialogs.asked.first().message.startsWith(QLatin1String("The following file was found")));
        // The offer is the last thing in the log, so it comes after the loading flag has been
        // cleared and the window is ready for use.
        QCOMPARE(m_view.log.last(), QStringLiteral("ask:The following file"));

        // Kept by "Cancel", so the next load asks again.
        m_dialogs.answerChoice(Answer::No);
        QCOMPARE(runLoad(loader), IndexLoader::Outcome::Loaded);
        QCOMPARE(m_dialogs.asked.size(), 2);
        // No answer is scripted for this third load: after "No" the copy must not be offered
        // again, so the count of questions stays at two.
        QCOMPARE(runLoad(loader), IndexLoader::Outcome::Loaded);
        QCOMPARE(m_dialogs.asked.size(), 2);
    }

    // An interrupted operation the start cannot take back (its file's folder
    // is blocked by a file) is reported before the load, and its copy stays.
    void unmendableInterruptionIsReported()
    {
        TestFiles::write(m_indexPath, TestFiles::fixture(QStringLiteral("index/index-three-statuses.xml")));
        // A plain file takes the name of the folder that the note's path needs, so the folder
        // cannot be made and the note cannot be put back at its place.
        TestFiles::write(m_docs + QStringLiteral("/Blocked"), "a file where a folder was");
        const QString note = m_docs + QStringLiteral("/Blocked/Plans/plan.Quillmo");
        const QString copy = m_home + QStringLiteral("Temporary Items/plan.Quillmo");
        TestFiles::write(copy, "the note before the update");
        {
            OperationLog log(m_files, m_home);
            QString error;
            QVERIFY2(log.begin(QStringLiteral("update"), OperationLog::Kind::Update, &error), qPrintable(error));
            // Records the note together with the copy made before the update, and the log then
            // goes out of scope with the operation still open. A result of 0 or more means that
            // the step was recorded.
            QVERIFY(log.step(QStringLiteral("update"), OperationLog::Action::Guard, note, copy, &error) >= 0);
        }
        m_dialogs.answerChoice(Answer::Cancel);
        IndexLoader loader(m_view, m_dialogs, m_unavailable);
        QCOMPARE(runLoad(loader), IndexLoader::Outcome::Loaded);
        QCOMPARE(m_dialogs.notices.size(), 1);
        QVERIFY(m_dialogs.notices.first().message.startsWith(QLatin1String("Quillmar could not finish")));
        QVERIFY(m_dialogs.notices.first().explanation.contains(QStringLiteral("plan.Quillmo")));
        // The copy holds the only text of the note in this setup, so a failed attempt to put it
        // back must leave its content as it was.
        QCOMPARE(TestFiles::contents(copy), QByteArray("the note before the update"));
    }
};

// Runs the slots without a graphical application; the event loop is still there, which the waits
// for finished depend on. The class is declared in a source file, so its generated code has to be
// included below it.
QTEST_GUILESS_MAIN(TestIndexLoader)
#include "tst_indexloader.moc"
