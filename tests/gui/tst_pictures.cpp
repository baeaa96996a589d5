/*
 * Checks the catalogue of interface pictures: its names, sizes, masks and caching, and that lookup
 * by name and the accessor functions hand out the same objects. The data-driven tests take their
 * rows from InterfacePictures::names(), so a new picture is tested without further work here,
 * though the fixed counts in the shape test must then change too. main sets the doubled scale
 * before the application exists, and the size checks depend on that. The last test draws the whole
 * catalogue into one image for a person to view.
 */
#include "gui/ui/resources/InterfacePictures.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QTest>

#include <functional>

// Runs at twice the device pixel ratio, so every picture must be drawn for
// high-density screens rather than scaled up.
class TestPictures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void catalogueShape();
    void everyPicture_data();
    void everyPicture();
    void accessorsMatchNames();
    void maskedPicturesAreClearOutsideTheirShape_data();
    void maskedPicturesAreClearOutsideTheirShape();
    void sharedMasks();
    void unknownName();
    void sheet();
};

namespace {

// Ties a picture's name to its accessor function, so that a test can compare the two ways of
// reaching the same pixmap.
struct Accessor
{
    const char* name;
    const QPixmap& (*get)();
};

// clang-format off
#define QUILLMAR_ACCESSOR_ROW(n) Accessor{#n, &InterfacePictures::n},
// The catalogue macro expands the row once per picture; for SF_Right_Mask it yields
// {"SF_Right_Mask", &InterfacePictures::SF_Right_Mask}. Text and function come from one token and
// so cannot drift apart.
const Accessor Accessors[] = {QUILLMAR_INTERFACE_PICTURES(QUILLMAR_ACCESSOR_ROW)};
#undef QUILLMAR_ACCESSOR_ROW
// clang-format on

QStringList maskedNames()
{
    QStringList names;
    for (const QString& name : InterfacePictures::names()) {
        // An empty maskOf means that the picture has no mask.
        if (!InterfacePictures::maskOf(name).isEmpty()) {
            names.append(name);
        }
    }
    return names;
}

} // namespace

void TestPictures::catalogueShape()
{
    const QStringList names = InterfacePictures::names();
    QCOMPARE(names.size(), 128);
    // A set drops duplicates, so the same count here proves that the names are distinct.
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), 128);
    QCOMPARE(maskedNames().size(), 30);
    QSet<QString> masks;
    for (const QString& name : maskedNames()) {
        masks.insert(InterfacePictures::maskOf(name));
    }
    // Fewer masks than masked pictures, because some share one, as SF_Right and SF_Right_x do.
    QCOMPARE(masks.size(), 26);
    for (const QString& mask : masks) {
        QVERIFY2(names.contains(mask), qPrintable(mask));
        QVERIFY(!InterfacePictures::outlineOf(mask).isEmpty());
    }
}

void TestPictures::everyPicture_data()
{
    QTest::addColumn<QString>("name");
    for (const QString& name : InterfacePictures::names()) {
        QTest::newRow(qPrintable(name)) << name;
    }
}

void TestPictures::everyPicture()
{
    QFETCH(QString, name);
    const QPixmap& first = InterfacePictures::picture(name);
    QVERIFY(!first.isNull());
    QCOMPARE(first.deviceIndependentSize().toSize(), InterfacePictures::sizeOf(name));
    QCOMPARE(first.devicePixelRatio(), qApp->devicePixelRatio());
    // The factor 2 is the scale set in main: a picture of 16 by 16 must hold 32 by 32 pixels.
    QCOMPARE(first.size(), InterfacePictures::sizeOf(name) * 2);
    const QPixmap& second = InterfacePictures::picture(name);
    // Comparing addresses shows that the second lookup returns the same stored pixmap, not an
    // equal copy.
    QCOMPARE(&second, &first);
    // Nothing is a blank box: every picture has more than one colour.
    const QImage image = first.toImage();
    QSet<QRgb> colours;
    for (int y = 0; y < image.height() && colours.size() < 2; ++y) {
        for (int x = 0; x < image.width() && colours.size() < 2; ++x) {
            colours.insert(image.pixel(x, y));
        }
    }
    QVERIFY2(colours.size() > 1, qPrintable(name));
}

void TestPictures::accessorsMatchNames()
{
    QStringList accessorNames;
    for (const Accessor& accessor : Accessors) {
        accessorNames.append(QString::fromLatin1(accessor.name));
        QCOMPARE(&accessor.get(), &InterfacePictures::picture(QString::fromLatin1(accessor.name)));
        QCOMPARE(&accessor.get(), &accessor.get());
    }
    // Comparing lists rather than sets makes the order count as well as the content.
    QCOMPARE(accessorNames, InterfacePictures::names());
}

void TestPictures::maskedPicturesAreClearOutsideTheirShape_data()
{
    QTest::addColumn<QString>("name");
    for (const QString& name : maskedNames()) {
        QTest::newRow(qPrintable(name)) << name;
    }
}

void TestPictures::maskedPicturesAreClearOutsideTheirShape()
{
    QFETCH(QString, name);
    const QImage picture = InterfacePictures::picture(name).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage mask = InterfacePictures::picture(InterfacePictures::maskOf(name)).toImage();
    QVERIFY(picture.hasAlphaChannel());
    QVERIFY(!mask.hasAlphaChannel());
    // The loop reads both images at the same coordinates, so the sizes have to agree first.
    QCOMPARE(mask.size(), picture.size());
    int clear = 0;
    int solid = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const int alpha = qAlpha(picture.pixel(x, y));
            const int maskLevel = qGray(mask.pixel(x, y));
            clear += alpha == 0 ? 1 : 0;
            solid += alpha == 255 ? 1 : 0;
            // White in the mask is clear in the picture, black is solid.
            if (maskLevel == 255) {
                QCOMPARE(alpha, 0);
            }
            // Grey levels from 1 to 254 put no exact demand on the alpha, which leaves room for
            // smoothed edges.
            if (maskLevel == 0) {
                QCOMPARE(alpha, 255);
            }
        }
    }
    // Both counts must be above zero, since a mask of one flat level would pass the loop without
    // showing any shape.
    QVERIFY2(clear > 0 && solid > 0, qPrintable(name));
}

void TestPictures::sharedMasks()
{
    QCOMPARE(InterfacePictures::maskOf(QStringLiteral("SF_Right")), QStringLiteral("SF_Right_Mask"));
    QCOMPARE(InterfacePictures::maskOf(QStringLiteral("SF_Right_x")), QStringLiteral("SF_Right_Mask"));
    QCOMPARE(InterfacePictures::maskOf(QStringLiteral("SF_Left_w_24")), QStringLiteral("SF_Left_24_Mask"));
    QCOMPARE(&InterfacePictures::SF_Right_Mask(), &InterfacePictures::picture(QStringLiteral("SF_Right_Mask")));
}

void TestPictures::unknownName()
{
    // An unknown name gives a null pixmap and an invalid size instead of an error.
    QVERIFY(InterfacePictures::picture(QStringLiteral("no_such_picture")).isNull());
    QVERIFY(InterfacePictures::picture(QStringLiteral("FLAG_UP")).isNull());
    QVERIFY(!InterfacePictures::sizeOf(QStringLiteral("no_such_picture")).isValid());
}

// A sheet of every picture, kept beside the test program for a look.
void TestPictures::sheet()
{
    QWidget sheet;
    sheet.setAutoFillBackground(true);
    QPalette pal = sheet.palette();
    pal.setColor(QPalette::Window, QColor(214, 220, 228));
    sheet.setPalette(pal);
    auto* grid = new QGridLayout(&sheet);
    const QStringList names = InterfacePictures::names();
    const int columns = 8;
    for (int i = 0; i < names.size(); ++i) {
        auto* cell = new QWidget(&sheet);
        auto* layout = new QVBoxLayout(cell);
        layout->setContentsMargins(2, 2, 2, 2);
        auto* picture = new QLabel(cell);
        const QPixmap& pixmap = InterfacePictures::picture(names.at(i));
        picture->setPixmap(pixmap.width() > 300 ? pixmap.scaledToWidth(300 * 2, Qt::SmoothTransformation) : pixmap);
        picture->setAlignment(Qt::AlignCenter);
        auto* label = new QLabel(names.at(i), cell);
        QFont small = label->font();
        small.setPixelSize(9);
        label->setFont(small);
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(picture, 1);
        layout->addWidget(label);
        // Fills the grid row by row: index 10 goes to row 1, column 2.
        grid->addWidget(cell, i / columns, i % columns);
    }
    sheet.resize(sheet.sizeHint());
    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/pictures-sheet.png");
    QVERIFY(sheet.grab().save(path));
}

int main(int argc, char** argv)
{
    // Qt reads the variable while QApplication is being constructed, so it has to be set first.
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestPictures test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pictures.moc"
