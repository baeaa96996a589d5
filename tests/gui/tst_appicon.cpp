#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTest>

// The program's icon, as desktop menus draw it from share/icons.
class TestAppIcon : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void iconLoadsAndDraws();
};

void TestAppIcon::iconLoadsAndDraws()
{
    QSvgRenderer renderer(QStringLiteral(QUILLMAR_TEST_DATA "/../../resources/quillmar.svg"));
    QVERIFY(renderer.isValid());
    QCOMPARE(renderer.defaultSize(), QSize(128, 128));
    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            drawn += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
        }
    }
    // Most of the square is page or quill; the corners stay clear.
    QVERIFY(drawn > image.width() * image.height() / 3);
    QCOMPARE(qAlpha(image.pixel(0, image.height() - 1)), 0);
}

QTEST_MAIN(TestAppIcon)
#include "tst_appicon.moc"
