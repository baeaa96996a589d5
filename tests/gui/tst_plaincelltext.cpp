/*
 * Holds PlainCellText::draw to the result of the style's own item drawing, pixel for pixel. A data
 * row describes one cell; the test turns it into a style option, lets the style paint it on one
 * canvas and PlainCellText on an identical one, then compares the two. The drawnHere column says
 * whether draw should take the cell on or decline it by returning false, and a declined cell must
 * leave its canvas untouched.
 */
#include "gui/browser/PlainCellText.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionViewItem>
#include <QtTest>

#include <memory>

namespace {

// The one thing a data row changes beyond text, font, alignment and direction. It travels through
// the test data as an int and is cast back in the test.
enum class Extra
{
    None,
    Icon,
    CheckBox,
    Alternate,
    Selected,
    ElideLeft,
    ElideMiddle,
    ElideNone,
    Narrow
};

QStyleOptionViewItem cellOption(const QString& text, Qt::Alignment alignment, Qt::LayoutDirection direction)
{
    QStyleOptionViewItem option;
    // The cell sits off the origin and inside the 130 by 24 canvas, with 7 pixels free on its
    // right and 4 below, so drawing that ignores the cell's position or spills over its edge shows
    // in the comparison.
    option.rect = QRect(3, 2, 120, 18);
    option.font = QApplication::font();
    option.fontMetrics = QFontMetrics(option.font);
    option.text = text;
    option.features = QStyleOptionViewItem::HasDisplay;
    option.displayAlignment = alignment;
    option.textElideMode = Qt::ElideRight;
    option.decorationPosition = QStyleOptionViewItem::Left;
    option.direction = direction;
    option.state = QStyle::State_Enabled | QStyle::State_Active;
    option.palette = QApplication::palette();
    // A blue unlike the usual text colour reveals text drawn with some other pen. Without a colour
    // group, setColor covers active, inactive and disabled alike, so the disabled cell carries it
    // too.
    option.palette.setColor(QPalette::Text, QColor(0x20, 0x40, 0xA0));
    return option;
}

QImage canvas()
{
    QImage image(130, 24, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

} // namespace

class TestPlainCellText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void drawsAsTheStyle_data();
    void drawsAsTheStyle();
};

void TestPlainCellText::drawsAsTheStyle_data()
{
    QTest::addColumn<QString>("styleName");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<bool>("rightToLeft");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("extra");
    // The value draw must return for the row.
    QTest::addColumn<bool>("drawnHere");

    const int left = int(Qt::AlignLeft | Qt::AlignVCenter);
    const int none = int(Extra::None);
    QTest::newRow("short title") << "Fusion"
                                 << "Garden plans" << false << left << false << true << none << true;
    QTest::newRow("bold") << "Fusion"
                          << "Garden plans" << true << left << false << true << none << true;
    QTest::newRow("date on the right") << "Fusion"
                                       << "12/03/2024" << false << int(Qt::AlignRight | Qt::AlignVCenter) << false
                                       << true << none << true;
    QTest::newRow("at the top") << "Fusion"
                                << "Work" << false << int(Qt::AlignLeft | Qt::AlignTop) << false << true << none
                                << true;
    QTest::newRow("at the bottom on the right")
        << "Fusion"
        << "Work" << false << int(Qt::AlignRight | Qt::AlignBottom) << false << true << none << true;
    // Centred text is declined, although left and right alignment are handled.
    QTest::newRow("centred: left to the style")
        << "Fusion"
        << "Work" << false << int(Qt::AlignCenter) << false << true << none << false;
    QTest::newRow("right to left") << "Fusion" << QString::fromUtf8("\u05D2\u05D9\u05E0\u05D4") << false << left << true
                                   << true << none << true;
    QTest::newRow("accents and emoji") << "Fusion" << QString::fromUtf8("Caf\u00E9 \U0001F600 r\u00E9sum\u00E9")
                                       << false << left << false << true << none << true;
    QTest::newRow("disabled") << "Fusion"
                              << "Garden plans" << false << left << false << false << none << true;
    // An empty text counts as handled: draw must return true even though there are no letters to
    // paint.
    QTest::newRow("empty") << "Fusion"
                           << "" << false << left << false << true << none << true;
    const QString tooWide = QStringLiteral("A title far too long to fit in the narrow column of the table");
    QTest::newRow("too wide") << "Fusion" << tooWide << false << left << false << true << none << true;
    QTest::newRow("too wide, bold on the right")
        << "Fusion" << tooWide << true << int(Qt::AlignRight | Qt::AlignVCenter) << false << true << none << true;
    QTest::newRow("too wide, elided on the left")
        << "Fusion" << tooWide << false << left << false << true << int(Extra::ElideLeft) << true;
    QTest::newRow("too wide, elided in the middle")
        << "Fusion" << tooWide << false << left << false << true << int(Extra::ElideMiddle) << true;
    QTest::newRow("too wide, not elided")
        << "Fusion" << tooWide << false << left << false << true << int(Extra::ElideNone) << true;
    // 12 letters, a space and 30 more letters, so the one space comes early in a text that has to
    // be shortened.
    QTest::newRow("too wide, right to left")
        << "Fusion" << QString(12, QChar(0x05D2)) + QStringLiteral(" ") + QString(30, QChar(0x05D9)) << false << left
        << true << true << none << true;
    QTest::newRow("narrower than the ellipsis")
        << "Fusion" << tooWide << false << left << false << true << int(Extra::Narrow) << true;
    // In Qt the character 0x9C separates alternative texts from which one is picked by width; such
    // a text is declined.
    QTest::newRow("lengths to choose from") << "Fusion" << QString(QStringLiteral("Long title") + QChar(0x9C) + "Short")
                                            << false << left << false << true << none << false;
    // A line separator makes the text more than one line, which is also declined.
    QTest::newRow("two lines") << "Fusion" << QString(QStringLiteral("First") + QChar::LineSeparator + "second")
                               << false << left << false << true << none << false;
    // From here to the selected row, the cell needs more than its text painted, so draw has to
    // decline.
    QTest::newRow("icon") << "Fusion"
                          << "Garden" << false << left << false << true << int(Extra::Icon) << false;
    QTest::newRow("check box") << "Fusion"
                               << "Garden" << false << left << false << true << int(Extra::CheckBox) << false;
    QTest::newRow("alternate row") << "Fusion"
                                   << "Garden" << false << left << false << true << int(Extra::Alternate) << false;
    QTest::newRow("selected") << "Fusion"
                              << "Garden" << false << left << false << true << int(Extra::Selected) << false;
    // The same cell as the short title, which Fusion has drawn here; the style alone makes the
    // difference.
    QTest::newRow("another style") << "Windows"
                                   << "Garden plans" << false << left << false << true << none << false;
}

void TestPlainCellText::drawsAsTheStyle()
{
    QFETCH(QString, styleName);
    QFETCH(QString, text);
    QFETCH(bool, bold);
    QFETCH(int, alignment);
    QFETCH(bool, rightToLeft);
    QFETCH(bool, enabled);
    QFETCH(int, extra);
    QFETCH(bool, drawnHere);

    // The factory hands over ownership and returns null for a style it does not know.
    const std::unique_ptr<QStyle> style(QStyleFactory::create(styleName));
    QVERIFY(style);
    QStyleOptionViewItem option
        = cellOption(text, Qt::Alignment(alignment), rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    option.font.setBold(bold);
    // cellOption measured the plain font, so the metrics must be taken again once bold is set, or
    // the widths used for eliding would belong to another font.
    option.fontMetrics = QFontMetrics(option.font);
    if (!enabled) {
        option.state &= ~QStyle::State_Enabled;
    }
    switch (Extra(extra)) {
    case Extra::None:
        break;
    case Extra::Icon: {
        QPixmap square(12, 12);
        square.fill(Qt::red);
        option.icon = QIcon(square);
        option.decorationSize = QSize(12, 12);
        // The icon counts only with its feature flag set; the check box below needs its own flag
        // in the same way.
        option.features |= QStyleOptionViewItem::HasDecoration;
        break;
    }
    case Extra::CheckBox:
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        option.checkState = Qt::Checked;
        break;
    case Extra::Alternate:
        option.features |= QStyleOptionViewItem::Alternate;
        break;
    case Extra::Selected:
        option.state |= QStyle::State_Selected;
        break;
    case Extra::ElideLeft:
        option.textElideMode = Qt::ElideLeft;
        break;
    case Extra::ElideMiddle:
        option.textElideMode = Qt::ElideMiddle;
        break;
    case Extra::ElideNone:
        option.textElideMode = Qt::ElideNone;
        break;
    case Extra::Narrow:
        // Cuts the cell from 120 pixels to 7, too little even for the ellipsis.
        option.rect.setWidth(7);
        break;
    }

    QImage byStyle = canvas();
    {
        // The inner block ends the painter before the image is read; the second canvas is treated
        // the same way.
        QPainter painter(&byStyle);
        style->drawControl(QStyle::CE_ItemViewItem, &option, &painter, nullptr);
    }
    QImage byLayout = canvas();
    bool drew = false;
    {
        QPainter painter(&byLayout);
        drew = PlainCellText::draw(&painter, option, style.get());
    }
    QCOMPARE(drew, drawnHere);
    if (drew) {
        QCOMPARE(byLayout, byStyle);
    } else {
        // Declining must happen before anything is painted, so that the style can still draw the
        // cell from scratch.
        QCOMPARE(byLayout, canvas());
    }
}

QTEST_MAIN(TestPlainCellText)
#include "tst_plaincelltext.moc"
