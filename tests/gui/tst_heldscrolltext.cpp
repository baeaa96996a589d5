/*
 * Replaces the text of two identically prepared text edits, one through
 * StyleRunString::SetStyleString and one through HeldScrollText::setStyledText, and requires both
 * to end up alike. Each data row gives the bar policy, the two texts, the new style and a limit on
 * viewport resizes. An event filter counts those resizes on the held field during the replacement
 * alone.
 */
#include "core/text/StyleRunString.h"
#include "gui/text/HeldScrollText.h"

#include <QScrollBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QtTest>

namespace {

// Paragraphs are separated by carriage returns with none at the end, so lines(2) holds a single
// '\r' and lines(0) would be empty.
QString lines(int count)
{
    QStringList text;
    for (int i = 0; i < count; ++i) {
        text << QStringLiteral("Line %1 of a note that runs on for a while").arg(i + 1);
    }
    return text.join(QLatin1Char('\r'));
}

// Counts the viewport's size changes: each one lays the whole text out again.
class ResizeCounter : public QObject
{
public:
    int resizes = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize) {
            ++resizes;
        }
        // The base class returns false, so the viewport still receives the resize it was counted
        // for.
        return QObject::eventFilter(watched, event);
    }
};

void prepare(QTextEdit& field, Qt::ScrollBarPolicy policy, const QString& before)
{
    field.setVerticalScrollBarPolicy(policy);
    field.resize(300, 200);
    // The field has to be shown, because isVisible() on its scroll bar is false while the window
    // is hidden.
    field.show();
    StyleRunString::SetStyleString(*field.document(), before, QStringLiteral("#FF0000,,,1,0,0,0,4"));
    QVERIFY(QTest::qWaitForWindowExposed(&field));
}

} // namespace

class TestHeldScrollText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sameAsPlainReplacement_data();
    void sameAsPlainReplacement();
};

void TestHeldScrollText::sameAsPlainReplacement_data()
{
    QTest::addColumn<int>("policy");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("style");
    // An upper limit, not an exact count: fewer resizes also pass.
    QTest::addColumn<int>("mostResizes");

    const QString runs = QStringLiteral("#0000FF,,14,0,1,0,2,5;#000000,,,1,0,1,30,12");
    // The "policy" column is declared int, and a row's values must match their column types, so
    // the enum is converted here and cast back in the test.
    const int asNeeded = Qt::ScrollBarAsNeeded;
    // A long text after a long one keeps the bar and the text's width.
    QTest::newRow("long after long") << asNeeded << lines(80) << lines(120) << runs << 0;
    // The bar has to appear for the long text, which narrows the viewport once.
    QTest::newRow("long after short") << asNeeded << lines(2) << lines(80) << runs << 1;
    QTest::newRow("short after long") << asNeeded << lines(80) << lines(2) << QString() << 1;
    QTest::newRow("short after short") << asNeeded << lines(2) << lines(3) << runs << 2;
    QTest::newRow("empty after long") << asNeeded << lines(80) << QString() << QString() << 1;
    // Under a fixed policy the bar does not depend on the text, so the viewport has no reason to
    // change size.
    QTest::newRow("bar always on") << int(Qt::ScrollBarAlwaysOn) << lines(2) << lines(80) << runs << 0;
    QTest::newRow("bar always off") << int(Qt::ScrollBarAlwaysOff) << lines(80) << lines(2) << runs << 0;
}

// The text, its styles, the bar, the scroll place and the policy come out as
// the document's own replacement leaves them.
void TestHeldScrollText::sameAsPlainReplacement()
{
    QFETCH(int, policy);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QString, style);
    QFETCH(int, mostResizes);
    const auto barPolicy = Qt::ScrollBarPolicy(policy);

    QTextEdit plain;
    prepare(plain, barPolicy, before);
    QTextEdit held;
    prepare(held, barPolicy, before);
    // Both fields must start from the same bar state, or a later difference could not be blamed on
    // the replacement.
    QCOMPARE(held.verticalScrollBar()->isVisible(), plain.verticalScrollBar()->isVisible());

    StyleRunString::SetStyleString(*plain.document(), after, style);
    ResizeCounter counter;
    // Installed only now, so the resizes from showing and first filling the field stay out of the
    // count.
    held.viewport()->installEventFilter(&counter);
    HeldScrollText::setStyledText(held, after, style);
    held.viewport()->removeEventFilter(&counter);

    QCOMPARE(held.toPlainText(), plain.toPlainText());
    QCOMPARE(StyleRunString::GetStyleString(*held.document()), StyleRunString::GetStyleString(*plain.document()));
    // Compared with the row's own policy: a policy changed during the call must be back when it
    // returns.
    QCOMPARE(held.verticalScrollBarPolicy(), barPolicy);
    QCOMPARE(held.verticalScrollBar()->isVisible(), plain.verticalScrollBar()->isVisible());
    QCOMPARE(held.verticalScrollBar()->maximum(), plain.verticalScrollBar()->maximum());
    QCOMPARE(held.verticalScrollBar()->value(), plain.verticalScrollBar()->value());
    QCOMPARE(held.viewport()->size(), plain.viewport()->size());
    QCOMPARE(held.document()->size(), plain.document()->size());
    QVERIFY2(counter.resizes <= mostResizes, qPrintable(QString::number(counter.resizes)));
}

QTEST_MAIN(TestHeldScrollText)
#include "tst_heldscrolltext.moc"
