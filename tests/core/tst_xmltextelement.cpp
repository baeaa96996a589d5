/*
 * Sends each text down two paths that must agree. One cleans it with CleanForXML and appends it
 * with appendXmlElementText; the other hands the raw text to writeXmlTextElement, which has to do
 * the cleaning itself. The output of the second is then parsed again and must give the cleaned
 * text.
 */
#include "core/text/TextConversions.h"
#include "core/text/XmlTextElement.h"

#include <QTest>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

// The one escaping of element text: what it writes, that the stream writer's
// element holds the same bytes, and that a parser reads the cleaned text back.
class TestXmlTextElement : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void elementText_data();
    void elementText();
};

void TestXmlTextElement::elementText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("written");
    // clang-format off
    QTest::newRow("plain")                   << "Budget 2026"                            << "Budget 2026";
    QTest::newRow("empty")                   << ""                                       << "";
    QTest::newRow("ampersand")               << "R&D"                                    << "R&amp;D";
    QTest::newRow("angle brackets")          << "<b>x</b>"                               << "&lt;b&gt;x&lt;/b&gt;";
    // XML forbids a bare "]]>" in element text; escaping every closing bracket covers it.
    QTest::newRow("end of a CDATA section")  << "a]]>b"                                  << "a]]&gt;b";
    QTest::newRow("double quote")            << "say \"hi\""                             << "say &quot;hi&quot;";
    QTest::newRow("apostrophe stays")        << "it's"                                   << "it's";
    QTest::newRow("tab and LF stay")         << "a\tb\nc"                                << "a\tb\nc";
    // A parser turns a raw carriage return into a line feed, so only a reference brings it back
    // unchanged.
    QTest::newRow("CR as a reference")       << "one\rtwo\r"                             << "one&#13;two&#13;";
    // Input that looks escaped is still plain text, so its ampersand is escaped again.
    QTest::newRow("references not reread")   << "&amp; &#13;"                            << "&amp;amp; &amp;#13;";
    QTest::newRow("non-ASCII and emoji")     << "caf\u00e9 \U0001F600"                   << "caf\u00e9 \U0001F600";
    // The literal is split because "\x1fb" would be read as one longer hex escape. The next row
    // splits for the same reason.
    QTest::newRow("control bytes left out")  << "a\x01\x0b\x1f" "b"                      << "ab";
    QTest::newRow("lone surrogate left out") << QStringView(u"a\xD800" u"b").toString()  << "ab";
    QTest::newRow("FFFE and FFFF left out")  << QStringView(u"a\xFFFE\xFFFF").toString() << "a";
    QTest::newRow("all at once")             << "<&>\"'\r\x02"                           << "&lt;&amp;&gt;&quot;'&#13;";
    // clang-format on
}

void TestXmlTextElement::elementText()
{
    QFETCH(QString, text);
    QFETCH(QString, written);
    const QString clean = CleanForXML(text);

    QString appended = QStringLiteral("<e>");
    // The text is added after what the string already holds; the opening tag must survive.
    appendXmlElementText(appended, clean);
    QCOMPARE(appended, QStringLiteral("<e>") + written);

    // Byte for byte what the stream writer puts between the tags.
    QString byWriter;
    QXmlStreamWriter writer(&byWriter);
    writeXmlTextElement(writer, QStringLiteral("e"), text);
    QCOMPARE(byWriter, QStringLiteral("<e>") + written + QStringLiteral("</e>"));

    QXmlStreamReader reader(byWriter);
    QVERIFY(reader.readNextStartElement());
    // readElementText needs the reader to stand on a start element, hence the step before. The
    // cleaned text is expected, since characters left out cannot come back.
    QCOMPARE(reader.readElementText(), clean);
    QVERIFY(!reader.hasError());
}

QTEST_GUILESS_MAIN(TestXmlTextElement)
#include "tst_xmltextelement.moc"
