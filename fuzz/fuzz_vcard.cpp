// The vCard reader on any bytes, and the writer on what it reads.
#include "FuzzCheck.h"
#include "core/contacts/VCard.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const VCard::ReadResult read = VCard::read(bytes);
    const QByteArray written = VCard::write(read.cards);
    // What is written reads back whole, and writes the same again.
    const VCard::ReadResult again = VCard::read(written);
    FUZZ_CHECK(again.skipped.isEmpty());
    FUZZ_CHECK(again.cards.size() == read.cards.size());
    FUZZ_CHECK(VCard::write(again.cards) == written);
    for (const QByteArray& line : written.split('\n')) {
        FUZZ_CHECK(line.size() <= 76); // 75 octets and the CR
    }
    return 0;
}
