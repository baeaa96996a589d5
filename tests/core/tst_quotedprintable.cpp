/*
 * Checks quoted-printable encoding and decoding, and the separate DecodeQuotedMore(), which turns
 * &lt; and &gt; back into signs. encodeText() and decodeText() work on strings and must undo each
 * other, while decode() works on raw bytes and must also cope with input the encoder does not
 * write. Line ends in the text are encoded as escapes, so the line breaks in the encoded form are
 * soft ones that decoding drops.
 */
#include "core/text/QuotedPrintable.h"

#include <QTest>

class TestQuotedPrintable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTrip_data();
    void roundTrip();
    void decode_data();
    void decode();
    void encodedForm_data();
    void encodedForm();
    void decodeQuotedMore_data();
    void decodeQuotedMore();
};

void TestQuotedPrintable::roundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("plain") << QStringLiteral("Hello world");
    QTest::newRow("CR line ends") << QStringLiteral("one\rtwo\r\rthree\r");
    QTest::newRow("LF and CRLF") << QStringLiteral("a\nb\r\nc");
    QTest::newRow("tab") << QStringLiteral("col\tcol\t");
    QTest::newRow("equals signs") << QStringLiteral("a=b==c=3D=");
    QTest::newRow("trailing blank") << QStringLiteral("ends with blank ");
    QTest::newRow("accents") << QStringLiteral("Café crème brûlée");
    QTest::newRow("emoji") << QStringLiteral("Plant 🌱 now 😀");
    QTest::newRow("long line") << QString(500, QLatin1Char('x'));
    QTest::newRow("long non-ASCII") << QString(120, QChar(0x00E9));
    QTest::newRow("markup") << QStringLiteral("<b>&lt;</b>");
    // The euro sign is three bytes in UTF-8 and each becomes three characters, so one sign takes 9
    // and the whole text 27000, which needs many soft breaks.
    QTest::newRow("every byte escaped, many lines") << QString(3000, QChar(0x20AC));
    QTest::newRow("line ends only") << QString(2000, QLatin1Char('\r'));
}

void TestQuotedPrintable::roundTrip()
{
    QFETCH(QString, text);
    const QString encoded = QuotedPrintable::encodeText(text);
    QCOMPARE(QuotedPrintable::decodeText(encoded), text);
    // A CR or LF of the text itself is written as =0D or =0A, so splitting at CRLF finds just the
    // soft breaks.
    for (const QString& line : encoded.split(QStringLiteral("\r\n"))) {
        // Quoted-printable allows 76 characters in a line, and the "=" of the soft break counts
        // among them.
        QVERIFY2(line.size() <= 76, qPrintable(line));
        // Only printable ASCII in the encoded form.
        for (const QChar c : line) {
            QVERIFY(c.unicode() >= 32 && c.unicode() < 127);
        }
    }
    // An XML parser turns CRLF into LF; soft breaks must survive that.
    QString normalised = encoded;
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QCOMPARE(QuotedPrintable::decodeText(normalised), text);
}

void TestQuotedPrintable::decode_data()
{
    QTest::addColumn<QByteArray>("encoded");
    QTest::addColumn<QByteArray>("decoded");
    QTest::newRow("soft break CRLF") << QByteArray("ab=\r\ncd") << QByteArray("abcd");
    QTest::newRow("soft break LF") << QByteArray("ab=\ncd") << QByteArray("abcd");
    QTest::newRow("soft break CR") << QByteArray("ab=\rcd") << QByteArray("abcd");
    // Blanks and tabs between the "=" and the line end go with the soft break, as they may have
    // been added on the way.
    QTest::newRow("soft break after padding") << QByteArray("ab= \t\r\ncd") << QByteArray("abcd");
    QTest::newRow("lower-case hex") << QByteArray("caf=c3=a9") << QByteArray("caf\xc3\xa9");
    // G is no hex digit, so the "=" stands for itself and nothing is lost; the same holds for an
    // escape cut short by the end of the input.
    QTest::newRow("bad escape kept") << QByteArray("a=G1b") << QByteArray("a=G1b");
    QTest::newRow("equals at end kept") << QByteArray("a=") << QByteArray("a=");
    QTest::newRow("half escape kept") << QByteArray("a=4") << QByteArray("a=4");
    // Without a "=" before it, a line break is part of the content and keeps its exact bytes.
    QTest::newRow("hard line break kept") << QByteArray("a\r\nb") << QByteArray("a\r\nb");
    QTest::newRow("blank before hard break kept") << QByteArray("a \nb") << QByteArray("a \nb");
}

void TestQuotedPrintable::decode()
{
    QFETCH(QByteArray, encoded);
    QFETCH(QByteArray, decoded);
    QCOMPARE(QuotedPrintable::decode(encoded), decoded);
}

void TestQuotedPrintable::encodedForm_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("encoded");
    QTest::newRow("CR") << QStringLiteral("a\rb") << QStringLiteral("a=0Db");
    QTest::newRow("LF") << QStringLiteral("a\nb") << QStringLiteral("a=0Ab");
    QTest::newRow("tab") << QStringLiteral("a\tb") << QStringLiteral("a=09b");
    QTest::newRow("equals") << QStringLiteral("a=b") << QStringLiteral("a=3Db");
    QTest::newRow("non-ASCII") << QStringLiteral("é") << QStringLiteral("=C3=A9");
    // A blank at the end of the text is escaped because blanks at a line's end can be stripped in
    // transit; one between letters stays plain.
    QTest::newRow("trailing blank") << QStringLiteral("a ") << QStringLiteral("a=20");
    QTest::newRow("inner blank") << QStringLiteral("a b") << QStringLiteral("a b");
}

void TestQuotedPrintable::encodedForm()
{
    QFETCH(QString, text);
    QFETCH(QString, encoded);
    QCOMPARE(QuotedPrintable::encodeText(text), encoded);
}

void TestQuotedPrintable::decodeQuotedMore_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("both") << "a &lt;b&gt; c"
                          << "a <b> c";
    // "&amp;" is not decoded. If it were, the text would become "&lt;" and could then be taken for
    // a sign.
    QTest::newRow("amp untouched") << "&amp;lt;"
                                   << "&amp;lt;";
    QTest::newRow("empty") << ""
                           << "";
    // "&gt;" becomes ">", which leaves "&>lt;". The ">" stands between "&" and "lt;", so there is
    // no further "&lt;" to replace.
    QTest::newRow("lt first, once") << "&&gt;lt;"
                                    << "&>lt;";
}

void TestQuotedPrintable::decodeQuotedMore()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(DecodeQuotedMore(text), expected);
}

QTEST_GUILESS_MAIN(TestQuotedPrintable)
#include "tst_quotedprintable.moc"
