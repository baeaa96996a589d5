/*
 * Checks a time field that holds text such as "09:30 AM", made of three two-character segments
 * that start at 0, 3 and 6. TimeFieldText converts between such texts and QTime, while
 * TimeFieldInput handles clicks and keys. Its key() returns the new field state in its outcome, so
 * the caller must pass that state on to the next key.
 */
#include "core/ui/controls/TimeFieldInput.h"
#include "core/ui/controls/TimeFieldText.h"

#include <QTest>

class TestTimeField : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showAndReadBack_data();
    void showAndReadBack();
    void readText_data();
    void readText();
    void showString_data();
    void showString();

    void typing_data();
    void typing();
    void clickSelectsSegment_data();
    void clickSelectsSegment();
};

void TestTimeField::showAndReadBack_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("text");
    // Hours run from 12 through 11 in each half of the day: hour 0 shows as 12 AM, 12 stays 12 PM,
    // and 13 becomes 01 PM.
    QTest::newRow("five past midnight") << QTime(0, 5) << "12:05 AM";
    QTest::newRow("morning") << QTime(9, 30) << "09:30 AM";
    QTest::newRow("noon") << QTime(12, 0) << "12:00 PM";
    QTest::newRow("half past noon") << QTime(12, 30) << "12:30 PM";
    QTest::newRow("afternoon") << QTime(13, 7) << "01:07 PM";
    QTest::newRow("evening") << QTime(22, 10) << "10:10 PM";
    QTest::newRow("last minute") << QTime(23, 59) << "11:59 PM";
}

void TestTimeField::showAndReadBack()
{
    QFETCH(QTime, time);
    QFETCH(QString, text);
    QCOMPARE(TimeFieldText::fromTime(time), text);
    QCOMPARE(TimeFieldText::toTime(text), time);
    QCOMPARE(TimeFieldText::fromString(text), std::optional<QString>(text));
}

void TestTimeField::readText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QTime>("time");
    QTest::newRow("lower-case marker") << "03:07 pm" << QTime(15, 7);
    // Such an hour arises while typing, when "1" turns "09" into "91". Whole twelves are dropped,
    // 91 - 84 = 7, so the time stays valid.
    QTest::newRow("hour typed past 12") << "91:30 AM" << QTime(7, 30);
    QTest::newRow("letter in the hour") << "9x:30 AM" << QTime(9, 30);
    // 75 minutes are one hour and 15 minutes, so 13:00 becomes 14:15.
    QTest::newRow("minute past 59 carries") << "01:75 PM" << QTime(14, 15);
    QTest::newRow("no numbers") << "" << QTime(0, 0);
}

void TestTimeField::readText()
{
    QFETCH(QString, text);
    QFETCH(QTime, time);
    QCOMPARE(TimeFieldText::toTime(text), time);
}

void TestTimeField::showString_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<std::optional<QString>>("shown");
    const std::optional<QString> none;
    // fromString() pads short fields, but is stricter than toTime(): it wants one colon, one blank
    // and a known marker, and returns no value otherwise. An empty text is thus refused here, yet
    // read as midnight there.
    QTest::newRow("short fields") << "9:5 PM" << std::optional<QString>("09:05 PM");
    QTest::newRow("midnight hour") << "0:45 AM" << std::optional<QString>("12:45 AM");
    QTest::newRow("noon") << "12:15 PM" << std::optional<QString>("12:15 PM");
    QTest::newRow("empty") << "" << none;
    QTest::newRow("no blank") << "3:30PM" << none;
    QTest::newRow("two blanks") << "3:30  PM" << none;
    QTest::newRow("seconds") << "3:30:15 PM" << none;
    QTest::newRow("unknown marker") << "3:30 XM" << none;
}

void TestTimeField::showString()
{
    QFETCH(QString, given);
    QFETCH(std::optional<QString>, shown);
    QCOMPARE(TimeFieldText::fromString(given), shown);
}

void TestTimeField::typing_data()
{
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<QString>("keys"); // ">" next, "<" previous, "#" Backspace
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("endStart");
    QTest::addColumn<QList<bool>>("typed");
    // clang-format off
    QTest::newRow("hour typed") << 0 << "12" << QStringList{"91:30 AM", "12:30 AM"} << 0 << QList<bool>{true, true};
    QTest::newRow("minute typed") << 3 << "45" << QStringList{"09:04 AM", "09:45 AM"} << 3 << QList<bool>{true, true};
    // The character itself does not matter in the marker segment: each "x" switches between AM and
    // PM.
    QTest::newRow("marker toggles") << 6 << "xx" << QStringList{"09:30 PM", "09:30 AM"} << 6 << QList<bool>{true, true};
    // Next goes from 0 to 3 to 6 and back to 0. Moves and Backspace are consumed, but reported as
    // not typed because they leave the text alone.
    QTest::newRow("forward round") << 0 << ">>>" << QStringList{"09:30 AM", "09:30 AM", "09:30 AM"} << 0
        << QList<bool>{false, false, false};
    QTest::newRow("back from the hour to the marker") << 0 << "<" << QStringList{"09:30 AM"} << 6 << QList<bool>{false};
    QTest::newRow("Backspace keeps the time") << 3 << "#" << QStringList{"09:30 AM"} << 3 << QList<bool>{false};
    // clang-format on
}

void TestTimeField::typing()
{
    QFETCH(int, selectionStart);
    QFETCH(QString, keys);
    QFETCH(QStringList, texts);
    QFETCH(int, endStart);
    QFETCH(QList<bool>, typed);

    SegmentedText field = TimeFieldInput::selectAt(QStringLiteral("09:30 AM"), selectionStart);
    // Each key needs its own expected text, since the loop below checks the field after every key
    // and not just at the end.
    QCOMPARE(keys.size(), texts.size());
    for (int i = 0; i < keys.size(); ++i) {
        const QChar c = keys.at(i);
        SegmentKey key { SegmentKey::Character, c };
        if (c == QLatin1Char('>')) {
            key = { SegmentKey::Next, {} };
        } else if (c == QLatin1Char('<')) {
            key = { SegmentKey::Previous, {} };
        } else if (c == QLatin1Char('#')) {
            key = { SegmentKey::Erase, {} };
        }
        const SegmentKeyOutcome outcome = TimeFieldInput::key(field, key);
        QVERIFY(outcome.consumed);
        QCOMPARE(outcome.field.text, texts.at(i));
        QCOMPARE(outcome.typed, typed.at(i));
        QCOMPARE(outcome.field.selectionLength, 2);
        field = outcome.field;
    }
    QCOMPARE(field.selectionStart, endStart);
}

void TestTimeField::clickSelectsSegment_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("start");
    // The colon at 2 belongs to the hour and the blank at 5 to the minute. Position 8, behind the
    // last character, still selects the marker.
    const QList<int> starts { 0, 0, 0, 3, 3, 3, 6, 6, 6 };
    for (int position = 0; position <= 8; ++position) {
        QTest::addRow("position %d", position) << position << starts.at(position);
    }
}

void TestTimeField::clickSelectsSegment()
{
    QFETCH(int, position);
    QFETCH(int, start);
    const SegmentedText field = TimeFieldInput::selectAt(QStringLiteral("09:30 AM"), position);
    QCOMPARE(field.selectionStart, start);
    QCOMPARE(field.selectionLength, 2);
}

QTEST_GUILESS_MAIN(TestTimeField)
#include "tst_timefield.moc"
