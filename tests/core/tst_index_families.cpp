/*
 * Plays short scripts of category and title pairs into NameFamilies and compares what it then
 * holds on both sides, either as text from describeFamilies or as the lists GetFamily returns. The
 * apply helper turns a script into ManageNameLists calls, and every test starts from a fresh
 * object, so rows can't affect each other. The last test skips the scripts and counts and uncounts
 * hundreds of pairs in a loop, to see that order and lookups hold after many removals.
 */
#include "core/index/NameFamilies.h"
#include "support/IndexTestNotes.h"

#include <QTest>

using IndexTestNotes::describeFamilies;

namespace {

// "+Cat/Title" counts, "-Cat/Title" takes away, "," between steps.
void apply(NameFamilies& families, const QString& steps)
{
    // Empty parts are skipped, so an empty script does nothing. A step needs its sign and a slash,
    // because names.at(1) is read unchecked; "+/Loose" splits into "" and "Loose" and counts a
    // title under the empty category.
    for (const QString& step : steps.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList names = step.mid(1).split(QLatin1Char('/'));
        families.ManageNameLists(step.at(0) == QLatin1Char('+') ? NameFamilies::CountPair : NameFamilies::UncountPair,
                                 names.at(0),
                                 names.at(1));
    }
}

} // namespace

class TestIndexFamilies : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void counts_data();
    void counts();
    void getFamily_data();
    void getFamily();
    void manyFamiliesRemoved();
};

void TestIndexFamilies::counts_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("categories");
    QTest::addColumn<QString>("titles");

    // clang-format off
    QTest::newRow("Ideas twice, Plans once")
        << "+Work/Ideas,+Work/Ideas,+Work/Plans"
        << "Work: Ideas=2 Plans=1"
        << "Ideas: Work=2; Plans: Work=1";
    // Plans falls from 1 to 0, so it leaves Work's children, and on the title side its own family
    // has no child left and goes too.
    QTest::newRow("removing the last Plans drops its family")
        << "+Work/Ideas,+Work/Ideas,+Work/Plans,-Work/Plans"
        << "Work: Ideas=2"
        << "Ideas: Work=2";
    QTest::newRow("one of two removed")
        << "+Work/Ideas,+Work/Ideas,-Work/Ideas"
        << "Work: Ideas=1"
        << "Ideas: Work=1";
    QTest::newRow("last child removes the family")
        << "+Work/Ideas,-Work/Ideas"
        << ""
        << "";
    // Names match without regard to case and the spelling counted first stays, so "work" raises
    // Work to 2.
    QTest::newRow("case shares the family counted first")
        << "+Work/Ideas,+work/Ideas"
        << "Work: Ideas=2"
        << "Ideas: Work=2";
    // Families keep the order they were created in, while children are sorted: Zeta leads the
    // categories, yet Alpha comes first under T.
    QTest::newRow("families in creation order")
        << "+Zeta/T,+Alpha/T"
        << "Zeta: T=1; Alpha: T=1"
        << "T: Alpha=1 Zeta=1";
    // Ideas goes in front of Plans, and the counts have to move along with the names, or Plans' 2
    // would end up beside Ideas.
    QTest::newRow("new child inserted in order with its count")
        << "+Work/Plans,+Work/Plans,+Work/Ideas"
        << "Work: Ideas=1 Plans=2"
        << "Plans: Work=2; Ideas: Work=1";
    // Neither an unknown category nor an unknown title under a known category may change a count
    // on either side.
    QTest::newRow("taking away a pair never counted")
        << "+Work/Ideas,-Home/Ideas,-Work/Plans"
        << "Work: Ideas=1"
        << "Ideas: Work=1";
    // Run together, both pairs would read "ABD"; the row fails if the two names aren't kept apart.
    QTest::newRow("AB+D and A+BD are different pairs")
        << "+AB/D,+A/BD"
        << "AB: D=1; A: BD=1"
        << "D: AB=1; BD: A=1";
    // clang-format on
}

void TestIndexFamilies::counts()
{
    QFETCH(QString, steps);
    QFETCH(QString, categories);
    QFETCH(QString, titles);
    NameFamilies families;
    apply(families, steps);
    QCOMPARE(describeFamilies(families.cFamilies()), categories);
    QCOMPARE(describeFamilies(families.tFamilies()), titles);
}

void TestIndexFamilies::getFamily_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("expected");

    const QString steps = QStringLiteral("+Zeta/Plans,+Alpha/Ideas,+Alpha/Beta,+/Loose");
    // clang-format off
    QTest::newRow("titles of a category")   << NameFamilies::TitlesOfCategory << "alpha" << QStringList { "Beta", "Ideas" };
    QTest::newRow("categories of a title")  << NameFamilies::CategoriesOfTitle << "Plans" << QStringList { "Zeta" };
    QTest::newRow("all categories")         << NameFamilies::AllCategories << ""      << QStringList { "Zeta", "Alpha", "" };
    QTest::newRow("all titles")             << NameFamilies::AllTitles << ""      << QStringList { "Plans", "Ideas", "Beta", "Loose" };
    // "aLL" finds only Loose, the title counted under the empty category, and not the titles of
    // all categories.
    QTest::newRow("All means the empty name") << NameFamilies::TitlesOfCategory << "aLL" << QStringList { "Loose" };
    QTest::newRow("unknown name")           << NameFamilies::TitlesOfCategory << "Home"  << QStringList {};
    // A kind without a lookup gives an empty list, even for a name that exists.
    QTest::newRow("kind 0")                 << 0 << "Zeta"  << QStringList {};
    QTest::newRow("kind 5")                 << 5 << "Zeta"  << QStringList {};
    // clang-format on
}

void TestIndexFamilies::getFamily()
{
    QFETCH(int, kind);
    QFETCH(QString, name);
    QFETCH(QStringList, expected);
    NameFamilies families;
    apply(families, QStringLiteral("+Zeta/Plans,+Alpha/Ideas,+Alpha/Beta,+/Loose"));
    QCOMPARE(families.GetFamily(kind, name), expected);
}

void TestIndexFamilies::manyFamiliesRemoved()
{
    // Enough removals to compact the list; order and lookups must survive it.
    NameFamilies families;
    for (int i = 0; i < 300; ++i) {
        families.ManageNameLists(NameFamilies::CountPair, QStringLiteral("C%1").arg(i), QStringLiteral("T"));
    }
    // Each even number goes, which leaves C1, C3 and so on up to C299, 150 names in their old
    // order.
    for (int i = 0; i < 300; i += 2) {
        families.ManageNameLists(NameFamilies::UncountPair, QStringLiteral("C%1").arg(i), QStringLiteral("T"));
    }
    const QStringList categories = families.GetFamily(NameFamilies::AllCategories, {});
    QCOMPARE(categories.size(), 150);
    QCOMPARE(categories.first(), QStringLiteral("C1"));
    QCOMPARE(categories.last(), QStringLiteral("C299"));
    // The other letter case has to find the surviving C299 and raise it from 1 to 2; a failed
    // lookup would create a 151st category.
    families.ManageNameLists(NameFamilies::CountPair, QStringLiteral("c299"), QStringLiteral("T"));
    QCOMPARE(families.pairCount(QStringLiteral("C299"), QStringLiteral("t")), 2);
    QCOMPARE(families.GetFamily(NameFamilies::CategoriesOfTitle, QStringLiteral("T")).size(), 150);
}

// The class carries Q_OBJECT inside a .cpp file, so the moc output has to be included after it for
// the test to link.
QTEST_GUILESS_MAIN(TestIndexFamilies)
#include "tst_index_families.moc"
