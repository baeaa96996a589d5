#include "core/indexfile/IndexFileCheck.h"

#include "core/indexfile/IndexFileReader.h"
#include "core/storage/IndexFilePatch.h"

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

// Hashed a part at a time, each part's hash the seed of the next, so that a
// caller reading a mapped file can give each part's pages back once hashed
// (passed: the offset hashed up to), and a patched file's parts can be
// hashed as the patch makes them, one at a time.
constexpr qsizetype kPart = 64 << 10;
// Two seeds: a chance match would need both hashes and the size to agree.
constexpr size_t kFirstSeed = 0x51u;
constexpr size_t kSecondSeed = 0x9e3779b9u;

struct Fingerprinter
{
    Fingerprint print;

    explicit Fingerprinter(qsizetype size)
        : print { size, kFirstSeed, kSecondSeed }
    {
    }
    void add(QByteArrayView part)
    {
        print.first = qHash(part, print.first);
        print.second = qHash(part, print.second);
    }
};

Fingerprint fingerprintOf(const QByteArray& bytes, const IndexFileCheck::Passed& passed = {})
{
    Fingerprinter made(bytes.size());
    for (qsizetype at = 0; at < bytes.size(); at += kPart) {
        const QByteArrayView piece = QByteArrayView(bytes).sliced(at, std::min(kPart, bytes.size() - at));
        made.add(piece);
        if (passed) {
            passed(at + piece.size());
        }
    }
    return made.print;
}

// fingerprintOf the bytes patch makes of bytes, one part in memory at a time.
Fingerprint
patchedFingerprintOf(const QByteArray& bytes, const IndexFilePatch& patch, const IndexFileCheck::Passed& passed)
{
    const qsizetype size = patch.newSize();
    // The old bytes are kept up to here; the tail follows.
    const qsizetype kept = patch.tailOffset >= 0 ? patch.tailOffset : patch.oldSize;
    Fingerprinter made(size);
    QByteArray part;
    qsizetype blank = 0; // the first range that may reach into this part
    for (qsizetype at = 0; at < size; at += kPart) {
        const qsizetype end = std::min(at + kPart, size);
        while (blank < patch.blanks.size() && patch.blanks.at(blank).offset + patch.blanks.at(blank).length <= at) {
            ++blank;
        }
        const bool blanked = blank < patch.blanks.size() && patch.blanks.at(blank).offset < end;
        if (end <= kept && !blanked) {
            made.add(QByteArrayView(bytes).sliced(at, end - at));
        } else {
            part.resize(end - at);
            char* into = part.data();
            const qsizetype fromOld = std::max<qsizetype>(0, std::min(end, kept) - at);
            std::copy_n(bytes.constData() + at, fromOld, into);
            for (qsizetype i = blank; i < patch.blanks.size() && patch.blanks.at(i).offset < end; ++i) {
                const qsizetype from = std::max(patch.blanks.at(i).offset, at);
                const qsizetype to = std::min(patch.blanks.at(i).offset + patch.blanks.at(i).length, end);
                std::fill(into + (from - at), into + (to - at), IndexFilePatch::kBlank);
            }
            if (fromOld < end - at) {
                const qsizetype inTail = at + fromOld - kept;
                std::copy_n(patch.tail.constData() + inTail, end - at - fromOld, into + fromOld);
            }
            made.add(part);
        }
        if (passed) {
            passed(std::min(end, kept));
        }
    }
    return made.print;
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

bool IndexFileCheck::isSound(const QByteArray& bytes, QString* error, const Passed& passed)
{
    const Fingerprint print = fingerprintOf(bytes, passed);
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

bool IndexFileCheck::isKnownSound(const QByteArray& bytes, const Passed& passed)
{
    return remembered(fingerprintOf(bytes, passed));
}

void IndexFileCheck::vouchFor(const QByteArray& bytes, const Passed& passed)
{
    remember(fingerprintOf(bytes, passed));
}

void IndexFileCheck::vouchForPatched(const QByteArray& bytes, const IndexFilePatch& patch, const Passed& passed)
{
    remember(patchedFingerprintOf(bytes, patch, passed));
}

IndexFileCheck::Pieces::Pieces()
    : m_first(kFirstSeed)
    , m_second(kSecondSeed)
{
    m_part.reserve(kPart);
}

void IndexFileCheck::Pieces::append(QByteArrayView piece)
{
    m_size += piece.size();
    while (!piece.isEmpty()) {
        const qsizetype taken = std::min(piece.size(), kPart - m_part.size());
        const QByteArrayView into = piece.first(taken);
        piece = piece.sliced(taken);
        if (m_part.isEmpty() && taken == kPart) {
            // A whole part, hashed where it lies.
            m_first = qHash(into, m_first);
            m_second = qHash(into, m_second);
            continue;
        }
        m_part.append(into);
        if (m_part.size() == kPart) {
            m_first = qHash(QByteArrayView(m_part), m_first);
            m_second = qHash(QByteArrayView(m_part), m_second);
            m_part.resize(0);
        }
    }
}

void IndexFileCheck::Pieces::vouch() const
{
    Fingerprint print { m_size, m_first, m_second };
    if (!m_part.isEmpty()) {
        print.first = qHash(QByteArrayView(m_part), print.first);
        print.second = qHash(QByteArrayView(m_part), print.second);
    }
    remember(print);
}
