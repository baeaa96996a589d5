/*
 * Feeds note text to ContactDetector and compares the name, phone and labels it reports, then
 * follows two detected contacts through NewContactCard::make and VCard::write and back through
 * VCard::read. The detection rules live in a table whose rows detect() runs one at a time. The two
 * card tests begin with detection too, so a change to how a phone or label is reported can break
 * them as well. No state is shared between the tests.
 */
#include "core/contacts/ContactDetector.h"
#include "core/contacts/NewContactCard.h"
#include "core/contacts/VCard.h"

#include <QTest>

// The contact data found in selected note text, and the card made from it.
class TestContactDetector : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void detect_data();
    void detect();
    void cardHoldsTheFields();
    void cardFieldsAreEscapedAndFolded();
};

// Each row gives the text and the four values expected from it. Where name is empty, detect() does
// not compare phone and label, so those cells are mere fillers.
void TestContactDetector::detect_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name"); // what the menu item names; empty: nothing detected
    QTest::addColumn<QString>("phone");
    // "Work" stands for a text with no bracketed label; a found label keeps its brackets here.
    QTest::addColumn<QString>("label");

    // clang-format off
    QTest::newRow("name only")               << "John Smith"                          << "John Smith" << ""               << "Work";
    QTest::newRow("dashed phone, label")     << "John Smith 555-123-4567 (cell)"      << "John Smith" << "(555) 123-4567" << "(cell)";
    QTest::newRow("dotted phone")            << "John Smith 555.123.4567"             << "John Smith" << "(555) 123-4567" << "Work";
    QTest::newRow("bracketed area code")     << "John Smith (555) 123-4567"           << "John Smith" << "(555) 123-4567" << "Work";
    QTest::newRow("bracketed, label")        << "John Smith (555) 123-4567 (home)"    << "John Smith" << "(555) 123-4567" << "(home)";
    // The dashed form goes by its separators, not by digits: a, b and c are laid out just as 555,
    // 123 and 4567 are.
    QTest::newRow("any characters")          << "John Smith a-b-c"                    << "John Smith" << "(a) b-c"        << "Work";
    // Three parts are kept, 555, 123 and 45; the fourth, 67, is dropped.
    QTest::newRow("dots then dashes, cut")   << "John Smith 555-123.45.67"            << "John Smith" << "(555) 123-45"   << "Work";
    // The same two separators in the other order give no phone, yet the name still counts.
    QTest::newRow("mixed: two parts")        << "John Smith 555.123-4567"             << "John Smith" << ""               << "Work";
    QTest::newRow("label without brackets")  << "John Smith 555-123-4567 cell"        << "John Smith" << "(555) 123-4567" << "Work";
    // A number with blanks is not regrouped into the (555) 123-4567 form.
    QTest::newRow("spaced phone, as written") << "John Smith 555 123 4567"            << "John Smith" << "555 123 4567"   << "Work";
    QTest::newRow("spaced phone, label")     << "John Smith 555 123 4567 (cell)"      << "John Smith" << "555 123 4567"   << "(cell)";
    QTest::newRow("spaced, a leading zero")  << "Mary Byrne 087 555 1234"             << "Mary Byrne" << "087 555 1234"   << "Work";
    QTest::newRow("spaced, other grouping")  << "John Smith +49 30 1234567 (home)"    << "John Smith" << "+49 30 1234567" << "(home)";
    QTest::newRow("spaced, too few digits")  << "John Smith 12 34"                    << "John Smith" << ""               << "Work";
    // The label need not end the text: words after it are ignored.
    QTest::newRow("spaced phone, then words") << "John Smith 555 123 4567 (cell) about it" << "John Smith" << "555 123 4567" << "(cell)";
    QTest::newRow("words, not digits")       << "John Smith rang at 5"                << "John Smith" << ""               << "Work";
    QTest::newRow("capitals")                << "JOHN SMITH"                          << "JOHN SMITH" << ""               << "Work";
    // Both words must start with a capital; as the next rows show, exactly one blank must part
    // them and nothing may precede them.
    QTest::newRow("small first letter")      << "john Smith"                          << ""           << ""               << "Work";
    QTest::newRow("two blanks")              << "John  Smith"                         << ""           << ""               << "Work";
    QTest::newRow("leading blank")           << " John Smith"                         << ""           << ""               << "Work";
    // É does not count as a capital here, so the whole text yields no contact.
    QTest::newRow("accented capital")        << QString::fromUtf8("Élodie Smith")     << ""           << ""               << "Work";
    QTest::newRow("line break joins words")  << "John\rSmith"                         << ""           << ""               << "Work";
    QTest::newRow("phone without a name")    << "555-123-4567"                        << ""           << ""               << "Work";
    QTest::newRow("empty")                   << ""                                    << ""           << ""               << "Work";
    // clang-format on
}

void TestContactDetector::detect()
{
    QFETCH(QString, text);
    QFETCH(QString, name);
    QFETCH(QString, phone);
    QFETCH(QString, label);

    // nameFor() and detect() are separate calls, so both are held to the same name: a text one
    // accepts and the other refuses fails here.
    QCOMPARE(ContactDetector::nameFor(text), name);
    const ContactDetector::Contact contact = ContactDetector::detect(text);
    QCOMPARE(contact.nameFound, !name.isEmpty());
    if (contact.nameFound) {
        QCOMPARE(contact.firstName + QLatin1Char(' ') + contact.lastName, name);
        QCOMPARE(contact.phone, phone);
        QCOMPARE(contact.phoneFound, !phone.isEmpty());
        QCOMPARE(contact.phoneLabel, label);
    }
    // Checked for texts without a name too: detection leaves the email empty and the second label
    // at "Work", whatever the first label is.
    QCOMPARE(contact.email, QString());
    QCOMPARE(contact.secondLabel, QStringLiteral("Work"));
}

void TestContactDetector::cardHoldsTheFields()
{
    const ContactDetector::Contact contact = ContactDetector::detect("John Smith 555-123-4567 (cell)");
    QCOMPARE(contact.firstName, QStringLiteral("John"));
    QCOMPARE(contact.lastName, QStringLiteral("Smith"));
    const VCard card = NewContactCard::make(
        "u-1", contact.firstName, contact.lastName, contact.phone, contact.email, contact.phoneLabel);
    const QByteArray bytes = VCard::write(card);
    // The leading line break proves the property starts a line; N puts the last name first and
    // leaves its other three parts empty.
    QVERIFY(bytes.contains("\r\nN:Smith;John;;;\r\n"));
    QVERIFY(bytes.contains("\r\nFN:John Smith\r\n"));
    // The label "(cell)" loses its brackets to become the type, while the phone keeps its own.
    QVERIFY(bytes.contains("\r\nTEL;TYPE=cell:(555) 123-4567\r\n"));
    QVERIFY(bytes.contains("\r\nUID:u-1\r\n"));
    // An empty email writes no line at all, rather than an empty property.
    QVERIFY(!bytes.contains("EMAIL"));
    const VCard::ReadResult read = VCard::read(bytes);
    QCOMPARE(read.cards.size(), 1);
    QCOMPARE(read.cards.first(), card);
}

// Selected text may hold line breaks, commas and semicolons inside a word.
void TestContactDetector::cardFieldsAreEscapedAndFolded()
{
    // The second word holds a carriage return before END:VCARD; written raw, it could end the card
    // early.
    const QString text = QStringLiteral("Ann,Marie Lee;\rEND:VCARD 555-123-4567 (a\nb)");
    const ContactDetector::Contact contact = ContactDetector::detect(text);
    QVERIFY(contact.nameFound);
    // A hundred more letters push the name past 75 octets, so the line has to be folded.
    const QString longLast = contact.lastName + QString(100, QLatin1Char('e'));
    const VCard card = NewContactCard::make(
        "u-2", contact.firstName, longLast, contact.phone, QStringLiteral("a@b.org"), contact.phoneLabel);
    const QByteArray bytes = VCard::write(card);
    QVERIFY(bytes.contains("Ann\\,Marie"));
    QVERIFY(bytes.contains("Lee\\;\\nEND:VCARD"));
    for (const QByteArray& line : bytes.split('\n')) {
        QVERIFY(line.size() <= 76); // 75 octets and the CR
    }
    const VCard::ReadResult read = VCard::read(bytes);
    QCOMPARE(read.cards.size(), 1);
    // The carriage return went in but a line feed comes back, as both are written as \n; the
    // folded letters rejoin without a gap.
    QCOMPARE(read.cards.first().all("N").first().components().at(0),
             QStringLiteral("Lee;\nEND:VCARD") + QString(100, 'e'));
    QCOMPARE(read.cards.first().value("EMAIL"), QStringLiteral("a@b.org"));
    // The type loses the line break inside the label as well as the brackets: "(a\nb)" becomes
    // "ab".
    QCOMPARE(read.cards.first().all("TEL").first().parameter("TYPE"), QStringList { "ab" });
}

QTEST_GUILESS_MAIN(TestContactDetector)
#include "tst_contactdetector.moc"
