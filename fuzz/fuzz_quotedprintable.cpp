// The quoted-printable codec: any text decodes, and encoding comes back whole.
#include "FuzzCheck.h"
#include "core/text/QuotedPrintable.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// Checks the codec's round trip twice, on the raw bytes and on the same input as text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QuotedPrintable::decode(bytes);
    // The reverse order is not compared, since several spellings decode alike: "=41" and "A" both
    // give "A".
    FUZZ_CHECK(QuotedPrintable::decode(QuotedPrintable::encode(bytes)) == bytes);

    // Invalid UTF-8 turns into replacement characters here, so the text round trip is compared
    // with this string, not with the bytes.
    const QString text = QString::fromUtf8(bytes);
    QuotedPrintable::decodeText(text);
    DecodeQuotedMore(text);
    FUZZ_CHECK(QuotedPrintable::decodeText(QuotedPrintable::encodeText(text)) == text);
    return 0;
}
