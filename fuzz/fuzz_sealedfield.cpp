// The sealed field's text form: any text parses or is refused, and a parsed
// field is written back as the very same text (one spelling per field).
#include "FuzzCheck.h"
#include "core/security/SealedField.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = QString::fromUtf8(bytes);
    SealedField field;
    SecurityError error;
    if (SealedField::parse(text, &field, &error)) {
        FUZZ_CHECK(field.toText() == text);
        SealedField again;
        FUZZ_CHECK(SealedField::parse(field.toText(), &again, &error));
        FUZZ_CHECK(again.header() == field.header() && again.cipherText == field.cipherText);
    }
    QByteArray decoded;
    fromBase64Url(bytes, -1, &decoded);
    return 0;
}
