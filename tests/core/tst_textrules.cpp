/*
 * Checks how font families become menu names, how apostrophes are marked in paths, how display
 * names are flattened, what the index file is called, how leading numbers are read and how code
 * points are counted. The readers of leading numbers all go through readWith(), so their
 * differences can be compared in one table. Where another part depends on a rule, it is checked in
 * the same test: the built index entry for display names, the encrypted search prefix for code
 * point counts.
 */
#include "core/index/IndexEntryBuilder.h"
#include "core/model/NoteItem.h"
#include "core/prefs/PrefsValues.h"
#include "core/security/EncryptedSearchText.h"
#include "core/storage/IndexFileName.h"
#include "core/text/ApostropheMarker.h"
#include "core/text/CodePoints.h"
#include "core/text/DisplayNameText.h"
#include "core/text/FontFamilyNames.h"
#include "core/text/LeadingNumber.h"

#include <QTest>

// The small format rules that several readers and writers share, each in one
// table: what the stored files hold on one side, what the program uses on the
// other.
class TestTextRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void apostropheMarker_data();
    void apostropheMarker();
    void displayName_data();
    void displayName();
    void indexFileNameIsStored();
    void leadingNumbers_data();
    void leadingNumbers();
    void codePoints_data();
    void codePoints();
    void fontMenuNames_data();
    void fontMenuNames();
};

// Input order does not matter: the expected names are sorted, and each appears once.
void TestTextRules::fontMenuNames_data()
{
    QTest::addColumn<QStringList>("families");
    QTest::addColumn<QStringList>("names");
    // clang-format off
    QTest::newRow("none") << QStringList {} << QStringList {};
    QTest::newRow("one foundry each") << QStringList { "Nimbus Sans", "C059" } << QStringList { "C059", "Nimbus Sans" };
    // The foundry tag, a blank and a bracketed word at the end, is dropped. Both forms of "C059"
    // then become the same name and are merged.
    QTest::newRow("two foundries, one entry")
        << QStringList { "C059 [UKWN]", "C059 [urw]", "P052" } << QStringList { "C059", "P052" };
    QTest::newRow("a plain name and a tagged one") << QStringList { "Z003 [urw]", "Z003" } << QStringList { "Z003" };
    QTest::newRow("case not regarded in the order")
        << QStringList { "zapf", "Arial", "bitstream" } << QStringList { "Arial", "bitstream", "zapf" };
    // Only a tag at the end after a name is cut. The order also shows that case is ignored: "["
    // comes before "f" but after "F".
    QTest::newRow("brackets inside the name stay")
        << QStringList { "Font [x] Pro", "[Odd]" } << QStringList { "[Odd]", "Font [x] Pro" };
    // Cutting the tag would leave an empty menu name, so the text is kept whole.
    QTest::newRow("nothing but a tag is no family") << QStringList { " [urw]" } << QStringList { " [urw]" };
    // clang-format on
}

void TestTextRules::fontMenuNames()
{
    QFETCH(QStringList, families);
    QFETCH(QStringList, names);
    QCOMPARE(FontFamilyNames::menuNames(families), names);
}

// The table is used in both directions: marking turns "plain" into "marked", and reading turns
// "marked" back.
void TestTextRules::apostropheMarker_data()
{
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("marked");
    // clang-format off
    QTest::newRow("empty")          << QString() << QString();
    QTest::newRow("no apostrophe")  << QStringLiteral(":Work:Plans:a.Quillmo") << QStringLiteral(":Work:Plans:a.Quillmo");
    QTest::newRow("one")            << QStringLiteral(":Work:Bob's Plans:a.Quillmo")
                                    << QStringLiteral(":Work:Bob!!??apos;s Plans:a.Quillmo");
    // Each apostrophe gets its own marker, adjacent ones too: four markers of nine characters and
    // two letters make 38 characters from 6.
    QTest::newRow("several")        << QStringLiteral("'a''b'") << QStringLiteral("!!??apos;a!!??apos;!!??apos;b!!??apos;");
    // Only the apostrophe is replaced here; ampersands and quotation marks pass through untouched.
    QTest::newRow("other entities") << QStringLiteral("Tom & \"Jo\"") << QStringLiteral("Tom & \"Jo\"");
    QTest::newRow("emoji")          << QStringLiteral("Ann's 🌱") << QStringLiteral("Ann!!??apos;s 🌱");
    // clang-format on
}

void TestTextRules::apostropheMarker()
{
    QFETCH(QString, plain);
    QFETCH(QString, marked);
    QCOMPARE(ApostropheMarker::marked(plain), marked);
    QCOMPARE(ApostropheMarker::plain(marked), plain);
    QCOMPARE(ApostropheMarker::plain(plain), plain); // a plain path reads as itself
}

// Every CR, LF and tab becomes one space, character by character. Nothing is trimmed or merged, so
// the length stays the same.
void TestTextRules::displayName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("flattened");
    // clang-format off
    QTest::newRow("empty")            << QString() << QString();
    QTest::newRow("one line")         << QStringLiteral("Shopping list") << QStringLiteral("Shopping list");
    QTest::newRow("CR")               << QStringLiteral("one\rtwo") << QStringLiteral("one two");
    QTest::newRow("LF")               << QStringLiteral("one\ntwo") << QStringLiteral("one two");
    QTest::newRow("tab")              << QStringLiteral("one\ttwo") << QStringLiteral("one two");
    // The pair is not taken as one line end, hence two spaces.
    QTest::newRow("CRLF is two")      << QStringLiteral("one\r\ntwo") << QStringLiteral("one  two");
    QTest::newRow("all three, ends")  << QStringLiteral("\tone\rtwo\tthree\nfour\n")
                                      << QStringLiteral(" one two three four ");
    // Vertical tab and form feed are white space as well, but are not among the three replaced
    // characters.
    QTest::newRow("other white kept") << QStringLiteral("a\vb\fc") << QStringLiteral("a\vb\fc");
    QTest::newRow("emoji")            << QStringLiteral("🌱\n🌱") << QStringLiteral("🌱 🌱");
    // clang-format on
}

void TestTextRules::displayName()
{
    QFETCH(QString, name);
    QFETCH(QString, flattened);
    QCOMPARE(DisplayNameText::flattened(name), flattened);

    // The index entry follows the same rule (an LF included).
    NoteItem note;
    // These fields are the same in each row; only the display name varies, so a difference in the
    // entry comes from it.
    note.Category = QStringLiteral("Work");
    note.Title = QStringLiteral("Plans");
    note.Path = QStringLiteral(":Work:Plans:a.Quillmo");
    note.DisplayName = name;
    IndexEntryBuilder::Built built;
    QString error;
    // Must succeed before the next line, which reads through built.entry.
    QVERIFY(IndexEntryBuilder::build(note, 1, nullptr, &built, &error));
    QCOMPARE(built.entry->DisplayName, flattened);
}

void TestTextRules::indexFileNameIsStored()
{
    // Existing notes homes hold the file under this name: it never changes.
    QCOMPARE(indexFileName(), QStringLiteral("Quillmar Index.xml"));
}

namespace {

// Each caller's reading of the number a text begins with.
enum class Reader
{
    DateField, // leadingNumber: typed and sortable dates
    StoredField, // leadingSignedNumber: status, save counter, style runs
    Prefs, // PrefsValues::leadingNumber
    ToDoModDate, // the note file's to-do modification stamp
};

} // namespace

// Lets the enum be the type of a data column. The macro specialises a Qt template, so it has to
// stand outside the unnamed namespace, which is closed above and opened again below.
Q_DECLARE_METATYPE(Reader)

namespace {

// Brings the readers to one signature. Double serves as the common type because it holds every
// 32-bit integer exactly and the fractions that two of the readers accept.
double readWith(Reader reader, const QString& text)
{
    switch (reader) {
    case Reader::DateField:
        return leadingNumber(text);
    case Reader::StoredField:
        return leadingSignedNumber(text);
    case Reader::Prefs:
        return PrefsValues::leadingNumber(text);
    case Reader::ToDoModDate:
        return LeadingNumber::decimal(text, LeadingNumber::Signed);
    }
    // Reached only with a value outside the enum. No row expects -1, so such a row would fail.
    return -1;
}

} // namespace

void TestTextRules::leadingNumbers_data()
{
    QTest::addColumn<Reader>("reader");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("number");
    // Takes the number as double, which lets rows write plain integers: the column is declared
    // double, and QtTest demands that exact type from the stream operator.
    const auto row = [](const char* name, Reader reader, const QString& text, double number) {
        QTest::newRow(name) << reader << text << number;
    };
    using enum Reader;
    // clang-format off
    row("date: digits",              DateField,   QStringLiteral("2024"), 2024);
    row("date: text after",          DateField,   QStringLiteral("12th"), 12);
    row("date: white space first",   DateField,   QStringLiteral(" \t\n07"), 7);
    row("date: empty",               DateField,   QString(), 0);
    row("date: no digit",            DateField,   QStringLiteral("May"), 0);
    // This reader takes no sign: "-" is simply a character that is no digit, so the number ends
    // before it begins.
    row("date: no sign",             DateField,   QStringLiteral("-5"), 0);
    row("date: no plus either",      DateField,   QStringLiteral("+5"), 0);
    row("date: no fraction",         DateField,   QStringLiteral("3.75"), 3);
    row("date: largest",             DateField,   QStringLiteral("999999999"), 999999999);
    // Too many digits give 1000000000, one above the largest nine-digit value, and not a wrapped
    // number.
    row("date: too long",            DateField,   QStringLiteral("99999999999999999999"), 1000000000);
    // U+0663 is a digit in Unicode, but only 0 to 9 count here.
    row("date: other digits",        DateField,   QString::fromUtf8("\u0663"), 0);
    row("stored: digits",            StoredField, QStringLiteral("42"), 42);
    row("stored: minus",             StoredField, QStringLiteral(" -42x"), -42);
    row("stored: plus",              StoredField, QStringLiteral("+42"), 42);
    row("stored: sign alone",        StoredField, QStringLiteral("-"), 0);
    // The digits must follow the sign at once; a blank between them leaves a sign alone, which is
    // 0.
    row("stored: blank after sign",  StoredField, QStringLiteral("- 4"), 0);
    row("stored: line end first",    StoredField, QStringLiteral("\r\n3"), 3);
    row("stored: no fraction",       StoredField, QStringLiteral("3.75"), 3);
    row("stored: 32-bit top",        StoredField, QStringLiteral("2147483647"), 2147483647);
    row("stored: saturates",         StoredField, QStringLiteral("99999999999999999999"), 2147483647);
    // The lower bound mirrors the upper one, so it is one above the smallest 32-bit integer.
    row("stored: saturates below",   StoredField, QStringLiteral("-99999999999999999999"), -2147483647);
    row("prefs: fraction",           Prefs,       QStringLiteral("1.5"), 1.5);
    row("prefs: blanks and tabs",    Prefs,       QStringLiteral(" \t-2.25pt"), -2.25);
    // This reader skips blanks and tabs only. The line feed stops it before the 5, while the date
    // and stored readers pass over it.
    row("prefs: line end first",     Prefs,       QStringLiteral("\n5"), 0);
    row("prefs: point first",        Prefs,       QStringLiteral(".5"), 0.5);
    row("prefs: point last",         Prefs,       QStringLiteral("5."), 5);
    row("prefs: second point",       Prefs,       QStringLiteral("1.2.3"), 1.2);
    // Reading stops at the "e", so the result is 1 and not 100000.
    row("prefs: no exponent",        Prefs,       QStringLiteral("1e5"), 1);
    row("prefs: point alone",        Prefs,       QStringLiteral("."), 0);
    // A 1 with 400 zeros is beyond the range of double, about 1.8e308. The answer is then 0, not
    // infinity.
    row("prefs: too large",          Prefs,       QLatin1Char('1') + QString(400, QLatin1Char('0')), 0);
    // Larger than 2147483647, so a reader that saturates at 32 bits would not do for this stamp.
    row("to-do stamp: seconds",      ToDoModDate, QStringLiteral("3786825600"), 3786825600.0);
    row("to-do stamp: fraction",     ToDoModDate, QStringLiteral("12.5.3"), 12.5);
    // Line ends are skipped here, unlike in the preferences reader, although both accept
    // fractions.
    row("to-do stamp: line end",     ToDoModDate, QStringLiteral("\n -7.5"), -7.5);
    row("to-do stamp: sign alone",   ToDoModDate, QStringLiteral("+"), 0);
    row("to-do stamp: negative whole", ToDoModDate, QStringLiteral("-42"), -42);
    row("to-do stamp: plus sign",    ToDoModDate, QStringLiteral("+7"), 7);
    row("to-do stamp: leading zeros", ToDoModDate, QStringLiteral("007x"), 7);
    // The last three rows go past what an int holds. Doubles are exact for whole numbers up to
    // 2^53, which is 9007199254740992, so the fifteen- and sixteen-digit values here are exact,
    // while twenty nines round to 1e20.
    row("to-do stamp: fifteen digits", ToDoModDate, QStringLiteral("123456789012345"), 123456789012345.0);
    row("to-do stamp: sixteen digits", ToDoModDate, QStringLiteral("1234567890123456"), 1234567890123456.0);
    row("to-do stamp: twenty digits", ToDoModDate, QStringLiteral("99999999999999999999"), 1e20);
    // clang-format on
}

void TestTextRules::leadingNumbers()
{
    QFETCH(Reader, reader);
    QFETCH(QString, text);
    QFETCH(double, number);
    // QCOMPARE allows doubles a relative difference of about one part in 10^12. Small whole
    // numbers that are off by one still fail, and an expected 0 is met only by 0.
    QCOMPARE(readWith(reader, text), number);
}

// Offsets are the UTF-16 positions where code points start, with the end of the text as a last
// entry. "a🌱b" takes four units, and the pair fills 1 and 2, which gives 0, 1, 3, 4.
void TestTextRules::codePoints_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("offsets");
    // The two halves of U+1F331, the seedling used in the other rows.
    const QChar high(0xD83C);
    const QChar low(0xDF31);
    // clang-format off
    QTest::newRow("empty")              << QString() << QList<int> { 0 };
    QTest::newRow("ASCII")              << QStringLiteral("abc") << QList<int> { 0, 1, 2, 3 };
    QTest::newRow("pair")               << QStringLiteral("a🌱b") << QList<int> { 0, 1, 3, 4 };
    QTest::newRow("two pairs")          << QStringLiteral("🌱🌱") << QList<int> { 0, 2, 4 };
    QTest::newRow("lone high at end")   << QStringLiteral("a") + high << QList<int> { 0, 1, 2 };
    QTest::newRow("lone high inside")   << high + QStringLiteral("b") << QList<int> { 0, 1, 2 };
    QTest::newRow("lone low first")     << low + QStringLiteral("b") << QList<int> { 0, 1, 2 };
    QTest::newRow("lone low inside")    << QStringLiteral("a") + low + QStringLiteral("b") << QList<int> { 0, 1, 2, 3 };
    // A low half before a high one forms no pair, so each counts as a code point of its own.
    QTest::newRow("halves reversed")    << QString(low) + high << QList<int> { 0, 1, 2 };
    // The first high half stands alone in unit 0; the second joins the low one in units 1 and 2.
    QTest::newRow("two highs, one low") << QString(high) + high + low << QList<int> { 0, 1, 3 };
    // Code points are counted, not what a reader sees as one letter: the accent counts separately.
    QTest::newRow("combining mark")     << QStringLiteral("e\u0301") << QList<int> { 0, 1, 2 };
    // clang-format on
}

void TestTextRules::codePoints()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, offsets);
    // The list has one entry more than there are code points, and empty text still has the entry
    // 0, so this is never negative.
    const int count = int(offsets.size()) - 1;
    QCOMPARE(CodePoints::offsets(text), offsets);
    QCOMPARE(CodePoints::length(text), count);
    // Qt's own conversion agrees: each lone surrogate becomes one U+FFFD.
    QCOMPARE(text.toUcs4().size(), count);
    // The prefix holds the number of code points, not of UTF-16 units: "[3]" for "a🌱b", whose
    // size() is 4.
    QCOMPARE(EncryptedSearchText::prefix(text), QStringLiteral("[%1]").arg(count));
    // Cutting keeps whole code points: each cut ends where the next one starts.
    for (int n = 0; n <= count; ++n) {
        // For "a🌱b", cutting at 2 gives 3 units, the letter and the whole pair. Running n up to
        // count covers the uncut text as well.
        QCOMPARE(CodePoints::left(text, n).size(), offsets.at(n));
    }
}

QTEST_GUILESS_MAIN(TestTextRules)
#include "tst_textrules.moc"
