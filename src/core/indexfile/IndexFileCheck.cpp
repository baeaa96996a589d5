#include "core/indexfile/IndexFileCheck.h"

#include "core/indexfile/IndexFileReader.h"

#include <QHash>
#include <QList>
#include <QMutex>

#include <algorithm>

namespace {

struct Fingerprint
{
    qsizetype size = 0;
    size_t first = 0;
    size_t second = 0;
    bool operator==(const Fingerprint&) const = default;
};

// Hashed a few megabytes at a time, each part's hash the seed of the next, so
// that a caller reading a mapped file can give each part's pages back once
// hashed (passed: the offset hashed up to).
Fingerprint fingerprintOf(const QByteArray& bytes, const std::function<void(qsizetype)>& passed = {})
{
    constexpr qsizetype part = 4 << 20;
    // Two seeds: a chance match would need both hashes and the size to agree.
    Fingerprint print { bytes.size(), 0x51u, 0x9e3779b9u };
    for (qsizetype at = 0; at < bytes.size(); at += part) {
        const QByteArrayView piece = QByteArrayView(bytes).sliced(at, std::min(part, bytes.size() - at));
        print.first = qHash(piece, print.first);
        print.second = qHash(piece, print.second);
        if (passed) {
            passed(at + piece.size());
        }
    }
    return print;
}

// A few texts suffice: the one last loaded or written, and the one a deletion
// or an update made from it before its rewrite.
constexpr qsizetype s_remembered = 4;

QMutex s_mutex;
QList<Fingerprint> s_sound;

bool remembered(const Fingerprint& print)
{
    const QMutexLocker lock(&s_mutex);
    return s_sound.contains(print);
}

void remember(const Fingerprint& print)
{
    const QMutexLocker lock(&s_mutex);
    s_sound.removeAll(print);
    s_sound.prepend(print);
    if (s_sound.size() > s_remembered) {
        s_sound.resize(s_remembered);
    }
}

} // namespace

bool IndexFileCheck::isSound(const QByteArray& bytes, QString* error)
{
    const Fingerprint print = fingerprintOf(bytes);
    if (remembered(print)) {
        return true;
    }
    IndexFileReader::Contents contents;
    QString why;
    if (!IndexFileReader::read(bytes, &contents, &why)) {
        if (error) {
            *error = why;
        }
        return false;
    }
    remember(print);
    return true;
}

bool IndexFileCheck::isKnownSound(const QByteArray& bytes)
{
    return remembered(fingerprintOf(bytes));
}

void IndexFileCheck::vouchFor(const QByteArray& bytes, const std::function<void(qsizetype offset)>& passed)
{
    remember(fingerprintOf(bytes, passed));
}
