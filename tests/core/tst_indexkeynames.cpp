#include "core/index/IndexKey.h"

#include <QTest>

// The keys hold the ranks of their folded names: ranks must order as the
// names do, whatever batches the names came in, and names that fold alike
// must share one rank, or the arrays would sort and find entries wrongly.
class TestIndexKeyNames : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ranksFollowTheNames_data()
    {
        QTest::addColumn<QList<QStringList>>("batches");
        QTest::addColumn<QString>("moves"); // per batch: whether earlier ranks moved
        QTest::addColumn<QString>("order"); // the distinct folded names by rank

        const auto batch = [](const char* names) { return QString::fromUtf8(names).split(QLatin1Char(',')); };
        // clang-format off
        QTest::newRow("one batch") << QList<QStringList> { batch("b,a,c") } << "n" << "a b c";
        QTest::newRow("alike by case") << QList<QStringList> { batch("Work,work,WORK") } << "n" << "work";
        QTest::newRow("new name first") << QList<QStringList> { batch("m,z"), batch("a") } << "ny" << "a m z";
        QTest::newRow("new name last") << QList<QStringList> { batch("a,b"), batch("c") } << "nn" << "a b c";
        QTest::newRow("new names between") << QList<QStringList> { batch("a,c,e"), batch("D,b") } << "ny" << "a b c d e";
        QTest::newRow("known names only") << QList<QStringList> { batch("b,a"), batch("A,B") } << "nn" << "a b";
        QTest::newRow("beyond ASCII") << QList<QStringList> { batch("Ärger,zebra"), batch("ärger,Aal") } << "ny" << "aal zebra ärger";
        QTest::newRow("empty name") << QList<QStringList> { batch("b"), batch(",b") } << "ny" << " b";
        // clang-format on
    }

    void ranksFollowTheNames()
    {
        QFETCH(QList<QStringList>, batches);
        QFETCH(QString, moves);
        QFETCH(QString, order);

        IndexKeyNames names;
        QStringList added;
        QList<QString> instances;
        QList<quint32> held; // as the keys hold them, moved as rank() says
        for (qsizetype b = 0; b < batches.size(); ++b) {
            QList<quint32> ids;
            for (const QString& name : batches.at(b)) {
                QString instance = name;
                ids.append(names.add(instance));
                added.append(name);
                instances.append(instance);
            }
            const QList<quint32> moved = names.rank();
            QCOMPARE(!moved.isEmpty(), moves.at(b) == QLatin1Char('y'));
            for (quint32& rank : held) {
                rank = moved.isEmpty() ? rank : moved.at(rank);
            }
            for (const quint32 id : std::as_const(ids)) {
                held.append(names.rankOf(id));
            }
        }

        QStringList byRank;
        for (qsizetype i = 0; i < added.size(); ++i) {
            const QString folded = added.at(i).toCaseFolded();
            QCOMPARE(names.rankOfName(added.at(i)), std::optional<quint32>(held.at(i)));
            QCOMPARE(names.rankOfFolded(folded), std::optional<quint32>(held.at(i)));
            for (qsizetype j = 0; j < added.size(); ++j) {
                const QString other = added.at(j).toCaseFolded();
                QCOMPARE(held.at(i) < held.at(j), folded < other);
                QCOMPARE(held.at(i) == held.at(j), folded == other);
                // A name added again takes the first one's block.
                if (added.at(i) == added.at(j) && !added.at(i).isEmpty()) {
                    QCOMPARE(instances.at(i).constData(), instances.at(j).constData());
                }
            }
            if (byRank.size() <= qsizetype(held.at(i))) {
                byRank.resize(held.at(i) + 1);
            }
            byRank[held.at(i)] = folded;
        }
        QCOMPARE(byRank.join(QLatin1Char(' ')), order);
        QCOMPARE(names.rankOfFolded(QStringLiteral("never added")), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestIndexKeyNames)
#include "tst_indexkeynames.moc"
