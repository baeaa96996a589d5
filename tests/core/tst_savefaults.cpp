#include "core/loading/StartupRecovery.h"
#include "core/notewin_base/NoteSaver.h"
#include "core/storage/OperationLog.h"
#include "support/FakeNoteWindow.h"
#include "support/FaultyFileOps.h"
#include "support/OperationPhases.h"
#include "support/SaveFixture.h"
#include "support/NextStart.h"

#include <QRegularExpression>
#include <QTest>

namespace {

// What the refusal of taking the stored version out says.
const QString s_refused
    = QStringLiteral("An error was encountered when attempting to save this note.  No changes were saved.");

// The stored paths the index file lists, in order.
QStringList indexPaths(const QByteArray& index)
{
    static const QRegularExpression path(QStringLiteral("<Path>([^<]*)</Path>"));
    QStringList paths;
    for (auto it = path.globalMatch(QString::fromUtf8(index)); it.hasNext();) {
        paths.append(it.next().captured(1));
    }
    return paths;
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// A notes folder with two saved notes (none for the first save), and the
// change a row makes to it.
struct Scene
{
    SaveFixture fx;
    std::optional<NoteItem> shown; // the note an update changes; none for the first save
    QString targetFolder; // where the change files its note (native)
    QString category; // ... under this category and title
    QString title;

    explicit Scene(const QString& change)
        : m_change(change)
    {
        category = change.endsWith(QLatin1String("save")) ? QStringLiteral("Home")
            : change == QLatin1String("moving update")    ? QStringLiteral("Archive")
                                                          : QStringLiteral("Work");
        title = change.endsWith(QLatin1String("save")) ? QStringLiteral("Shed") : QStringLiteral("Plans");
        targetFolder = fx.native(QStringLiteral(":%1:%2").arg(category, title));
        if (change == QLatin1String("first save")) {
            return;
        }
        FakeNoteWindow plans
            = FakeNoteWindow::make(QStringLiteral("Work"), QStringLiteral("Plans"), QStringLiteral("Agenda"));
        shown = plans.saveNewWith(fx.saver);
        FakeNoteWindow garden
            = FakeNoteWindow::make(QStringLiteral("Home"), QStringLiteral("Garden"), QStringLiteral("Seeds"));
        garden.saveNewWith(fx.saver);
        fx.store.waitForIndexWrites();
    }

    // The note file the change writes (native).
    QString targetFile() const
    {
        return targetFolder
            + (m_change.endsWith(QLatin1String("save")) ? QStringLiteral("/Tools.Quillmo")
                                                        : QStringLiteral("/Agenda.Quillmo"));
    }

    // A new note, an update in place, or an update whose category changed;
    // the index writer holds its write until the save has returned, so the
    // steps come in one order, and is waited for (a failed write is not
    // tried again).
    std::optional<NoteItem> run()
    {
        fx.store.indexWriter().setPaused(true);
        std::optional<NoteItem> saved;
        if (m_change.endsWith(QLatin1String("save"))) {
            FakeNoteWindow w = FakeNoteWindow::make(category, title, QStringLiteral("Tools"));
            saved = w.saveNewWith(fx.saver);
        } else {
            FakeNoteWindow w = FakeNoteWindow::make(category, title, QStringLiteral("Agenda\rmore"));
            saved = w.updateWith(fx.saver, *shown);
        }
        fx.store.indexWriter().setPaused(false);
        fx.store.waitForIndexWrites(false);
        return saved;
    }

    // The old note file a moving update leaves behind (native); empty otherwise.
    QString oldFile() const
    {
        return shown && m_change == QLatin1String("moving update") ? fx.native(shown->Path) : QString();
    }

    // What a save whose logged step fails does: "fails" (nothing changed),
    // "stands" (the note is saved), "stands, old file left" (saved, and its
    // old file waits for the next start), "stands, index pending" (saved, the
    // index file not yet written: the next start enters the note) or
    // "stands, unrecorded" (saved and written, but its end is not on record,
    // or its copies could not be removed: they wait for the next start); with
    // the one message it shows.
    QPair<QString, QString> outcomeFor(const QStringList& log, const QStringList& records, int step) const
    {
        using OperationPhases::Phase;
        const QList<Phase> phases = OperationPhases::of(log, records, fx.indexPath());
        const Phase phase = phases.at(step);
        if (phase == Phase::IndexWrite) {
            return { QStringLiteral("stands, index pending"), QString() };
        }
        // The end is recorded once the index file is written, after the save
        // returned: nobody waits for a message then.
        if (OperationPhases::copiesWait(phase)) {
            return { QStringLiteral("stands, unrecorded"), QString() };
        }
        if (OperationPhases::stands(phase)) {
            return { QStringLiteral("stands"), QString() };
        }
        // The note's folders, each made on the word of an intent recorded just
        // before it: a failure from the first such intent to the last folder
        // stops the save with the folders' message.
        const QString makeFolder = FaultyFileOps::name(FaultyFileOps::Op::MakeFolder) + QLatin1Char(' ');
        const qsizetype folderStep = log.indexOf(makeFolder + targetFolder);
        const qsizetype attachmentsStep = log.indexOf(makeFolder + targetFolder + QStringLiteral("/Attachments"));
        const qsizetype lastFolderStep = std::max(folderStep + 1, attachmentsStep);
        if (folderStep >= 0 && step >= folderStep - 1 && step <= lastFolderStep
            && (step >= folderStep || log.at(step).startsWith(QLatin1String("writeAll")))) {
            return { QStringLiteral("fails"),
                     QStringLiteral("The sub folders of \"%1\" and \"%2\" could not be created.  The saving of this "
                                    "note is being stopped.")
                         .arg(category, title) };
        }
        if (phase == Phase::Intent) {
            return { QStringLiteral("fails"), NoteSaver::failureMessage() };
        }
        const QString line = log.at(step);
        if (!oldFile().isEmpty() && line == QStringLiteral("remove ") + oldFile()) {
            return { QStringLiteral("stands, old file left"),
                     QStringLiteral("The note was saved, but its old file \"%1\" could not be removed.")
                         .arg(QString(oldFile()).replace(fx.home, QStringLiteral("<home>"))) };
        }
        if (step < folderStep) {
            return { QStringLiteral("fails"), s_refused }; // taking the stored version out
        }
        return { QStringLiteral("fails"), NoteSaver::failureMessage() };
    }

private:
    QString m_change;
};

} // namespace

// A failure at any file step of a save (or a write that puts other bytes in)
// before the note is in place leaves the previous note bytes, the index file
// and the in-memory index as they were, and says so once. A fault once it is
// in place (a done mark, the background index write, the finish) leaves the
// note saved and the saver says nothing; a recovery copy that cannot be a
// link is a real copy. Either way the next start leaves the index in step
// with the notes.
class TestSaveFaults : public QObject
{
    Q_OBJECT

    // What a clean run of a change leaves.
    struct Saved
    {
        QByteArray note;
        QByteArray index;
        QStringList memory;
        int files = 0;
    };
    QHash<QString, Saved> m_saved;

private Q_SLOTS:
    void failedStepKeepsThePreviousVersion_data()
    {
        QTest::addColumn<QString>("change");
        // "step": the k-th step fails; "syncs": every file sync; "note garbage",
        // "index garbage": the file's first write puts other bytes in.
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("k");
        QTest::addColumn<QString>("outcome"); // see Scene::outcomeFor
        QTest::addColumn<QString>("message"); // empty: none

        for (const QString& change : { QStringLiteral("first save"),
                                       QStringLiteral("save"),
                                       QStringLiteral("update"),
                                       QStringLiteral("moving update") }) {
            // The steps of a clean run, counted first.
            Scene clean(change);
            QStringList log;
            QStringList records;
            {
                FaultyFileOps ops(clean.fx.files);
                QVERIFY2(clean.run(), qPrintable(clean.fx.saver.errorString()));
                log = ops.log;
                records = ops.records;
            }
            QVERIFY(!log.isEmpty());
            m_saved.insert(change,
                           { clean.fx.read(clean.targetFile()),
                             clean.fx.read(clean.fx.indexPath()),
                             clean.fx.index.pathsList(),
                             clean.fx.documentFileCount() });
            for (int k = 1; k <= log.size(); ++k) {
                const QString name = QStringLiteral("%1, step %2: %3")
                                         .arg(change)
                                         .arg(k)
                                         .arg(FaultyFileOps::rowName(log.at(k - 1), clean.fx.home));
                const auto [outcome, message] = clean.outcomeFor(log, records, k - 1);
                QTest::newRow(qPrintable(name)) << change << "step" << k << outcome << message;
            }
            const qsizetype firstSync = log.indexOf(QRegularExpression(QStringLiteral("sync .*")));
            QVERIFY(firstSync >= 0);
            const auto [outcome, message] = clean.outcomeFor(log, records, int(firstSync));
            QTest::newRow(qPrintable(change + QStringLiteral(", every file sync fails")))
                << change << "syncs" << 0 << outcome << message;
            QTest::newRow(qPrintable(change + QStringLiteral(", note garbage")))
                << change << "note garbage" << 0 << "fails" << NoteSaver::failureMessage();
            QTest::newRow(qPrintable(change + QStringLiteral(", index garbage")))
                << change << "index garbage" << 0 << "stands, index pending" << QString();
        }
    }

    void failedStepKeepsThePreviousVersion()
    {
        QFETCH(QString, change);
        QFETCH(QString, fault);
        QFETCH(int, k);
        QFETCH(QString, outcome);
        QFETCH(QString, message);

        Scene scene(change);
        message.replace(QStringLiteral("<home>"), scene.fx.home);
        QVERIFY(scene.shown || change == QLatin1String("first save"));
        SaveFixture& fx = scene.fx;
        const QString shownFile = scene.shown ? fx.native(scene.shown->Path) : QString();
        const auto noteBytes = [&] { return shownFile.isEmpty() ? QByteArray() : fx.read(shownFile); };
        const QByteArray noteBefore = noteBytes();
        const QByteArray indexBefore = fx.read(fx.indexPath());
        const QStringList memoryBefore = fx.index.pathsList();
        const int filesBefore = fx.documentFileCount();
        // The folders the save files its note in, where they are new.
        QStringList newFolders;
        for (const QString& folder : { scene.targetFolder, QFileInfo(scene.targetFolder).absolutePath() }) {
            if (!QFileInfo::exists(folder)) {
                newFolders.append(folder);
            }
        }

        std::optional<NoteItem> saved;
        {
            FaultyFileOps ops(fx.files);
            ops.failErrno = ENOSPC;
            if (fault == QLatin1String("step")) {
                ops.failAt = k;
            } else if (fault == QLatin1String("syncs")) {
                ops.failIf = [](FaultyFileOps::Op op, const QString&) { return op == FaultyFileOps::Op::Sync; };
            } else {
                ops.garbleIf = FaultyFileOps::firstWriteOf(fault == QLatin1String("note garbage") ? scene.targetFile()
                                                                                                  : fx.indexPath());
            }
            saved = scene.run();
        }

        const bool stands = outcome.startsWith(QLatin1String("stands"));
        const bool oldFileLeft = outcome == QLatin1String("stands, old file left");
        const bool unrecorded = outcome == QLatin1String("stands, unrecorded");
        const bool indexPending = outcome == QLatin1String("stands, index pending");
        const Saved expected = m_saved.value(change);
        QStringList wrong;
        const auto check = [&](const char* when) {
            const QString at = QLatin1String(when);
            if (stands) {
                if (fx.read(scene.targetFile()) != expected.note) {
                    wrong << at + QStringLiteral("the note's bytes are not the new version");
                }
                if (indexPending && at.isEmpty()) {
                    // A write whose folder sync failed may have its file in
                    // place; it is still tried again, and the log keeps it.
                    const QByteArray index = fx.read(fx.indexPath());
                    if (index != indexBefore && index != expected.index) {
                        wrong << QStringLiteral("the index file is neither the old one nor the new one");
                    }
                } else if (sorted(indexPaths(fx.read(fx.indexPath()))) != sorted(indexPaths(expected.index))) {
                    wrong << at + QStringLiteral("the index file does not list the saved notes");
                }
                if (fx.index.pathsList() != expected.memory) {
                    wrong << at + QStringLiteral("the in-memory index is not the saved one");
                }
                return;
            }
            if (noteBytes() != noteBefore) {
                wrong << at + QStringLiteral("the note's bytes changed");
            }
            if (indexPaths(fx.read(fx.indexPath())) != indexPaths(indexBefore)) {
                wrong << at + QStringLiteral("the index file's entries changed");
            }
            if (fx.index.pathsList() != memoryBefore) {
                wrong << at + QStringLiteral("the in-memory index changed");
            }
            if (fx.documentFileCount() != filesBefore) {
                wrong << at + QStringLiteral("the files in the documents folder changed");
            }
            // What the save made for its note goes with it.
            for (const QString& folder : std::as_const(newFolders)) {
                if (QFileInfo::exists(folder)) {
                    wrong << at + QStringLiteral("the folder the save made is left: ") + folder;
                }
            }
        };

        QCOMPARE(bool(saved), stands);
        check("");
        if (stands && !indexPending) {
            if (fx.read(fx.indexPath()) != expected.index) {
                wrong << QStringLiteral("the index file is not the saved one");
            }
            if (fx.documentFileCount() != expected.files + (oldFileLeft ? 1 : 0)) {
                wrong << QStringLiteral("the files in the documents folder are not the saved ones");
            }
        } else if (!stands && fx.read(fx.indexPath()) != indexBefore) {
            wrong << QStringLiteral("the index file changed");
        }
        // An old file left behind keeps its operation, and its copies, for the
        // next start; so does a save whose index write or end failed.
        if (!unrecorded && !indexPending && (fx.recoveryFileCount() != 0) != oldFileLeft) {
            wrong << QStringLiteral("recovery copies: %1").arg(fx.recoveryFileCount());
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(", "))));
        if (message.isEmpty()) {
            QVERIFY2(fx.dialogs.notices.isEmpty(), qPrintable(fx.dialogs.notices.value(0).message));
        } else {
            QCOMPARE(fx.dialogs.notices.size(), 1);
            QCOMPARE(fx.dialogs.notices.first().message, message);
        }

        // The next start finishes what was left and changes nothing else.
        const StartupRecovery::Result recovered = recoverAtNextStart(fx.docs, fx.home);
        QVERIFY2(recovered.problems.isEmpty(), qPrintable(recovered.problems.join(QLatin1Char('\n'))));
        check("after the next start: ");
        if (stands && fx.documentFileCount() != expected.files) {
            wrong << QStringLiteral("after the next start: the files in the documents folder are not the saved ones");
        }
        if (fx.recoveryFileCount() != 0) {
            wrong << QStringLiteral("after the next start: recovery copies left");
        }
        if (QFileInfo::exists(QDir(fx.home).filePath(OperationLog::fileName()))) {
            wrong << QStringLiteral("after the next start: the operation log is left");
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(", "))));
    }

    // A link taken as the recovery copy whose folder cannot be synced may not
    // outlast a power cut: a real copy, synced on its own, takes its place.
    void unsyncedLinkGivesWayToARealCopy()
    {
        Scene scene(QStringLiteral("update"));
        const QString copies = scene.fx.home + QStringLiteral("/Temporary Items/Quillmar Recovery Files/");
        std::optional<NoteItem> saved;
        QStringList log;
        {
            FaultyFileOps ops(scene.fx.files);
            ops.failErrno = EIO;
            bool failed = false;
            ops.failIf = [&](FaultyFileOps::Op op, const QString& path) {
                if (failed || op != FaultyFileOps::Op::SyncFolder || !path.startsWith(copies)) {
                    return false;
                }
                failed = true;
                return true;
            };
            saved = scene.run();
            log = ops.log;
        }
        QVERIFY2(saved, qPrintable(scene.fx.saver.errorString()));
        const QStringList realCopies
            = log.filter(QRegularExpression(QStringLiteral("^rename ") + QRegularExpression::escape(copies)
                                            + QStringLiteral("[^/]+/Agenda\\.Quillmo$")));
        QCOMPARE(realCopies.size(), 1);
        QVERIFY(scene.fx.dialogs.notices.isEmpty());
        QCOMPARE(scene.fx.recoveryFileCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestSaveFaults)
#include "tst_savefaults.moc"
