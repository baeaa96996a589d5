/*
 * Draws a BottomBarPainter into an in-memory image and checks the pixels, the summary text and the
 * button found at a point. Every test builds a scene, hands it to the painter with setScene and
 * then goes through draw(), which paints on a marker colour, or asks the painter directly. Most
 * picture checks compare two drawings that differ in one input, so they need no stored reference
 * image. The last test saves a picture for a person to look at.
 */
#include "gui/mainwin/BottomBarPainter.h"

#include <QApplication>
#include <QPainter>
#include <QTest>

using Buttons = BottomBarGeometry::Buttons;
using ButtonFlag = BottomBarGeometry::ButtonFlag;

// The bar drawn the way the window's canvas will draw it: into a real paint
// device, read back pixel by pixel at ratio 1. The program runs at twice the
// pixel ratio so the screenshot is drawn for high-density screens.
class TestBottomBar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void rows_data();
    void rows();
    void unavailableButtonsDrawDisabled_data();
    void unavailableButtonsDrawDisabled();
    void pressedLook();
    void hiddenParts();
    void summaryFollowsTheRows();
    void slots_data();
    void slots();
    void screenshot();
};

namespace {

// A marker the image is filled with before painting, so a pixel the painter skipped can be told
// from a painted one. The expected levels here are greys, which this magenta cannot be mistaken
// for.
const QColor Untouched(255, 0, 255);

// The details part starts at 320 and is 472 wide, so it ends exactly at the bar's right edge, 792.
// Only the height varies between tests.
BottomBarPainter::Scene scene(int height)
{
    BottomBarPainter::Scene s;
    s.barSize = QSize(792, height);
    s.detailsLeft = 320;
    s.detailsWidth = 472;
    s.notesWidth = 300;
    return s;
}

// The image is made in device pixels and then told its ratio, so the painter keeps working in the
// bar's own coordinates: at ratio 2 a 792 by 24 bar fills 1584 by 48 pixels.
QImage draw(const BottomBarPainter& bar, const QString& pressed, Buttons available, qreal ratio = 1)
{
    const QSize size = bar.scene().barSize;
    QImage image(size * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Untouched);
    QPainter p(&image);
    bar.BottomBarPaint(p, pressed, available);
    return image;
}

// Gives -1 for a pixel nobody painted, otherwise the red channel, which stands for the whole grey.
// Without the -1 the marker would read as 255.
int level(const QImage& image, int x, int y)
{
    const QColor c = image.pixelColor(x, y);
    return c == Untouched ? -1 : c.red();
}

} // namespace

void TestBottomBar::initTestCase()
{
    // The summary groups its digits, so the expected "1,234" holds only under a fixed locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestBottomBar::rows_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<QList<int>>("levels");
    QList<int> bar24 { 64 };
    // Runs from 205 down to 142 in steps of 3, which is 22 values; with a 64 at each end that
    // makes the 24 rows of the bar. Row y between the ends is therefore 205 - (y - 1) * 3.
    for (int value = 205; value >= 142; value -= 3) {
        bar24.append(value);
    }
    bar24.append(64);
    QList<int> bar80(80, -1);
    bar80.first() = 64;
    bar80.last() = 64;
    QTest::newRow("24 high") << 24 << bar24;
    QTest::newRow("80 high: two dark rows only") << 80 << bar80;
    QTest::newRow("1 high") << 1 << QList<int> { 64 };
}

void TestBottomBar::rows()
{
    QFETCH(int, height);
    QFETCH(QList<int>, levels);
    BottomBarPainter bar;
    bar.setScene(scene(height));
    const QImage image = draw(bar, QString(), Buttons(ButtonFlag::AllButtons));
    QCOMPARE(image.height(), levels.size());
    // Column 5 lies left of every button and of the summary.
    for (int y = 0; y < image.height(); ++y) {
        QCOMPARE(level(image, 5, y), levels.at(y));
        // 791 is the last column of a 792 wide bar, so the rows must reach the right edge too.
        QCOMPARE(level(image, 791, y), levels.at(y));
    }
}

void TestBottomBar::unavailableButtonsDrawDisabled_data()
{
    QTest::addColumn<QString>("pressed");
    QTest::addColumn<int>("available");
    const int newOnly = int(Buttons(ButtonFlag::New));
    QTest::newRow("Edit named, no note shown") << "Edit" << newOnly;
    QTest::newRow("Print named, no note shown") << "Print" << newOnly;
    QTest::newRow("Save named, note not dirty") << "Save" << int(Buttons(ButtonFlag::New | ButtonFlag::Edit));
    QTest::newRow("New named, nothing offered") << "New" << 0;
}

void TestBottomBar::unavailableButtonsDrawDisabled()
{
    QFETCH(QString, pressed);
    QFETCH(int, available);
    BottomBarPainter bar;
    bar.setScene(scene(24));
    const Buttons offered = Buttons::fromInt(available);
    // Naming a button that is not offered must give the same picture as naming none. The next
    // check shows that the offered set does alter the picture, so this equality is not an empty
    // one.
    QCOMPARE(draw(bar, pressed, offered), draw(bar, QString(), offered));
    QVERIFY(draw(bar, QString(), offered) != draw(bar, QString(), Buttons(ButtonFlag::AllButtons)));
}

void TestBottomBar::pressedLook()
{
    BottomBarPainter bar;
    bar.setScene(scene(24));
    const Buttons all(ButtonFlag::AllButtons);
    const QImage released = draw(bar, QString(), all);
    const QImage newPressed = draw(bar, QStringLiteral("New"), all);
    QVERIFY(newPressed != released);
    // Only New's pictures change: its caps and face span 42 pixels from the slot's left edge.
    const int newLeft = BottomBarGeometry::slotLeft(BottomBarGeometry::Button::New, 300);
    for (int x = 0; x < released.width(); ++x) {
        if (x >= newLeft && x < newLeft + 42) {
            continue;
        }
        for (int y = 0; y < released.height(); ++y) {
            QCOMPARE(newPressed.pixel(x, y), released.pixel(x, y));
        }
    }
    // A name that belongs to no button leaves the bar in its released look.
    QCOMPARE(draw(bar, QStringLiteral("Other"), all), released);
}

void TestBottomBar::hiddenParts()
{
    BottomBarPainter bar;
    BottomBarPainter::Scene bare = scene(24);
    bare.detailsVisible = false;
    bare.notesVisible = false;
    bar.setScene(bare);
    const QImage background = draw(bar, QString(), Buttons(ButtonFlag::AllButtons));
    for (int x = 0; x < background.width(); x += 7) {
        // Row 10 is nine steps below the first 205, so the bare background there is 178. With both
        // parts hidden no sampled column may differ from it.
        QCOMPARE(level(background, x, 10), 205 - 9 * 3);
    }
    bare.detailsVisible = true;
    bar.setScene(bare);
    QVERIFY(draw(bar, QString(), Buttons(ButtonFlag::AllButtons)) != background);
    bare.detailsVisible = false;
    bare.notesVisible = true;
    bar.setScene(bare);
    QVERIFY(draw(bar, QString(), Buttons(ButtonFlag::AllButtons)) != background);
}

void TestBottomBar::summaryFollowsTheRows()
{
    BottomBarPainter bar;
    QCOMPARE(bar.summary(0, 0, 0, false), QStringLiteral("No Categories, No Titles, No Notes"));
    // The first two counts come out one lower than given, 1001 as 1,000 and 2 as 1, while the
    // third is shown as it is. A count of 0 reads "No" and does not go below zero.
    QCOMPARE(bar.summary(1001, 2, 1234, true), QStringLiteral("1,000 Categories, 1 Title, 1,234 To-Dos"));
    BottomBarPainter::Scene s = scene(24);
    s.notesVisible = false;
    bar.setScene(s);
    const QImage empty = draw(bar, QString(), {});
    s.detailRows = 1234;
    bar.setScene(s);
    QVERIFY(draw(bar, QString(), {}) != empty);
    // The black copy stands on baseline 16, under the table's 48 % mark.
    bool black = false;
    for (int x = 380; x < 620 && !black; ++x) {
        for (int y = 5; y <= 16 && !black; ++y) {
            // The background in rows 5 to 16 runs from 193 down to 160, so a red below 40 can only
            // come from the text.
            black = empty.pixelColor(x, y).red() < 40;
        }
    }
    QVERIFY(black);
}

void TestBottomBar::slots_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QString>("name");
    QTest::newRow("New at 50") << QPoint(50, 10) << "New";
    QTest::newRow("X 89 still New") << QPoint(89, 10) << "New";
    QTest::newRow("X 90 nothing") << QPoint(90, 10) << "";
    QTest::newRow("Edit at 104") << QPoint(104, 10) << "Edit";
    QTest::newRow("Print at 157") << QPoint(157, 10) << "Print";
    QTest::newRow("Save at 211") << QPoint(211, 10) << "Save";
    QTest::newRow("Y 1 misses") << QPoint(60, 1) << "";
    QTest::newRow("Y 22 misses") << QPoint(60, 22) << "";
    // With the two misses above, this pins the hit area of a 24 high bar to rows 2 through 21.
    QTest::newRow("Y 2 hits") << QPoint(60, 2) << "New";
    QTest::newRow("Y 21 hits") << QPoint(60, 21) << "New";
}

void TestBottomBar::slots()
{
    QFETCH(QPoint, point);
    QFETCH(QString, name);
    BottomBarPainter bar;
    bar.setScene(scene(24));
    QCOMPARE(bar.buttonNameAt(point), name);
}

// A new user's bar (every button disabled, no lists) above a busy one with
// Print pressed; kept beside the test program.
void TestBottomBar::screenshot()
{
    BottomBarPainter fresh;
    fresh.setScene(scene(24));
    BottomBarPainter busy;
    BottomBarPainter::Scene s = scene(24);
    s.categoryRows = 13;
    s.titleRows = 1025;
    s.detailRows = 5500;
    busy.setScene(s);
    const qreal ratio = qApp->devicePixelRatio();
    // Two bars of 24 with a gap of 4 between them make 52, which is why the second one is drawn at
    // 28.
    QImage sheet(QSize(792, 52) * ratio, QImage::Format_RGB32);
    sheet.setDevicePixelRatio(ratio);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    p.drawImage(QPoint(0, 0), draw(fresh, QString(), {}, ratio));
    p.drawImage(QPoint(0, 28), draw(busy, QStringLiteral("Print"), Buttons(ButtonFlag::AllButtons), ratio));
    p.end();
    QVERIFY(sheet.save(QCoreApplication::applicationDirPath() + QStringLiteral("/bottombar.png")));
}

int main(int argc, char** argv)
{
    // Qt reads this variable while the application object is built, so it has to be set first.
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestBottomBar test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_bottombar.moc"
