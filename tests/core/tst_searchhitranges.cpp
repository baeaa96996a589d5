/*
 * Checks how text typed in the search field becomes highlight ranges in a shown text, and when a
 * section label counts as hit. A table row's typed text goes through fromFieldText, and the object
 * this gives is asked for its terms and scope word, its ranges, or its marks and hits for a Place.
 * Ranges are compared as a short string instead of a list of structs, so a row can state its
 * result in one literal. The last slot has no table: it checks directly how the texts of several
 * to-dos are joined before they are searched.
 */
#include "core/preview/SearchHitRanges.h"
#include "core/todos/ToDoObject.h"

#include <QTest>

namespace {

using Place = SearchHitRanges::Place;

// "start+length" for each range, blank-separated: easy to read in a table.
QString written(const QList<SearchHitRanges::Range>& ranges)
{
    // No ranges give an empty string, so a table row that expects no hit writes "". Ranges 0+5 and
    // 14+5 give "0+5 14+5".
    QStringList parts;
    for (const SearchHitRanges::Range& range : ranges) {
        parts << QStringLiteral("%1+%2").arg(range.start).arg(range.length);
    }
    return parts.join(QLatin1Char(' '));
}

// Sets the text alone; the other fields keep what default construction gives them.
ToDoObject toDo(const QString& text)
{
    ToDoObject item;
    item.todoText = text;
    return item;
}

} // namespace

// Makes Place known to Qt's meta-type system for the table columns of that type. The macro has to
// stand at global scope, so it cannot move into the unnamed namespace above.
Q_DECLARE_METATYPE(SearchHitRanges::Place)

class TestSearchHitRanges : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs the private slots as tests. A slot whose name ends in _data is not a test
    // itself: it fills the table for the slot of the same name, which then runs once per row.
    void parsesTheFieldText_data();
    void parsesTheFieldText();
    void ranges_data();
    void ranges();
    void scopeWordsAllowTheirPlaces_data();
    void scopeWordsAllowTheirPlaces();
    void sectionLabelHits_data();
    void sectionLabelHits();
    void toDoTextJoinsWithOneBlank();
};

// A last word holding kind: goes to scopeWord and not to terms, even if its kind is unknown or
// letters stand before it. Terms and scope word both come out in lower case.
void TestSearchHitRanges::parsesTheFieldText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("terms");
    QTest::addColumn<QString>("scopeWord");
    // clang-format off
    QTest::newRow("terms lowered")      << "  Apple PIE " << QStringList{"apple", "pie"} << "";
    QTest::newRow("scope word")         << "apple kind:Title" << QStringList{"apple"} << "kind:title";
    QTest::newRow("scope word alone")   << "kind:title" << QStringList{} << "kind:title";
    QTest::newRow("unknown kind")       << "apple kind:xyz" << QStringList{"apple"} << "kind:xyz";
    QTest::newRow("kind inside a word") << "apple xkind:title" << QStringList{"apple"} << "xkind:title";
    // The blank after the closing quote adds an empty term between the phrase and tart, so users
    // of terms() must expect empty entries.
    QTest::newRow("phrase")             << "\"apple pie\" tart" << QStringList{"apple pie", "", "tart"} << "";
    // The leading = makes no phrase here: it stays part of the first term, and pie remains a term
    // of its own.
    QTest::newRow("exact form keeps =") << "=apple pie" << QStringList{"=apple", "pie"} << "";
    // Empty input gives one empty term, while a lone scope word gives no term at all.
    QTest::newRow("empty")              << "" << QStringList{""} << "";
    // clang-format on
}

void TestSearchHitRanges::parsesTheFieldText()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, terms);
    QFETCH(QString, scopeWord);
    const SearchHitRanges search = SearchHitRanges::fromFieldText(typed);
    QCOMPARE(search.terms(), terms);
    QCOMPARE(search.scopeWord(), scopeWord);
}

void TestSearchHitRanges::ranges_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Place>("place");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // clang-format off
    QTest::newRow("both apples, any case")  << "apple" << Place::NoteText << "Apple pie and apples" << "0+5 14+5";
    QTest::newRow("typed in capitals")      << "APPLE" << Place::NoteText << "aPpLe" << "0+5";
    // A scope word limits the marking to its own place: this text gets no range as note text but
    // 0+5 as a title in the next row.
    QTest::newRow("title scope, no text")   << "apple kind:title" << Place::NoteText << "Apple pie" << "";
    QTest::newRow("title scope, title")     << "apple kind:title" << Place::Title << "Apple pie" << "0+5";
    QTest::newRow("notes scope")            << "pie kind:notes" << Place::NoteText << "Apple pie" << "6+3";
    QTest::newRow("note scope")             << "pie kind:note" << Place::NoteText << "Apple pie" << "6+3";
    QTest::newRow("notes scope, no title")  << "pie kind:notes" << Place::Title << "Apple pie" << "";
    // Hits that merely touch stay apart: the first ends at 1, where the second starts.
    QTest::newRow("a over aa: both")        << "a" << Place::Title << "aa" << "0+1 1+1";
    // The search goes on behind the end of a hit. The first covers 0 and 1, and the single a left
    // at 2 is too short for another.
    QTest::newRow("aa over aaa: first two") << "aa" << Place::Category << "aaa" << "0+2";
    QTest::newRow("twice in category")      << "home" << Place::Category << "Home and home" << "0+4 9+4";
    QTest::newRow("meeting in a title")     << "meeting" << Place::Title << "Team Meeting Minutes" << "5+7";
    QTest::newRow("hit ends the text")      << "pie" << Place::NoteText << "apple pie" << "6+3";
    // ap covers 3 to 4 and apple 3 to 7. They overlap, so one range 3+5 comes back and no
    // character is marked twice.
    QTest::newRow("overlapping terms join") << "ap apple" << Place::NoteText << "an apple" << "3+5";
    // Ranges are ordered by their start in the text, not by the order in which the terms were
    // typed.
    QTest::newRow("terms in text order")    << "pie apple" << Place::NoteText << "apple pie" << "0+5 6+3";
    QTest::newRow("phrase is one term")     << "\"apple pie\"" << Place::NoteText << "an apple pie" << "3+9";
    // The empty middle term must be passed over, since an empty string is found at any position.
    QTest::newRow("two blanks: empty term") << "apple  pie" << Place::NoteText << "apple pie" << "0+5 6+3";
    // The = is searched for as typed, so the plain apple at 0 is no hit. "=apple" has six
    // characters from 6 on, and pie starts at 13.
    QTest::newRow("exact form: = kept")     << "=apple pie" << Place::NoteText << "apple =apple pie" << "6+6 13+3";
    // Ignoring case also covers accented letters: É at 0 is hit, but the plain e at 4 is not.
    QTest::newRow("accents, any case")      << "é" << Place::NoteText << "École été" << "0+1 6+1 8+1";
    QTest::newRow("no term")                << "" << Place::NoteText << "apple" << "";
    // The scope word is never a term, so even a title with the same text shows no hit.
    QTest::newRow("scope word alone")       << "kind:title" << Place::Title << "kind:title" << "";
    // An unknown kind marks nothing instead of falling back to all places.
    QTest::newRow("unknown kind: nothing")  << "apple kind:xyz" << Place::NoteText << "apple" << "";
    QTest::newRow("second colon scopes")    << "apple kind:title:x" << Place::Title << "apple" << "0+5";
    QTest::newRow("not found")              << "pear" << Place::NoteText << "apple pie" << "";
    // clang-format on
}

void TestSearchHitRanges::ranges()
{
    QFETCH(QString, typed);
    QFETCH(Place, place);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(written(SearchHitRanges::fromFieldText(typed).ranges(place, text)), expected);
}

void TestSearchHitRanges::scopeWordsAllowTheirPlaces_data()
{
    QTest::addColumn<QString>("scope");
    // The places marked, in the order note text, category, title, attachments, to-dos.
    QTest::addColumn<QString>("marked");
    // clang-format off
    QTest::newRow("none")             << ""                 << "NCTAD";
    QTest::newRow("kind:note")        << "kind:note"        << "N....";
    QTest::newRow("kind:notes")       << "kind:notes"       << "N....";
    QTest::newRow("kind:category")    << "kind:category"    << ".C...";
    QTest::newRow("kind:title")       << "kind:title"       << "..T..";
    QTest::newRow("kind:att")         << "kind:att"         << "...A.";
    QTest::newRow("kind:attachments") << "kind:attachments" << "...A.";
    QTest::newRow("kind:todos")       << "kind:todos"       << "....D";
    // These two kinds belong to none of the five places, so they give the same dots as the unknown
    // kind below.
    QTest::newRow("kind:keyword")     << "kind:keyword"     << ".....";
    QTest::newRow("kind:encrypted")   << "kind:encrypted"   << ".....";
    QTest::newRow("kind:xyz")         << "kind:xyz"         << ".....";
    QTest::newRow("kind:TODOS")       << "kind:TODOS"       << "....D";
    // clang-format on
}

void TestSearchHitRanges::scopeWordsAllowTheirPlaces()
{
    QFETCH(QString, scope);
    QFETCH(QString, marked);
    // The term x is what the hit check below looks for; without a term, anyHit would be false even
    // for a marked place. With an empty scope the trailing blank is trimmed away.
    const SearchHitRanges search = SearchHitRanges::fromFieldText(QStringLiteral("x ") + scope);
    const Place places[] = { Place::NoteText, Place::Category, Place::Title, Place::Attachments, Place::ToDos };
    // Runs in step with places: a change of order has to be made in both and in the expected
    // strings.
    const QString letters = QStringLiteral("NCTAD");
    QString got;
    for (int i = 0; i < 5; ++i) {
        got += search.marks(places[i]) ? letters.at(i) : QLatin1Char('.');
        // A place that is not marked shows no hit, whatever its text holds.
        QCOMPARE(search.anyHit(places[i], QStringLiteral("x")), search.marks(places[i]));
    }
    QCOMPARE(got, marked);
}

void TestSearchHitRanges::sectionLabelHits_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Place>("place");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("hit");
    // clang-format off
    QTest::newRow("second term hits")     << "pear plan" << Place::Attachments << "plan.pdf : gone.txt" << true;
    QTest::newRow("no term in names")     << "pear" << Place::Attachments << "plan.pdf : gone.txt" << false;
    QTest::newRow("att scope")            << "plan kind:att" << Place::Attachments << "plan.pdf" << true;
    QTest::newRow("todos scope, names")   << "plan kind:todos" << Place::Attachments << "plan.pdf" << false;
    QTest::newRow("phrase across to-dos") << "\"milk bread\"" << Place::ToDos << "buy milk bread" << true;
    // The single empty term must not count, although any text contains an empty string.
    QTest::newRow("empty term")           << "" << Place::ToDos << "buy milk" << false;
    QTest::newRow("empty text")           << "milk" << Place::ToDos << "" << false;
    // clang-format on
}

void TestSearchHitRanges::sectionLabelHits()
{
    QFETCH(QString, typed);
    QFETCH(Place, place);
    QFETCH(QString, text);
    QFETCH(bool, hit);
    QCOMPARE(SearchHitRanges::fromFieldText(typed).anyHit(place, text), hit);
}

void TestSearchHitRanges::toDoTextJoinsWithOneBlank()
{
    // A null and an empty QString compare equal, so this row does not tell them apart.
    QCOMPARE(SearchHitRanges::toDoText({}), QString());
    QCOMPARE(SearchHitRanges::toDoText({ toDo(QStringLiteral("buy milk")), toDo(QStringLiteral("bread")) }),
             QStringLiteral("buy milk bread"));
    // A blank goes only after text already joined.
    QCOMPARE(SearchHitRanges::toDoText({ toDo(QString()), toDo(QStringLiteral("a")), toDo(QStringLiteral("b")) }),
             QStringLiteral("a b"));
}

QTEST_GUILESS_MAIN(TestSearchHitRanges)
#include "tst_searchhitranges.moc"
