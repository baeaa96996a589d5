#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

struct IndexFilePatch;

// Whether index file bytes are sound: the loader would read them rather than
// ask for a rebuild. A save appends to the index only when they are, so the
// verdict is the loader's own (IndexFileReader::read). Reading a large index
// costs more than the save itself, so texts this program has checked, or made
// from checked ones by adding or cutting whole entries, are remembered by
// their fingerprint and not read again; the next save starts from the text
// the last one wrote. Safe to call from any thread.
class IndexFileCheck
{
public:
    // passed, when given, hears how far the bytes have been read, front to
    // back, so that a caller may give a mapping's pages back behind it.
    using Passed = std::function<void(qsizetype offset)>;

    // True when the loader reads bytes without complaint; otherwise false
    // with the loader's message, which advises a rebuild.
    static bool isSound(const QByteArray& bytes, QString* error, const Passed& passed = {});

    // Whether bytes were already found sound, without reading them.
    static bool isKnownSound(const QByteArray& bytes, const Passed& passed = {});

    // Records bytes made from sound ones by whole-entry edits as sound.
    static void vouchFor(const QByteArray& bytes, const Passed& passed = {});
    // The same for the bytes that patch makes of bytes, which are never made
    // in memory: an index file changed in place.
    static void vouchForPatched(const QByteArray& bytes, const IndexFilePatch& patch, const Passed& passed = {});

    // The bytes of a file written a piece after another, never joined in
    // memory: vouch() vouches for the pieces appended so far, joined.
    class Pieces
    {
    public:
        Pieces();
        void append(QByteArrayView piece);
        void vouch() const;

    private:
        QByteArray m_part; // the part not yet hashed
        qsizetype m_size = 0;
        size_t m_first;
        size_t m_second;
    };
};
