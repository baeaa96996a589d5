/*
 * Types, clicks and presses keys in the two password prompts, the one with a single field and the
 * one that asks for the new password twice. A test calls prepare() and show(), closes the window
 * through a button or a key, and then collects the answer with takeResult(). The answer is the
 * typed text after OK and nullopt otherwise. The tests also check that the fields do not keep a
 * password after use and that the double prompt allows OK only for two equal entries.
 */
#include "gui/security/PasswordWindow.h"
#include "gui/security/PasswordWindowDouble.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// Finds the field by its object name, so these names are part of what the tests depend on. With no
// match findChild() gives null.
QLineEdit* entry(QWidget& window, const char* name)
{
    return window.findChild<QLineEdit*>(QLatin1String(name));
}

QPushButton* button(QWidget& window, const char* name)
{
    return window.findChild<QPushButton*>(QLatin1String(name));
}

} // namespace

class TestPasswordWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void singlePromptReturnsTypedText();
    void returnPressesOkAndEscapeDoesNothing();
    void cancelReturnsNothing();
    void singlePromptMasking();
    void doublePromptOkFollowsExactMatch_data();
    void doublePromptOkFollowsExactMatch();
    void doublePromptReturnIgnoredWhileDisabled();
    void secondUseStartsEmpty();
};

void TestPasswordWindows::singlePromptReturnsTypedText()
{
    PasswordWindow window;
    QCOMPARE(window.windowTitle(), QStringLiteral("Enter Password"));
    window.prepare(QStringLiteral("Please enter your password."), true);
    window.show();
    QCOMPARE(window.findChild<QLabel*>(QStringLiteral("MessageText"))->text(),
             QStringLiteral("Please enter your password."));
    QTest::keyClicks(entry(window, "UserInputField"), QStringLiteral("open sesame"));
    QTest::mouseClick(button(window, "OKButton"), Qt::LeftButton);
    QVERIFY(!window.isVisible());
    // The result is still there after the window has closed, while the field itself must be empty
    // by then, so the typed password does not stay in the widget.
    QCOMPARE(window.takeResult(), std::optional<QString>(QStringLiteral("open sesame")));
    QVERIFY(entry(window, "UserInputField")->text().isEmpty());
}

void TestPasswordWindows::returnPressesOkAndEscapeDoesNothing()
{
    PasswordWindow window;
    window.prepare(QStringLiteral("Unlock"), true);
    window.show();
    QLineEdit* field = entry(window, "UserInputField");
    QTest::keyClicks(field, QStringLiteral("abc"));
    // A plain QDialog closes on Escape. This window must ignore the key and keep the typed text,
    // which Return then accepts.
    QTest::keyClick(field, Qt::Key_Escape);
    QVERIFY(window.isVisible());
    QTest::keyClick(field, Qt::Key_Return);
    QVERIFY(!window.isVisible());
    QCOMPARE(window.takeResult(), std::optional<QString>(QStringLiteral("abc")));
}

void TestPasswordWindows::cancelReturnsNothing()
{
    PasswordWindow window;
    window.prepare(QStringLiteral("Unlock"), true);
    window.show();
    QTest::keyClicks(entry(window, "UserInputField"), QStringLiteral("typed"));
    QTest::mouseClick(button(window, "CancelButton"), Qt::LeftButton);
    QVERIFY(!window.isVisible());
    // Text was typed, but Cancel must give nullopt and not that text or an empty string, so that
    // callers can tell a cancel from an entry.
    QCOMPARE(window.takeResult(), std::nullopt);
    QVERIFY(entry(window, "UserInputField")->text().isEmpty());
}

void TestPasswordWindows::singlePromptMasking()
{
    PasswordWindowDouble window;
    // The flag of prepare() decides the masking of the first field and can change from one use to
    // the next. The second field is masked even when the flag is false.
    window.prepare(QStringLiteral("New"), false);
    QCOMPARE(entry(window, "UserInputField")->echoMode(), QLineEdit::Normal);
    QCOMPARE(entry(window, "UserInputField2")->echoMode(), QLineEdit::Password);
    window.prepare(QStringLiteral("New"), true);
    QCOMPARE(entry(window, "UserInputField")->echoMode(), QLineEdit::Password);
}

void TestPasswordWindows::doublePromptOkFollowsExactMatch_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("enabled");
    // Two empty entries are equal, yet OK must stay disabled: a match counts only when there is
    // something typed.
    QTest::newRow("both empty") << QString() << QString() << false;
    QTest::newRow("only first") << QStringLiteral("secret12") << QString() << false;
    QTest::newRow("equal") << QStringLiteral("secret12") << QStringLiteral("secret12") << true;
    QTest::newRow("letter case differs") << QStringLiteral("Secret12") << QStringLiteral("secret12") << false;
    // The longer entry begins with the shorter one, so comparing just the common part would
    // wrongly accept it.
    QTest::newRow("one character more") << QStringLiteral("secret12") << QStringLiteral("secret123") << false;
}

void TestPasswordWindows::doublePromptOkFollowsExactMatch()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, enabled);
    PasswordWindowDouble window;
    QCOMPARE(window.windowTitle(), QStringLiteral("Enter New Password"));
    QCOMPARE(window.findChild<QLabel*>(QStringLiteral("StaticText1"))->text(),
             QStringLiteral("Please enter your password again."));
    window.prepare(QStringLiteral("Please enter your password."), true);
    window.show();
    QVERIFY(!button(window, "OKButton")->isEnabled());
    // An empty string sends no keys, so the "both empty" row checks the window just as prepare()
    // left it.
    QTest::keyClicks(entry(window, "UserInputField"), first);
    QTest::keyClicks(entry(window, "UserInputField2"), second);
    QCOMPARE(button(window, "OKButton")->isEnabled(), enabled);
    // The click is made in all rows. A disabled button ignores it, so the window must stay open
    // exactly where enabled is false.
    QTest::mouseClick(button(window, "OKButton"), Qt::LeftButton);
    QCOMPARE(window.isVisible(), !enabled);
    if (enabled) {
        QCOMPARE(window.takeResult(), std::optional<QString>(first));
        QVERIFY(entry(window, "UserInputField2")->text().isEmpty());
    }
}

void TestPasswordWindows::doublePromptReturnIgnoredWhileDisabled()
{
    PasswordWindowDouble window;
    window.prepare(QStringLiteral("New"), true);
    window.show();
    QTest::keyClicks(entry(window, "UserInputField"), QStringLiteral("one"));
    // Return must not get round the disabled button: with "one" in the first field and nothing in
    // the second, the window stays open. Once both fields match, the same key accepts.
    QTest::keyClick(entry(window, "UserInputField"), Qt::Key_Return);
    QVERIFY(window.isVisible());
    QTest::keyClicks(entry(window, "UserInputField2"), QStringLiteral("one"));
    QTest::keyClick(entry(window, "UserInputField2"), Qt::Key_Return);
    QVERIFY(!window.isVisible());
    QCOMPARE(window.takeResult(), std::optional<QString>(QStringLiteral("one")));
}

void TestPasswordWindows::secondUseStartsEmpty()
{
    PasswordWindowDouble window;
    window.prepare(QStringLiteral("New"), true);
    window.show();
    QTest::keyClicks(entry(window, "UserInputField"), QStringLiteral("same"));
    QTest::keyClicks(entry(window, "UserInputField2"), QStringLiteral("same"));
    QTest::mouseClick(button(window, "CancelButton"), Qt::LeftButton);
    QCOMPARE(window.takeResult(), std::nullopt);

    // The same window object is used again after a cancel. prepare() must leave both fields empty
    // and OK disabled, or the earlier matching pair could be accepted unseen.
    window.prepare(QStringLiteral("Again"), true);
    window.show();
    QVERIFY(entry(window, "UserInputField")->text().isEmpty());
    QVERIFY(entry(window, "UserInputField2")->text().isEmpty());
    QVERIFY(!button(window, "OKButton")->isEnabled());
    // The earlier press is forgotten: closed without one, nothing was typed.
    window.reject();
    QCOMPARE(window.takeResult(), std::nullopt);
}

QTEST_MAIN(TestPasswordWindows)
#include "tst_passwordwindows.moc"
