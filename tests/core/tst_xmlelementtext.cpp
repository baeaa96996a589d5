/*
 * Checks two ways of handling an element's text by its name. GetXMLNodeByText and UpdateXMLNode
 * search the XML as plain text and never parse it, so they match exact tags and accept input that
 * is not well-formed. UpdateXMLNode_xml works on a parsed QDomDocument and changes it in place,
 * with its own rules for depth and letter case. The rows mark where the three differ, so a change
 * to one should not be carried over to the others unchecked.
 */
#include "core/text/XmlElementText.h"

#include <QDomDocument>
#include <QTest>

class TestXmlElementText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void findElements_data();
    void findElements();
    void replaceInText_data();
    void replaceInText();
    void replaceInDocument_data();
    void replaceInDocument();
};

void TestXmlElementText::findElements_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("expected");
    // clang-format off
    QTest::newRow("two elements, in order") << "<r><a>one</a><b>x</b><a>two</a></r>" << "a" << QStringList { "one", "two" };
    QTest::newRow("none") << "<r><b>x</b></r>" << "a" << QStringList {};
    // The search wants the bare opening tag, so <a id="1"> and <a/> do not count as matches.
    QTest::newRow("attributes or an empty-element tag are not seen")
        << "<r><a id=\"1\">one</a><a/></r>" << "a" << QStringList {};
    QTest::newRow("content across a line end") << "<a>one\ntwo</a>" << "a" << QStringList { "one\ntwo" };
    QTest::newRow("empty element") << "<a></a>" << "a" << QStringList { "" };
    // Other references come back as written: &lt; stays four characters, while &amp; becomes a
    // single one.
    QTest::newRow("only &amp; is decoded") << "<a>R&amp;D &lt;x&gt;</a>" << "a" << QStringList { "R&D &lt;x&gt;" };
    // Read as a pattern, the dot would match any character and "cross" would be returned as well.
    QTest::newRow("name taken literally, not as a pattern")
        << "<r><a.b>dot</a.b><axb>cross</axb></r>" << "a.b" << QStringList { "dot" };
    // A search that took the longest match would run on to the second closing tag.
    QTest::newRow("a match ends at the first closing tag")
        << "<a>one</a> and </a>" << "a" << QStringList { "one" };
    // clang-format on
}

void TestXmlElementText::findElements()
{
    QFETCH(QString, xml);
    QFETCH(QString, name);
    QFETCH(QStringList, expected);
    QCOMPARE(XmlElementText::GetXMLNodeByText(xml, name), expected);
}

void TestXmlElementText::replaceInText_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("newText");
    QTest::addColumn<QString>("expected");
    // clang-format off
    QTest::newRow("only the first of two") << "<a>a</a><a>b</a>" << "a" << "x" << "<a>x</a><a>b</a>";
    QTest::newRow("none: unchanged") << "<b>a</b>" << "a" << "x" << "<b>a</b>";
    // Unlike the search above, which returns content across a line end, the replacement leaves
    // such an element alone.
    QTest::newRow("content across a line end stays") << "<a>one\ntwo</a>" << "a" << "x" << "<a>one\ntwo</a>";
    QTest::newRow("new text XML-escaped") << "<a>old</a>" << "a" << "R&D <1>" << "<a>R&amp;D &lt;1&gt;</a>";
    // Quotes become references, the carriage return becomes &#13;, and the control character is
    // dropped because XML 1.0 does not allow it.
    QTest::newRow("new text as the files write an element's text")
        << "<a>old</a>" << "a" << "\"q\"\r\x01" << "<a>&quot;q&quot;&#13;</a>";
    // The backslash and dollar forms must arrive as they stand; a regular expression replacement
    // would take \1 for a captured group.
    QTest::newRow("new text is no replacement pattern") << "<a>old</a>" << "a" << "\\1 $1 &0" << "<a>\\1 $1 &amp;0</a>";
    QTest::newRow("name with pattern characters") << "<a+>old</a+>" << "a+" << "new" << "<a+>new</a+>";
    // clang-format on
}

void TestXmlElementText::replaceInText()
{
    QFETCH(QString, xml);
    QFETCH(QString, name);
    QFETCH(QString, newText);
    QFETCH(QString, expected);
    QCOMPARE(XmlElementText::UpdateXMLNode(xml, name, newText), expected);
}

void TestXmlElementText::replaceInDocument_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("expected");
    // clang-format off
    QTest::newRow("every entry's field")
        << "<QuillmarIndex><Quillmo><Path>:a</Path><Title>t</Title></Quillmo><Quillmo><Path>:b</Path></Quillmo></QuillmarIndex>"
        << "<QuillmarIndex><Quillmo><Path>new &amp; path</Path><Title>t</Title></Quillmo><Quillmo><Path>new &amp; path</Path></Quillmo></QuillmarIndex>";
    // Names are compared without regard to case, and the element is renamed to the spelling passed
    // in.
    QTest::newRow("other letter case takes the given spelling")
        << "<r><e><PATH>x</PATH></e></r>" << "<r><e><Path>new &amp; path</Path></e></r>";
    // Only children of the root's own children are changed, so a Path one level higher or lower
    // keeps its text.
    QTest::newRow("directly under the root or deeper stays")
        << "<r><Path>top</Path><e><f><Path>deep</Path></f></e></r>"
        << "<r><Path>top</Path><e><f><Path>deep</Path></f></e></r>";
    // clang-format on
}

void TestXmlElementText::replaceInDocument()
{
    QFETCH(QString, xml);
    QFETCH(QString, expected);
    QDomDocument document;
    QVERIFY(document.setContent(xml));
    QDomDocument& same
        = XmlElementText::UpdateXMLNode_xml(document, QStringLiteral("Path"), QStringLiteral("new & path"));
    // The returned reference must be the document passed in, not a copy, so callers may go on
    // using either.
    QCOMPARE(&same, &document);
    // An indent of -1 adds no whitespace or line breaks, which lets the result be compared as one
    // string.
    QCOMPARE(document.toString(-1), expected);
}

QTEST_GUILESS_MAIN(TestXmlElementText)
#include "tst_xmlelementtext.moc"
