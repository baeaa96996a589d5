// The attachment reference as a note file stores it: any text is read, and a
// reference that leads nowhere is named as missing.
#include "core/attachments/AttachmentReference.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString stored = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString home = QStringLiteral("/nonexistent-quillmar-fuzz-home");
    AttachmentReference::isOurs(stored);
    AttachmentReference::resolve(home, stored);
    AttachmentReference::displayName(home, stored);
    AttachmentReference::make(home, stored);
    return 0;
}
