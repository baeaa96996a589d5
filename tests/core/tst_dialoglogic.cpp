/*
 * Checks the calculations behind the dialogs without opening a window: where a dialog is placed,
 * what a progress window has to change, how colours are written as text, and how a job is
 * cancelled. The placement functions get screens and sizes as plain rectangles, so each case can
 * describe a desktop the test machine does not have. Progress updates are planned as a set of
 * optional changes, and an absent value means that the window keeps what it shows. The cancel
 * token is the one object here shared between threads.
 */
#include "core/ui/CancelToken.h"
#include "core/ui/ColorText.h"
#include "core/ui/DialogPlacement.h"
#include "core/ui/ProgressUpdate.h"

#include <QTest>

#include <thread>

class TestDialogLogic : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void centring_data();
    void centring();
    void atThePointer_data();
    void atThePointer();
    void beside_data();
    void beside();
    void progressPlan_data();
    void progressPlan();
    void colorText_data();
    void colorText();
    void colorRoundTrip();
    void sameColorIgnoresCaseAndLead_data();
    void sameColorIgnoresCaseAndLead();
    void replaceLastField();
    void cancelTokensAreSeparate();
    void cancelTokenAcrossThreads();
};

// Each half is truncated before it is added or subtracted. In the first row x is 200 + 396 - 176 =
// 420, whereas halving the difference, (792 - 353) / 2 = 219, would give 419.
void TestDialogLogic::centring_data()
{
    QTest::addColumn<int>("screens");
    QTest::addColumn<bool>("anchorVisible");
    QTest::addColumn<QRect>("anchor");
    QTest::addColumn<QSize>("own");
    QTest::addColumn<bool>("moves");
    QTest::addColumn<QPoint>("topLeft");

    // clang-format off
    QTest::newRow("progress window, two screens") << 2 << true << QRect(200, 100, 792, 503) << QSize(353, 143) << true << QPoint(420, 280);
    QTest::newRow("cancel dialog halves truncate") << 2 << true << QRect(0, 50, 792, 503) << QSize(405, 123) << true << QPoint(194, 240);
    // With one screen, or with the main window hidden as in the next row, there is no result and
    // the caller keeps its own placement.
    QTest::newRow("one screen keeps placement") << 1 << true << QRect(200, 100, 792, 503) << QSize(353, 143) << false << QPoint();
    QTest::newRow("hidden main window") << 2 << false << QRect(200, 100, 792, 503) << QSize(353, 143) << false << QPoint();
    // Truncation works on the sizes, which are positive, so a negative origin does not shift it:
    // -1000 + 400 - 226 = -826 and -7 + 250 - 56 = 187.
    QTest::newRow("negative anchor") << 3 << true << QRect(-1000, -7, 801, 501) << QSize(452, 112) << true << QPoint(-826, 187);
    QTest::newRow("date picker, two screens") << 2 << true << QRect(100, 50, 800, 600) << QSize(175, 238) << true << QPoint(413, 231);
    QTest::newRow("date picker, odd height loses its half") << 2 << true << QRect(100, 50, 800, 601) << QSize(175, 238) << true << QPoint(413, 231);
    // Centring does not pull the dialog back onto the screen: 0 + 50 - 87 = -37 is returned as it
    // is.
    QTest::newRow("date picker off the left edge") << 2 << true << QRect(0, 50, 100, 600) << QSize(175, 238) << true << QPoint(-37, 231);
    QTest::newRow("date picker, one screen") << 1 << true << QRect(100, 50, 800, 600) << QSize(175, 238) << false << QPoint();
    QTest::newRow("date picker, hidden main window") << 2 << false << QRect(100, 50, 800, 600) << QSize(175, 238) << false << QPoint();
    // clang-format on
}

void TestDialogLogic::centring()
{
    QFETCH(int, screens);
    QFETCH(bool, anchorVisible);
    QFETCH(QRect, anchor);
    QFETCH(QSize, own);
    QFETCH(bool, moves);
    QFETCH(QPoint, topLeft);
    const auto result = centredTopLeft(screens, anchorVisible, anchor, own);
    QCOMPARE(result.has_value(), moves);
    // The position is read only when there is one; reading an empty optional is undefined.
    if (moves) {
        QCOMPARE(*result, topLeft);
    }
}

void TestDialogLogic::atThePointer_data()
{
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<QPoint>("topLeft");
    // Two screens side by side, each less a 30-pixel panel at its top, the
    // second one shorter; a frame of 1 pixel with a 20-pixel title bar.
    // clang-format off
    QTest::newRow("centred on the pointer") << QPoint(500, 400) << QPoint(413, 281);
    // The dialog's own size is centred, but the whole frame is kept on the screen. The frame is
    // 175 + 2 = 177 wide and 238 + 21 = 259 high. Here 40 - 119 = -79 is raised to 30, the top of
    // the usable area.
    QTest::newRow("near the top: below the panel") << QPoint(500, 40) << QPoint(413, 30);
    // The second screen ends at 1920 + 800 = 2720, so the frame can start at 2720 - 177 = 2543 at
    // most.
    QTest::newRow("near the right edge of the second screen") << QPoint(2700, 400) << QPoint(2543, 281);
    // The usable area ends at 30 + 570 = 600, which gives 600 - 259 = 341. The taller first screen
    // would have allowed 821, as the next row shows.
    QTest::newRow("near the bottom of the shorter screen") << QPoint(2000, 590) << QPoint(1920, 341);
    QTest::newRow("near the bottom left") << QPoint(3, 1020) << QPoint(0, 821);
    // Centring alone gives 1925 - 87 = 1838, across the seam. The screen under the pointer
    // decides, so x becomes 1920; ten pixels to the left, in the next row, it becomes 1920 - 177 =
    // 1743.
    QTest::newRow("stays on the pointer's screen at the seam") << QPoint(1925, 400) << QPoint(1920, 281);
    QTest::newRow("left screen's side of the seam") << QPoint(1915, 400) << QPoint(1743, 281);
    // clang-format on
}

void TestDialogLogic::atThePointer()
{
    QFETCH(QPoint, pointer);
    QFETCH(QPoint, topLeft);
    const QList<QRect> screens { QRect(0, 30, 1920, 1050), QRect(1920, 30, 800, 570) };
    QCOMPARE(pointerTopLeft(pointer, QSize(175, 238), QMargins(1, 20, 1, 1), screens), topLeft);
}

void TestDialogLogic::beside_data()
{
    QTest::addColumn<QRect>("other");
    QTest::addColumn<QSize>("own");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<QRect>("frame");
    // On a screen of 1280 by 800.
    // clang-format off
    QTest::newRow("room on the right") << QRect(7, 52, 785, 497) << QSize(450, 480) << 300
        << QRect(792, 52, 450, 480);
    // The right side is tried first. Here it has 1280 - 1200 = 80 pixels, so the dialog goes left,
    // ending where the other window begins: 600 - 450 = 150. Its top follows the other window's
    // top.
    QTest::newRow("room on the left only") << QRect(600, 40, 600, 500) << QSize(450, 480) << 300
        << QRect(150, 40, 450, 480);
    // 1280 - 792 = 488 pixels are free, less than the wanted 560 but not below the minimum of 345,
    // so the width shrinks to 488.
    QTest::newRow("narrowed to the room on the right") << QRect(7, 52, 785, 497) << QSize(560, 480) << 345
        << QRect(792, 52, 488, 480);
    QTest::newRow("narrowed to the room on the left") << QRect(400, 30, 870, 600) << QSize(560, 480) << 345
        << QRect(0, 30, 400, 480);
    // 100 pixels on the left and 180 on the right are both below the minimum of 300. The dialog
    // then keeps its full width and overlaps the other window, at 1280 - 450 = 830.
    QTest::newRow("no room on either side: the wider one, at its edge")
        << QRect(100, 30, 1000, 600) << QSize(450, 480) << 300 << QRect(830, 30, 450, 480);
    QTest::newRow("the left wider") << QRect(250, 30, 1000, 600) << QSize(450, 480) << 300
        << QRect(0, 30, 450, 480);
    // clang-format on
}

void TestDialogLogic::beside()
{
    QFETCH(QRect, other);
    QFETCH(QSize, own);
    QFETCH(int, minimum);
    QFETCH(QRect, frame);
    QCOMPARE(besideFrame(other, own, minimum, QRect(0, 0, 1280, 800)), frame);
}

void TestDialogLogic::progressPlan_data()
{
    QTest::addColumn<bool>("visible");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("subMessage");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("newValue");
    QTest::addColumn<int>("newMaximum");
    QTest::addColumn<bool>("setsMessage");
    QTest::addColumn<bool>("setsSub");
    QTest::addColumn<bool>("setsMaximum");
    QTest::addColumn<bool>("hides");

    // clang-format off
    QTest::newRow("hidden window takes nothing") << false << "a" << "b" << 10 << 5 << 20 << false << false << false << false;
    // Every row is compared with the fixed request in progressPlan(), "Rebuilding" with a single
    // blank as sub-message, so here nothing but the value is left to set.
    QTest::newRow("same texts and maximum") << true << "Rebuilding" << " " << 10 << 5 << 10 << false << false << false << false;
    QTest::newRow("new sub-message only") << true << "Rebuilding" << "other" << 10 << 5 << 10 << false << true << false << false;
    QTest::newRow("new maximum") << true << "Rebuilding" << " " << 0 << 0 << 50 << false << false << true << false;
    // A new maximum of -1 ends the job. The window hides, and its texts are left alone although
    // both differ from the request.
    QTest::newRow("end of job") << true << "x" << "y" << 10 << 3 << -1 << false << false << true << true;
    // clang-format on
}

void TestDialogLogic::progressPlan()
{
    QFETCH(bool, visible);
    QFETCH(QString, message);
    QFETCH(QString, subMessage);
    QFETCH(int, maximum);
    QFETCH(int, newValue);
    QFETCH(int, newMaximum);
    QFETCH(bool, setsMessage);
    QFETCH(bool, setsSub);
    QFETCH(bool, setsMaximum);
    QFETCH(bool, hides);

    const ProgressView view { visible, message, subMessage, maximum };
    const ProgressRequest request { QStringLiteral("Rebuilding"), QStringLiteral(" "), newValue, newMaximum };
    const ProgressChanges changes = planProgressUpdate(view, request);
    QCOMPARE(changes.message.has_value(), setsMessage);
    QCOMPARE(changes.subMessage.has_value(), setsSub);
    QCOMPARE(changes.maximum.has_value(), setsMaximum);
    QCOMPARE(changes.hide, hides);
    if (!visible) {
        // A hidden window must not get even a value, which the flags above do not cover.
        QVERIFY(changes.isEmpty());
    } else if (hides) {
        // At the end of a job the bar is set to 1 of 1, so it is full, and the requested value of
        // 3 is ignored.
        QCOMPARE(*changes.value, 1);
        QCOMPARE(*changes.maximum, 1);
    } else {
        QCOMPARE(*changes.value, newValue);
    }
}

void TestDialogLogic::colorText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("color");

    // clang-format off
    QTest::newRow("number sign") << "#0A00FF" << QColor(10, 0, 255);
    QTest::newRow("ampersand, lower case") << "&ff8000" << QColor(255, 128, 0);
    // The first character is skipped whatever it is; the three pairs after it are read as
    // hexadecimal, so 10, 20 and 30 give 16, 32 and 48.
    QTest::newRow("lead not examined") << "x102030" << QColor(16, 32, 48);
    // Pairs that are missing count as 0 and do not make the colour invalid.
    QTest::newRow("short text") << "#FF" << QColor(255, 0, 0);
    // A pair is read up to its first character that is no hexadecimal digit: "zz" gives 0, "1g"
    // gives 1 and "05" gives 5.
    QTest::newRow("pair starting with non-digit") << "#zz1g05" << QColor(0, 1, 5);
    QTest::newRow("empty") << "" << QColor(0, 0, 0);
    // clang-format on
}

void TestDialogLogic::colorText()
{
    QFETCH(QString, text);
    QFETCH(QColor, color);
    QCOMPARE(ColorText::toColor(text), color);
}

void TestDialogLogic::colorRoundTrip()
{
    QCOMPARE(ColorText::fromColor(QColor(10, 0, 255)), QStringLiteral("#0A00FF"));
    // Steps of 17 reach both ends of the range, as 15 * 17 = 255. For v = 17 the colour is (17,
    // 238, 119). Red and green add up to 255 and so are never equal, which would show the two
    // being swapped.
    for (int v = 0; v < 256; v += 17) {
        const QColor color(v, 255 - v, (v * 7) % 256);
        QCOMPARE(ColorText::toColor(ColorText::fromColor(color)), color);
    }
}

void TestDialogLogic::sameColorIgnoresCaseAndLead_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("same");

    QTest::newRow("upper case") << "#0A00FF" << true;
    QTest::newRow("lower case") << "#0a00ff" << true;
    QTest::newRow("ampersand") << "&0a00FF" << true;
    QTest::newRow("other colour") << "#0A00FE" << false;
    QTest::newRow("empty") << "" << false;
}

void TestDialogLogic::sameColorIgnoresCaseAndLead()
{
    QFETCH(QString, text);
    QFETCH(bool, same);
    QCOMPARE(ColorText::sameColor(QColor(10, 0, 255), text), same);
}

void TestDialogLogic::replaceLastField()
{
    // The empty middle field has to survive, since a field's meaning depends on its position
    // between the commas.
    QCOMPARE(ColorText::replaceLastField(QStringLiteral("#000000,,#FFFFFF"), QStringLiteral("#123456")),
             QStringLiteral("#000000,,#123456"));
    // An empty text counts as one empty field, so the new colour becomes the whole text, with no
    // comma before it.
    QCOMPARE(ColorText::replaceLastField(QString(), QStringLiteral("#123456")), QStringLiteral("#123456"));
}

void TestDialogLogic::cancelTokensAreSeparate()
{
    // Cancelling one job must not stop another, so a token's state belongs to the object and is
    // not shared.
    CancelToken first;
    CancelToken second;
    first.cancel();
    QVERIFY(first.isCanceled());
    QVERIFY(!second.isCanceled());
    first.reset();
    QVERIFY(!first.isCanceled());
}

void TestDialogLogic::cancelTokenAcrossThreads()
{
    CancelToken token;
    int steps = 0;
    // The worker uses the token and the counter by reference, so it has to be joined before they
    // go out of scope. The count is not checked, because the token may be cancelled before the
    // loop has begun.
    std::thread worker([&] {
        while (!token.isCanceled()) {
            ++steps;
        }
    });
    // This has to come before join(): the loop ends only once the worker sees the cancel, and
    // otherwise join() would wait forever.
    token.cancel();
    worker.join();
    QVERIFY(token.isCanceled());
}

// QRect, QSize and QColor are plain values and work without a GUI application.
QTEST_GUILESS_MAIN(TestDialogLogic)
#include "tst_dialoglogic.moc"
