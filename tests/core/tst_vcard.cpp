/*
 * Checks that contact cards survive being written and read back, and that the reader copes with
 * files from elsewhere. Round trips go from a VCard built here through VCard::write to bytes and
 * through VCard::read back to an equal VCard. Fixture files and short literals go straight to the
 * reader, which returns the good cards and a list of skipped ones with line and reason. The
 * helpers in the unnamed namespace build properties and cards and check the line form of written
 * bytes.
 */
#include "core/contacts/VCard.h"

#include <QFile>
#include <QStringDecoder>
#include <QTest>

namespace {

using Property = VCard::Property;

QByteArray fixture(const QString& name)
{
    QFile file(QStringLiteral(QUILLMAR_TEST_DATA "/contacts/") + name);
    if (!file.open(QIODevice::ReadOnly)) {
        // A missing fixture aborts the whole run, because an empty result would look like a file
        // without cards.
        qFatal("missing fixture %s", qPrintable(name));
    }
    return file.readAll();
}

Property typed(const QString& name, const QString& text, const QStringList& types)
{
    // The types go in as one TYPE parameter with several values, not as several parameters, and
    // the reader must give back that same shape for the cards to compare equal.
    Property property = Property::fromText(name, text);
    property.parameters.append({ QStringLiteral("TYPE"), types });
    return property;
}

VCard card(const QList<Property>& properties, const QString& version = QStringLiteral("3.0"))
{
    VCard card;
    card.version = version;
    card.properties = properties;
    return card;
}

// Each written line: at most 75 octets, and whole UTF-8 characters.
void checkLines(const QByteArray& bytes)
{
    QVERIFY(bytes.endsWith("\r\n"));
    QList<QByteArray> lines = bytes.split('\n');
    // Splitting after a final line feed leaves one empty piece, which is no line and would fail
    // the check for a carriage return.
    lines.removeLast(); // after the last line end
    for (QByteArray line : lines) {
        QVERIFY2(line.endsWith('\r'), line.constData());
        // The limit of 75 octets does not count the line end, so the carriage return is taken off
        // before measuring.
        line.chop(1);
        QVERIFY2(line.size() <= 75, line.constData());
        // Each line is decoded by itself. A fold inside a character would leave an incomplete
        // sequence, and a stateless decoder does not carry that over to the next line.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = decoder(line);
        QVERIFY2(!decoder.hasError(), line.constData());
    }
}

} // namespace

// Reading and writing contact cards.
class TestVCard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTrip_data();
    void roundTrip();
    void escapes_data();
    void escapes();
    void fixtures_data();
    void fixtures();
    void damagedCardsAreSkipped();
    void writerKeepsStructure();
};

void TestVCard::roundTrip_data()
{
    QTest::addColumn<VCard>("card");
    const QString longText = QString(200, QLatin1Char('x'));
    // Three octets a character, so a fold must not land inside one.
    const QString longKana = QString(60, QChar(0x30AB));
    // Each emoji is four octets and two UTF-16 units. After "NOTE:" a line holds at most 17 of
    // them, 5 + 17 * 4 = 73 octets, because an eighteenth would make 77.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80").repeated(40);

    QTest::newRow("plain") << card(
        { Property::fromText("FN", "Jane Doe"), Property::fromComponents("N", { "Doe", "Jane", "", "", "" }) });
    QTest::newRow("commas, semicolons, backslashes")
        << card({ Property::fromText("FN", "Doe, Jane; \\ the third"),
                  Property::fromComponents("N", { "Doe; Sr", "Jane, A" }) });
    QTest::newRow("line breaks") << card({ Property::fromText("NOTE", "one\ntwo\n\nfour") });
    QTest::newRow("long ASCII folded") << card({ Property::fromText("NOTE", longText) });
    QTest::newRow("long three-octet text folded") << card({ Property::fromText("NOTE", longKana) });
    QTest::newRow("long four-octet text folded") << card({ Property::fromText("NOTE", emoji) });
    // Colon, semicolon and comma are separators in the parameter part, so the value home:x;y,z
    // comes back whole only if the writer quotes it.
    QTest::newRow("parameters and group")
        << card({ typed("TEL", "555 1234", { "work", "voice" }), typed("EMAIL", "a@b.org", { "home:x;y,z" }) });
    QTest::newRow("version 4.0") << card({ Property::fromText("FN", QString::fromUtf8("Zoë")) }, "4.0");
    Property grouped = Property::fromText("EMAIL", "c@d.org");
    grouped.group = QStringLiteral("item1");
    QTest::newRow("grouped property") << card({ grouped });
    // An empty value must come back as a property with empty text and not be dropped.
    QTest::newRow("empty value") << card({ Property::fromText("NOTE", QString()) });
}

void TestVCard::roundTrip()
{
    QFETCH(VCard, card);
    const QByteArray bytes = VCard::write(card);
    // QVERIFY in a helper only returns from that helper, so after a failure there this test still
    // goes on to read the bytes.
    checkLines(bytes);
    const VCard::ReadResult read = VCard::read(bytes);
    QVERIFY(read.skipped.isEmpty());
    QCOMPARE(read.cards.size(), 1);
    QCOMPARE(read.cards.first(), card);
    for (qsizetype i = 0; i < card.properties.size(); ++i) {
        // Equality covers the stored form; this also compares the unescaped text that a caller
        // gets.
        QCOMPARE(read.cards.first().properties.at(i).text(), card.properties.at(i).text());
    }
}

void TestVCard::escapes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("escaped");

    // clang-format off
    QTest::newRow("plain")          << "Jane"           << "Jane";
    QTest::newRow("comma")          << "a,b"            << "a\\,b";
    QTest::newRow("semicolon")      << "a;b"            << "a\\;b";
    QTest::newRow("backslash")      << "a\\b"           << "a\\\\b";
    QTest::newRow("LF")             << "a\nb"           << "a\\nb";
    QTest::newRow("CRLF")           << "a\r\nb"         << "a\\nb";
    QTest::newRow("CR")             << "a\rb"           << "a\\nb";
    // Here the text holds a real backslash before an n. Unescaping has to take the pairs from left
    // to right; replacing \\n first would turn the second backslash and the n into a line break.
    QTest::newRow("backslash n")    << "a\\nb"          << "a\\\\nb";
    // clang-format on
}

void TestVCard::escapes()
{
    QFETCH(QString, text);
    QFETCH(QString, escaped);
    QCOMPARE(VCard::escapeText(text), escaped);
    QString plain = text;
    // All three kinds of line break are written as \\n and read back as LF, so the expected text
    // is brought to LF too. CRLF has to be replaced first, or a\r\nb would end up with two line
    // breaks.
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QCOMPARE(VCard::unescapeText(escaped), plain);
}

void TestVCard::fixtures_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QStringList>("components");
    QTest::addColumn<QStringList>("types");

    // The fold splits the octets of a character, so lines must be joined as bytes before they are
    // decoded as UTF-8.
    QTest::newRow("folded, also inside a character")
        << "folded.vcf"
        << "Jane Doe"
        << "NOTE"
        << QStringList { QString::fromUtf8(
               "Met at the harbour café; prefers calls after six, never before nine in the morning.") }
        << QStringList();
    QTest::newRow("folded with a tab") << "folded.vcf"
                                       << "Jane Doe"
                                       << "EMAIL" << QStringList { "jane@example.org" }
                                       << QStringList { "INTERNET", "WORK" };
    // An escaped comma or semicolon is part of a component, and empty components at the end are
    // kept, so N has five entries here.
    QTest::newRow("escaped comma in a name")
        << "escapes.vcf"
        << "Smith, John"
        << "N" << QStringList { "Smith", "John", "Q., Jr", "", "" } << QStringList();
    QTest::newRow("escaped semicolon in a component")
        << "escapes.vcf"
        << "Smith, John"
        << "ORG" << QStringList { "Acme; Sons", "Sales" } << QStringList();
    QTest::newRow("line break in an address")
        << "escapes.vcf"
        << "Smith, John"
        << "ADR" << QStringList { "", "", "12 Main St\nFlat 2", "Springfield", "", "12345", "USA" }
        << QStringList { "home" };
    QTest::newRow("backslash and capital N")
        << "escapes.vcf"
        << "Smith, John"
        << "NOTE" << QStringList { "back\\slash and line\nbreak" } << QStringList();
    // The quotes keep the comma inside the value: one type, "cell,voice", not two. The value after
    // them keeps its own colon in tel:.
    QTest::newRow("4.0, quoted type list") << "version4.vcf" << QString::fromUtf8("Zoë Ångström") << "TEL"
                                           << QStringList { "tel:+46-8-123-4567" } << QStringList { "cell,voice" };
    // A grouped property is found under its plain name, without the group in front.
    QTest::newRow("4.0, grouped") << "version4.vcf" << QString::fromUtf8("Zoë Ångström") << "EMAIL"
                                  << QStringList { "zoe@example.se" } << QStringList();
    // A type given without a parameter name is still found under TYPE.
    QTest::newRow("LF line ends, bare type") << "lf-only.vcf"
                                             << "Lf Only"
                                             << "TEL" << QStringList { "555 1234" } << QStringList { "CELL" };
}

void TestVCard::fixtures()
{
    QFETCH(QString, file);
    QFETCH(QString, name);
    QFETCH(QString, property);
    QFETCH(QStringList, components);
    QFETCH(QStringList, types);

    const VCard::ReadResult read = VCard::read(fixture(file));
    QVERIFY(read.skipped.isEmpty());
    QCOMPARE(read.cards.size(), 1);
    const VCard& card = read.cards.first();
    // Property names are asked for in lower case here and in upper case elsewhere, so the lookup
    // must ignore case; the same goes for "type" below.
    QCOMPARE(card.value("fn"), name);
    const QList<Property> found = card.all(property);
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.first().components(), components);
    QCOMPARE(found.first().parameter("type"), types);
}

void TestVCard::damagedCardsAreSkipped()
{
    const VCard::ReadResult read = VCard::read(fixture("several-one-damaged.vcf"));
    QStringList names;
    for (const VCard& card : read.cards) {
        names.append(card.value("FN"));
    }
    // Damage costs only the card it is in: the reader picks up again at a later card, so the last
    // one is still found.
    QCOMPARE(names, (QStringList { "First Card", "Last Card" }));
    QList<int> lines;
    for (const VCard::Skipped& skipped : read.skipped) {
        lines.append(skipped.line);
        QVERIFY(!skipped.reason.isEmpty());
    }
    // No colon, no END before the next card, version 2.1, cut off at the end.
    QCOMPARE(lines, (QList<int> { 6, 11, 14, 22 }));

    // Octets that are not UTF-8, a missing VERSION and empty input all give no card, and none of
    // them is a crash or a half-filled card.
    QVERIFY(VCard::read("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:\xFF\xFE\r\nEND:VCARD\r\n").cards.isEmpty());
    QVERIFY(VCard::read("BEGIN:VCARD\r\nFN:No Version\r\nEND:VCARD\r\n").cards.isEmpty());
    QVERIFY(VCard::read(QByteArray()).cards.isEmpty());
}

// A value that holds a raw line break, or a parameter that holds a quote,
// cannot add a property or break the line that holds it.
void TestVCard::writerKeepsStructure()
{
    Property note;
    note.name = QStringLiteral("NOTE");
    // The raw value is set directly and bypasses escapeText, so the writer itself has to deal with
    // the line breaks. Written as they are, they would start an EMAIL property and end the card
    // early.
    note.rawValue = QStringLiteral("first\r\nEMAIL:injected@example.org\rEND:VCARD");
    Property tel = typed("TEL", "1", { "a\"b\nEMAIL:x" });
    const QByteArray bytes = VCard::write(card({ note, tel }));
    checkLines(bytes);
    const VCard::ReadResult read = VCard::read(bytes);
    QCOMPARE(read.cards.size(), 1);
    const VCard& back = read.cards.first();
    QCOMPARE(back.properties.size(), 2);
    QVERIFY(back.all("EMAIL").isEmpty());
    QCOMPARE(back.value("NOTE"), QStringLiteral("first\nEMAIL:injected@example.org\nEND:VCARD"));
    // A quoted parameter value has no way to hold a quote or a line break, so both are dropped,
    // while the colon stays: a"b, line break, EMAIL:x becomes abEMAIL:x.
    QCOMPARE(back.all("TEL").first().parameter("TYPE"), (QStringList { "abEMAIL:x" }));
}

QTEST_GUILESS_MAIN(TestVCard)
#include "tst_vcard.moc"
