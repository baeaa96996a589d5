// The index file on any bytes: the reader, the writer's round trip and append,
// and the entry remover. A sound file must stay sound through each of them,
// and a removal must leave every other byte as it was.
#include "FuzzCheck.h"
#include "core/indexfile/IndexFileEntryRemover.h"
#include "core/indexfile/IndexFileReader.h"
#include "core/indexfile/IndexFileWriter.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace {

NoteItem appended()
{
    NoteItem note;
    note.Category = QStringLiteral("Fuzz");
    note.Title = QStringLiteral("Appended");
    note.Path = QStringLiteral(":Fuzz:Appended:x.Quillmo");
    note.Status = 1;
    return note;
}

// result is bytes with one run of bytes taken out.
bool isOneCut(const QByteArray& bytes, const QByteArray& result)
{
    if (result.size() >= bytes.size()) {
        return false;
    }
    qsizetype prefix = 0;
    while (prefix < result.size() && result.at(prefix) == bytes.at(prefix)) {
        ++prefix;
    }
    return bytes.endsWith(QByteArrayView(result).sliced(prefix));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    IndexFileReader::Contents contents;
    const bool sound = IndexFileReader::read(bytes, &contents, nullptr);

    QByteArray withNew;
    if (IndexFileWriter::appendEntry(bytes, appended(), &withNew, nullptr)) {
        FUZZ_CHECK(sound);
        IndexFileReader::Contents after;
        FUZZ_CHECK(IndexFileReader::read(withNew, &after, nullptr));
        FUZZ_CHECK(after.notes.size() == contents.notes.size() + 1);
        FUZZ_CHECK(after.notes.last().Path == appended().Path);
    }

    const QString path = contents.notes.isEmpty() ? QStringLiteral(":a") : contents.notes.first().Path;
    QByteArray without;
    if (IndexFileEntryRemover::removeEntry(bytes, path, &without, nullptr)) {
        FUZZ_CHECK(isOneCut(bytes, without));
        // A cut from a sound index is vouched for as sound: it must read.
        if (sound) {
            IndexFileReader::Contents after;
            FUZZ_CHECK(IndexFileReader::read(without, &after, nullptr));
        }
    }

    if (sound) {
        const QByteArray rewritten = IndexFileWriter::document(contents.notes, contents.lastRebuild);
        IndexFileReader::Contents again;
        FUZZ_CHECK(IndexFileReader::read(rewritten, &again, nullptr));
        FUZZ_CHECK(again.notes.size() == contents.notes.size());
    }
    return 0;
}
