/*
 * Types into the date and time fields and clicks through the calendar sheet, then compares the
 * texts, selections, signals and dates that result. The fields are children of a window made
 * afresh for each test, and their inner line edit receives the keys. The sheet is built with
 * fixedNow() as its clock, so today's date and time are known. Its tests mostly follow one order:
 * handOver() a date, open() the sheet, press its buttons, then read chosen() or
 * selectedDateTime().
 */
#include "gui/ui/controls/CalendarSheet.h"
#include "gui/ui/controls/DateEditField.h"
#include "gui/ui/controls/DateTimeControl.h"
#include "gui/ui/controls/TimeEditField.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

// The present for all sheets here. Tests rely on its parts: the year and month for Today, the 18th
// when no date is handed over, and 15:05:42 as the time of a picked day.
const QDateTime Now(QDate(2026, 12, 18), QTime(15, 5, 42));

QDateTime fixedNow()
{
    return Now;
}

// Looks a button up by object name. A missing one is named in the log before the null pointer goes
// back to the caller, which helps to tell a renamed button from a wrong state.
QToolButton* button(QWidget* sheet, const QString& name)
{
    auto* found = sheet->findChild<QToolButton*>(name);
    if (!found) {
        qWarning("no button %s", qPrintable(name));
    }
    return found;
}

} // namespace

class TestDateTimeControl : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void typingADueDate();
    void impossibleDateIsReportedInvalid();
    void backspaceAndCodeSetTexts();
    void tabStaysInTheField();
    void aTwoDigitYearIsTakenWhenLeft_data();
    void aTwoDigitYearIsTakenWhenLeft();
    void timeFieldTyping();

    void sheetControlsPlaced();
    void pickADayAndDone();
    void cancelChangesNothing();
    void monthStepsAndPopups();
    void escapeAndReturnPressNothing();
    void timeFieldOutOfTheTabChain();
    void mondayFirstGrid();
    void openerGoesOnAtFinished();

private:
    // Parent of the fields and sheets under test. Fields made with new are deleted with it in
    // cleanup(), so tests do not delete them.
    QWidget* m_window = nullptr;
};

void TestDateTimeControl::init()
{
    // The sheet's weekday order follows the default locale, so it is pinned here and the results
    // do not depend on the machine's settings.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    m_window = new QWidget;
    m_window->setObjectName(QStringLiteral("NoteWindow"));
    m_window->resize(400, 300);
    m_window->show();
    // The window has to be on screen before a test gives focus to a field in it, as keyboard focus
    // goes to shown windows only.
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestDateTimeControl::cleanup()
{
    delete m_window;
    m_window = nullptr;
    // mondayFirstGrid() switches to German. Resetting it here works even when that test stops at a
    // failed check.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestDateTimeControl::typingADueDate()
{
    auto* field = new DateEditField(m_window);
    field->setObjectName(QStringLiteral("ToDoDueDate"));
    field->setGeometry(10, 10, 90, 40);
    // A child added to a window that is already shown stays hidden until it is shown itself.
    field->show();
    // An empty text is no error: the field shows its placeholder letters, one group for each of
    // month, day and year.
    field->SetFieldFromString(QString());
    QCOMPARE(field->text(), QStringLiteral("mm/dd/yyyy"));
    QSignalSpy changed(field, &DateEditField::TextChanged);
    QSignalSpy keys(field, &DateEditField::KeyDownByUser);
    QLineEdit* inner = m_window->findChild<QLineEdit*>(QStringLiteral("DateField"));
    QVERIFY(inner);
    inner->setFocus(Qt::TabFocusReason);
    QCOMPARE(inner->selectionStart(), 0);

    // One digit is enough for a month or day if the segment is then left: 3 and Tab give "03", 7
    // and Right give "07". With the four digits of the year that makes 1 + 1 + 1 + 1 + 4 = 8 keys.
    QTest::keyClick(inner, Qt::Key_3);
    QTest::keyClick(inner, Qt::Key_Tab);
    QTest::keyClick(inner, Qt::Key_7);
    QTest::keyClick(inner, Qt::Key_Right);
    QTest::keyClicks(inner, QStringLiteral("2009"));

    QCOMPARE(field->text(), QStringLiteral("03/07/2009"));
    QCOMPARE(keys.count(), 8);
    // The typed characters, and Tab and the arrow where they complete a segment.
    QCOMPARE(changed.count(), 8);
    // The signal carries the whole text first and the date it stands for second.
    QCOMPARE(changed.last().at(0).toString(), QStringLiteral("03/07/2009"));
    QCOMPARE(changed.last().at(1).toDate(), QDate(2009, 3, 7));
    QCOMPARE(field->GetFieldDate(), QDate(2009, 3, 7));
    QCOMPARE(inner->selectedText(), QStringLiteral("2009"));
    // The whole date shows in the field's 90 pixels.
    QCOMPARE(inner->geometry(), QRect(4, 4, 82, 20));
    // The inner field is 90 - 2 * 4 = 82 pixels wide. Taking off 4 more leaves 78 for the ten
    // characters of a full date.
    QVERIFY(inner->fontMetrics().horizontalAdvance(field->text()) <= inner->width() - 4);
}

void TestDateTimeControl::impossibleDateIsReportedInvalid()
{
    auto* field = new DateEditField(m_window);
    field->show();
    field->SetFieldFromString(QStringLiteral("02/28/2008"));
    QSignalSpy changed(field, &DateEditField::TextChanged);
    QLineEdit* inner = field->DateField();
    inner->setFocus(Qt::OtherFocusReason);
    // In "02/28/2008" the month is at 0 and 1, the day at 3 and 4, and the year from 6 to 9. The
    // positions used in the tests below follow from this.
    inner->setCursorPosition(4); // a click into the day selects it whole
    QCOMPARE(inner->selectedText(), QStringLiteral("28"));
    // The first digit replaces the selected day and the second completes it, giving two reports.
    // 2008 is a leap year, but February still ends on the 29th, so the text is kept as typed and
    // the date that goes with it is invalid.
    QTest::keyClick(inner, Qt::Key_3);
    QTest::keyClick(inner, Qt::Key_0);
    QCOMPARE(field->text(), QStringLiteral("02/30/2008"));
    QCOMPARE(changed.count(), 2);
    QVERIFY(!changed.last().at(1).toDate().isValid());
}

void TestDateTimeControl::backspaceAndCodeSetTexts()
{
    auto* field = new DateEditField(m_window);
    field->show();
    field->SetFieldFromDate(QDate(2009, 3, 7));
    QLineEdit* inner = field->DateField();
    inner->setFocus(Qt::OtherFocusReason);
    inner->setCursorPosition(8);
    QCOMPARE(inner->selectedText(), QStringLiteral("2009"));
    QSignalSpy changed(field, &DateEditField::TextChanged);
    // One Backspace clears the whole selected segment and not just its last digit. The placeholder
    // comes back, the change is reported once, and the field no longer has a date.
    QTest::keyClick(inner, Qt::Key_Backspace);
    QCOMPARE(field->text(), QStringLiteral("03/07/yyyy"));
    QCOMPARE(changed.count(), 1);
    QVERIFY(!field->GetFieldDate().isValid());

    // A key that changes nothing leaves nothing pending: a text set by code
    // afterwards is shown as set and reported to nobody.
    QTest::keyClick(inner, Qt::Key_Up);
    // Setting the date replaces all the text but keeps the selected segment, so the user's place
    // in the year is not lost.
    field->SetFieldFromDate(QDate(2010, 11, 25));
    QCOMPARE(field->text(), QStringLiteral("11/25/2010"));
    QCOMPARE(inner->selectedText(), QStringLiteral("2010"));
    QCOMPARE(changed.count(), 1);
}

void TestDateTimeControl::tabStaysInTheField()
{
    auto* field = new DateEditField(m_window);
    // Gives Tab somewhere else to go. Without a second field the focus would stay put whatever the
    // date field did with the key.
    auto* other = new QLineEdit(m_window);
    field->show();
    other->show();
    field->SetFieldFromDate(QDate(2009, 3, 7));
    QLineEdit* inner = field->DateField();
    inner->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(inner->hasFocus());
    // Focus by Tab starts on the month, so three Tabs select the day, the year, and the month
    // again. Shift+Tab from there wraps the other way, to the year.
    const QStringList selected { QStringLiteral("07"), QStringLiteral("2009"), QStringLiteral("03") };
    for (const QString& segment : selected) {
        QTest::keyClick(inner, Qt::Key_Tab);
        QVERIFY(inner->hasFocus());
        QCOMPARE(inner->selectedText(), segment);
    }
    QTest::keyClick(inner, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(inner->selectedText(), QStringLiteral("2009"));
}

void TestDateTimeControl::aTwoDigitYearIsTakenWhenLeft_data()
{
    QTest::addColumn<QString>("leave"); // how the year is left
    QTest::addColumn<QString>("selected"); // the segment selected after, while the field has the focus
    QTest::newRow("Tab") << "tab"
                         << "03";
    QTest::newRow("a click on the day") << "click"
                                        << "16";
    // Nothing is expected to be selected here; the empty text makes the test skip that comparison.
    QTest::newRow("the focus moved to another field") << "focus"
                                                      << "";
}

// "27" typed over the year 2024 is 2027, however the year is left, and is
// reported as the user's edit with its date.
void TestDateTimeControl::aTwoDigitYearIsTakenWhenLeft()
{
    QFETCH(QString, leave);
    QFETCH(QString, selected);
    auto* field = new DateEditField(m_window);
    auto* other = new QLineEdit(m_window);
    other->move(10, 100);
    field->show();
    other->show();
    field->SetFieldFromDate(QDate(2024, 3, 16));
    QLineEdit* inner = field->DateField();
    inner->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(inner->hasFocus());
    inner->setCursorPosition(8);
    QCOMPARE(inner->selectedText(), QStringLiteral("2024"));
    QSignalSpy changed(field, &DateEditField::TextChanged);
    // Digits enter the year from the right, so after two of them the first two places still show
    // placeholder letters.
    QTest::keyClicks(inner, QStringLiteral("27"));
    QCOMPARE(field->text(), QStringLiteral("03/16/yy27"));

    if (leave == QLatin1String("tab")) {
        QTest::keyClick(inner, Qt::Key_Tab);
    } else if (leave == QLatin1String("click")) {
        // Moving the cursor into the day stands for the click, since the field reacts to the
        // cursor's position.
        inner->setCursorPosition(4);
    } else {
        other->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(other->hasFocus());
    }

    QCOMPARE(field->text(), QStringLiteral("03/16/2027"));
    QCOMPARE(field->GetFieldDate(), QDate(2027, 3, 16));
    // Two reports come from the digits 2 and 7, and the third from filling the year up to 2027 as
    // it is left. A listener that ignored the last one would be left without a valid date.
    QCOMPARE(changed.count(), 3);
    QCOMPARE(changed.last().at(1).toDate(), QDate(2027, 3, 16));
    QVERIFY(!field->showRefusal());
    if (!selected.isEmpty()) {
        QCOMPARE(inner->selectedText(), selected);
    }
}

void TestDateTimeControl::timeFieldTyping()
{
    auto* field = new TimeEditField(m_window);
    field->show();
    // Single digits are padded when set by code as well. 9:05 PM is read back as 21:05, so the
    // half of the day is part of the value.
    field->SetFieldFromString(QStringLiteral("9:5 PM"));
    QCOMPARE(field->text(), QStringLiteral("09:05 PM"));
    QCOMPARE(field->GetFieldTime(), QTime(21, 5));
    QLineEdit* inner = field->DateField();
    inner->setFocus(Qt::OtherFocusReason);
    // In "09:05 PM" the hours are at 0 and 1, the minutes at 3 and 4, and AM or PM at 6 and 7. The
    // letter A alone switches the last segment, and Left then steps back to the minutes.
    inner->setCursorPosition(7);
    QTest::keyClick(inner, Qt::Key_A);
    QCOMPARE(field->text(), QStringLiteral("09:05 AM"));
    QTest::keyClick(inner, Qt::Key_Left);
    QTest::keyClicks(inner, QStringLiteral("30"));
    QCOMPARE(field->text(), QStringLiteral("09:30 AM"));
    QCOMPARE(field->GetFieldTime(), QTime(9, 30));
}

void TestDateTimeControl::sheetControlsPlaced()
{
    // The sheet is a local with a parent. It is destroyed when the test returns, before cleanup()
    // deletes the window, so it is not deleted twice. It is not opened here: the places checked
    // are those the constructor sets.
    DateTimeControl sheet(m_window, fixedNow);
    QCOMPARE(sheet.size(), QSize(175, 238));
    QCOMPARE(sheet.windowTitle(), QStringLiteral("Date/Time"));
    QCOMPARE(sheet.windowModality(), Qt::WindowModal);
    // Day buttons are named by row and column and lie 21 pixels apart from (14, 55). For w3d5 that
    // is x = 14 + 4 * 21 = 98 and y = 55 + 2 * 21 = 97. At 22 pixels wide, neighbours share one
    // pixel of border.
    struct Place
    {
        const char* name;
        QRect geometry;
    };
    // clang-format off
    const QList<Place> places {
        {"w1d1", {14, 55, 22, 22}}, {"w3d5", {98, 97, 22, 22}}, {"w5d7", {140, 139, 22, 22}},
        {"w6d1", {14, 160, 22, 22}}, {"w6d2", {35, 160, 22, 22}},
        {"StaticText1", {14, 38, 22, 20}}, {"StaticText7", {140, 38, 22, 20}},
        {"OKBtn", {120, 207, 43, 20}}, {"CancelBtn", {67, 207, 43, 20}}, {"TodayBtn", {14, 207, 43, 20}},
        {"BackMonth", {34, 185, 30, 15}}, {"FwdMonth", {112, 185, 30, 15}},
        {"StaticText8", {9, 276, 35, 20}},
    };
    // clang-format on
    for (const Place& place : places) {
        auto* control = sheet.findChild<QWidget*>(QString::fromLatin1(place.name));
        QVERIFY2(control, place.name);
        QCOMPARE(control->geometry(), place.geometry);
    }
    // The pop-ups share the top row between the margins, as wide as their names need.
    const QRect month = sheet.findChild<QWidget*>(QStringLiteral("MonthPopup"))->geometry();
    // QRect::right() is the last column inside the rectangle, not the one after it. That is why 1
    // is taken off below to get the true gap of 4 pixels between the pop-ups.
    const QRect year = sheet.findChild<QWidget*>(QStringLiteral("YearPopup"))->geometry();
    QCOMPARE(month.topLeft(), QPoint(11, 11));
    QCOMPARE(year.right(), 164);
    QCOMPARE(year.left() - month.right() - 1, 4);
    QCOMPARE(month.height(), 20);
    QCOMPARE(year.height(), 20);
    int days = 0;
    // 37 buttons are enough for any month: at most 6 empty places before the first day, plus 31
    // days. That is five full rows and two more. They take no focus, so Tab does not stop at them.
    for (auto* day : sheet.findChildren<QToolButton*>(QRegularExpression(QStringLiteral("^w\\dd\\d$")))) {
        QVERIFY(day->isCheckable());
        QCOMPARE(day->focusPolicy(), Qt::NoFocus);
        ++days;
    }
    QCOMPARE(days, 37);
    auto* time = sheet.findChild<TimeEditField*>(QStringLiteral("TimeField"));
    QVERIFY(time);
    // isVisibleTo() tells whether the field would show if the sheet did. Plain isVisible() would
    // be false for all children of a sheet not yet opened and prove nothing.
    QVERIFY(time->y() >= sheet.height());
    // Below the edge and hidden: nothing is shown past the sheet.
    QVERIFY(!time->isVisibleTo(&sheet));
    QVERIFY(!sheet.findChild<QWidget*>(QStringLiteral("StaticText8"))->isVisibleTo(&sheet));
    QCOMPARE(button(&sheet, QStringLiteral("OKBtn"))->text(), QStringLiteral("Done"));
    QCOMPARE(button(&sheet, QStringLiteral("BackMonth"))->font().pointSize(), 12);
}

void TestDateTimeControl::pickADayAndDone()
{
    DateTimeControl sheet(m_window, fixedNow);
    // The date is handed over before the sheet opens, so the grid is already on its month when it
    // appears. The 7th is the Saturday of the first row, hence w1d7, and the 31st is at 4 * 7 + 3,
    // hence w5d3.
    sheet.handOver(QDateTime(QDate(2009, 3, 7), QTime(8, 0)));
    sheet.open();
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    QCOMPARE(sheet.findChild<QComboBox*>(QStringLiteral("MonthPopup"))->currentText(), QStringLiteral("March"));
    QCOMPARE(sheet.findChild<QComboBox*>(QStringLiteral("YearPopup"))->currentText(), QStringLiteral("2009"));
    // March 2009 begins on a Sunday: no day of December 2026, laid out first, is left.
    QCOMPARE(button(&sheet, QStringLiteral("w1d1"))->text(), QStringLiteral("1"));
    QVERIFY(button(&sheet, QStringLiteral("w1d7"))->isChecked());
    QVERIFY(button(&sheet, QStringLiteral("w5d3"))->isVisible());
    QVERIFY(!button(&sheet, QStringLiteral("w5d4"))->isVisible());
    QVERIFY(!button(&sheet, QStringLiteral("w6d1"))->isVisible());

    QSignalSpy chosen(&sheet, &DateTimeControl::chosen);
    // Row 2, column 3 is 7 + 3 = 10, the date compared below.
    QTest::mouseClick(button(&sheet, QStringLiteral("w2d3")), Qt::LeftButton);
    QVERIFY(button(&sheet, QStringLiteral("w2d3"))->isChecked());
    QVERIFY(!button(&sheet, QStringLiteral("w1d7"))->isChecked());
    // A checkable button would normally come up again at a second click. Here a day must stay
    // pressed, or the sheet would have no day to return.
    QTest::mouseClick(button(&sheet, QStringLiteral("w2d3")), Qt::LeftButton);
    QVERIFY(button(&sheet, QStringLiteral("w2d3"))->isChecked()); // a second click keeps it pressed
    QTest::mouseClick(button(&sheet, QStringLiteral("OKBtn")), Qt::LeftButton);

    QCOMPARE(chosen.count(), 1);
    const QDateTime picked = chosen.first().at(0).toDateTime();
    QCOMPARE(picked.date(), QDate(2009, 3, 10));
    // The time is the clock's and not the 8:00 handed over: picking a date does not carry the old
    // time along.
    QCOMPARE(picked.time(), QTime(15, 5, 42));
    QVERIFY(sheet.OKBtnPressed());
    QCOMPARE(sheet.result(), int(QDialog::Accepted));
    QVERIFY(!sheet.isVisible());
}

void TestDateTimeControl::cancelChangesNothing()
{
    DateTimeControl sheet(m_window, fixedNow);
    sheet.handOver(QDateTime(QDate(2009, 3, 7), QTime(8, 0)));
    sheet.open();
    QSignalSpy chosen(&sheet, &DateTimeControl::chosen);
    QTest::mouseClick(button(&sheet, QStringLiteral("w2d3")), Qt::LeftButton);
    // Both a picked day and a changed month are pending when Cancel comes. Neither may be
    // reported, and selectedDateTime() is empty afterwards.
    QTest::mouseClick(button(&sheet, QStringLiteral("FwdMonth")), Qt::LeftButton);
    QTest::mouseClick(button(&sheet, QStringLiteral("CancelBtn")), Qt::LeftButton);
    QCOMPARE(chosen.count(), 0);
    QVERIFY(!sheet.OKBtnPressed());
    QVERIFY(!sheet.selectedDateTime().has_value());
    QCOMPARE(sheet.result(), int(QDialog::Rejected));
    QVERIFY(!sheet.isVisible());
}

void TestDateTimeControl::monthStepsAndPopups()
{
    DateTimeControl sheet(m_window, fixedNow);
    // The 31st is used because the months stepped through differ in length, and January because
    // one step back must also change the year.
    sheet.handOver(QDateTime(QDate(2009, 1, 31), QTime(8, 0)));
    sheet.open();
    auto* month = sheet.findChild<QComboBox*>(QStringLiteral("MonthPopup"));
    auto* year = sheet.findChild<QComboBox*>(QStringLiteral("YearPopup"));
    QTest::mouseClick(button(&sheet, QStringLiteral("BackMonth")), Qt::LeftButton);
    QCOMPARE(month->currentText(), QStringLiteral("December"));
    QCOMPARE(year->currentText(), QStringLiteral("2008"));
    QTest::mouseClick(button(&sheet, QStringLiteral("FwdMonth")), Qt::LeftButton);
    QTest::mouseClick(button(&sheet, QStringLiteral("FwdMonth")), Qt::LeftButton);
    QCOMPARE(month->currentText(), QStringLiteral("February"));
    QCOMPARE(year->currentText(), QStringLiteral("2009"));
    // February 2009 has no 31st, so the date read is its last day. The value is there before Done
    // is pressed, so it can be read while the sheet is open.
    QCOMPARE(sheet.selectedDateTime()->date(), QDate(2009, 2, 28));
    // February 2009 has 28 days from a Sunday: rows 5 and 6 hold none.
    QVERIFY(!button(&sheet, QStringLiteral("w5d1"))->isVisible());

    // Down on the closed pop-up changes the month through the combo box, a different way in from
    // the step buttons, and the grid must follow both.
    month->setFocus();
    QTest::keyClick(month, Qt::Key_Down);
    QCOMPARE(month->currentText(), QStringLiteral("March"));
    // February lacked the 31st handed over and pressed today's 18th; March has it again.
    QVERIFY(button(&sheet, QStringLiteral("w5d3"))->isChecked());
    QCOMPARE(button(&sheet, QStringLiteral("w5d3"))->text(), QStringLiteral("31"));
    QTest::mouseClick(button(&sheet, QStringLiteral("TodayBtn")), Qt::LeftButton);
    QCOMPARE(month->currentText(), QStringLiteral("December"));
    QCOMPARE(year->currentText(), QStringLiteral("2026"));
}

void TestDateTimeControl::escapeAndReturnPressNothing()
{
    DateTimeControl sheet(m_window, fixedNow);
    sheet.open();
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    // A QDialog normally rejects at Escape and presses its default button at Return. The sheet
    // must do neither, so it can only be ended with its own buttons.
    QTest::keyClick(&sheet, Qt::Key_Escape);
    QTest::keyClick(&sheet, Qt::Key_Return);
    QVERIFY(sheet.isVisible());
    QVERIFY(!sheet.OKBtnPressed());
}

void TestDateTimeControl::timeFieldOutOfTheTabChain()
{
    DateTimeControl sheet(m_window, fixedNow);
    sheet.open();
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    auto* month = sheet.findChild<QComboBox*>(QStringLiteral("MonthPopup"));
    month->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(month->hasFocus());
    QStringList visited;
    for (int i = 0; i < 4; ++i) {
        // The key goes to whatever has the focus now, since it moves with each step. Four Tabs go
        // round the two pop-ups twice; a further stop, such as the hidden time field, would show
        // up in the list.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.append(QApplication::focusWidget()->objectName());
    }
    QCOMPARE(visited,
             QStringList({ QStringLiteral("YearPopup"),
                           QStringLiteral("MonthPopup"),
                           QStringLiteral("YearPopup"),
                           QStringLiteral("MonthPopup") }));
}

void TestDateTimeControl::mondayFirstGrid()
{
    // Set before the sheet is built, so the sheet finds it in place when it lays out its weekdays.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    DateTimeControl sheet(m_window, fixedNow);
    // 1 January 2011 is a Saturday, the sixth column when weeks begin on Monday. With 5 empty
    // places before it, the 31st is at 5 + 31 = 36, the first place of row 6.
    sheet.handOver(QDateTime(QDate(2011, 1, 1), QTime(8, 0)));
    QStringList letters;
    for (int i = 1; i <= 7; ++i) {
        letters.append(sheet.findChild<QLabel*>(QStringLiteral("StaticText%1").arg(i))->text());
    }
    QCOMPARE(letters.join(QLatin1Char(' ')), QStringLiteral("M T W T F S S"));
    QCOMPARE(button(&sheet, QStringLiteral("w1d6"))->text(), QStringLiteral("1"));
    QVERIFY(button(&sheet, QStringLiteral("w1d6"))->isChecked());
    QCOMPARE(button(&sheet, QStringLiteral("w6d1"))->text(), QStringLiteral("31"));
    QVERIFY(!button(&sheet, QStringLiteral("w6d2"))->isVisible());
}

void TestDateTimeControl::openerGoesOnAtFinished()
{
    // An invalid date means none is handed over, and the sheet falls back to the clock's day,
    // which Done then returns without a pick.
    DateTimeControl* sheet = CalendarSheet::openOver(m_window, QDateTime(), fixedNow);
    // Turns null by itself when the sheet is deleted, which a plain pointer would not show.
    QPointer<DateTimeControl> watch(sheet);
    // open() has returned: the sheet is shown over its window, no loop waits.
    QVERIFY(sheet->isVisible());
    QCOMPARE(sheet->parentWidget(), m_window);
    QCOMPARE(sheet->findChild<QComboBox*>(QStringLiteral("MonthPopup"))->currentText(), QStringLiteral("December"));
    QSignalSpy chosen(sheet, &DateTimeControl::chosen);
    QSignalSpy finished(sheet, &QDialog::finished);
    QTest::mouseClick(button(sheet, QStringLiteral("OKBtn")), Qt::LeftButton);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.first().at(0).toDateTime().date(), QDate(2026, 12, 18));
    // The sheet is deleted some time after it finishes, not during the click, so the test waits
    // for it. An opener has to take its result from the signals and not keep the pointer.
    QTRY_VERIFY(watch.isNull());
}

QTEST_MAIN(TestDateTimeControl)
#include "tst_datetimecontrol.moc"
