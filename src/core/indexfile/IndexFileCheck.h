#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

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
    // True when the loader reads bytes without complaint; otherwise false
    // with the loader's message, which advises a rebuild.
    static bool isSound(const QByteArray& bytes, QString* error);

    // Whether bytes were already found sound, without reading them.
    static bool isKnownSound(const QByteArray& bytes);

    // Records bytes made from sound ones by whole-entry edits as sound.
    // passed, when given, hears how far the bytes have been read, front to
    // back, so that a caller may give a mapping's pages back behind it.
    static void vouchFor(const QByteArray& bytes, const std::function<void(qsizetype offset)>& passed = {});
};
