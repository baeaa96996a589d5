/*
 * Checks the pure geometry of a grip: its direction and thickness, the list of levels across that
 * thickness, and where its knob is placed. Each test function reads the rows of its _data partner,
 * which must declare columns with the names and types fetched. The functions under test take just
 * a size or a thickness, so no window is needed.
 */
#include "core/ui/controls/GripGeometry.h"

#include <QTest>

using namespace GripGeometry;

class TestGripGeometry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void orientation_data();
    void orientation();
    void levels_data();
    void levels();
    void knob_data();
    void knob();
};

void TestGripGeometry::orientation_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<int>("thickness");
    QTest::newRow("MiddleThumbCanvas") << QSize(448, 8) << true << 8;
    QTest::newRow("LeftThumbCanvas") << QSize(12, 471) << false << 12;
    // Horizontal needs a width greater than the height; equal sides count as vertical.
    QTest::newRow("square is vertical") << QSize(20, 20) << false << 20;
    QTest::newRow("empty") << QSize(0, 0) << false << 0;
}

void TestGripGeometry::orientation()
{
    QFETCH(QSize, size);
    QFETCH(bool, horizontal);
    QFETCH(int, thickness);
    QCOMPARE(isHorizontal(size), horizontal);
    // The fetched local variable has the same name as the function, so the call needs its
    // namespace.
    QCOMPARE(GripGeometry::thickness(size), thickness);
}

// The list holds one entry per unit of thickness: 140 at the near edge, 85 at the far one, -1 in
// the second place. From the third on, levels fall from 252 by a step that matches 62 / thickness
// in integers: 62 / 8 = 7 gives 252, 245, 238, 231, 224.
void TestGripGeometry::levels_data()
{
    QTest::addColumn<int>("thickness");
    QTest::addColumn<QList<int>>("expected");
    // clang-format off
    QTest::newRow("MiddleThumbCanvas, 8 thick") << 8 << QList<int> {140, -1, 252, 245, 238, 231, 224, 85};
    QTest::newRow("LeftThumbCanvas, 12 thick") << 12 << QList<int> {140, -1, 252, 247, 242, 237, 232, 227, 222, 217, 212, 85};
    QTest::newRow("1 thick: the far edge over the near") << 1 << QList<int> {85};
    QTest::newRow("2 thick") << 2 << QList<int> {140, 85};
    QTest::newRow("3 thick") << 3 << QList<int> {140, -1, 85};
    QTest::newRow("0 thick: nothing, no division by zero") << 0 << QList<int> {};
    QTest::newRow("negative") << -4 << QList<int> {};
    // The smallest step that still falls: 252 down to 194 makes 59 levels, and with 140, -1 and 85
    // the list has 62.
    QTest::newRow("62 thick: step 1") << 62 << [] {
        QList<int> levels {140, -1};
        for (int level = 252; level >= 194; --level) {
            levels.append(level);
        }
        levels.append(85);
        return levels;
    }();
    QTest::newRow("63 thick: edges only") << 63 << [] {
        // 62 / 63 is 0, so no level is given between the edges. The round brackets matter: they
        // make 63 entries of -1, where braces would make a list of two.
        QList<int> levels(63, -1);
        levels.first() = 140;
        levels.last() = 85;
        return levels;
    }();
    // clang-format on
}

void TestGripGeometry::levels()
{
    QFETCH(int, thickness);
    QFETCH(QList<int>, expected);
    // Unqualified, the name would find this test's own method.
    QCOMPARE(GripGeometry::levels(thickness), expected);
}

void TestGripGeometry::knob_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("place");
    QTest::newRow("MiddleThumbCanvas") << QSize(448, 8) << QPoint(208, 3);
    // 449 / 2 = 224, less 16 is 208; 9 / 2 = 4, less 1 is 3. The odd size thus lands on the same
    // point as 448 x 8.
    QTest::newRow("449 x 9: integer halves") << QSize(449, 9) << QPoint(208, 3);
    // Upright, the offsets are 2 and 6: 12 / 2 - 2 = 4 and 471 / 2 - 6 = 229.
    QTest::newRow("LeftThumbCanvas") << QSize(12, 471) << QPoint(4, 229);
    QTest::newRow("square as vertical") << QSize(20, 20) << QPoint(8, 4);
}

void TestGripGeometry::knob()
{
    QFETCH(QSize, size);
    QFETCH(QPoint, place);
    QCOMPARE(knobPlace(size), place);
}

QTEST_GUILESS_MAIN(TestGripGeometry)
#include "tst_grip_geometry.moc"
