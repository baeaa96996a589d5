// The bookmarks file on any bytes: what reads is written again and reads
// back with as many bookmarks.
#include "FuzzCheck.h"
#include "core/history/BookmarksFile.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const BookmarksFile::Parsed parsed = BookmarksFile::parse(bytes);
    if (parsed.ok) {
        const BookmarksFile::Parsed again = BookmarksFile::parse(BookmarksFile::serialise(parsed.bookmarks));
        FUZZ_CHECK(again.ok);
        FUZZ_CHECK(again.bookmarks.size() == parsed.bookmarks.size());
    } else {
        FUZZ_CHECK(parsed.bookmarks.isEmpty());
    }
    return 0;
}
