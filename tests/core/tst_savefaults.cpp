#include "core/notewin_base/NoteSaver.h"
#include "support/FakeNoteWindow.h"
#include "support/FaultyFileOps.h"
#include "support/SaveFixture.h"

#include <QRegularExpression>
#include <QTest>

namespace {

// What the refusal before anything changed says.
const QString s_refused
    = QStringLiteral("An error was encountered when attempting to save this note.  No changes were saved.");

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
    }

    // The note file the change writes (native).
    QString targetFile() const
    {
        return targetFolder
            + (m_change.endsWith(QLatin1String("save")) ? QStringLiteral("/Tools.Quillmo")
                                                        : QStringLiteral("/Agenda.Quillmo"));
    }

    // A new note, an update in place, or an update whose category changed.
    std::optional<NoteItem> run()
    {
        if (m_change.endsWith(QLatin1String("save"))) {
            FakeNoteWindow w = FakeNoteWindow::make(category, title, QStringLiteral("Tools"));
            return w.saveNewWith(fx.saver);
        }
        FakeNoteWindow w = FakeNoteWindow::make(category, title, QStringLiteral("Agenda\rmore"));
        return w.updateWith(fx.saver, *shown);
    }

    // The message a save that fails at this logged step shows.
    QString messageFor(const QStringList& log, int step) const
    {
        const QString makeFolder = FaultyFileOps::name(FaultyFileOps::Op::MakeFolder) + QLatin1Char(' ');
        const qsizetype folderStep = log.indexOf(makeFolder + targetFolder);
        if (step < folderStep) {
            return s_refused; // taking the stored version out
        }
        if (step == folderStep || step == folderStep + 1) {
            return QStringLiteral("The sub folders of \"%1\" and \"%2\" could not be created.  The saving of this note "
                                  "is being stopped.")
                .arg(category, title);
        }
        return NoteSaver::failureMessage();
    }

private:
    QString m_change;
};

} // namespace

// A failure at any file step of a save (or a write that puts other bytes in)
// leaves the previous note bytes, the index file and the in-memory index as
// they were, and says so once.
class TestSaveFaults : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void failedStepKeepsThePreviousVersion_data()
    {
        QTest::addColumn<QString>("change");
        // "step": the k-th step fails; "syncs": every file sync; "note garbage",
        // "index garbage": the file's first write puts other bytes in.
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("k");
        QTest::addColumn<QString>("message");

        for (const QString& change : { QStringLiteral("first save"),
                                       QStringLiteral("save"),
                                       QStringLiteral("update"),
                                       QStringLiteral("moving update") }) {
            // The steps of a clean run, counted first.
            Scene clean(change);
            QStringList log;
            {
                FaultyFileOps ops;
                QVERIFY2(clean.run(), qPrintable(clean.fx.saver.errorString()));
                log = ops.log;
            }
            QVERIFY(!log.isEmpty());
            for (int k = 1; k <= log.size(); ++k) {
                const QString name = QStringLiteral("%1, step %2: %3")
                                         .arg(change)
                                         .arg(k)
                                         .arg(FaultyFileOps::rowName(log.at(k - 1), clean.fx.home));
                QTest::newRow(qPrintable(name)) << change << "step" << k << clean.messageFor(log, k - 1);
            }
            const qsizetype firstSync = log.indexOf(QRegularExpression(QStringLiteral("sync .*")));
            QVERIFY(firstSync >= 0);
            QTest::newRow(qPrintable(change + QStringLiteral(", every file sync fails")))
                << change << "syncs" << 0 << clean.messageFor(log, int(firstSync));
            for (const char* garbage : { "note garbage", "index garbage" }) {
                QTest::newRow(qPrintable(change + QStringLiteral(", ") + QLatin1String(garbage)))
                    << change << garbage << 0 << NoteSaver::failureMessage();
            }
        }
    }

    void failedStepKeepsThePreviousVersion()
    {
        QFETCH(QString, change);
        QFETCH(QString, fault);
        QFETCH(int, k);
        QFETCH(QString, message);

        Scene scene(change);
        QVERIFY(scene.shown || change == QLatin1String("first save"));
        SaveFixture& fx = scene.fx;
        const QString shownFile = scene.shown ? fx.native(scene.shown->Path) : QString();
        const auto noteBytes = [&] { return shownFile.isEmpty() ? QByteArray() : SaveFixture::read(shownFile); };
        const QByteArray noteBefore = noteBytes();
        const QByteArray indexBefore = SaveFixture::read(fx.indexPath());
        const QStringList memoryBefore = fx.index.pathsList();
        const int filesBefore = fx.documentFileCount();

        std::optional<NoteItem> saved;
        {
            FaultyFileOps ops;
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
        QVERIFY2(!saved, "the save stood despite the fault");

        QStringList changed;
        if (noteBytes() != noteBefore) {
            changed << QStringLiteral("the note's bytes");
        }
        if (SaveFixture::read(fx.indexPath()) != indexBefore) {
            changed << QStringLiteral("the index file");
        }
        if (fx.index.pathsList() != memoryBefore) {
            changed << QStringLiteral("the in-memory index");
        }
        if (fx.documentFileCount() != filesBefore) {
            changed << QStringLiteral("the files in the documents folder");
        }
        if (fx.recoveryFileCount() != 0) {
            changed << QStringLiteral("recovery copies left");
        }
        QVERIFY2(changed.isEmpty(), qPrintable(QStringLiteral("changed: ") + changed.join(QStringLiteral(", "))));
        QCOMPARE(fx.dialogs.notices.size(), 1);
        QCOMPARE(fx.dialogs.notices.first().message, message);
    }
};

QTEST_GUILESS_MAIN(TestSaveFaults)
#include "tst_savefaults.moc"
