#include "gui/app/App.h"
#include "gui/help/SplashWindow.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowLoading.h"
#include "gui/startup/Startup.h"
#include "support/ImageColours.h"
#include "support/ScratchStartup.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QSet>
#include <QTest>

#include <optional>

namespace {

// Pixels dark enough to be letters on the splash's white.
int darkPixels(const QImage& image)
{
    int dark = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        }
    }
    return dark;
}

} // namespace

// The splash as the screen shows it: read back from the X server, not from
// the widget, the moment the start-up work after it begins.
class TestSplashOnScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void drawnBeforeTheStartUpGoesOn();
};

void TestSplashOnScreen::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        QSKIP("The splash's pixels are read from an X display: run this test under xvfb-run with the xcb platform.");
    }
}

void TestSplashOnScreen::drawnBeforeTheStartUpGoesOn()
{
    constexpr int kStarts = 20;
    QStringList undrawn;
    for (int start = 0; start < kStarts; ++start) {
        ScratchStartup scratch;
        App* app = scratch.app();
        std::optional<QImage> onScreen;
        QRect textPlace;
        connect(app, &App::openEventStep, this, [&](const QString& step) {
            if (step == QLatin1String("fontMenus") && app->SplashW) {
                SplashWindow* splash = app->SplashW;
                onScreen = splash->screen()->grabWindow(splash->winId()).toImage();
                textPlace = splash->pBarText()->geometry();
            }
        });

        scratch.chain.Open({});

        MainWindow* main = scratch.chain.mainWindow();
        QTRY_VERIFY_WITH_TIMEOUT(main->state().MainWindowOpen && !main->loading().isLoading(), 20000);
        QVERIFY(onScreen);
        QCOMPARE(onScreen->size(), QSize(505, 317));
        const int shades = imageColours(*onScreen);
        const int letters = darkPixels(onScreen->copy(textPlace));
        if (shades < 16 || letters < 20) {
            undrawn << QStringLiteral("start %1: %2 colours, %3 dark pixels where \"Loading fonts...\" stands")
                           .arg(start + 1)
                           .arg(shades)
                           .arg(letters);
        }
    }
    QVERIFY2(undrawn.isEmpty(), qPrintable(undrawn.join(QLatin1Char('\n'))));
}

int main(int argc, char** argv)
{
    // Without an X display the xcb platform cannot start at all; offscreen,
    // the test can still say why it does not run.
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    TestSplashOnScreen test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_splashonscreen.moc"
