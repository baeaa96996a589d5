#include "core/browser/DateColumnWidth.h"
#include "support/NoteWindowsStart.h"
#include "support/OffscreenScreen.h"

#include <QHeaderView>
#include <QStyle>

// The details table's Date column shows every date whole at every width the
// window takes, maximised included; the Note column takes the rest.
class TestDetailsColumns : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void datesShowWhole_data();
    void datesShowWhole();
};

namespace {

enum class Change
{
    Maximise,
    NarrowestWindow,
    StoredNarrow,
    StoredWide,
    DraggedNarrower,
    BiggerFont,
};

// Whether a text fits a cell of the table as its style draws it: between the
// margins the style keeps, in the bold of a focused list.
bool fits(QTreeView* table, const QString& text, int width)
{
    QFont font = table->font();
    font.setBold(true);
    const int margin = table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1;
    return QFontMetrics(font).horizontalAdvance(text) <= width - 2 * margin;
}

// The user drags the right edge of a heading by dx pixels.
void dragHeadingEdge(QHeaderView* header, int column, int dx)
{
    const int edge = header->sectionViewportPosition(column) + header->sectionSize(column) - 1;
    const QPoint from(edge, header->height() / 2);
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, from);
    for (int step = 1; step <= 4; ++step) {
        QTest::mouseMove(header->viewport(), from + QPoint(dx * step / 4, 0));
    }
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, from + QPoint(dx, 0));
}

} // namespace

Q_DECLARE_METATYPE(Change)

void TestDetailsColumns::datesShowWhole_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<int>("storedDate"); // the stored width of the Date column, 0 for none

    QTest::newRow("maximised") << Change::Maximise << 0;
    QTest::newRow("the narrowest window") << Change::NarrowestWindow << 0;
    QTest::newRow("a stored width below the dates, raised when read") << Change::StoredNarrow << 40;
    QTest::newRow("a stored width wider than the dates stays") << Change::StoredWide << 160;
    QTest::newRow("dragged narrower than the dates") << Change::DraggedNarrower << 0;
    QTest::newRow("a bigger font") << Change::BiggerFont << 0;
}

void TestDetailsColumns::datesShowWhole()
{
    QFETCH(Change, change);
    QFETCH(int, storedDate);

    NoteWindowsStart s;
    QVERIFY(s.start());
    QTreeView* table = s.details();
    QHeaderView* header = table->header();
    const int date = DetailsColumn::Date;
    if (storedDate > 0) {
        s.app().DetailsTableColumnWidths = { 20, 0, 20, storedDate, 350, 75, 75, 0, 0, 0, 0, 0, 0, 0, 0, 0 };
        // The next fill reads the stored widths.
        s.showAll(0);
        s.showAll();
    }
    switch (change) {
    case Change::Maximise:
        s.main->showMaximized();
        QTRY_COMPARE(s.main->frameGeometry().width(), QGuiApplication::primaryScreen()->availableGeometry().width());
        break;
    case Change::NarrowestWindow:
        s.main->resizeContent(QSize(780, 560));
        QTRY_COMPARE(s.main->centralWidget()->width(), 780);
        break;
    case Change::DraggedNarrower:
        dragHeadingEdge(header, date, -60);
        break;
    case Change::BiggerFont: {
        QFont font = table->font();
        font.setPixelSize(20);
        table->setFont(font);
        break;
    }
    case Change::StoredNarrow:
    case Change::StoredWide:
        break;
    }

    // Any date the column can show fits, as do the ones it shows now.
    QFont bold = table->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const int widest
        = DateColumnWidth::widestDate([&metrics](const QString& text) { return metrics.horizontalAdvance(text); });
    const int width = header->sectionSize(date);
    const int margin = table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1;
    QVERIFY2(widest <= width - 2 * margin, qPrintable(QStringLiteral("%1 in %2").arg(widest).arg(width)));
    QVERIFY(table->model()->rowCount() > 0);
    for (int row = 0; row < table->model()->rowCount(); ++row) {
        const QString text = table->model()->index(row, date).data().toString();
        QVERIFY2(fits(table, text, width), qPrintable(text));
    }
    // The stored width follows what is shown; a wider one is kept as it was.
    QCOMPARE(s.app().DetailsTableColumnWidths.value(date), width);
    if (change == Change::StoredWide) {
        QCOMPARE(width, storedDate);
    }
    // The Note column takes what the others leave.
    int others = 0;
    for (int column = 0; column < header->count(); ++column) {
        if (column != DetailsColumn::Note && !header->isSectionHidden(column)) {
            others += header->sectionSize(column);
        }
    }
    QCOMPARE(header->sectionSize(DetailsColumn::Note),
             std::max(header->minimumSectionSize(), header->viewport()->width() - others));
}

QUILLMAR_TEST_MAIN_ON_SCREEN(TestDetailsColumns, 1280, 800)
#include "tst_detailscolumns.moc"
