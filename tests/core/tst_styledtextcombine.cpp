/*
 * Checks that CombineStyledText puts the source's text and style runs in front of the target's
 * own. Each row gives both documents as text plus a run string; they are loaded with
 * SetStyleString, combined, and the target is read back with GetStyleString.
 */
#include "core/text/StyleRunString.h"
#include "core/text/StyledTextCombine.h"

#include <QTest>
#include <QTextDocument>

class TestStyledTextCombine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void combine_data();
    void combine();
};

void TestStyledTextCombine::combine_data()
{
    QTest::addColumn<QString>("sourceText");
    QTest::addColumn<QString>("sourceRuns");
    QTest::addColumn<QString>("targetText");
    QTest::addColumn<QString>("targetRuns");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("runs");
    // clang-format off
    QTest::newRow("3 and 2 runs give 5, the target's shifted, an emoji counting once")
        << "a\U0001F600bc"
        << "#FF0000,Serif,10,1,0,0,0,1;#00FF00,Serif,11,0,1,0,1,2;#0000FF,Serif,12,0,0,1,3,1"
        << "xyz"
        << "#000000,Sans,13,1,1,0,0,2;#FF00FF,Sans,14,0,0,0,2,1"
        << "a\U0001F600bcxyz"
        << "#FF0000,Serif,10,1,0,0,0,1;#00FF00,Serif,11,0,1,0,1,2;#0000FF,Serif,12,0,0,1,3,1;"
           "#000000,Sans,13,1,1,0,4,2;#FF00FF,Sans,14,0,0,0,6,1";
    QTest::newRow("an empty target takes the source whole")
        << "ab" << "#FF0000,Serif,10,1,0,0,0,2" << "" << "" << "ab" << "#FF0000,Serif,10,1,0,0,0,2";
    // Here the source is three characters long with its line break, so the target's run moves from
    // 0 to 3.
    QTest::newRow("a line break counts once") << "a\nb" << "#FF0000,Serif,10,0,0,0,0,3" << "c"
                                              << "#0000FF,Sans,9,0,0,0,0,1" << "a\nbc"
                                              << "#FF0000,Serif,10,0,0,0,0,3;#0000FF,Sans,9,0,0,0,3,1";
    // clang-format on
}

void TestStyledTextCombine::combine()
{
    QFETCH(QString, sourceText);
    QFETCH(QString, sourceRuns);
    QFETCH(QString, targetText);
    QFETCH(QString, targetRuns);
    QFETCH(QString, text);
    QFETCH(QString, runs);

    QTextDocument source;
    StyleRunString::SetStyleString(source, sourceText, sourceRuns);
    QTextDocument target;
    StyleRunString::SetStyleString(target, targetText, targetRuns);
    CombineStyledText(source, target);
    QCOMPARE(target.toPlainText(), text);
    QCOMPARE(StyleRunString::GetStyleString(target), runs);
    // The source is only read: its text must be unchanged afterwards.
    QCOMPARE(source.toPlainText(), sourceText);
}

QTEST_MAIN(TestStyledTextCombine)
#include "tst_styledtextcombine.moc"
