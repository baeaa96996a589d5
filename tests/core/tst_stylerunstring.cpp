/*
 * Checks the run string that describes a document's styles, and the functions that copy styled
 * text between documents. An entry holds colour, font, size, bold, italic, underline, start and
 * length; entries are joined by semicolons, and positions count code points, with a line break as
 * one. Most tests load a string with SetStyleString and compare what GetStyleString returns, so
 * both directions are tested together. Others build formats with a cursor, edit a document at
 * random against a fresh clone, or compare ReplaceStyledText with the longer way through a scratch
 * document.
 */
#include "core/text/CodePoints.h"
#include "core/text/StyleRunCache.h"
#include "core/text/StyleRunString.h"
#include "core/text/StyledTextCopy.h"

#include <QAbstractTextDocumentLayout>
#include <QRandomGenerator>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Fits the text Hello world: six bold characters including the space, then five red ones, which
// makes 11 in all.
const QString kExample = QStringLiteral("#000000,Helvetica,12,1,0,0,0,6;#FF0000,Helvetica,12,0,0,0,6,5");

// Text without a font or size of its own is read with the document's default, so fixing it keeps
// the expected strings independent of the machine's font.
void useTestDefaults(QTextDocument& document)
{
    document.setDefaultFont(QFont(QStringLiteral("Plainface"), 11));
}

// Reads the styles into a new document and writes them out again. The default font is set first,
// so stretches that no entry covers come back as Plainface 11.
QString styled(const QString& text, const QString& styles)
{
    QTextDocument document;
    useTestDefaults(document);
    StyleRunString::SetStyleString(document, text, styles);
    return StyleRunString::GetStyleString(document);
}

// A long text of many lines cut into runs of seven characters, red and black
// in turn, so numbers run to several digits and runs cross line breaks.
QPair<QString, QString> manyRuns(const QString& word)
{
    QString text;
    for (int line = 0; line < 300; ++line) {
        text += word + QString::number(line) + QLatin1Char('\r');
    }
    // Counted in code points, as the starts and lengths are. With the word "line " the text has 10
    // * 7 + 90 * 8 + 200 * 9 = 2590 of them, which gives 370 runs of seven.
    const int length = CodePoints::length(text);
    QStringList entries;
    // Neighbouring runs differ in colour and size, so none of them merge when read back. The first
    // two entries are #000000,Serif,10,0,1,0,0,7 and #FF0000,Serif,11,0,0,0,7,7. The last run is
    // cut to what remains: a text of 3190 code points ends with a run of 5 starting at 3185.
    for (int start = 0, i = 0; start < length; start += 7, ++i) {
        entries << QStringLiteral("#%1,Serif,%2,0,%3,0,%4,%5")
                       .arg(i % 2 ? QStringLiteral("FF0000") : QStringLiteral("000000"))
                       .arg(10 + i % 5)
                       .arg(i % 3 == 0 ? 1 : 0)
                       .arg(start)
                       .arg(std::min(7, length - start));
    }
    return { text, entries.join(QLatin1Char(';')) };
}

} // namespace

class TestStyleRunString : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTrip_data();
    void roundTrip();
    void reading_data();
    void reading();
    void writtenFromFormats();
    void formatsThatReadAlikeMerge();
    void fontNamesLoseSeparators();
    void keptBlocksFollowEveryEdit();
    void copyKeepsRuns();
    void copyFillsMissingFontAndSize();
    void copyOfEmptySource();
    void copyWithTheSystemSizeSetsNoSize();
    void replacingInOneEditMatchesCopy_data();
    void replacingInOneEditMatchesCopy();
};

void TestStyleRunString::roundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("styles");
    QTest::newRow("example") << QStringLiteral("Hello world") << kExample;
    // The emoji and the space after it are two code points but three UTF-16 units, so the next run
    // starts at 2 and the last one at 8.
    QTest::newRow("emoji before the runs")
        << QStringLiteral("😀 Hello world")
        << QStringLiteral("#0000FF,Helvetica,14,0,1,0,0,2;#000000,Helvetica,12,1,0,0,2,6;"
                          "#FF0000,Helvetica,12,0,0,0,8,5");
    QTest::newRow("emoji inside a run") << QStringLiteral("a🌱b🌱c")
                                        << QStringLiteral("#000000,Mono,10,0,0,1,0,3;#0A0B0C,Mono,10,0,0,0,3,2");
    // The line break has a run of its own, at position 2 with length 1, so its style must survive
    // although it is no visible character.
    QTest::newRow("styled line break") << QStringLiteral(
        "ab\rcd") << QStringLiteral("#000000,Serif,12,0,0,0,0,2;#00FF00,Serif,12,0,0,0,2,1;#000000,Serif,12,0,0,0,3,2");
    QTest::newRow("several lines") << QStringLiteral("one\rtwo\rthree")
                                   << QStringLiteral("#000000,Serif,12,1,1,1,0,13");
    QTest::newRow("empty text") << QString() << QString();
    const QPair<QString, QString> plainLines = manyRuns(QStringLiteral("line "));
    QTest::newRow("many runs over many lines") << plainLines.first << plainLines.second;
    const QPair<QString, QString> emojiLines = manyRuns(QStringLiteral("line 🌱 "));
    QTest::newRow("many runs over lines with emoji") << emojiLines.first << emojiLines.second;
    // 0xDC00 is half of a surrogate pair without its partner. It still takes one position, so the
    // text is four long and the second run starts at 2.
    QTest::newRow("lone surrogate counts once") << QStringLiteral("a") + QChar(0xDC00)
            + QStringLiteral("bc") << QStringLiteral("#000000,Mono,10,0,0,0,0,2;#FF0000,Mono,10,1,0,0,2,2");
}

void TestStyleRunString::roundTrip()
{
    QFETCH(QString, text);
    QFETCH(QString, styles);
    QCOMPARE(styled(text, styles), styles);
}

void TestStyleRunString::reading_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("styles");
    QTest::addColumn<QString>("expected");
    // Ends in a comma, so a row adds only the start and the length of the stretch that keeps the
    // default style.
    const QString plain = QStringLiteral("#000000,Plainface,11,0,0,0,");
    QTest::newRow("no runs keeps default") << "abc"
                                           << "" << plain + "0,3";
    // An ampersand is accepted in place of the hash sign; writing gives the hash sign and capital
    // letters.
    QTest::newRow("ampersand and lower case colour") << "abc"
                                                     << "&ff00aa,F,12,0,0,0,0,3"
                                                     << "#FF00AA,F,12,0,0,0,0,3";
    QTest::newRow("only the red pair") << "abc"
                                       << "#FF,F,12,0,0,0,0,3"
                                       << "#FF0000,F,12,0,0,0,0,3";
    // Only the digit 1 turns a flag on: the word true reads as off, while the 1 right after it
    // sets italic.
    QTest::newRow("flag true is off") << "abc"
                                      << "#000000,F,12,true,1,0,0,3"
                                      << "#000000,F,12,0,1,0,0,3";
    QTest::newRow("trailing semicolon") << "abc"
                                        << "#000000,F,12,1,0,0,0,3;"
                                        << "#000000,F,12,1,0,0,0,3";
    // With four fields there is no start or length, so the whole entry is dropped, colour and bold
    // included.
    QTest::newRow("short entry covers nothing") << "abc"
                                                << "#FF0000,F,12,1" << plain + "0,3";
    // From position 1 only two characters are left, so the length of 99 becomes 2, and the
    // uncovered first character is written with the default.
    QTest::newRow("range cut to the text") << "abc"
                                           << "#000000,F,12,1,0,0,1,99" << plain + "0,1;#000000,F,12,1,0,0,1,2";
    QTest::newRow("start past the end") << "abc"
                                        << "#000000,F,12,1,0,0,5,2" << plain + "0,3";
    // The red entry covers 1 and 2 inside the black one, which is therefore written as two runs, 0
    // to 0 and 3 to 3.
    QTest::newRow("later entry wins") << "abcd"
                                      << "#000000,F,12,0,0,0,0,4;#FF0000,F,12,0,0,0,1,2"
                                      << "#000000,F,12,0,0,0,0,1;#FF0000,F,12,0,0,0,1,2;#000000,F,12,0,0,0,3,1";
    QTest::newRow("adjacent same runs merge") << "abcd"
                                              << "#000000,F,12,0,0,0,0,2;#000000,F,12,0,0,0,2,2"
                                              << "#000000,F,12,0,0,0,0,4";
    // An empty name and a size of 0 mean not set, so the default font fills both while the colour
    // still applies.
    QTest::newRow("empty font and size keep default") << "ab"
                                                      << "#FF0000,,0,0,0,0,0,2"
                                                      << "#FF0000,Plainface,11,0,0,0,0,2";
    QTest::newRow("extra fields ignored") << "ab"
                                          << "#000000,F,12,0,0,0,0,2,9,9"
                                          << "#000000,F,12,0,0,0,0,2";
}

void TestStyleRunString::reading()
{
    QFETCH(QString, text);
    QFETCH(QString, styles);
    QFETCH(QString, expected);
    QCOMPARE(styled(text, styles), expected);
}

void TestStyleRunString::writtenFromFormats()
{
    QTextDocument document;
    useTestDefaults(document);
    document.setPlainText(QStringLiteral("Hello world"));
    QTextCursor cursor(&document);
    // Positions 6 to 11 select the word world. The first run keeps the space and is six long.
    cursor.setPosition(6);
    cursor.setPosition(11, QTextCursor::KeepAnchor);
    QTextCharFormat red;
    red.setForeground(QColor(0, 10, 255));
    red.setFontWeight(QFont::Bold);
    red.setFontUnderline(true);
    cursor.mergeCharFormat(red);
    // The colour parts are written as two hex digits each, so 0, 10 and 255 give 000AFF. Bold and
    // underline are the first and third flags, hence 1,0,1.
    QCOMPARE(StyleRunString::GetStyleString(document),
             QStringLiteral("#000000,Plainface,11,0,0,0,0,6;#000AFF,Plainface,11,1,0,1,6,5"));
}

void TestStyleRunString::formatsThatReadAlikeMerge()
{
    // Formats that differ only in what the string does not hold are one run
    // where they touch; the same style further on is a run of its own.
    QTextDocument document;
    useTestDefaults(document);
    document.setPlainText(QStringLiteral("abcdefgh"));
    QTextCursor cursor(&document);
    const auto format = [&cursor](int start, int end, const QTextCharFormat& charFormat) {
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(charFormat);
    };
    QTextCharFormat yellow;
    yellow.setBackground(Qt::yellow);
    QTextCharFormat blue;
    blue.setBackground(Qt::blue);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    QTextCharFormat red;
    red.setBackground(Qt::red);
    // Backgrounds are not part of the string. Yellow and blue therefore join into one run of four,
    // while the red stretch at 6 reads like them but stays separate because the bold run lies
    // between.
    format(0, 2, yellow);
    format(2, 4, blue);
    format(4, 6, bold);
    format(6, 8, red);
    QCOMPARE(StyleRunString::GetStyleString(document),
             QStringLiteral("#000000,Plainface,11,0,0,0,0,4;#000000,Plainface,11,1,0,0,4,2;"
                            "#000000,Plainface,11,0,0,0,6,2"));
}

void TestStyleRunString::fontNamesLoseSeparators()
{
    // The semicolon inside the name splits the entry into one part with two fields and one with
    // seven. Both are short of the eight that are needed, so neither covers anything and the
    // default is written.
    QCOMPARE(styled(QStringLiteral("ab"), QStringLiteral("#000000,Odd;Name,12,0,0,0,0,2")),
             QStringLiteral("#000000,Plainface,11,0,0,0,0,2"));
    QTextDocument document;
    document.setPlainText(QStringLiteral("ab"));
    QTextCursor cursor(&document);
    cursor.select(QTextCursor::Document);
    QTextCharFormat format;
    // On writing, the comma and the semicolon are left out of the name and its spaces stay, so the
    // result can be read back as a single entry.
    format.setFontFamilies(QStringList { QStringLiteral("Odd, Name; Sans") });
    format.setFontPointSize(9);
    cursor.mergeCharFormat(format);
    QCOMPARE(StyleRunString::GetStyleString(document), QStringLiteral("#000000,Odd Name Sans,9,0,0,0,0,2"));
}

// A long document keeps what it read of each block between readings: after
// any edit its string must read as a fresh copy of the document reads.
void TestStyleRunString::keptBlocksFollowEveryEdit()
{
    QTextDocument document;
    useTestDefaults(document);
    const QPair<QString, QString> lines = manyRuns(QStringLiteral("line 🌱 "));
    StyleRunString::SetStyleString(document, lines.first, lines.second);
    StyleRunCache::keepFor(document);
    // The result is dropped on purpose: this reading makes sure that the blocks have been read
    // once before the first edit, so a block kept after it should have changed would show.
    StyleRunString::GetStyleString(document);

    // The fixed seed gives the same edits on every run, so a failure can be repeated.
    QRandomGenerator random(20261217);
    const QStringList words { QStringLiteral("word"),
                              QStringLiteral("two\nlines"),
                              QStringLiteral("🌱"),
                              QStringLiteral("\n"),
                              QStringLiteral("end\n\nof") };
    QTextCursor cursor(&document);
    // characterCount includes the final paragraph separator, so it is at least 1 and the result,
    // at most one less, is a valid cursor position.
    auto somewhere = [&] { return int(random.bounded(document.characterCount())); };
    auto select = [&](int length) {
        const int start = somewhere();
        cursor.setPosition(start);
        // Held to the last valid position, since a selection that starts near the end would
        // otherwise reach past the document. A length of 0, or a start at the very end, gives an
        // empty selection.
        cursor.setPosition(std::min(start + length, document.characterCount() - 1), QTextCursor::KeepAnchor);
    };
    for (int step = 0; step < 400; ++step) {
        const int kind = int(random.bounded(7));
        // The format is drawn for every step, also for edits that do not use it.
        QTextCharFormat format;
        format.setForeground(QColor::fromRgb(random.generate() & 0xFFFFFF));
        format.setFontWeight(random.bounded(2) ? QFont::Bold : QFont::Normal);
        format.setFontPointSize(8 + random.bounded(10));
        switch (kind) {
        case 0: // typing
            cursor.setPosition(somewhere());
            cursor.insertText(words.at(random.bounded(words.size())));
            break;
        case 1: // deleting, across line breaks too
            select(int(random.bounded(60)));
            cursor.removeSelectedText();
            break;
        case 2: // restyling a range
            select(int(random.bounded(40)));
            cursor.mergeCharFormat(format);
            break;
        case 3: // a new last line
            cursor.movePosition(QTextCursor::End);
            cursor.insertBlock(QTextBlockFormat(), format);
            cursor.insertText(QStringLiteral("tail"));
            break;
        case 4: // the end cut off
            cursor.movePosition(QTextCursor::End);
            cursor.setPosition(std::max(0, document.characterCount() - 1 - int(random.bounded(30))),
                               QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
            break;
        case 5: // the style a line break carries
            cursor.setPosition(somewhere());
            cursor.setBlockCharFormat(format);
            break;
        default: // a style on one character, so no length changes
            // With the length and the text unchanged, nothing but the format itself tells that
            // what was kept of this block is out of date.
            select(1);
            cursor.setCharFormat(format);
            break;
        }
        // The clone has not been given to keepFor, so its string comes from its formats alone and
        // serves as the reference. Its default font is set to the document's so that unstyled text
        // reads the same in both.
        const std::unique_ptr<QTextDocument> copy(document.clone());
        copy->setDefaultFont(document.defaultFont());
        // Compared after every single edit, so a failure points at the edit that caused it and not
        // at a later one.
        QCOMPARE(StyleRunString::GetStyleString(document), StyleRunString::GetStyleString(*copy));
    }
}

void TestStyleRunString::copyKeepsRuns()
{
    QTextDocument source;
    // Eight characters: three letters, the line break with a style of its own at 3, and the emoji
    // with three letters from 4 on.
    StyleRunString::SetStyleString(source,
                                   QStringLiteral("one\r😀two"),
                                   QStringLiteral("#000000,Serif,12,1,0,0,0,3;#FF0000,Serif,14,0,1,0,3,1;"
                                                  "#00FF00,Mono,10,0,0,1,4,4"));
    QTextDocument target;
    target.setPlainText(QStringLiteral("old text that must go"));
    // Each run has a font and a size, so the fallback of Fallback and 13 must not show anywhere.
    // The old text checks that the target is replaced and not added to.
    CopyStyleText(source, target, QStringLiteral("Fallback"), 13);
    QCOMPARE(target.toPlainText(), source.toPlainText());
    QCOMPARE(StyleRunString::GetStyleString(target), StyleRunString::GetStyleString(source));
}

void TestStyleRunString::copyFillsMissingFontAndSize()
{
    QTextDocument source;
    source.setPlainText(QStringLiteral("abc"));
    QTextCursor cursor(&source);
    cursor.select(QTextCursor::Document);
    QTextCharFormat format;
    format.setFontItalic(true);
    format.setForeground(QColor(1, 2, 3));
    cursor.mergeCharFormat(format);
    QTextDocument target;
    // The source sets only italic and a colour. Family and size come from the arguments, and not
    // from either document's default font.
    CopyStyleText(source, target, QStringLiteral("Fallback"), 13);
    QCOMPARE(StyleRunString::GetStyleString(target), QStringLiteral("#010203,Fallback,13,0,1,0,0,3"));
}

void TestStyleRunString::copyWithTheSystemSizeSetsNoSize()
{
    QTextDocument source;
    source.setPlainText(QStringLiteral("abc"));
    QTextDocument target;
    // A size of 0 stands for no size given: the family is still filled in, but no point size is
    // set.
    CopyStyleText(source, target, QStringLiteral("Fallback"), 0);
    // Looks at the format of the first fragment itself, because the run string always writes a
    // size and could not show that the property is missing.
    const QTextCharFormat copied = target.begin().begin().fragment().charFormat();
    QVERIFY(!copied.hasProperty(QTextFormat::FontPointSize));
    QCOMPARE(copied.fontFamilies().toStringList(), QStringList { QStringLiteral("Fallback") });
}

void TestStyleRunString::copyOfEmptySource()
{
    QTextDocument source;
    QTextDocument target;
    target.setPlainText(QStringLiteral("something"));
    CopyStyleText(source, target, QStringLiteral("Fallback"), 13);
    // Copying nothing still clears the target, and a document without text gives an empty run
    // string.
    QVERIFY(target.isEmpty());
    QCOMPARE(StyleRunString::GetStyleString(target), QString());
}

void TestStyleRunString::replacingInOneEditMatchesCopy_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("styles");
    QTest::newRow("no runs") << QStringLiteral("plain\rtext") << QString();
    // The run covers two of the three characters, so the fallback font has to reach both a run
    // that lacks only the font and a character without any run.
    QTest::newRow("run without font") << QStringLiteral("abc") << QStringLiteral("#FF0000,,14,1,0,0,0,2");
    QTest::newRow("run without size") << QStringLiteral("abc") << QStringLiteral("#FF0000,Mono,0,0,1,0,1,2");
    QTest::newRow("styled line break without font")
        << QStringLiteral("ab\r\ncd") << QStringLiteral("#00FF00,,0,0,0,1,1,2");
    // The runs cover positions 0 to 1 and 4 to 6. The b at 2 and the line break at 3 lie in the
    // gap, and the second run has a size but no font.
    QTest::newRow("emoji, gaps and overlaps")
        << QStringLiteral("a🌱b\rc🌱d") << QStringLiteral("#000000,Serif,12,0,0,0,0,2;#0000FF,,9,0,0,0,4,3");
    const QPair<QString, QString> lines = manyRuns(QStringLiteral("line 🌱 "));
    QTest::newRow("many runs") << lines.first << lines.second;
    // The run has no text to cover, and the replacement must still take the old text out.
    QTest::newRow("empty") << QString() << QStringLiteral("#FF0000,Mono,9,0,0,0,0,2");
}

void TestStyleRunString::replacingInOneEditMatchesCopy()
{
    QFETCH(QString, text);
    QFETCH(QString, styles);
    // As a text field held it before: a layout, other text, styled lines.
    QTextDocument field;
    useTestDefaults(field);
    field.documentLayout();
    // The run's length of 16 exceeds the 15 characters here, so the whole text is styled, line
    // breaks included. Any of Old, 30 or the flags left in the result would betray a style that
    // was not cleared.
    StyleRunString::SetStyleString(
        field, QStringLiteral("old\rstyled\rtext"), QStringLiteral("#123456,Old,30,1,1,1,0,16"));
    // A new cursor stands at position 0, so this resets only the first line's block format, and
    // the lines begin the replacement in different states.
    QTextCursor(&field).setBlockCharFormat(QTextCharFormat());
    int changes = 0;
    // Connected after the field has been filled, so that only the changes made by
    // ReplaceStyledText are counted.
    connect(&field, &QTextDocument::contentsChange, this, [&changes] { ++changes; });
    ReplaceStyledText(field, text, styles, QStringLiteral("Fallback"), 13);
    // Exactly one signal means that text and styles arrive together, and a listener never sees the
    // new text with the old styles.
    QCOMPARE(changes, 1);

    // The reference takes the longer way: the string is read into a scratch document and then
    // copied with the same fallback. Both results must agree in text and in runs.
    QTextDocument scratch;
    useTestDefaults(scratch);
    StyleRunString::SetStyleString(scratch, text, styles);
    QTextDocument copied;
    useTestDefaults(copied);
    CopyStyleText(scratch, copied, QStringLiteral("Fallback"), 13);
    QCOMPARE(field.toPlainText(), copied.toPlainText());
    QCOMPARE(StyleRunString::GetStyleString(field), StyleRunString::GetStyleString(copied));
}

// Documents with fonts and a layout need a GUI application, which QTEST_MAIN creates.
QTEST_MAIN(TestStyleRunString)
#include "tst_stylerunstring.moc"
