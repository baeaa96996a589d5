// The preferences reader on any bytes.
#include "core/app/AppSettings.h"
#include "core/prefs/PrefsReader.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

// Gives one input to the reader as bytes and to the window-place clamp as text; no result is
// checked, so only a crash or sanitizer report fails.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    AppSettings settings;
    PrefsReader::Result result;
    QString error;
    PrefsReader::read(bytes, settings, &result, &error);
    PrefsReader::clampedWindowPlace(QString::fromUtf8(bytes));
    return 0;
}
