#include "core/ui/controls/TopStripGeometry.h"
#include "gui/ui/controls/QuillmarControls.h"
#include "support/NoteWindowsStart.h"
#include "support/OffscreenScreen.h"

#include <QLineEdit>
#include <QWindow>

#include <algorithm>

// The search field at every width the main window allows: its text box is
// at least 120 pixels wide, keeps the design's place where that rule gives
// so much, and takes what the user types into it.
class TestSearchFieldRoom : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void typedTextReachesTheField_data();
    void typedTextReachesTheField();
};

void TestSearchFieldRoom::typedTextReachesTheField_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("designRule"); // the design's rule gives the text box 120 or more

    QTest::newRow("780: the narrowest window, the arrows give way") << 780 << false;
    QTest::newRow("785: the first run's width") << 785 << false;
    QTest::newRow("900: the buttons close up") << 900 << false;
    QTest::newRow("1280: the whole screen, the design's place") << 1280 << true;
}

void TestSearchFieldRoom::typedTextReachesTheField()
{
    QFETCH(int, width);
    QFETCH(bool, designRule);

    NoteWindowsStart s;
    QVERIFY(s.start());
    s.main->resizeContent(QSize(width, 560));
    QTRY_COMPARE(s.main->centralWidget()->width(), width);
    QuillmarControls* strip = s.main->controls().TopControls;
    QLineEdit* field = strip->searchField();
    const int stripWidth = strip->width();
    QTRY_COMPARE(field->geometry(), TopStripGeometry::searchField(stripWidth).inner);
    QVERIFY(field->isVisible());
    QVERIFY2(field->width() >= 120, qPrintable(QString::number(field->width())));
    // The design's rule stands wherever it leaves the text box 120 wide.
    const int designLeft = std::max(stripWidth * 3 / 5, 418);
    const int designWidth = stripWidth - designLeft - 79;
    QCOMPARE(designWidth >= 120, designRule);
    if (designRule) {
        QCOMPARE(field->geometry(), QRect(designLeft + 30, 30, designWidth, 15));
    }
    // A click in the middle of the drawn field, as the user sees it, then keys
    // to the window: they reach the field, not the details table's type-ahead.
    BrowserClicks::clickRow(s.details(), s.rowOf(QStringLiteral("Alpha")));
    const QRect band = TopStripGeometry::searchField(stripWidth).middle;
    QTest::mouseClick(s.main->windowHandle(), Qt::LeftButton, {}, strip->mapTo(s.main, band.center()));
    QTRY_COMPARE(QApplication::focusWidget(), field);
    for (const char key : QByteArrayLiteral("beta")) {
        QTest::keyClick(s.main->windowHandle(), key);
    }
    QCOMPARE(field->text(), QStringLiteral("beta"));
    QVERIFY(field->fontMetrics().horizontalAdvance(field->text()) < field->width());
    QCOMPARE(s.details()->currentIndex().row(), s.rowOf(QStringLiteral("Alpha")));
}

QUILLMAR_TEST_MAIN_ON_SCREEN(TestSearchFieldRoom, 1280, 800)
#include "tst_searchfieldroom.moc"
