// The style-run string: any runs over any text. The input is the text, a NUL,
// then the style string.
#include "core/text/StyleRunString.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Fonts need a GUI application; the offscreen platform needs no display.
    static QGuiApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "fuzz_stylerun";
        static char* argv[] = { name, nullptr };
        return new QGuiApplication(argc, argv);
    }();
    Q_UNUSED(app);

    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype split = bytes.indexOf('\0');
    const QString text = QString::fromUtf8(split < 0 ? bytes : bytes.first(split));
    const QString runs = split < 0 ? QString() : QString::fromUtf8(bytes.sliced(split + 1));
    QTextDocument document;
    StyleRunString::SetStyleString(document, text, runs);
    const QString written = StyleRunString::GetStyleString(document);
    StyleRunString::ApplyStyleString(document, written);
    return 0;
}
