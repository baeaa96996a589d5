/*
 * Drives a DateTimeControlDialog through its controls, found by object name, and checks what it
 * shows and what it hands back. Each dialog is given a fixed clock, so dates and seconds come out
 * the same whenever the tests run. init() makes a fresh main window for each data row; a typical
 * test then builds its dialog on the stack, may offer a date with handOver(), shows it with
 * open(), clicks, and reads OKBtnPressed() and selectedDateTime(). Functions ending in _data
 * supply the rows that their namesakes fetch.
 */
#include "core/ui/controls/MonthGrid.h"
#include "gui/ui/controls/TimeEditField.h"
#include "gui/ui/dialogs/DateTimeControlDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLocale>
#include <QScreen>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QToolButton>

namespace {

// A Friday, with seconds that are not zero: a result ending in :42 took its seconds from the
// clock, as the times handed over here have none.
const QDateTime Now(QDate(2026, 12, 18), QTime(15, 5, 42));

QDateTime fixedNow()
{
    return Now;
}

// Searches the whole tree below the dialog. A name without such a button gives null and leaves
// that name in the test's log.
QToolButton* button(QWidget* dialog, const QString& name)
{
    auto* found = dialog->findChild<QToolButton*>(name);
    if (!found) {
        qWarning("no button %s", qPrintable(name));
    }
    return found;
}

void click(QWidget* dialog, const char* name)
{
    QTest::mouseClick(button(dialog, QString::fromLatin1(name)), Qt::LeftButton);
}

QComboBox* popup(QWidget* dialog, const char* name)
{
    return dialog->findChild<QComboBox*>(QString::fromLatin1(name));
}

// The captions of the shown day buttons in cell order, the pressed button's
// name after a "*".
QString shownDays(QWidget* dialog)
{
    QStringList shown;
    for (int row = 1; row <= 6; ++row) {
        // Five full weeks and two cells of a sixth make 37, which is just enough: a month of 31
        // days from a Saturday starts in cell 7 and ends in cell 7 + 30 = 37.
        for (int column = 1; column <= (row < 6 ? 7 : 2); ++column) {
            const QString name = QStringLiteral("w%1d%2").arg(row).arg(column);
            const QToolButton* day = button(dialog, name);
            // isVisibleTo() tells whether the button would show once the dialog does, so this also
            // works before open().
            if (day->isVisibleTo(dialog)) {
                shown.append(day->isChecked() ? name + QLatin1Char('*') + day->text() : day->text());
            }
        }
    }
    return shown.join(QLatin1Char(' '));
}

QString days(int from, int to)
{
    QStringList numbers;
    for (int n = from; n <= to; ++n) {
        numbers.append(QString::number(n));
    }
    return numbers.join(QLatin1Char(' '));
}

} // namespace

class TestDateTimeControlDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void controlsPlaced();
    void popupsShowWholeNames_data();
    void popupsShowWholeNames();
    void monthGrid_data();
    void monthGrid();
    void backThenDoneKeepsTheOfferedTime();
    void cancelHandsBackNothing();
    void doneClampsTheDayToTheMonth();
    void clockTimeWithoutAnOfferedDate();
    void yearListGrows_data();
    void yearListGrows();
    void stepWithoutADateStartsFromToday();
    void escapeAndReturnPressNothing();
    void centring_data();
    void centring();
    void placedAtThePointer();

private:
    // Owned here and replaced for each test. The dialogs take it in their constructor and live on
    // the tests' stack, so they are gone before cleanup() deletes it.
    QWidget* m_mainWindow = nullptr;
};

// English is made the default locale because the tests compare month names such as "December",
// whatever the machine's language. The screen count is static and outlives a dialog, so it is
// reset here and again in cleanup().
void TestDateTimeControlDialog::init()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    m_mainWindow = new QWidget;
    m_mainWindow->setObjectName(QStringLiteral("MainWindow"));
    m_mainWindow->move(100, 50);
    m_mainWindow->resize(800, 600);
    CentredDialog::setAssumedScreenCount(0);
}

void TestDateTimeControlDialog::cleanup()
{
    delete m_mainWindow;
    m_mainWindow = nullptr;
    CentredDialog::setAssumedScreenCount(0);
}

void TestDateTimeControlDialog::controlsPlaced()
{
    DateTimeControlDialog dialog(m_mainWindow, m_mainWindow, fixedNow);
    QCOMPARE(dialog.size(), QSize(175, 238));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Date/Time"));
    QCOMPARE(dialog.anchor(), m_mainWindow);
    // The day cells are 22 pixels square but stand 21 apart, so neighbours share a line of pixels.
    // Hence w3d5 lies at 13 + 4 * 21 = 97 across and 52 + 2 * 21 = 94 down.
    struct Place
    {
        const char* name;
        QRect geometry;
    };
    // clang-format off
    const QList<Place> places {
        {"StaticText1", {13, 35, 22, 20}}, {"StaticText7", {139, 35, 22, 20}},
        {"w1d1", {13, 52, 22, 22}}, {"w3d5", {97, 94, 22, 22}}, {"w5d7", {139, 136, 22, 22}},
        {"w6d1", {13, 157, 22, 22}}, {"w6d2", {34, 157, 22, 22}},
        {"BackMonth", {34, 185, 30, 15}}, {"FwdMonth", {112, 185, 30, 15}},
        {"TodayBtn", {14, 207, 43, 20}}, {"CancelBtn", {67, 207, 43, 20}}, {"OKBtn", {120, 207, 43, 20}},
        {"StaticText8", {9, 294, 35, 20}},
    };
    // clang-format on
    for (const Place& place : places) {
        auto* control = dialog.findChild<QWidget*>(QString::fromLatin1(place.name));
        QVERIFY2(control, place.name);
        QCOMPARE(control->geometry(), place.geometry);
    }
    // The pop-ups share the top row between the window's margins.
    const QRect month = dialog.findChild<QComboBox*>(QStringLiteral("MonthPopup"))->geometry();
    const QRect year = dialog.findChild<QComboBox*>(QStringLiteral("YearPopup"))->geometry();
    QCOMPARE(month.topLeft(), QPoint(11, 11));
    QCOMPARE(month.height(), 20);
    QCOMPARE(year.top(), 11);
    QCOMPARE(year.height(), 20);
    // QRect::right() is the last pixel inside, left + width - 1. A value of 164 in a window 175
    // wide leaves ten pixels, 165 to 174, as the margin.
    QCOMPARE(year.right(), 164);
    QCOMPARE(year.left() - month.right() - 1, 4);
    auto* time = dialog.findChild<TimeEditField*>(QStringLiteral("TimeField"));
    QVERIFY(time);
    QCOMPARE(time->pos(), QPoint(64, 292)); // below the window's edge, never seen
    QVERIFY(!time->isVisibleTo(&dialog));
    QCOMPARE(button(&dialog, QStringLiteral("BackMonth"))->font().pointSize(), 12);
    QCOMPARE(button(&dialog, QStringLiteral("FwdMonth"))->font().pointSize(), 10);
    QCOMPARE(button(&dialog, QStringLiteral("OKBtn"))->text(), QStringLiteral("Done"));
    // Each caption stays clear of its button's edges, whatever the system
    // font, and the row keeps one text size.
    const QFont rowFont = button(&dialog, QStringLiteral("OKBtn"))->font();
    QVERIFY(rowFont.pointSizeF() <= 10);
    for (const char* name : { "TodayBtn", "CancelBtn", "OKBtn" }) {
        const QToolButton* command = button(&dialog, QString::fromLatin1(name));
        QVERIFY2(command->fontMetrics().horizontalAdvance(command->text()) <= command->width() - 4, name);
        QCOMPARE(command->font(), rowFont);
    }
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("StaticText1"))->text(), QStringLiteral("S"));
    QVERIFY(!dialog.OKBtnPressed());
    QVERIFY(!dialog.selectedDateTime().has_value());
}

void TestDateTimeControlDialog::popupsShowWholeNames_data()
{
    QTest::addColumn<QFont>("font");
    QTest::newRow("the desktop's font") << QApplication::font();
    QTest::newRow("a wide fixed-pitch font") << QFontDatabase::systemFont(QFontDatabase::FixedFont);
}

// Every month name and every year shows whole in its pop-up's text field,
// measured with the pop-up's own font, as the style lays the field out.
void TestDateTimeControlDialog::popupsShowWholeNames()
{
    QFETCH(QFont, font);
    const QFont before = QApplication::font();
    QApplication::setFont(font);
    DateTimeControlDialog dialog(m_mainWindow, m_mainWindow, fixedNow);
    // The font goes back as soon as the dialog is built and before the first check, since a
    // failing check returns from the function and would leave it set for the tests that follow.
    QApplication::setFont(before);
    for (const char* name : { "MonthPopup", "YearPopup" }) {
        auto* popup = dialog.findChild<QComboBox*>(QLatin1String(name));
        QVERIFY(popup);
        // Filled in by hand, as QComboBox::initStyleOption() is protected. The style works out
        // from it how much of the pop-up is left for text.
        QStyleOptionComboBox option;
        option.initFrom(popup);
        option.rect = popup->rect();
        option.frame = true;
        const QRect field
            = popup->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, popup);
        QVERIFY(popup->geometry().right() < dialog.width());
        for (int i = 0; i < popup->count(); ++i) {
            const int needed = popup->fontMetrics().horizontalAdvance(popup->itemText(i));
            QVERIFY2(needed <= field.width(),
                     qPrintable(QStringLiteral("%1: %2 needs %3 of %4")
                                    .arg(QLatin1String(name), popup->itemText(i))
                                    .arg(needed)
                                    .arg(field.width())));
        }
    }
}

// Day n stands in cell w + n - 1, where w is the weekday of the 1st with Sunday as 1. For 29
// February 2008, w is 6 for a Friday, which gives cell 34: the sixth of the fifth week, w5d6.
void TestDateTimeControlDialog::monthGrid_data()
{
    QTest::addColumn<QDate>("offered");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QDate>("done");
    // clang-format off
    QTest::newRow("February 2015 from a Sunday: cells 1 to 28")
        << QDate(2015, 2, 5) << days(1, 4) + " w1d5*5 " + days(6, 28) << QDate(2015, 2, 5);
    QTest::newRow("leap February 2008 from a Friday: cells 6 to 34")
        << QDate(2008, 2, 29) << days(1, 28) + " w5d6*29" << QDate(2008, 2, 29);
    QTest::newRow("January 2011 from a Saturday: 30 and 31 on w6d1 and w6d2")
        << QDate(2011, 1, 31) << days(1, 30) + " w6d2*31" << QDate(2011, 1, 31);
    QTest::newRow("September 2012, 30 days from a Saturday: w6d2 hidden")
        << QDate(2012, 9, 30) << days(1, 29) + " w6d1*30" << QDate(2012, 9, 30);
    QTest::newRow("January 2010 from a Friday: 31 on w6d1")
        << QDate(2010, 1, 1) << "w1d6*1 " + days(2, 31) << QDate(2010, 1, 1);
    // clang-format on
}

void TestDateTimeControlDialog::monthGrid()
{
    QFETCH(QDate, offered);
    QFETCH(QString, shown);
    QFETCH(QDate, done);
    DateTimeControlDialog dialog(m_mainWindow, m_mainWindow, fixedNow);
    // December 2026, laid out as the dialog is made, reaches to cell 33.
    QCOMPARE(shownDays(&dialog), days(1, 17) + " w3d6*18 " + days(19, 31));
    // Replaces the December layout, which used cells 3 to 33. For February 2015, cells 1 and 2
    // have to appear and 29 to 33 to go, so a button left over from before would show up in the
    // comparison.
    dialog.handOver(QDateTime(offered, QTime(10, 30)));
    QCOMPARE(shownDays(&dialog), shown);
    QCOMPARE(popup(&dialog, "MonthPopup")->currentIndex() + 1, offered.month());
    QCOMPARE(popup(&dialog, "YearPopup")->currentText(), QString::number(offered.year()));
    // The first shown cell is the weekday of the 1st, Sunday first.
    const QString first = MonthGrid::cellName(QDate(offered.year(), offered.month(), 1).dayOfWeek() % 7 + 1);
    // Qt numbers Monday 1 to Sunday 7, so % 7 + 1 turns Sunday into 7 % 7 + 1 = 1 and Saturday
    // into 6 % 7 + 1 = 7.
    QCOMPARE(button(&dialog, first)->text(), QStringLiteral("1"));
    dialog.open();
    click(&dialog, "OKBtn");
    QVERIFY(dialog.OKBtnPressed());
    QCOMPARE(dialog.selectedDateTime()->date(), done);
}

// Steps over a year's end, from 15 January 2025 to 15 December 2024. The hour and minute come from
// handOver(), the seconds from the clock.
void TestDateTimeControlDialog::backThenDoneKeepsTheOfferedTime()
{
    DateTimeControlDialog dialog(m_mainWindow, m_mainWindow, fixedNow);
    dialog.handOver(QDateTime(QDate(2025, 1, 15), QTime(10, 30)));
    QSignalSpy finished(&dialog, &QDialog::finished);
    dialog.open();
    click(&dialog, "BackMonth");
    QCOMPARE(popup(&dialog, "MonthPopup")->currentText(), QStringLiteral("December"));
    QCOMPARE(popup(&dialog, "YearPopup")->currentText(), QStringLiteral("2024"));
    // A step keeps the day handed over, the 15th, in bold to be seen.
    QCOMPARE(button(&dialog, QStringLiteral("w3d1"))->text(), QStringLiteral("15"));
    QVERIFY(button(&dialog, QStringLiteral("w3d1"))->isChecked());
    QVERIFY(button(&dialog, QStringLiteral("w3d1"))->font().bold());
    // December 2024 starts on a Sunday, so w3d4 is the 18th, the clock's day of the month: it must
    // not be the marked one.
    QVERIFY(!button(&dialog, QStringLiteral("w3d4"))->font().bold());
    click(&dialog, "OKBtn");
    QCOMPARE(finished.count(), 1);
    QVERIFY(dialog.OKBtnPressed());
    const QDateTime picked = *dialog.selectedDateTime();
    QCOMPARE(picked.date(), QDate(2024, 12, 15));
    QCOMPARE(picked.time(), QTime(10, 30, 42)); // the seconds are those of Done
    QVERIFY(!dialog.isVisible());
}

// Changes both day and month first, so that there is something to throw away, then leaves once by
// the button and once by closing the window. Both ways must end as a rejection without a chosen()
// signal.
void TestDateTimeControlDialog::cancelHandsBackNothing()
{
    for (const bool byCloseBox : { false, true }) {
        DateTimeControlDialog dialog(m_mainWindow, m_mainWindow, fixedNow);
        dialog.handOver(QDateTime(QDate(2025, 1, 15), QTime(10, 30)));
        QSignalSpy chosen(&dialog, &CalendarDialog::chosen);
        dialog.open();
        click(&dialog, "w2d2");
        click(&dialog, "FwdMonth");
        if (byCloseBox) {
            dialog.close();
        } else {
            click(&dialog, "CancelBtn");
        }
        QVERIFY(!dialog.isVisible());
        QVERIFY(!dialog.OKBtnPressed());
        QVERIFY(!dialog.selectedDateTime().has_value());
        QCOMPARE(chosen.count(), 0);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }
}

// Clock and offered date are both the 31st, so neither supplies a day that February 2026 has. No
// day button is pressed after the change, and Done falls back to the month's last day, the 28th,
// with the offered 16:45.
void TestDateTimeControlDialog::doneClampsTheDayToTheMonth()
{
    const QDateTime march31(QDate(2026, 3, 31), QTime(9, 0));
    DateTimeControlDialog dialog(m_mainWindow, m_mainWindow, [march31] { return march31; });
    dialog.handOver(QDateTime(QDate(2026, 3, 31), QTime(16, 45)));
    dialog.open();
    QComboBox* month = popup(&dialog, "MonthPopup");
    month->setFocus();
    QTest::keyClick(month, Qt::Key_Up); // February: today's 31st is not in it
    QCOMPARE(month->currentText(), QStringLiteral("February"));
    QVERIFY(!shownDays(&dialog).contains(QLatin1Char('*')));
    click(&dialog, "OKBtn");
    QCOMPARE(*dialog.selectedDateTime(), QDateTime(QDate(2026, 2, 28), QTime(16, 45)));
}

// Without handOver() the dialog starts from the clock. The time field reads 15:05 with no seconds,
// yet the result equals Now to the second.
void TestDateTimeControlDialog::clockTimeWithoutAnOfferedDate()
{
    DateTimeControlDialog dialog(m_mainWindow, m_mainWindow, fixedNow);
    dialog.open();
    QCOMPARE(dialog.findChild<TimeEditField*>(QStringLiteral("TimeField"))->GetFieldTime(), QTime(15, 5));
    click(&dialog, "OKBtn");
    QCOMPARE(*dialog.selectedDateTime(), Now);
}

// With the clock in 2026 the list spans 2006 to 2046, twenty years either way. It grows only at
// the end that needs it: offering 1990 moves the first entry and leaves 2046 the last.
void TestDateTimeControlDialog::yearListGrows_data()
{
    QTest::addColumn<QDate>("offered");
    QTest::addColumn<QString>("step"); // "<", ">" or none
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QDate>("done");
    // clang-format off
    QTest::newRow("an offered year 36 years back")
        << QDate(1990, 6, 3) << "" << "1990" << "2046" << QDate(1990, 6, 3);
    QTest::newRow("back from January of the first year")
        << QDate(2006, 1, 5) << "<" << "2005" << "2046" << QDate(2005, 12, 5);
    QTest::newRow("forward from December of the last year")
        << QDate(2046, 12, 5) << ">" << "2006" << "2047" << QDate(2047, 1, 5);
    // clang-format on
}

void TestDateTimeControlDialog::yearListGrows()
{
    QFETCH(QDate, offered);
    QFETCH(QString, step);
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(QDate, done);
    DateTimeControlDialog dialog(m_mainWindow, m_mainWindow, fixedNow);
    dialog.handOver(QDateTime(offered, QTime(8, 0)));
    dialog.open();
    if (!step.isEmpty()) {
        click(&dialog, step == QLatin1String("<") ? "BackMonth" : "FwdMonth");
    }
    QComboBox* year = popup(&dialog, "YearPopup");
    QCOMPARE(year->itemText(0), first);
    QCOMPARE(year->itemText(year->count() - 1), last);
    QCOMPARE(year->currentText(), QString::number(done.year()));
    click(&dialog, "OKBtn");
    QCOMPARE(dialog.selectedDateTime()->date(), done);
}

// The clock's 18 December 2026 takes the place of an offered date: one step forward keeps the 18th
// and carries into the next year.
void TestDateTimeControlDialog::stepWithoutADateStartsFromToday()
{
    DateTimeControlDialog dialog(m_mainWindow, m_mainWindow, fixedNow);
    dialog.open();
    click(&dialog, "FwdMonth");
    QCOMPARE(popup(&dialog, "MonthPopup")->currentText(), QStringLiteral("January"));
    QCOMPARE(popup(&dialog, "YearPopup")->currentText(), QStringLiteral("2027"));
    click(&dialog, "OKBtn");
    QCOMPARE(dialog.selectedDateTime()->date(), QDate(2027, 1, 18));
}

// A plain QDialog closes on Escape and presses its default button on Return. This one has to stay
// open through both, with no answer recorded.
void TestDateTimeControlDialog::escapeAndReturnPressNothing()
{
    DateTimeControlDialog dialog(m_mainWindow, m_mainWindow, fixedNow);
    dialog.open();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QTest::keyClick(&dialog, Qt::Key_Return);
    QVERIFY(dialog.isVisible());
    QVERIFY(!dialog.OKBtnPressed());
    click(&dialog, "CancelBtn");
}

void TestDateTimeControlDialog::centring_data()
{
    QTest::addColumn<int>("screens");
    QTest::addColumn<bool>("mainVisible");
    QTest::addColumn<QPoint>("place");
    // Centre on centre in whole pixels: 100 + 800 / 2 - 175 / 2 = 500 - 87 = 413, and 50 + 600 / 2
    // - 238 / 2 = 350 - 119 = 231.
    QTest::newRow("two screens: over the main window") << 2 << true << QPoint(413, 231);
    QTest::newRow("one screen moves nothing") << 1 << true << QPoint(20, 30);
    QTest::newRow("hidden main window moves nothing") << 2 << false << QPoint(20, 30);
}

void TestDateTimeControlDialog::centring()
{
    QFETCH(int, screens);
    QFETCH(bool, mainVisible);
    QFETCH(QPoint, place);
    // The main window's frame, as the window system places it, is 800 by 600.
    m_mainWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_mainWindow));
    // resize() sets the inside of the window, so the frame's extra is taken off first. With a
    // frame 10 wider and 30 higher, the inside becomes 790 by 570 and the whole 800 by 600.
    m_mainWindow->resize(QSize(800, 600) - (m_mainWindow->frameGeometry().size() - m_mainWindow->size()));
    QCOMPARE(m_mainWindow->frameGeometry(), QRect(100, 50, 800, 600));
    m_mainWindow->setVisible(mainVisible);
    CentredDialog::setAssumedScreenCount(screens);
    DateTimeControlDialog dialog(m_mainWindow, m_mainWindow, fixedNow);
    dialog.move(20, 30);
    dialog.open();
    QCOMPARE(dialog.pos(), place);
    click(&dialog, "CancelBtn");
}

// Uses the same setting that makes centring() move a dialog, two screens and a visible main
// window, so a position that stays shows that placeAtPointer() took precedence.
void TestDateTimeControlDialog::placedAtThePointer()
{
    m_mainWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_mainWindow));
    CentredDialog::setAssumedScreenCount(2);
    const QRect screen = m_mainWindow->screen()->availableGeometry();

    DateTimeControlDialog dialog(m_mainWindow, m_mainWindow, fixedNow);
    // The dialog is centred on the pointer: half of 175 by 238 in whole pixels is the (87, 119)
    // taken off below.
    dialog.placeAtPointer(screen.center());
    QCOMPARE(dialog.anchor(), nullptr);
    dialog.open();
    // The pointer's place stands: not moved over the main window.
    QCOMPARE(dialog.pos(), screen.center() - QPoint(87, 119));
    click(&dialog, "CancelBtn");

    DateTimeControlDialog nearCorner(m_mainWindow, m_mainWindow, fixedNow);
    // Centred here, the dialog would reach 84 pixels past the right edge and 115 past the bottom,
    // so it has to be pushed back inside.
    nearCorner.placeAtPointer(screen.bottomRight() - QPoint(3, 3));
    nearCorner.open();
    QVERIFY(screen.contains(nearCorner.frameGeometry()));
    click(&nearCorner, "CancelBtn");
}

QTEST_MAIN(TestDateTimeControlDialog)
#include "tst_datetimecontroldialog.moc"
