// Measures the details table's to-do view on a corpus made by bench_corpus:
// the index query that lists one entry per to-do and its grouping by due day
// (what switching the view on costs before the table shows it), and
// re-sorting the grouped rows by each sort order. The corpus's index is
// loaded unlocked, as bench_index loads it. Counts are checked against the
// facts the generator recorded; any mismatch ends with exit code 1.
//
//   bench_todos <home folder>
#include "BenchCorpus.h"
#include "BenchOutput.h"
#include "core/app/FilePaths.h"
#include "core/browser/ToDoViewGroups.h"
#include "core/browser/ToDoViewSort.h"
#include "core/index/IndexObject.h"
#include "core/index/IndexQryResult.h"
#include "core/index/IndexQuery.h"
#include "core/loading/IndexLoadReader.h"
#include "core/security/NoteCipher.h"
#include "core/security/SaltFile.h"
#include "core/storage/IndexFileName.h"
#include "core/todos/ToDoDue.h"
#include "core/ui/CancelToken.h"
#include "platform/keystore/MemoryKeyStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QTextStream>

#include <algorithm>
#include <functional>

namespace {

using BenchOutput::out;

QTextStream& err()
{
    static QTextStream stream(stderr);
    return stream;
}

// Milliseconds of the median of runs; the first run warms the caches and is
// not counted.
double medianMs(int runs, const std::function<void()>& work, const std::function<void()>& untimedBefore = {})
{
    QList<double> times;
    for (int i = 0; i < runs; ++i) {
        if (untimedBefore) {
            untimedBefore();
        }
        QElapsedTimer timer;
        timer.start();
        work();
        times.append(timer.nsecsElapsed() / 1e6);
    }
    times.removeFirst();
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

QString ms(double value)
{
    return QString::number(value, 'f', value < 10 ? 2 : 1) + QStringLiteral(" ms");
}

qsizetype rowsOf(const QList<hdObject>& groups)
{
    qsizetype rows = groups.size();
    for (const hdObject& group : groups) {
        rows += group.dItems.size();
    }
    return rows;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        err() << "usage: bench_todos <home folder>\n";
        return 2;
    }
    const QString home = QString::fromLocal8Bit(argv[1]);
    QHash<QString, int> facts;
    QFile factsFile(home + QLatin1Char('/') + BenchCorpus::factsFileName());
    if (!factsFile.open(QIODevice::ReadOnly)) {
        err() << "no corpus at " << home << " (run bench_corpus first)\n";
        return 1;
    }
    for (const QByteArray& line : factsFile.readAll().split('\n')) {
        const qsizetype eq = line.indexOf('=');
        if (eq > 0) {
            facts.insert(QString::fromUtf8(line.left(eq)), line.mid(eq + 1).toInt());
        }
    }
    if (!facts.contains(QStringLiteral("toDoItems"))) {
        err() << "the corpus at " << home << " is older than its to-do counts: generate it again\n";
        return 1;
    }

    MemoryKeyStore keyStore;
    keyStore.setStoredPassword(BenchCorpus::password());
    NoteCipher cipher;
    cipher.setSaltFilePath(home + QLatin1Char('/') + SaltFile::fileName());
    SecurityError securityError;
    if (!cipher.unlock(*keyStore.storedPassword(), &securityError)) {
        err() << "could not unlock the test cipher\n";
        return 1;
    }
    const IndexLoadReader::Outcome loaded
        = IndexLoadReader::read(home + QLatin1Char('/') + indexFileName(),
                                home + QLatin1Char('/') + QString(kDocumentsFolderName),
                                std::make_shared<const CancelToken>());
    IndexObject index(&cipher);
    index.Initialize();
    QStringList errors;
    for (const QList<NoteItem>& batch : loaded.batches) {
        index.IndexNotes(batch, &errors);
    }
    if (loaded.rebuildNeeded || !errors.isEmpty()) {
        err() << "index load: " << errors.join(u' ') << '\n';
        return 1;
    }

    // The day the corpus was written: its due dates lie around it.
    const QDate today(2026, 5, 1);
    bool failed = false;
    const auto check = [&](bool ok, const QString& what) {
        if (!ok) {
            err() << "result check failed: " << what << '\n';
            failed = true;
        }
    };

    out() << "| Figure | Median | Target |\n|---|---:|---|\n";
    struct Code
    {
        const char* code;
        const char* what;
        const char* fact;
    };
    QList<hdObject> allGroups;
    for (const Code& code : { Code { "1", "open to-dos", "openToDoItems" }, Code { "3", "all to-dos", "toDoItems" } }) {
        IndexQuery::Request request;
        request.status = 3; // the view moves the slider to All
        request.toDoCode = QLatin1String(code.code);
        IndexQryResult result = IndexQuery::QryIndex(index, request);
        const qsizetype entries = result.dItemList.size();
        // The rows of the run before are freed untimed: the view keeps its
        // rows until the next fill.
        QList<hdObject> groups;
        const double groupMs = medianMs(
            5, [&] { groups = ToDoViewGroups::build(result.dItemList, today); }, [&] { groups.clear(); });
        result = IndexQryResult();
        const double viewMs = medianMs(
            5,
            [&] {
                result = IndexQuery::QryIndex(index, request);
                groups = ToDoViewGroups::build(result.dItemList, today);
            },
            [&] {
                groups.clear();
                result = IndexQryResult();
            });
        const qsizetype dated = rowsOf(groups) - groups.size()
            - (groups.isEmpty() || groups.last().dueKey != ToDoDue::noDueKey() ? 0 : groups.last().dItems.size());
        check(entries == facts.value(QLatin1String(code.fact)),
              QStringLiteral("%1: %2 entries").arg(QLatin1String(code.what)).arg(entries));
        if (request.toDoCode == QLatin1String("3")) {
            check(dated == facts.value(QStringLiteral("datedToDoItems")), QStringLiteral("%1 dated").arg(dated));
            allGroups = groups;
        }
        out() << "| To-do view on, " << code.what << " (" << entries << " to-dos in " << groups.size()
              << " groups): the query and the grouping | " << ms(viewMs) << " | ≤ 300 ms |\n";
        out() << "| To-do view on, " << code.what << ": the grouping | " << ms(groupMs) << " |  |\n";
    }

    for (const ToDoSortOrder order : ToDoSortOrders::all()) {
        QList<hdObject> groups;
        const double sortMs = medianMs(
            5,
            [&] { ToDoViewSort::sort(groups, order); },
            [&] {
                // A copy of its own, as the view's model holds its rows.
                groups = allGroups;
                for (hdObject& group : groups) {
                    group.dItems.detach();
                }
            });
        check(rowsOf(groups) == rowsOf(allGroups), QStringLiteral("rows lost in a sort"));
        out() << "| Re-sort of all to-dos: " << ToDoSortOrders::caption(order) << " | " << ms(sortMs)
              << " | ≤ 100 ms |\n";
    }
    out().flush();
    return failed ? 1 : 0;
}
