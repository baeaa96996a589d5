/*
 * Writes a small JSON screen description to a temporary file and names that file in
 * QT_QPA_PLATFORM, which Qt reads when the application object is constructed. The macro therefore
 * makes the file first and holds it in a local declared before the application, so it is destroyed
 * after it. A null result means the environment was left untouched, and the test then runs on
 * whatever screen the platform gives.
 */
#pragma once

#include <QByteArray>
#include <QDir>
#include <QSize>
#include <QTemporaryFile>
#include <QTest>

#include <memory>

// The offscreen platform's screen at a chosen size, through the platform's
// configuration file; the file must exist while the application starts.
// Other platforms (a real display) are left as they are.
inline std::unique_ptr<QTemporaryFile> useOffscreenScreen(const QSize& size)
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    // An unset variable counts as offscreen. A value that already carries options, such as
    // "offscreen:configfile=...", does not match and is kept.
    if (!platform.isEmpty() && platform != "offscreen") {
        return nullptr;
    }
    auto config = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/screen-XXXXXX.json"));
    if (!config->open()) {
        return nullptr;
    }
    config->write(QStringLiteral(R"({"screens": [{"name": "Screen", "x": 0, "y": 0, "width": %1, "height": %2,)"
                                 R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                      .arg(size.width())
                      .arg(size.height())
                      .toUtf8());
    // The platform plugin opens the file by name, so the text must leave this object's write
    // buffer first.
    config->flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config->fileName()));
    // The caller owns the file: destroying the QTemporaryFile deletes it.
    return config;
}

// QTEST_MAIN on an offscreen screen of width by height pixels.
#define QUILLMAR_TEST_MAIN_ON_SCREEN(TestObject, width, height)                                                        \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        const auto screenConfig = useOffscreenScreen(QSize(width, height));                                            \
        QApplication app(argc, argv);                                                                                  \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                                       \
        TestObject tc;                                                                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&tc, argc, argv);                                                                          \
    }
