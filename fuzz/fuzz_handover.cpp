// The hand-over message a second start sends: anything is checked, and what
// is accepted goes out and comes back the same.
#include "FuzzCheck.h"
#include "platform/instance/HandOverMessage.h"

#include <QByteArray>
#include <QStringList>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QStringList paths;
    QString error;
    if (HandOverMessage::decode(bytes, &paths, &error)) {
        QStringList again;
        FUZZ_CHECK(HandOverMessage::decode(HandOverMessage::encode(paths), &again, &error));
        FUZZ_CHECK(again == paths);
    }
    return 0;
}
