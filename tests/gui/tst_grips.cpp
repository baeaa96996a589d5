/*
 * Draws KnobCanvasObject grips into images and compares them with expected grey levels, with a
 * picture built from GripGeometry, and with the mouse signals and cursors they should give.
 * render() first fills the image with a marker colour, and level() turns any marker pixel left
 * over into -1, so gaps in the drawing can be tested like painted lines. The pixel tests run at
 * ratio 1, where one image pixel is one widget coordinate, while screenshot() uses the program's
 * own ratio.
 */
#include "core/ui/controls/GripGeometry.h"
#include "gui/ui/controls/KnobCanvasObject.h"
#include "gui/ui/resources/InterfacePictures.h"

#include <QApplication>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

// The grips drawn by real widgets and read back at ratio 1; the program runs
// at twice the pixel ratio, so the screenshot shows the high-density drawing.
class TestGrips : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pixels_data();
    void pixels();
    void knob_data();
    void knob();
    void cursorAndSignals();
    void screenshot();
};

namespace {

// Magenta is no grey, so it can't be mistaken for a drawn level, even a white one whose red is
// also 255.
const QColor Untouched(255, 0, 255);

// The image holds size times ratio pixels, and setting its ratio lets the widget paint in its
// usual coordinates. At ratio 2, a 12 x 471 grip fills 24 x 942 pixels.
QImage render(QWidget& grip, qreal ratio = 1, const QColor& under = Untouched)
{
    QImage image(grip.size() * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(under);
    // Without the window background, so unpainted pixels stay untouched.
    grip.render(&image, QPoint(), QRegion(), QWidget::RenderFlags(QWidget::DrawChildren));
    return image;
}

// Reads red alone, which is enough for a grey. The full image comparison in knob() covers the
// other channels.
int level(const QImage& image, int x, int y)
{
    const QColor c = image.pixelColor(x, y);
    return c == Untouched ? -1 : c.red();
}

} // namespace

// Levels are listed across the thin side, one per pixel, with -1 for a line left unpainted. At
// thickness 8 the gradient falls by 7 per line from 252 to 224, and at 12 by 5 from 252 to 212. A
// grip 1 pixel thick keeps just the dark last line.
void TestGrips::pixels_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QList<int>>("levels");
    // clang-format off
    QTest::newRow("MiddleThumbCanvas rows") << "MiddleThumbCanvas" << QSize(448, 8) << QList<int> {140, -1, 252, 245, 238, 231, 224, 85};
    QTest::newRow("LeftThumbCanvas columns") << "LeftThumbCanvas" << QSize(12, 471) << QList<int> {140, -1, 252, 247, 242, 237, 232, 227, 222, 217, 212, 85};
    // Equal sides count as vertical, so the levels run over the columns.
    QTest::newRow("square grip as vertical") << "square" << QSize(12, 12) << QList<int> {140, -1, 252, 247, 242, 237, 232, 227, 222, 217, 212, 85};
    QTest::newRow("1 pixel, vertical") << "thin" << QSize(1, 40) << QList<int> {85};
    QTest::newRow("1 pixel, horizontal") << "thin" << QSize(40, 1) << QList<int> {85};
    QTest::newRow("2 pixels") << "thin" << QSize(2, 40) << QList<int> {140, 85};
    // clang-format on
}

void TestGrips::pixels()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(QList<int>, levels);
    KnobCanvasObject grip;
    grip.setObjectName(name);
    grip.resize(size);
    const QImage image = render(grip);
    const bool horizontal = GripGeometry::isHorizontal(size);
    const QRect knob(GripGeometry::knobPlace(size), InterfacePictures::sizeOf(QStringLiteral("knob")));
    const int length = horizontal ? size.width() : size.height();
    for (int along = 0; along < length; ++along) {
        for (int across = 0; across < levels.size(); ++across) {
            const QPoint at = horizontal ? QPoint(along, across) : QPoint(across, along);
            // Pixels under the knob mix picture and gradient, so they are left to knob().
            if (!knob.contains(at)) {
                QCOMPARE(level(image, at.x(), at.y()), levels.at(across));
            }
        }
    }
}

void TestGrips::knob_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("place");
    QTest::newRow("MiddleThumbCanvas") << QSize(448, 8) << QPoint(208, 3);
    QTest::newRow("LeftThumbCanvas") << QSize(12, 471) << QPoint(4, 229);
}

// The knob is drawn at its place: the pixels there are the knob picture's
// over the gradient, and nowhere else does the grip differ from its lines.
void TestGrips::knob()
{
    QFETCH(QSize, size);
    QFETCH(QPoint, place);
    QCOMPARE(GripGeometry::knobPlace(size), place);
    KnobCanvasObject grip;
    grip.resize(size);
    const QImage drawn = render(grip);

    QImage expected(size, QImage::Format_RGB32);
    expected.fill(Untouched);
    QPainter p(&expected);
    const bool horizontal = GripGeometry::isHorizontal(size);
    const QList<int> levels = GripGeometry::levels(GripGeometry::thickness(size));
    for (int i = 0; i < levels.size(); ++i) {
        // A negative level is a gap, and the marker colour must show through there as it does in
        // render().
        if (levels.at(i) >= 0) {
            const QColor grey(levels.at(i), levels.at(i), levels.at(i));
            horizontal ? p.fillRect(0, i, size.width(), 1, grey) : p.fillRect(i, 0, 1, size.height(), grey);
        }
    }
    // Drawn last, because the knob lies over the gradient and its see-through parts must blend
    // with the lines already there.
    p.drawPixmap(place, InterfacePictures::knob());
    p.end();
    QCOMPARE(drawn, expected);
}

// Walks through one drag in order: press, move, release, leave, enter. Each signal carries the
// position inside the grip.
void TestGrips::cursorAndSignals()
{
    KnobCanvasObject grip;
    grip.setObjectName(QStringLiteral("MiddleThumbCanvas"));
    grip.resize(448, 8);
    grip.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grip));
    QCOMPARE(grip.cursor().shape(), Qt::OpenHandCursor);
    QSignalSpy down(&grip, &KnobCanvasObject::MouseDown);
    QSignalSpy drag(&grip, &KnobCanvasObject::MouseDrag);
    QSignalSpy up(&grip, &KnobCanvasObject::MouseUp);
    QSignalSpy exit(&grip, &KnobCanvasObject::MouseExit);
    QTest::mousePress(&grip, Qt::LeftButton, {}, QPoint(100, 4));
    QCOMPARE(down.size(), 1);
    QCOMPARE(down.first(), (QList<QVariant> { 100, 4 }));
    grip.setCursor(Qt::ClosedHandCursor); // as the window's press handler does
    QTest::mouseMove(&grip, QPoint(120, 6));
    // A simulated move can arrive through the event loop, so the drag is waited for, unlike the
    // press.
    QTRY_COMPARE(drag.size(), 1);
    QCOMPARE(drag.first(), (QList<QVariant> { 120, 6 }));
    QTest::mouseRelease(&grip, Qt::LeftButton, {}, QPoint(130, 6));
    QCOMPARE(up.first(), (QList<QVariant> { 130, 6 }));
    QEvent leave(QEvent::Leave);
    // Leave and enter are sent directly, so the result doesn't depend on where the real pointer
    // is.
    QApplication::sendEvent(&grip, &leave);
    QCOMPARE(exit.size(), 1);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&grip, &enter);
    // Entering replaces the closed hand set above, so a cursor left over from a drag doesn't stay.
    QCOMPARE(grip.cursor().shape(), Qt::OpenHandCursor);
}

// Both grips at their layout sizes, kept beside the test program.
void TestGrips::screenshot()
{
    KnobCanvasObject left;
    left.resize(12, 471);
    KnobCanvasObject middle;
    middle.resize(448, 8);
    const qreal ratio = qApp->devicePixelRatio();
    QImage sheet(QSize(480, 481) * ratio, QImage::Format_RGB32);
    sheet.setDevicePixelRatio(ratio);
    const QColor window(223, 229, 241);
    sheet.fill(window);
    QPainter p(&sheet);
    // The sheet's colour is passed as the background, so the unpainted line shows the window and
    // not magenta.
    p.drawImage(QPoint(5, 5), render(left, ratio, window));
    p.drawImage(QPoint(25, 236), render(middle, ratio, window));
    p.end();
    QVERIFY(sheet.save(QCoreApplication::applicationDirPath() + QStringLiteral("/grips.png")));
}

int main(int argc, char** argv)
{
    // Must come before the QApplication, as Qt reads the scale factor while starting up. That is
    // why main() is written out here instead of using QTEST_MAIN.
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestGrips test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_grips.moc"
