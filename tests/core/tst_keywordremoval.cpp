/*
 * Checks the two steps of taking keywords away from notes: the change made to one note, and the
 * plan that picks the notes to change from a list of entries. Both match a keyword as a whole with
 * letter case ignored. The plan gives the paths in order and, for each path, the keyword it was
 * picked for.
 */
#include "core/history/KeywordRemoval.h"
#include "core/model/NoteItem.h"
#include "core/notewin_base/BulkChanges.h"

#include <QTest>

namespace {

// Sets just the path and the keyword; the other fields keep the defaults of dObject.
dObjectPtr entry(const QString& path, const QString& keyword)
{
    auto made = std::make_shared<dObject>();
    made->Path = path;
    made->Keyword = keyword;
    return made;
}

} // namespace

class TestKeywordRemoval : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Only a keyword equal to a removed one, letter case ignored, is cleared.
    void change_data()
    {
        QTest::addColumn<QString>("keyword"); // the note's
        QTest::addColumn<QString>("removed");
        QTest::addColumn<QString>("after");
        // clang-format off
        QTest::newRow("same")                  << "work"          << "work"          << "";
        QTest::newRow("other letter case")     << "Work"          << "work"          << "";
        QTest::newRow("holds it")              << "homework"      << "work"          << "homework";
        QTest::newRow("two words")             << "Project Alpha" << "project alpha" << "";
        QTest::newRow("two words swapped")     << "alpha project" << "project alpha" << "alpha project";
        QTest::newRow("nothing removed")       << ""              << ""              << "";
        // An empty removed keyword is no wildcard: the note keeps "work".
        QTest::newRow("empty removes nothing") << "work"          << ""              << "work";
        // clang-format on
    }
    void change()
    {
        QFETCH(QString, keyword);
        QFETCH(QString, removed);
        NoteItem note;
        note.Keyword = keyword;
        note.Title = QStringLiteral("kept");
        // removeKeyword returns a callable that edits the note in place; the title is there to
        // show that the edit leaves other fields alone.
        BulkChanges::removeKeyword(removed)(note);
        QTEST(note.Keyword, "after");
        QCOMPARE(note.Title, QStringLiteral("kept"));
    }

    // The notes a removal takes, in the order of the keywords, each once.
    void plan()
    {
        // :a and :d match "WORK", :b only holds the word, and the last entry matches but has no
        // path by which to reach it.
        const QList<dObjectPtr> entries = { entry(QStringLiteral(":a"), QStringLiteral("work")),
                                            entry(QStringLiteral(":b"), QStringLiteral("homework")),
                                            entry(QStringLiteral(":c"), QStringLiteral("Garden")),
                                            entry(QStringLiteral(":d"), QStringLiteral("Work")),
                                            entry(QString(), QStringLiteral("work")) };
        const KeywordRemoval removal
            = KeywordRemoval::plan(entries, { QStringLiteral("garden"), QStringLiteral("WORK") });
        // :c comes first although it is third in the list, because "garden" is asked for first; :a
        // and :d then keep their order in the list.
        QCOMPARE(removal.paths, QStringList({ ":c", ":a", ":d" }));
        // The map holds the spelling of the request, "WORK", not the "work" of the entry.
        QCOMPARE(removal.keywordOf.value(QStringLiteral(":a")), QStringLiteral("WORK"));
        QCOMPARE(removal.keywordOf.value(QStringLiteral(":c")), QStringLiteral("garden"));
        QVERIFY(!removal.keywordOf.contains(QStringLiteral(":b")));
        QVERIFY(KeywordRemoval::plan(entries, {}).paths.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestKeywordRemoval)
#include "tst_keywordremoval.moc"
