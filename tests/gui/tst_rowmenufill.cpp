/*
 * Checks when RowMenuFill builds the entries of a submenu. Short submenus are filled during the
 * call and long ones when they first open, with the finishing callback counted to show that no
 * entry is handled twice.
 */
#include "gui/mainwin/RowMenuFill.h"

#include <QAction>
#include <QMenu>
#include <QTest>

namespace {

// Entries are numbered from 0, so the last of 5000 reads "keyword 4999".
std::vector<SearchMenuEntry> itemsOf(int count)
{
    std::vector<SearchMenuEntry> entries;
    for (int i = 0; i < count; ++i) {
        entries.push_back(SearchMenuEntry::item(QStringLiteral("keyword %1").arg(i), QStringLiteral("kind:keyword")));
    }
    return entries;
}

SearchMenuEntry submenuOf(const QString& text, int count)
{
    SearchMenuEntry menu = SearchMenuEntry::item(text, QString());
    menu.submenu = itemsOf(count);
    return menu;
}

} // namespace

class TestRowMenuFill : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void longSubmenuFillsAsItOpens_data();
    void longSubmenuFillsAsItOpens();
};

// A short submenu is there at once; a long one (the index's keywords) gets
// its items, each finished once, when it first opens.
void TestRowMenuFill::longSubmenuFillsAsItOpens_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("atOnce");
    QTest::newRow("short") << 3 << true;
    // A hundred entries are still filled at once; the limit lies somewhere between this and 5000.
    QTest::newRow("a hundred") << 100 << true;
    QTest::newRow("thousands") << 5000 << false;
}

void TestRowMenuFill::longSubmenuFillsAsItOpens()
{
    QFETCH(int, count);
    QFETCH(bool, atOnce);
    QMenu menu;
    QStringList finished;
    RowMenuFill::fill(menu,
                      { SearchMenuEntry::item(QStringLiteral("Get Info"), QStringLiteral("row:get-info")),
                        submenuOf(QStringLiteral("Keywords"), count) },
                      [&finished](QAction& action, const SearchMenuEntry& entry) {
                          finished.append(entry.Text);
                          action.setEnabled(entry.Tag != QLatin1String("row:get-info"));
                      });
    QMenu* keywords = menu.findChild<QMenu*>(QStringLiteral("Keywords"));
    QVERIFY(keywords);
    QCOMPARE(keywords->isEmpty(), !atOnce);
    // Get Info is finished in either case. For 3 keywords that makes 4 calls, for 5000 only 1 so
    // far.
    QCOMPARE(finished.size(), atOnce ? count + 1 : 1);
    QVERIFY(!menu.actions().first()->isEnabled());

    // Opened twice on purpose: a second filling would double the actions and the calls.
    Q_EMIT keywords->aboutToShow();
    Q_EMIT keywords->aboutToShow();
    QCOMPARE(keywords->actions().size(), count);
    QCOMPARE(finished.size(), count + 1);
    QCOMPARE(keywords->actions().last()->text(), QStringLiteral("keyword %1").arg(count - 1));
    QCOMPARE(keywords->actions().last()->objectName(), QStringLiteral("keyword %1").arg(count - 1));
}

QTEST_MAIN(TestRowMenuFill)
#include "tst_rowmenufill.moc"
