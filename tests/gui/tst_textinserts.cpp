/*
 * Checks putting a bullet or a time and date stamp into a QTextEdit, and finding and styling the
 * web addresses in its text. Fonts, clock and locale come from a fixed settings object, so the
 * expected texts do not depend on the day of the run. The insert tests set a selection, call the
 * function and compare the plain text and the caret; the style tests go on to read the format of
 * single characters.
 */
#include "gui/text/TextInserts.h"
#include "gui/text/WebAddressStyling.h"

#include <QTextBlock>
#include <QTextEdit>
#include <QtTest>

namespace {

const QColor stampBlue(65, 105, 225);
const QColor addressBlue(0, 0, 205);

// The default font is itself in the installed list and differs from the other one there, which
// lets bulletFontCheck() tell a replaced font from a kept one.
TextInsertSettings fixedSettings(const QString& stampAction = QStringLiteral("1"))
{
    TextInsertSettings settings;
    settings.installedFonts = { QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Serif") };
    settings.defaultNoteFont = QStringLiteral("DejaVu Serif");
    settings.defaultStampAction = stampAction;
    // This clock stands still, so the stamp built by stampText() and the one put into the field
    // show the same second.
    settings.now = [] { return QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9)); };
    settings.locale = QLocale(QLocale::English, QLocale::UnitedStates);
    return settings;
}

// Builds the expected stamp from the locale's long formats, so no test has to spell out what
// follows the seconds.
QString stampText()
{
    const TextInsertSettings settings = fixedSettings();
    const QDateTime now = settings.now();
    return settings.locale.toString(now.date(), QLocale::LongFormat) + QLatin1Char(' ')
        + settings.locale.toString(now.time(), QLocale::LongFormat);
}

// The format of the character at position (not the one before it).
QTextCharFormat formatAt(QTextEdit& field, int position)
{
    QTextCursor cursor(field.document());
    // charFormat() answers for the character before the cursor, so the cursor goes one past the
    // character wanted. The position must therefore be below the text's length.
    cursor.setPosition(position + 1);
    return cursor.charFormat();
}

// The first setPosition() moves the anchor too, the second leaves it behind. A start greater than
// end thus gives a backwards selection with the caret at its front. textCursor() returns a copy,
// so nothing changes in the field until setTextCursor().
void select(QTextEdit& field, int start, int end)
{
    QTextCursor cursor = field.textCursor();
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    field.setTextCursor(cursor);
}

} // namespace

class tst_TextInserts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bullet_data();
    void bullet();
    void bulletFontCheck_data();
    void bulletFontCheck();
    void readOnlyFieldTakesNothing();
    void stamp_data();
    void stamp();
    void stampStyle();
    void formatUrls();
    void collectUrls();
};

void tst_TextInserts::bullet_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selEnd");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("caret");

    QTest::newRow("empty field") << QString() << 0 << 0 << QStringLiteral("\u2022\t") << 2;
    QTest::newRow("selection stays, bullet before it")
        << QStringLiteral("abcd") << 2 << 4 << QStringLiteral("ab\u2022\tcd") << 4;
    // The anchor is at 4 and the caret at 1. The bullet goes in at the smaller end, and bullet
    // plus tab are two characters, so the caret ends at 1 + 2 = 3.
    QTest::newRow("backwards selection") << QStringLiteral("abcd") << 4 << 1 << QStringLiteral("a\u2022\tbcd") << 3;
    QTest::newRow("caret at the end") << QStringLiteral("ab") << 2 << 2 << QStringLiteral("ab\u2022\t") << 4;
}

void tst_TextInserts::bullet()
{
    QFETCH(QString, text);
    QFETCH(int, selStart);
    QFETCH(int, selEnd);
    QFETCH(QString, expected);
    QFETCH(int, caret);
    QTextEdit field;
    field.setPlainText(text);
    select(field, selStart, selEnd);
    QVERIFY(InsertBullet(field, fixedSettings()));
    QCOMPARE(field.toPlainText(), expected);
    QCOMPARE(field.textCursor().position(), caret);
    // Text that was selected remains in the field but is no longer selected.
    QVERIFY(!field.textCursor().hasSelection());
}

void tst_TextInserts::bulletFontCheck_data()
{
    QTest::addColumn<QString>("baseFont");
    QTest::addColumn<QString>("expectedBase");

    QTest::newRow("installed font stays") << "DejaVu Sans"
                                          << "DejaVu Sans";
    QTest::newRow("uninstalled font gives the default") << "No Such Font"
                                                        << "DejaVu Serif";
}

void tst_TextInserts::bulletFontCheck()
{
    QFETCH(QString, baseFont);
    QFETCH(QString, expectedBase);
    QTextEdit field;
    QFont base = field.document()->defaultFont();
    base.setFamily(baseFont);
    field.document()->setDefaultFont(base);
    QVERIFY(InsertBullet(field, fixedSettings()));
    QCOMPARE(field.document()->defaultFont().family(), expectedBase);
    // When the font was replaced, the bullet's own format must name the new one as well. The field
    // started empty, so the bullet is the character at 0.
    if (baseFont != expectedBase) {
        QCOMPARE(formatAt(field, 0).fontFamilies().toStringList(), QStringList { expectedBase });
    }
}

void tst_TextInserts::readOnlyFieldTakesNothing()
{
    QTextEdit field;
    field.setPlainText(QStringLiteral("abcd"));
    // Read-only holds back the user's typing but not edits made through a QTextCursor, so the
    // insert functions have to heed the flag themselves.
    field.setReadOnly(true);
    select(field, 1, 1);
    QVERIFY(!InsertBullet(field, fixedSettings()));
    QVERIFY(!InsertTimeDateStamp(field, false, fixedSettings()));
    QCOMPARE(field.toPlainText(), QStringLiteral("abcd"));
    QCOMPARE(field.textCursor().position(), 1);
}

void tst_TextInserts::stamp_data()
{
    QTest::addColumn<bool>("afterReturn");
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("caret");

    const QString stamp = stampText();
    const int length = int(stamp.size());
    // The two characters of "ab", the stamp and one line break bring the caret to the empty line
    // above "cd".
    QTest::newRow("mid-line: a line of its own and an empty line for the caret")
        << false << "2" << QStringLiteral("ab") + stamp + QStringLiteral("\n\ncd") << 2 + length + 1;
    // Only the flag tells of the Return; the field is still "abcd" without a break, so the stamp
    // follows "ab" directly and the caret ends in front of "cd".
    QTest::newRow("after a Return") << true << "1" << QStringLiteral("ab") + stamp + QStringLiteral("\ncd")
                                    << 2 + length + 1;
    // The extra break goes ahead of the stamp and moves the caret on by one: 2 + 1 + length + 1.
    QTest::newRow("after a Return, setting 2 adds an empty line")
        << true << "2" << QStringLiteral("ab\n") + stamp + QStringLiteral("\ncd") << 2 + 1 + length + 1;
    QTest::newRow("after a Return, empty setting acts as 1")
        << true << "" << QStringLiteral("ab") + stamp + QStringLiteral("\ncd") << 2 + length + 1;
}

void tst_TextInserts::stamp()
{
    QFETCH(bool, afterReturn);
    QFETCH(QString, setting);
    QFETCH(QString, expected);
    QFETCH(int, caret);
    // The expected text comes from the same locale calls as the helper, so a wrong date or locale
    // would go unseen by the comparison below. This literal pins it down: 14:07:09 reads as
    // 2:07:09.
    QVERIFY(stampText().startsWith(QStringLiteral("Thursday, March 5, 2026 2:07:09")));
    QTextEdit field;
    field.setPlainText(QStringLiteral("abcd"));
    select(field, 2, 2);
    QVERIFY(InsertTimeDateStamp(field, afterReturn, fixedSettings(setting)));
    QCOMPARE(field.toPlainText(), expected);
    QCOMPARE(field.textCursor().position(), caret);
    QVERIFY(!field.textCursor().hasSelection());
    if (!afterReturn) {
        QVERIFY(field.textCursor().block().text().isEmpty());
    }
}

void tst_TextInserts::stampStyle()
{
    QTextEdit field;
    field.show();
    field.setPlainText(QStringLiteral("abcd"));
    // Weight, slant and underline must all be dropped by the stamp, while the size of 17 must
    // survive; setting them all beforehand makes either failure visible.
    QTextCharFormat loud;
    loud.setFontWeight(QFont::Bold);
    loud.setFontItalic(true);
    loud.setFontUnderline(true);
    loud.setFontPointSize(17);
    QTextCursor all(field.document());
    all.select(QTextCursor::Document);
    all.mergeCharFormat(loud);
    // The stamp goes in front of a selection, which stays.
    select(field, 2, 3);
    QVERIFY(InsertTimeDateStamp(field, false, fixedSettings()));
    // The typed letter lands at the caret on the empty line and shows which format the insert left
    // for further typing.
    QTest::keyClicks(&field, QStringLiteral("x"));

    const int length = int(stampText().size());
    const QString text = field.toPlainText();
    QCOMPARE(text.mid(2 + length + 1, 1), QStringLiteral("x"));
    // The "c" was selected before the insert; neither the stamp nor the typed letter may replace
    // it.
    QCOMPARE(text.right(2), QStringLiteral("cd"));
    for (int i = 0; i < text.size(); ++i) {
        // Past a line break the cursor stands at the start of a block, where charFormat() answers
        // for the following character if there is one, so a break cannot be checked this way.
        if (text.at(i) == QLatin1Char('\n')) {
            continue;
        }
        const QTextCharFormat format = formatAt(field, i);
        // The stamp fills 2 up to, but not including, 2 + length; then come a break and the typed
        // letter. The other characters checked are "ab" and "cd", which must keep the loud format.
        const bool inStamp = i >= 2 && i < 2 + length;
        const bool typed = i == 2 + length + 1;
        const QColor expected = inStamp ? stampBlue : typed ? QColor(Qt::black) : QColor();
        // A format without a foreground gives a black brush of style NoBrush, not an invalid
        // colour. The untouched letters therefore pass by the second condition.
        QVERIFY2(format.foreground().color() == expected
                     || (!inStamp && !typed && format.foreground().style() == Qt::NoBrush),
                 qPrintable(QStringLiteral("colour at %1").arg(i)));
        const bool plain = inStamp || typed;
        // Comparing with !plain checks both ways: bold is gone from the stamp and the typing, and
        // still there on the letters around them.
        QCOMPARE(format.fontWeight() == QFont::Bold, !plain);
        QCOMPARE(format.fontItalic(), !plain);
        QCOMPARE(format.fontUnderline(), !plain);
        // The stamp and the typing after it keep the caret's size.
        QCOMPARE(qRound(format.fontPointSize()), 17);
    }
}

void tst_TextInserts::formatUrls()
{
    QTextEdit field;
    field.setPlainText(QStringLiteral("see http://a.b/c and https://x.y, ok"));
    select(field, 0, 3);
    QTextCursor before = field.textCursor();
    // Format mode returns an empty list even though the text holds addresses, and it must leave
    // the user's selection as it was.
    QCOMPARE(FormatURLs(WebAddressMode::Format, field), QList<int>());
    QCOMPARE(field.textCursor().anchor(), before.anchor());
    QCOMPARE(field.textCursor().position(), before.position());

    const QString text = field.toPlainText();
    const QList<int> found = FormatURLs(WebAddressMode::Collect, field);
    QCOMPARE(found, (QList<int> { 4, 12, 21, 12, -1, -1 }));
    for (int i = 0; i < text.size(); ++i) {
        const bool inAddress = (i >= 4 && i < 16) || (i >= 21 && i < 33);
        const QTextCharFormat format = formatAt(field, i);
        QCOMPARE(format.fontUnderline(), inAddress);
        QCOMPARE(format.foreground().color() == addressBlue, inAddress);
    }
    // Both addresses were styled in one edit: one undo takes both back.
    field.document()->undo();
    QVERIFY(!formatAt(field, 4).fontUnderline());
    QVERIFY(!formatAt(field, 21).fontUnderline());
    QCOMPARE(field.toPlainText(), text);
}

void tst_TextInserts::collectUrls()
{
    QTextEdit field;
    field.setPlainText(QStringLiteral("abc"));
    // With no address in the text, Collect mode still returns the closing pair, while Format mode
    // returns nothing at all.
    QCOMPARE(FormatURLs(WebAddressMode::Collect, field), (QList<int> { -1, -1 }));
    QCOMPARE(FormatURLs(WebAddressMode::Format, field), QList<int>());
    QCOMPARE(field.toPlainText(), QStringLiteral("abc"));
    field.setPlainText(QStringLiteral("go http://a.b/c now"));
    // Position 8 lies inside the address, which starts at 3 and covers 12 characters, up to 15.
    // Position 1 lies in "go" and gives the pair of -1.
    QCOMPARE(webAddressAt(field, 8), qMakePair(3, 12));
    QCOMPARE(webAddressAt(field, 1), qMakePair(-1, -1));
}

QTEST_MAIN(tst_TextInserts)
#include "tst_textinserts.moc"
