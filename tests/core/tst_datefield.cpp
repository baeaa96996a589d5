#include "core/ui/controls/DateFieldInput.h"
#include "core/ui/controls/DateFieldText.h"

#include <QTest>

namespace {

// Keys written as a string: digits and letters are typed, ">" is Tab or the
// right arrow, "<" Shift+Tab or the left arrow, "#" Backspace.
QList<SegmentKey> keysOf(const QString& keys)
{
    QList<SegmentKey> list;
    for (const QChar c : keys) {
        if (c == QLatin1Char('>')) {
            list.append(SegmentKey { SegmentKey::Next, {} });
        } else if (c == QLatin1Char('<')) {
            list.append(SegmentKey { SegmentKey::Previous, {} });
        } else if (c == QLatin1Char('#')) {
            list.append(SegmentKey { SegmentKey::Erase, {} });
        } else {
            list.append(SegmentKey { SegmentKey::Character, c });
        }
    }
    return list;
}

const QDate Today2026(2026, 12, 18);

} // namespace

class TestDateField : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showDate_data();
    void showDate();
    void showString_data();
    void showString();
    void readDate_data();
    void readDate();

    void typing_data();
    void typing();
    void clickSelectsSegment_data();
    void clickSelectsSegment();
    void otherKeysChangeNothing();
};

void TestDateField::showDate_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("text");
    QTest::newRow("5 March 2007") << QDate(2007, 3, 5) << "03/05/2007";
    QTest::newRow("25 December 2007") << QDate(2007, 12, 25) << "12/25/2007";
    QTest::newRow("year below 1000 gets four digits") << QDate(999, 1, 2) << "01/02/0999";
    QTest::newRow("no date") << QDate() << "mm/dd/yyyy";
}

void TestDateField::showDate()
{
    QFETCH(QDate, date);
    QFETCH(QString, text);
    QCOMPARE(DateFieldText::fromDate(date), text);
}

void TestDateField::showString_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("shown");
    QTest::newRow("short fields") << "3/5/2007"
                                  << "03/05/2007";
    QTest::newRow("as written to a to-do") << "3/07/2009"
                                           << "03/07/2009";
    QTest::newRow("empty") << ""
                           << "mm/dd/yyyy";
    QTest::newRow("dash of no due date") << "-"
                                         << "mm/dd/yyyy";
    QTest::newRow("year first") << "2007-03-05"
                                << "mm/dd/yyyy";
    QTest::newRow("30 February carries into March") << "2/30/2008"
                                                    << "03/01/2008";
    QTest::newRow("month 13 carries into the next year") << "13/1/2008"
                                                         << "01/01/2009";
    QTest::newRow("year 0 is no date") << "1/1/0"
                                       << "mm/dd/yyyy";
}

void TestDateField::showString()
{
    QFETCH(QString, given);
    QFETCH(QString, shown);
    QCOMPARE(DateFieldText::fromString(given), shown);
}

void TestDateField::readDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("carried");
    QTest::addColumn<QDate>("exact");
    QTest::newRow("complete") << "03/05/2007" << QDate(2007, 3, 5) << QDate(2007, 3, 5);
    QTest::newRow("29 February of a leap year") << "02/29/2008" << QDate(2008, 2, 29) << QDate(2008, 2, 29);
    QTest::newRow("impossible day") << "02/30/2008" << QDate(2008, 3, 1) << QDate();
    QTest::newRow("31 April") << "04/31/2007" << QDate(2007, 5, 1) << QDate();
    QTest::newRow("month left") << "mm/05/2007" << QDate() << QDate();
    QTest::newRow("day and year left") << "12/dd/yyyy" << QDate() << QDate();
    QTest::newRow("upper-case letter") << "12/05/YYYY" << QDate() << QDate();
    QTest::newRow("placeholder") << "mm/dd/yyyy" << QDate() << QDate();
    QTest::newRow("empty") << "" << QDate() << QDate();
}

void TestDateField::readDate()
{
    QFETCH(QString, text);
    QFETCH(QDate, carried);
    QFETCH(QDate, exact);
    QCOMPARE(DateFieldText::toDate(text), carried);
    QCOMPARE(DateFieldText::exactDate(text), exact);
}

void TestDateField::typing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("texts"); // after each key
    QTest::addColumn<int>("endStart");
    QTest::addColumn<int>("endLength");
    QTest::addColumn<QList<bool>>("typed");
    // clang-format off
    QTest::newRow("year digits shift in from the right") << "03/07/2009" << 6 << "1998"
        << QStringList{"03/07/0091", "03/07/0919", "03/07/9199", "03/07/1998"} << 6 << 4
        << QList<bool>{true, true, true, true};
    QTest::newRow("month typed over its placeholder") << "mm/dd/yyyy" << 0 << "12"
        << QStringList{"m1/dd/yyyy", "12/dd/yyyy"} << 0 << 2 << QList<bool>{true, true};
    QTest::newRow("m5 completed by Tab, day selected") << "m5/dd/yyyy" << 0 << ">"
        << QStringList{"05/dd/yyyy"} << 3 << 2 << QList<bool>{false};
    QTest::newRow("placeholder left alone by Tab") << "mm/dd/yyyy" << 0 << ">"
        << QStringList{"mm/dd/yyyy"} << 3 << 2 << QList<bool>{false};
    QTest::newRow("yyy7 completes within the decade") << "05/07/yyy7" << 6 << ">"
        << QStringList{"05/07/2027"} << 0 << 2 << QList<bool>{false};
    QTest::newRow("yy07 is not completed") << "05/07/yy07" << 6 << ">"
        << QStringList{"05/07/yy07"} << 0 << 2 << QList<bool>{false};
    QTest::newRow("d7 completed going back") << "05/d7/2009" << 3 << "<"
        << QStringList{"05/07/2009"} << 0 << 2 << QList<bool>{false};
    QTest::newRow("Tab from the year wraps to the month") << "03/07/2009" << 6 << ">"
        << QStringList{"03/07/2009"} << 0 << 2 << QList<bool>{false};
    QTest::newRow("Shift+Tab from the month wraps to the year") << "03/07/2009" << 0 << "<"
        << QStringList{"03/07/2009"} << 6 << 4 << QList<bool>{false};
    QTest::newRow("right from the day to the year") << "03/07/2009" << 3 << ">"
        << QStringList{"03/07/2009"} << 6 << 4 << QList<bool>{false};
    QTest::newRow("a letter shifts in like a digit") << "12/07/2009" << 0 << "a"
        << QStringList{"2a/07/2009"} << 0 << 2 << QList<bool>{true};
    QTest::newRow("Backspace brings the placeholder back") << "03/07/2009" << 3 << "#"
        << QStringList{"03/dd/2009"} << 3 << 2 << QList<bool>{true};
    QTest::newRow("emptied segment by segment") << "03/07/2009" << 0 << "#>#>#"
        << QStringList{"mm/07/2009", "mm/07/2009", "mm/dd/2009", "mm/dd/2009", "mm/dd/yyyy"} << 6 << 4
        << QList<bool>{true, false, true, false, true};
    QTest::newRow("a full date typed from the placeholder") << "mm/dd/yyyy" << 0 << "3>7>2009"
        << QStringList{"m3/dd/yyyy", "03/dd/yyyy", "03/d7/yyyy", "03/07/yyyy",
                       "03/07/yyy2", "03/07/yy20", "03/07/y200", "03/07/2009"} << 6 << 4
        << QList<bool>{true, false, true, false, true, true, true, true};
    QTest::newRow("short year keeps four places") << "01/02/999" << 6 << "7"
        << QStringList{"01/02/9997"} << 6 << 4 << QList<bool>{true};
    QTest::newRow("a text not of the form is typed as the placeholder") << "" << 0 << "4"
        << QStringList{"m4/dd/yyyy"} << 0 << 2 << QList<bool>{true};
    // clang-format on
}

void TestDateField::typing()
{
    QFETCH(QString, text);
    QFETCH(int, selectionStart);
    QFETCH(QString, keys);
    QFETCH(QStringList, texts);
    QFETCH(int, endStart);
    QFETCH(int, endLength);
    QFETCH(QList<bool>, typed);

    SegmentedText field = DateFieldInput::selectAt(text, selectionStart);
    const QList<SegmentKey> list = keysOf(keys);
    QCOMPARE(list.size(), texts.size());
    for (int i = 0; i < list.size(); ++i) {
        const SegmentKeyOutcome outcome = DateFieldInput::key(field, list.at(i), Today2026);
        QVERIFY(outcome.consumed);
        QCOMPARE(outcome.field.text, texts.at(i));
        QCOMPARE(outcome.typed, typed.at(i));
        field = outcome.field;
    }
    QCOMPARE(field.selectionStart, endStart);
    QCOMPARE(field.selectionLength, endLength);
}

void TestDateField::clickSelectsSegment_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    const QList<int> starts { 0, 0, 0, 3, 3, 3, 6, 6, 6, 6, 6 };
    for (int position = 0; position <= 10; ++position) {
        const int start = starts.at(position);
        QTest::addRow("position %d", position) << position << start << (start == 6 ? 4 : 2);
    }
}

void TestDateField::clickSelectsSegment()
{
    QFETCH(int, position);
    QFETCH(int, start);
    QFETCH(int, length);
    const SegmentedText field = DateFieldInput::selectAt(QStringLiteral("03/07/2009"), position);
    QCOMPARE(field.text, QStringLiteral("03/07/2009"));
    QCOMPARE(field.selectionStart, start);
    QCOMPARE(field.selectionLength, length);
}

void TestDateField::otherKeysChangeNothing()
{
    const SegmentedText field { QStringLiteral("03/07/2009"), 3, 2 };
    const SegmentKeyOutcome outcome = DateFieldInput::key(field, SegmentKey {}, Today2026);
    QVERIFY(!outcome.consumed);
    QVERIFY(!outcome.typed);
    QCOMPARE(outcome.field, field);
}

QTEST_GUILESS_MAIN(TestDateField)
#include "tst_datefield.moc"
