#include "core/text/StyleRunString.h"
#include "core/text/StyledTextCopy.h"

#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

const QString kExample = QStringLiteral("#000000,Helvetica,12,1,0,0,0,6;#FF0000,Helvetica,12,0,0,0,6,5");

void useTestDefaults(QTextDocument& document)
{
    document.setDefaultFont(QFont(QStringLiteral("Plainface"), 11));
}

QString styled(const QString& text, const QString& styles)
{
    QTextDocument document;
    useTestDefaults(document);
    StyleRunString::SetStyleString(document, text, styles);
    return StyleRunString::GetStyleString(document);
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
    void fontNamesLoseSeparators();
    void copyKeepsRuns();
    void copyFillsMissingFontAndSize();
    void copyOfEmptySource();
};

void TestStyleRunString::roundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("styles");
    QTest::newRow("example") << QStringLiteral("Hello world") << kExample;
    QTest::newRow("emoji before the runs")
        << QStringLiteral("😀 Hello world")
        << QStringLiteral("#0000FF,Helvetica,14,0,1,0,0,2;#000000,Helvetica,12,1,0,0,2,6;"
                          "#FF0000,Helvetica,12,0,0,0,8,5");
    QTest::newRow("emoji inside a run") << QStringLiteral("a🌱b🌱c")
                                        << QStringLiteral("#000000,Mono,10,0,0,1,0,3;#0A0B0C,Mono,10,0,0,0,3,2");
    QTest::newRow("styled line break") << QStringLiteral(
        "ab\rcd") << QStringLiteral("#000000,Serif,12,0,0,0,0,2;#00FF00,Serif,12,0,0,0,2,1;#000000,Serif,12,0,0,0,3,2");
    QTest::newRow("several lines") << QStringLiteral("one\rtwo\rthree")
                                   << QStringLiteral("#000000,Serif,12,1,1,1,0,13");
    QTest::newRow("empty text") << QString() << QString();
    QTest::newRow("lone surrogate counts once")
        << QStringLiteral("a") + QChar(0xDC00) + QStringLiteral("bc")
        << QStringLiteral("#000000,Mono,10,0,0,0,0,2;#FF0000,Mono,10,1,0,0,2,2");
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
    const QString plain = QStringLiteral("#000000,Plainface,11,0,0,0,");
    QTest::newRow("no runs keeps default") << "abc"
                                           << "" << plain + "0,3";
    QTest::newRow("ampersand and lower case colour") << "abc"
                                                     << "&ff00aa,F,12,0,0,0,0,3"
                                                     << "#FF00AA,F,12,0,0,0,0,3";
    QTest::newRow("only the red pair") << "abc"
                                       << "#FF,F,12,0,0,0,0,3"
                                       << "#FF0000,F,12,0,0,0,0,3";
    QTest::newRow("flag true is off") << "abc"
                                      << "#000000,F,12,true,1,0,0,3"
                                      << "#000000,F,12,0,1,0,0,3";
    QTest::newRow("trailing semicolon") << "abc"
                                        << "#000000,F,12,1,0,0,0,3;"
                                        << "#000000,F,12,1,0,0,0,3";
    QTest::newRow("short entry covers nothing") << "abc"
                                                << "#FF0000,F,12,1" << plain + "0,3";
    QTest::newRow("range cut to the text") << "abc"
                                           << "#000000,F,12,1,0,0,1,99" << plain + "0,1;#000000,F,12,1,0,0,1,2";
    QTest::newRow("start past the end") << "abc"
                                        << "#000000,F,12,1,0,0,5,2" << plain + "0,3";
    QTest::newRow("later entry wins") << "abcd"
                                      << "#000000,F,12,0,0,0,0,4;#FF0000,F,12,0,0,0,1,2"
                                      << "#000000,F,12,0,0,0,0,1;#FF0000,F,12,0,0,0,1,2;#000000,F,12,0,0,0,3,1";
    QTest::newRow("adjacent same runs merge") << "abcd"
                                              << "#000000,F,12,0,0,0,0,2;#000000,F,12,0,0,0,2,2"
                                              << "#000000,F,12,0,0,0,0,4";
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
    cursor.setPosition(6);
    cursor.setPosition(11, QTextCursor::KeepAnchor);
    QTextCharFormat red;
    red.setForeground(QColor(0, 10, 255));
    red.setFontWeight(QFont::Bold);
    red.setFontUnderline(true);
    cursor.mergeCharFormat(red);
    QCOMPARE(StyleRunString::GetStyleString(document),
             QStringLiteral("#000000,Plainface,11,0,0,0,0,6;#000AFF,Plainface,11,1,0,1,6,5"));
}

void TestStyleRunString::fontNamesLoseSeparators()
{
    QCOMPARE(styled(QStringLiteral("ab"), QStringLiteral("#000000,Odd;Name,12,0,0,0,0,2")),
             QStringLiteral("#000000,Plainface,11,0,0,0,0,2"));
    QTextDocument document;
    document.setPlainText(QStringLiteral("ab"));
    QTextCursor cursor(&document);
    cursor.select(QTextCursor::Document);
    QTextCharFormat format;
    format.setFontFamilies(QStringList { QStringLiteral("Odd, Name; Sans") });
    format.setFontPointSize(9);
    cursor.mergeCharFormat(format);
    QCOMPARE(StyleRunString::GetStyleString(document), QStringLiteral("#000000,Odd Name Sans,9,0,0,0,0,2"));
}

void TestStyleRunString::copyKeepsRuns()
{
    QTextDocument source;
    StyleRunString::SetStyleString(source,
                                   QStringLiteral("one\r😀two"),
                                   QStringLiteral("#000000,Serif,12,1,0,0,0,3;#FF0000,Serif,14,0,1,0,3,1;"
                                                  "#00FF00,Mono,10,0,0,1,4,4"));
    QTextDocument target;
    target.setPlainText(QStringLiteral("old text that must go"));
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
    CopyStyleText(source, target, QStringLiteral("Fallback"), 13);
    QCOMPARE(StyleRunString::GetStyleString(target), QStringLiteral("#010203,Fallback,13,0,1,0,0,3"));
}

void TestStyleRunString::copyOfEmptySource()
{
    QTextDocument source;
    QTextDocument target;
    target.setPlainText(QStringLiteral("something"));
    CopyStyleText(source, target, QStringLiteral("Fallback"), 13);
    QVERIFY(target.isEmpty());
    QCOMPARE(StyleRunString::GetStyleString(target), QString());
}

QTEST_MAIN(TestStyleRunString)
#include "tst_stylerunstring.moc"
