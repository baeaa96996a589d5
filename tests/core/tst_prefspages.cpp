/*
 * Checks where a requested preferences page number leads, which header and height that page gives
 * the window, and where the window lands over the main window. Each _data() function fills a
 * table, and Qt Test runs the function of the matching name once per row, with no state carried
 * between runs.
 */
#include "core/prefs/PrefsPages.h"

#include <QTest>

class TestPrefsPages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pages_data();
    void pages();
    void placedOverTheMainWindow_data();
    void placedOverTheMainWindow();
};

void TestPrefsPages::pages_data()
{
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("header");
    QTest::addColumn<int>("height");

    QTest::newRow("home") << 0 << 0 << "Quillmar Preferences" << 260;
    QTest::newRow("startup") << 1 << 1 << "Quillmar Preferences : Startup" << 257;
    QTest::newRow("searching") << 2 << 2 << "Quillmar Preferences : Searching" << 206;
    QTest::newRow("history") << 3 << 3 << "Quillmar Preferences : History" << 166;
    QTest::newRow("themes") << 4 << 4 << "Quillmar Preferences : Themes" << 589;
    QTest::newRow("window defaults") << 5 << 5 << "Quillmar Preferences : Window Defaults" << 428;
    QTest::newRow("default folders") << 6 << 6 << "Quillmar Preferences : Default Folders" << 264;
    QTest::newRow("to-dos") << 7 << 7 << "Quillmar Preferences : To-Do Settings" << 170;
    // Numbers outside 0 to 7 are clamped to the opposite end, not taken modulo 8: 9 gives page 0
    // rather than 1, and -5 gives page 7 rather than 3.
    QTest::newRow("past the last") << 8 << 0 << "Quillmar Preferences" << 260;
    QTest::newRow("9 wraps to home") << 9 << 0 << "Quillmar Preferences" << 260;
    QTest::newRow("15 wraps to home") << 15 << 0 << "Quillmar Preferences" << 260;
    QTest::newRow("before home") << -1 << 7 << "Quillmar Preferences : To-Do Settings" << 170;
    QTest::newRow("-5 wraps to to-dos") << -5 << 7 << "Quillmar Preferences : To-Do Settings" << 170;
}

void TestPrefsPages::pages()
{
    QFETCH(int, asked);
    QFETCH(int, page);
    QFETCH(QString, header);
    QFETCH(int, height);

    const PrefsPages::Page shown = PrefsPages::wrap(asked);
    QCOMPARE(int(shown), page);
    QCOMPARE(PrefsPages::header(shown), header);
    QCOMPARE(PrefsPages::height(shown, false), height);
    // Only the Themes page depends on the theme chosen.
    QCOMPARE(PrefsPages::height(shown, true), shown == PrefsPages::Themes ? 401 : height);
}

void TestPrefsPages::placedOverTheMainWindow_data()
{
    QTest::addColumn<QRect>("mainWindow");
    QTest::addColumn<QPoint>("topLeft");

    QTest::newRow("design size") << QRect(100, 50, 792, 503) << QPoint(196, 67);
    // The expected left edges follow from a window 600 wide: (801 - 600) / 2 = 100.5 is cut to
    // 100. In the row above, 100 + (792 - 600) / 2 = 196, and in the one below, 10 + (400 - 600) /
    // 2 = -90.
    QTest::newRow("odd sizes round toward zero") << QRect(0, 0, 801, 469) << QPoint(100, 0);
    // A main window smaller than the preferences window puts it above and left.
    QTest::newRow("small main window") << QRect(10, 60, 400, 300) << QPoint(-90, -24);
}

void TestPrefsPages::placedOverTheMainWindow()
{
    QFETCH(QRect, mainWindow);
    QFETCH(QPoint, topLeft);

    QCOMPARE(PrefsPages::centredOver(mainWindow), topLeft);
}

QTEST_GUILESS_MAIN(TestPrefsPages)
#include "tst_prefspages.moc"
