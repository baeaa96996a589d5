/*
 * Checks the pages PageTree builds from a list of notes, without touching the disk. A build leads
 * from the index page to a page for each status, then to categories, titles and single notes, and
 * the tests compare file names, links and text along that path. The helpers make notes with fixed
 * dates, find a page by name and strip the charset line, so that the expected strings hold just
 * the part under test. Sorting, the limit on name length, cancelling and the recognition of the
 * tree's own file names have tests of their own.
 */
#include "core/model/NoteItem.h"
#include "core/output/PageTree.h"
#include "support/ThreePageNotes.h"

#include <QSet>
#include <QTest>
#include <QUrl>

namespace {

// The defaults give dates whose day and month differ, so a swapped order would show: 2007-04-02
// has to come out as 04/02/2007. The modified date comes before the created one, and a test that
// cares about sorting sets just the former.
NoteItem note(int status,
              const QString& category,
              const QString& title,
              const QString& name,
              const QString& modified = QStringLiteral("2007-04-02 09:15:00"),
              const QString& created = QStringLiteral("2007-03-30 18:00:00"),
              const QString& text = QString())
{
    NoteItem n;
    n.Status = status;
    n.Category = category;
    n.Title = title;
    n.DisplayName = name;
    n.ModDateNum = modified;
    n.CreationDateNum = created;
    n.Note = text;
    return n;
}

QList<NoteItem> threeNotes()
{
    // The note function is handed over as the factory, so the shared fixture builds its notes
    // through the same defaults. The lone carriage return in the text is there to be turned into a
    // line break.
    return threePageNotes(note, QStringLiteral("First line\rSecond line"));
}

QStringList namesOf(const QList<HTMLObject>& pages)
{
    QStringList names;
    for (const HTMLObject& page : pages) {
        names.append(page.fileName);
    }
    return names;
}

// A page's text after its charset line.
QString body(const HTMLObject& page)
{
    // A page without the charset line yields a marker text instead of its content, so the
    // comparison that follows fails and shows the reason.
    return page.htmlText.startsWith(PageTree::charsetLine()) ? page.htmlText.mid(PageTree::charsetLine().size())
                                                             : QStringLiteral("<no charset line>");
}

// The pointer leads into the caller's list, so that list must outlive it and stay unchanged. A
// null result means no page has the name; callers check it before use.
const HTMLObject* named(const QList<HTMLObject>& pages, const QString& name)
{
    for (const HTMLObject& page : pages) {
        if (page.fileName == name) {
            return &page;
        }
    }
    return nullptr;
}

} // namespace

class TestPageTree : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void threeNotesGiveTenPages();
    void pages_data();
    void pages();
    void noNotesNoPages();
    void sortOrder();
    void longNamesAreCutAndNumbered();
    void stopsWhenTheStepSaysSo();
    void ownContentNames_data();
    void ownContentNames();
};

void TestPageTree::threeNotesGiveTenPages()
{
    const QList<HTMLObject> pages = PageTree::build(threeNotes()).pages;
    // The order is depth first: a status page, its category page, its title page, then the notes,
    // before the next status begins. The number at the end is the status on the group pages but a
    // running count over both statuses on the note pages, hence note_2.html below the closed ones.
    QCOMPARE(namesOf(pages),
             QStringList({ "QuillmarHTMLIndex.html",
                           "cats_0.html",
                           "Home_titles_0.html",
                           "Home_Garden_0.html",
                           "note_0.html",
                           "note_1.html",
                           "cats_1.html",
                           "Work_Plans_titles_1.html",
                           "Work_Plans_Plan_25_1.html",
                           "note_2.html" }));
    // The line is spelled out here because body() takes it from PageTree itself and would accept
    // any change to it.
    for (const HTMLObject& page : pages) {
        QVERIFY2(page.htmlText.startsWith(QStringLiteral("<meta charset=\"utf-8\">\n")), qPrintable(page.fileName));
    }
    // The index lies outside the content folder, so its links carry the content/ prefix. The pages
    // inside link to each other by bare name.
    QCOMPARE(body(pages.at(0)),
             QStringLiteral("<Title>Quillmar Index</Title><br><a href=\"content/cats_0.html\">Open Notes</a>"
                            "<br><a href=\"content/cats_1.html\">Closed Notes</a>"));
    QCOMPARE(body(pages.at(1)),
             QStringLiteral("<Title>Open Categories</Title><br><a href=\"Home_titles_0.html\">Home</a>"));
    QCOMPARE(body(pages.at(2)),
             QStringLiteral("<Title>Home (Open)</Title><br><a href=\"Home_Garden_0.html\">Garden</a>"));
    QCOMPARE(body(pages.at(3)),
             QStringLiteral("<Title>Garden (Open)</Title><br><a href=\"note_0.html\">04/02/2007 Plant roses</a>"
                            "<br><a href=\"note_1.html\">04/05/2007 Buy soil</a>"));
    // The label keeps the title as typed, while the file name turns blanks into underscores and
    // drops the dot: Plan 2.5 becomes Plan_25.
    QCOMPARE(body(pages.at(7)),
             QStringLiteral("<Title>Work Plans (Closed)</Title>"
                            "<br><a href=\"Work_Plans_Plan_25_1.html\">Plan 2.5</a>"));
    QCOMPARE(body(pages.at(8)),
             QStringLiteral("<Title>Plan 2.5 (Closed)</Title><br><a href=\"note_2.html\">01/10/2007 Budget</a>"));
    QCOMPARE(body(pages.at(9)),
             QStringLiteral("<Title>Budget</Title>Category: Work Plans<br>Title: Plan 2.5<br>Modified: 01/10/2007"
                            "<br>Created: 12/01/2006<br>Status: Closed<br>First line<br>Second line"));
}

void TestPageTree::pages_data()
{
    QTest::addColumn<QList<NoteItem>>("notes");
    QTest::addColumn<QString>("pageName");
    QTest::addColumn<QString>("expected"); // the page's text after its charset line

    // The category already contains an entity. Its ampersand must be escaped again, giving
    // &amp;amp;, so that the reader sees the text as typed.
    NoteItem marked = note(0, QStringLiteral("<b>&amp;"), QStringLiteral("\"Q\" & A"), QStringLiteral("x < y"));
    marked.Note = QStringLiteral("<script>alert(1)</script>\r\nend");
    // Carriage return and line feed each give a break, so the pair in the text becomes two breaks
    // before the last word.
    QTest::newRow("markup is escaped in names, titles and text")
        << QList<NoteItem> { marked } << QStringLiteral("note_0.html")
        << QStringLiteral("<Title>x &lt; y</Title>Category: &lt;b&gt;&amp;amp;<br>Title: &quot;Q&quot; &amp; A"
                          "<br>Modified: 04/02/2007<br>Created: 03/30/2007<br>Status: Open<br>"
                          "&lt;script&gt;alert(1)&lt;/script&gt;<br><br>end");
    // The ampersand is missing from the target because the file-name form drops it; the angle
    // brackets and the semicolon stay in the name and are percent-encoded in the link.
    QTest::newRow("a label is escaped, its target is percent-encoded")
        << QList<NoteItem> { marked } << QStringLiteral("cats_0.html")
        << QStringLiteral("<Title>Open Categories</Title><br><a href=\"%3Cb%3Eamp%3B_titles_0.html\">"
                          "&lt;b&gt;&amp;amp;</a>");
    // Unencoded, the # would start a fragment and the browser would ask for a file named C.
    QTest::newRow("C# links to its own page")
        << QList<NoteItem> { note(0, QStringLiteral("C#"), QStringLiteral("Tips"), QStringLiteral("n")) }
        << QStringLiteral("cats_0.html")
        << QStringLiteral("<Title>Open Categories</Title><br><a href=\"C%23_titles_0.html\">C#</a>");
    QTest::newRow("letters beyond ASCII link as UTF-8")
        << QList<NoteItem> { note(0, QStringLiteral("Café"), QStringLiteral("Tips"), QStringLiteral("n")) }
        << QStringLiteral("cats_0.html")
        << QStringLiteral("<Title>Open Categories</Title><br><a href=\"Caf%C3%A9_titles_0.html\">Café</a>");
    // A.B loses its dot and becomes AB, so both categories link to one file. Each still gets its
    // own entry with its own label.
    QTest::newRow("names of one file-name form share a page")
        << QList<NoteItem> { note(0, QStringLiteral("A.B"), QStringLiteral("T"), QStringLiteral("n")),
                             note(0, QStringLiteral("AB"), QStringLiteral("T"), QStringLiteral("m")) }
        << QStringLiteral("cats_0.html")
        << QStringLiteral("<Title>Open Categories</Title><br><a href=\"AB_titles_0.html\">A.B</a>"
                          "<br><a href=\"AB_titles_0.html\">AB</a>");
    // The title page's name, Home plus titles, equals that of the category page. The two merge:
    // one heading, then the link to the title, which leads back to the same page, then the link to
    // the note.
    QTest::newRow("a title named titles is its category's page")
        << QList<NoteItem> { note(0, QStringLiteral("Home"), QStringLiteral("titles"), QStringLiteral("n")) }
        << QStringLiteral("Home_titles_0.html")
        << QStringLiteral("<Title>Home (Open)</Title><br><a href=\"Home_titles_0.html\">titles</a>"
                          "<br><a href=\"note_0.html\">04/02/2007 n</a>");
    QTest::newRow("only closed notes: one index link")
        << QList<NoteItem> { note(1, QStringLiteral("W"), QStringLiteral("T"), QStringLiteral("n")) }
        << QStringLiteral("QuillmarHTMLIndex.html")
        << QStringLiteral("<Title>Quillmar Index</Title><br><a href=\"content/cats_1.html\">Closed Notes</a>");
    // Status 7 is folded into the group with number 2, so the page is W_T_2.html and not
    // W_T_7.html.
    QTest::newRow("an unknown status is Other")
        << QList<NoteItem> { note(7, QStringLiteral("W"), QStringLiteral("T"), QStringLiteral("n")) }
        << QStringLiteral("W_T_2.html")
        << QStringLiteral("<Title>T (Other)</Title><br><a href=\"note_0.html\">04/02/2007 n</a>");
    // With no date to cut up, month, day and year come out empty and just the separators remain
    // before the name.
    QTest::newRow("an empty date is two slashes")
        << QList<NoteItem> { note(0, QStringLiteral("W"), QStringLiteral("T"), QStringLiteral("n"), QString()) }
        << QStringLiteral("W_T_0.html")
        << QStringLiteral("<Title>T (Open)</Title><br><a href=\"note_0.html\">// n</a>");
    // The blank and the tab become underscores, the bullet a hyphen, and the slash and comma
    // vanish. The label still shows the original characters.
    QTest::newRow("blanks, tabs and bullets in names")
        << QList<NoteItem> { note(0, QStringLiteral("a b\tc\u2022d/e,f"), QStringLiteral("T"), QStringLiteral("n")) }
        << QStringLiteral("cats_0.html")
        << QStringLiteral(
               "<Title>Open Categories</Title><br><a href=\"a_b_c-def_titles_0.html\">a b\tc\u2022d/e,f</a>");
}

void TestPageTree::pages()
{
    QFETCH(QList<NoteItem>, notes);
    QFETCH(QString, pageName);
    QFETCH(QString, expected);
    const QList<HTMLObject> pages = PageTree::build(notes).pages;
    const HTMLObject* page = named(pages, pageName);
    // On a missing page the message lists the names that were built, which helps when a change to
    // the naming rules moved the page.
    QVERIFY2(page, qPrintable(namesOf(pages).join(QLatin1Char(' '))));
    QCOMPARE(body(*page), expected);
}

void TestPageTree::noNotesNoPages()
{
    QVERIFY(PageTree::build({}).pages.isEmpty());
}

void TestPageTree::sortOrder()
{
    // Status decides first, so the closed note comes last although its category is A. The notes in
    // BA precede the one in B, which fits comparing category and title run together: BAD sorts
    // before BZ. With both equal, the earlier modified date wins.
    QList<NoteItem> notes = { note(1, QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("closed")),
                              note(0, QStringLiteral("B"), QStringLiteral("Z"), QStringLiteral("bz")),
                              note(0, QStringLiteral("BA"), QStringLiteral("D"), QStringLiteral("bad")),
                              note(0,
                                   QStringLiteral("BA"),
                                   QStringLiteral("D"),
                                   QStringLiteral("older"),
                                   QStringLiteral("2001-01-01 00:00:00")) };
    PageTree::sortNotes(notes);
    QStringList order;
    for (const NoteItem& n : notes) {
        order.append(n.DisplayName);
    }
    QCOMPARE(order, QStringList({ "older", "bad", "bz", "closed" }));
}

void TestPageTree::longNamesAreCutAndNumbered()
{
    // The names differ in their last letter alone, so a cut that drops it makes them equal and a
    // number has to keep their pages apart.
    const QString longA = QString(150, QChar(0x00e9)) + QStringLiteral("A"); // 301 bytes
    const QString longB = QString(150, QChar(0x00e9)) + QStringLiteral("B");
    const QList<HTMLObject> pages = PageTree::build({ note(0, longA, QStringLiteral("T"), QStringLiteral("a")),
                                                      note(0, longB, QStringLiteral("T"), QStringLiteral("b")) })
                                        .pages;
    QSet<QString> seen;
    for (const HTMLObject& page : pages) {
        // The limit counts UTF-8 bytes, not characters; the accented letter used here takes two.
        QVERIFY2(page.fileName.toUtf8().size() <= PageTree::kMaxNameBytes, qPrintable(page.fileName));
        QVERIFY2(!seen.contains(page.fileName), qPrintable(page.fileName));
        seen.insert(page.fileName);
        QVERIFY(PageTree::isOwnContentName(page.fileName) || page.fileName == PageTree::indexPageName());
    }
    // Two categories, two title pages, two notes, the status and index pages.
    QCOMPARE(pages.size(), 8);
    const HTMLObject* status = named(pages, QStringLiteral("cats_0.html"));
    QVERIFY(status);
    // Each category's link leads to a page that exists.
    for (const QString& label : { longA, longB }) {
        // The label is searched for in full, because the cut applies to the file name and not to
        // the text shown. From its position the code goes back to the nearest href and skips the
        // six characters of its opening.
        const qsizetype end = status->htmlText.indexOf(QStringLiteral("\">") + label + QStringLiteral("</a>"));
        QVERIFY(end > 0);
        const qsizetype start = status->htmlText.lastIndexOf(QStringLiteral("href=\""), end) + 6;
        // A percent-encoded target is plain ASCII, so the conversion to Latin-1 loses nothing and
        // decoding gives back the file name.
        const QString target = QUrl::fromPercentEncoding(status->htmlText.mid(start, end - start).toLatin1());
        QVERIFY2(named(pages, target), qPrintable(target));
    }
}

void TestPageTree::stopsWhenTheStepSaysSo()
{
    QList<int> places;
    // Returning false asks for a stop. Place 0 is accepted and place 1 refused, so the callback
    // must not be called again, and the result holds no pages rather than a partial tree.
    const PageTree::Result result = PageTree::build(threeNotes(), [&places](int place) {
        places.append(place);
        return place < 1;
    });
    QVERIFY(result.canceled);
    QVERIFY(result.pages.isEmpty());
    QCOMPARE(places, QList<int>({ 0, 1 }));
}

void TestPageTree::ownContentNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("own");
    QTest::newRow("note page") << "note_12.html" << true;
    QTest::newRow("status page") << "cats_0.html" << true;
    QTest::newRow("title page") << "Home_Garden_0.html" << true;
    // An ending of .html is not enough: the name also needs an underscore and a number before it,
    // so a user's keep.html is not taken for a page of the tree.
    QTest::newRow("no number") << "keep.html" << false;
    QTest::newRow("text file") << "keep.txt" << false;
    // Something has to stand before the underscore, even if the number and the ending fit.
    QTest::newRow("number alone") << "_0.html" << false;
    QTest::newRow("other ending") << "note_1.htm" << false;
}

void TestPageTree::ownContentNames()
{
    QFETCH(QString, name);
    QFETCH(bool, own);
    QCOMPARE(PageTree::isOwnContentName(name), own);
}

QTEST_GUILESS_MAIN(TestPageTree)
#include "tst_pagetree.moc"
