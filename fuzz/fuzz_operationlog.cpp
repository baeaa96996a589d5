// The operation log a start reads from the notes home: anything is read
// without harm, and what decode keeps is sound by its own rule. Read again,
// whole or with only some of its operations (as a start rewrites the log to
// keep what it left alone), it reads the same and is not damaged.
#include "FuzzCheck.h"
#include "core/storage/OperationLog.h"

#include <QByteArray>
#include <QSet>

#include <cstddef>
#include <cstdint>

namespace {

QByteArray encoded(const QList<OperationLog::Record>& records, const QSet<QString>* only = nullptr)
{
    QByteArray bytes;
    for (const OperationLog::Record& record : records) {
        if (!only || only->contains(record.operation)) {
            bytes += OperationLog::encode(record);
        }
    }
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    qsizetype valid = -1;
    bool damaged = false;
    const QList<OperationLog::Record> records = OperationLog::decode(bytes, &valid, &damaged);
    FUZZ_CHECK(valid >= 0 && valid <= bytes.size());
    const QByteArray sound = encoded(records);

    bool again = true;
    qsizetype validAgain = -1;
    FUZZ_CHECK(encoded(OperationLog::decode(sound, &validAgain, &again)) == sound);
    FUZZ_CHECK(!again && validAgain == sound.size());

    const QList<OperationLog::Operation> operations = OperationLog::operations(records);
    // Every other operation alone, as keepOnly keeps them.
    QSet<QString> kept;
    for (qsizetype i = 0; i < operations.size(); i += 2) {
        kept.insert(operations.at(i).name);
    }
    const QByteArray some = encoded(records, &kept);
    again = true;
    FUZZ_CHECK(encoded(OperationLog::decode(some, nullptr, &again)) == some);
    FUZZ_CHECK(!again);
    FUZZ_CHECK(OperationLog::operations(OperationLog::decode(some)).size() == kept.size());
    return 0;
}
