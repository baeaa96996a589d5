/*
 * Checks a date field that shows mm/dd/yyyy and is edited one segment at a time. Each table
 * function fills rows for the test of the same name, which Qt Test runs once per row.
 * DateFieldText turns dates into field text and back and words the refusals; DateFieldInput takes
 * a text with its selection plus one key and returns the new state, which the tests feed into the
 * next call. Today's date is passed in, so completing short years doesn't depend on the clock.
 */
#include "core/ui/controls/DateFieldInput.h"
#include "core/ui/controls/DateFieldText.h"

#include <QLocale>
#include <QTest>

namespace {

// Keys written as a string: digits and letters are typed, ">" is Tab or the
// right arrow, "<" Shift+Tab or the left arrow, "#" Backspace, "!" leaving the
// segment otherwise (a click elsewhere, the focus gone).
QList<SegmentKey> keysOf(const QString& keys)
{
    // Makes exactly one entry per character, which lets typing() pair the keys with the expected
    // texts by index. A "/" has no case here and arrives as a typed Character, so
    // DateFieldInput::key has to treat it as the separator.
    QList<SegmentKey> list;
    for (const QChar c : keys) {
        if (c == QLatin1Char('>')) {
            list.append(SegmentKey { SegmentKey::Next, {} });
        } else if (c == QLatin1Char('<')) {
            list.append(SegmentKey { SegmentKey::Previous, {} });
        } else if (c == QLatin1Char('#')) {
            list.append(SegmentKey { SegmentKey::Erase, {} });
        } else if (c == QLatin1Char('!')) {
            list.append(SegmentKey { SegmentKey::Leave, {} });
        } else {
            list.append(SegmentKey { SegmentKey::Character, c });
        }
    }
    return list;
}

// Short years are completed from this date: "yyy7" becomes 2027 by its decade, "yy07" becomes 2007
// by its century. A year from another decade would break those rows.
const QDate Today2026(2026, 12, 18);

} // namespace

class TestDateField : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this once before the first test. The expected messages hold an English month
    // name, as in "February 2027", so the default locale is fixed and not left to the machine.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void showDate_data();
    void showDate();
    void showString_data();
    void showString();
    void readDate_data();
    void readDate();
    void refusal_data();
    void refusal();

    void typing_data();
    void typing();
    void clickSelectsSegment_data();
    void clickSelectsSegment();
    void otherKeysChangeNothing();
    void twoDigitYears_data();
    void twoDigitYears();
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

// Strings are parsed and written back in padded form. What can't be read as month/day/year shows
// the placeholder and not an error.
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
    // 2008 is a leap year, so February ends at 29 and the 30th is one day too many: it becomes 1
    // March.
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

// Each text is read in two ways. The carried date lets a day beyond the end of its month run on
// into the next one; the exact date is invalid for such a day and also for a year outside 1900 to
// 2099. With a placeholder letter left in the text, both are invalid.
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
    QTest::newRow("a year past any due date") << "03/16/2427" << QDate(2427, 3, 16) << QDate();
    QTest::newRow("a year before any due date") << "03/16/0027" << QDate(27, 3, 16) << QDate();
    QTest::newRow("the first year taken") << "01/01/1900" << QDate(1900, 1, 1) << QDate(1900, 1, 1);
    QTest::newRow("the last year taken") << "12/31/2099" << QDate(2099, 12, 31) << QDate(2099, 12, 31);
}

void TestDateField::readDate()
{
    QFETCH(QString, text);
    QFETCH(QDate, carried);
    QFETCH(QDate, exact);
    QCOMPARE(DateFieldText::toDate(text), carried);
    QCOMPARE(DateFieldText::exactDate(text), exact);
}

void TestDateField::refusal_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message"); // empty: taken, as a date or as none
    // clang-format off
    QTest::newRow("a date") << "03/16/2027" << "";
    QTest::newRow("no date") << "mm/dd/yyyy" << "";
    // 2027 isn't a leap year, hence 28 days. The message can give a day count because the month
    // exists; month 13 below gets the shorter sentence.
    QTest::newRow("30 February") << "02/30/2027" << "\"02/30/2027\" is not a date: February 2027 has 28 days.";
    QTest::newRow("month 13") << "13/01/2027" << "\"13/01/2027\" is not a date.";
    QTest::newRow("a year no due date has") << "03/16/2427"
        << "\"03/16/2427\" is not a due date: its year must be from 1900 to 2099.";
    QTest::newRow("the month alone") << "02/dd/yyyy"
        << "\"02/dd/yyyy\" is not a whole date: type the rest of it, or clear each part with Backspace for no due "
           "date.";
    QTest::newRow("two digits of the year") << "03/16/yy27"
        << "\"03/16/yy27\" is not a whole date: type the rest of it, or clear each part with Backspace for no due "
           "date.";
    // clang-format on
}

void TestDateField::refusal()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    QCOMPARE(DateFieldText::refusalMessage(text), message);
    // Ties the flag to the wording: it must be true for exactly the texts whose message contains
    // this phrase, so rewording that message means changing this check too.
    QCOMPARE(DateFieldText::isHalfTyped(text), message.contains(QLatin1String("not a whole date")));
}

// Each row starts from a text and a cursor position and lists the text after every key. The
// segments start at 0, 3 and 6 and are 2, 2 and 4 characters long. In these rows typed is true
// exactly where the key changed the text: a Tab that just moves gives false, a Tab that turns "d7"
// into "07" gives true.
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
    QTest::newRow("a selected year is typed afresh") << "03/07/2009" << 6 << "1998"
        << QStringList{"03/07/yyy1", "03/07/yy19", "03/07/y199", "03/07/1998"} << 6 << 4
        << QList<bool>{true, true, true, true};
    // The first digit replaces the selected year and later ones enter from the right. Once four
    // places are filled, a fifth digit pushes out the leftmost: 1998 and then 7 gives 9987.
    QTest::newRow("a full year goes on shifting in") << "03/07/2009" << 6 << "19987"
        << QStringList{"03/07/yyy1", "03/07/yy19", "03/07/y199", "03/07/1998", "03/07/9987"} << 6 << 4
        << QList<bool>{true, true, true, true, true};
    QTest::newRow("two digits of a year stay half typed") << "03/16/2024" << 6 << "27"
        << QStringList{"03/16/yyy2", "03/16/yy27"} << 6 << 4 << QList<bool>{true, true};
    QTest::newRow("a full month moves on to the day") << "mm/dd/yyyy" << 0 << "12"
        << QStringList{"m1/dd/yyyy", "12/dd/yyyy"} << 3 << 2 << QList<bool>{true, true};
    QTest::newRow("a selected day is typed afresh, Tab completes it") << "03/16/2024" << 3 << "7>"
        << QStringList{"03/d7/2024", "03/07/2024"} << 6 << 4 << QList<bool>{true, true};
    QTest::newRow("digits alone fill the date") << "mm/dd/yyyy" << 0 << "03072027"
        << QStringList{"m0/dd/yyyy", "03/dd/yyyy", "03/d0/yyyy", "03/07/yyyy",
                       "03/07/yyy2", "03/07/yy20", "03/07/y202", "03/07/2027"} << 6 << 4
        << QList<bool>{true, true, true, true, true, true, true, true};
    QTest::newRow("the separator completes and moves on") << "mm/dd/yyyy" << 0 << "3/7/2027"
        << QStringList{"m3/dd/yyyy", "03/dd/yyyy", "03/d7/yyyy", "03/07/yyyy",
                       "03/07/yyy2", "03/07/yy20", "03/07/y202", "03/07/2027"} << 6 << 4
        << QList<bool>{true, true, true, true, true, true, true, true};
    // The second digit has already moved the selection to the day when the "/" arrives. It is
    // consumed without effect, so a date typed with separators ends up the same as one typed in
    // digits alone.
    QTest::newRow("a separator after a full segment is taken by it") << "mm/dd/yyyy" << 0 << "03/07/2027"
        << QStringList{"m0/dd/yyyy", "03/dd/yyyy", "03/dd/yyyy", "03/d0/yyyy", "03/07/yyyy", "03/07/yyyy",
                       "03/07/yyy2", "03/07/yy20", "03/07/y202", "03/07/2027"} << 6 << 4
        << QList<bool>{true, true, false, true, true, false, true, true, true, true};
    // The first "/" after the automatic move is swallowed. The next one leaves the day as a
    // placeholder and selects the year at 6.
    QTest::newRow("a second separator moves on") << "mm/dd/yyyy" << 0 << "03//"
        << QStringList{"m0/dd/yyyy", "03/dd/yyyy", "03/dd/yyyy", "03/dd/yyyy"} << 6 << 4
        << QList<bool>{true, true, false, false};
    QTest::newRow("m5 completed by Tab, day selected") << "m5/dd/yyyy" << 0 << ">"
        << QStringList{"05/dd/yyyy"} << 3 << 2 << QList<bool>{true};
    QTest::newRow("placeholder left alone by Tab") << "mm/dd/yyyy" << 0 << ">"
        << QStringList{"mm/dd/yyyy"} << 3 << 2 << QList<bool>{false};
    // A single digit takes the other three from today's year: 2026 gives 202, so 7 becomes 2027.
    // Tab then wraps to the month.
    QTest::newRow("yyy7 completes within the decade") << "05/07/yyy7" << 6 << ">"
        << QStringList{"05/07/2027"} << 0 << 2 << QList<bool>{true};
    // With two digits given, just the century comes from today, so 07 is 2007 and not 2027.
    QTest::newRow("yy07 completes within the century") << "05/07/yy07" << 6 << ">"
        << QStringList{"05/07/2007"} << 0 << 2 << QList<bool>{true};
    QTest::newRow("d7 completed going back") << "05/d7/2009" << 3 << "<"
        << QStringList{"05/07/2009"} << 0 << 2 << QList<bool>{true};
    QTest::newRow("Tab from the year wraps to the month") << "03/07/2009" << 6 << ">"
        << QStringList{"03/07/2009"} << 0 << 2 << QList<bool>{false};
    QTest::newRow("Shift+Tab from the month wraps to the year") << "03/07/2009" << 0 << "<"
        << QStringList{"03/07/2009"} << 6 << 4 << QList<bool>{false};
    QTest::newRow("right from the day to the year") << "03/07/2009" << 3 << ">"
        << QStringList{"03/07/2009"} << 6 << 4 << QList<bool>{false};
    QTest::newRow("a letter is typed like a digit") << "12/07/2009" << 0 << "a"
        << QStringList{"ma/07/2009"} << 0 << 2 << QList<bool>{true};
    QTest::newRow("Backspace brings the placeholder back") << "03/07/2009" << 3 << "#"
        << QStringList{"03/dd/2009"} << 3 << 2 << QList<bool>{true};
    QTest::newRow("emptied segment by segment") << "03/07/2009" << 0 << "#>#>#"
        << QStringList{"mm/07/2009", "mm/07/2009", "mm/dd/2009", "mm/dd/2009", "mm/dd/yyyy"} << 6 << 4
        << QList<bool>{true, false, true, false, true};
    QTest::newRow("a full date typed from the placeholder") << "mm/dd/yyyy" << 0 << "3>7>2009"
        << QStringList{"m3/dd/yyyy", "03/dd/yyyy", "03/d7/yyyy", "03/07/yyyy",
                       "03/07/yyy2", "03/07/yy20", "03/07/y200", "03/07/2009"} << 6 << 4
        << QList<bool>{true, true, true, true, true, true, true, true};
    QTest::newRow("a short year is typed afresh in four places") << "01/02/999" << 6 << "7"
        << QStringList{"01/02/yyy7"} << 6 << 4 << QList<bool>{true};
    // An empty text has no segments, so typing starts from the placeholder. One digit doesn't fill
    // the month, not even a 4, which no two-digit month starts with, so the month stays selected.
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
    // Guards the loop: a failed QCOMPARE returns from the test, so texts.at(i) stays in range. The
    // typed list is read by the same index and needs as many entries.
    QCOMPARE(list.size(), texts.size());
    for (int i = 0; i < list.size(); ++i) {
        const SegmentKeyOutcome outcome = DateFieldInput::key(field, list.at(i), Today2026);
        QVERIFY(outcome.consumed);
        QCOMPARE(outcome.field.text, texts.at(i));
        QCOMPARE(outcome.typed, typed.at(i));
        // Each key starts from the whole state the previous one left, not from its text alone. In
        // the row with "03//" the two separators meet the same text yet act differently.
        field = outcome.field;
    }
    QCOMPARE(field.selectionStart, endStart);
    QCOMPARE(field.selectionLength, endLength);
}

// Covers each cursor place around the ten characters, 0 to 10. Position 2, right after the month,
// still selects the month, 5 the day, and 10, behind the last character, the year.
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
    // A default-built SegmentKey serves as a key the field has no use for. It must come back
    // unconsumed, with the state equal to what went in, selection included.
    const SegmentedText field { QStringLiteral("03/07/2009"), 3, 2 };
    const SegmentKeyOutcome outcome = DateFieldInput::key(field, SegmentKey {}, Today2026);
    QVERIFY(!outcome.consumed);
    QVERIFY(!outcome.typed);
    QCOMPARE(outcome.field, field);
}

// Each row types over the selected year and then leaves it. Tab, "/" and leaving by other means
// have to complete the year alike.
void TestDateField::twoDigitYears_data()
{
    QTest::addColumn<QString>("keys"); // typed over the selected year of 03/16/2024
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date"); // the date taken; invalid: none
    QTest::addColumn<QString>("refusal"); // the word a refused text gets
    // clang-format off
    QTest::newRow("27 then Tab") << "27>" << QDate(2024, 5, 1) << "03/16/2027" << QDate(2027, 3, 16) << "";
    QTest::newRow("27 then the field left") << "27!" << QDate(2024, 5, 1) << "03/16/2027" << QDate(2027, 3, 16) << "";
    QTest::newRow("27 then /") << "27/" << QDate(2024, 5, 1) << "03/16/2027" << QDate(2027, 3, 16) << "";
    // The century is today's even for a distant year, so 99 is 2099 and not 1999. That is also the
    // last year exactDate takes.
    QTest::newRow("99 in this century") << "99!" << Today2026 << "03/16/2099" << QDate(2099, 3, 16) << "";
    // The zero counts as a digit: "05" has two digits and gives 2005, while the lone 7 in the next
    // row takes the decade and gives 2027.
    QTest::newRow("05 with its zero") << "05!" << Today2026 << "03/16/2005" << QDate(2005, 3, 16) << "";
    QTest::newRow("7 within the decade") << "7!" << Today2026 << "03/16/2027" << QDate(2027, 3, 16) << "";
    QTest::newRow("four digits stay as typed") << "1998!" << Today2026 << "03/16/1998" << QDate(1998, 3, 16) << "";
    // Three digits aren't completed. The leftover "y" keeps the text from being a date, so it has
    // to be refused with a message.
    QTest::newRow("three digits are refused with a word") << "202!" << Today2026 << "03/16/y202" << QDate()
        << "\"03/16/y202\" is not a whole date: type the rest of it, or clear each part with Backspace for no due "
           "date.";
    QTest::newRow("a letter and a digit are refused with a word") << "a7!" << Today2026 << "03/16/yya7" << QDate()
        << "\"03/16/yya7\" is not a whole date: type the rest of it, or clear each part with Backspace for no due "
           "date.";
    // clang-format on
}

// A two-digit year is never left as "yy27": leaving the year, by a key or
// otherwise, takes it as that year of today's century.
void TestDateField::twoDigitYears()
{
    QFETCH(QString, keys);
    QFETCH(QDate, today);
    QFETCH(QString, text);
    QFETCH(QDate, date);
    QFETCH(QString, refusal);
    SegmentedText field = DateFieldInput::selectAt(QStringLiteral("03/16/2024"), 6);
    for (const SegmentKey& key : keysOf(keys)) {
        field = DateFieldInput::key(field, key, today).field;
    }
    QCOMPARE(field.text, text);
    QCOMPARE(DateFieldText::exactDate(field.text), date);
    QCOMPARE(DateFieldText::refusalMessage(field.text), refusal);
}

// Runs under a QCoreApplication, so no display is needed. The moc file is included below because
// the Q_OBJECT class is defined in this .cpp and its generated code needs to see the definition.
QTEST_GUILESS_MAIN(TestDateField)
#include "tst_datefield.moc"
