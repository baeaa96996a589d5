#pragma once

#include "core/index/IndexObject.h"
#include "core/loading/IndexLoadReader.h"
#include "core/loading/ParsedEntryBuilder.h"
#include "core/ui/CancelToken.h"

#include <QElapsedTimer>
#include <QStringList>

#include <memory>

// The index file loaded as the program's loader loads it: each entry built
// as it is parsed and its record let go of, then the statuses numbered in
// turn and filed with one sorted insert (each insert walks the entries
// present). cipher may be null (locked).
namespace BenchIndexLoad {

struct Loaded
{
    std::unique_ptr<IndexObject> index;
    bool ok = false; // read without a fault, every note indexed
    QStringList errors;
    qint64 readMs = 0; // read, parsed and built
    qint64 fileMs = 0; // numbered and filed
};

inline Loaded load(const QString& indexPath, const QString& docsPath, const IndexCipher* cipher)
{
    Loaded loaded;
    QElapsedTimer timer;
    timer.start();
    const auto token = std::make_shared<const CancelToken>();
    ParsedEntryBuilder parsed(cipher, token);
    const IndexLoadReader::Outcome outcome = IndexLoadReader::read(indexPath, docsPath, token, 0, {}, &parsed);
    ParsedEntryBuilder::Built built = parsed.takeBuilt();
    loaded.readMs = timer.restart();
    loaded.index = std::make_unique<IndexObject>(cipher);
    QList<IndexEntryBuilder::Built> all;
    for (QList<IndexEntryBuilder::Built>& batch : built.batches) {
        ParsedEntryBuilder::number(batch, loaded.index->reserveSerials(int(batch.size())));
        all.append(std::exchange(batch, {}));
    }
    loaded.index->FileBuiltEntries(all);
    loaded.fileMs = timer.restart();
    loaded.errors = built.errors;
    loaded.ok = !outcome.rebuildNeeded && !outcome.canceled && built.errors.isEmpty();
    return loaded;
}

} // namespace BenchIndexLoad
