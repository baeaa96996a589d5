/*
 * Builds a set of linked HTML pages from a list of notes, leading from the index through status,
 * category and title pages down to one page per note. A builder first works out the names the run
 * may use, then adds the notes one by one, creating shared pages on first need and appending links
 * to them. Pages and links follow the order of the notes, so the list is expected to be sorted
 * beforehand. The same naming rules let other code recognize files of an earlier export.
 */
#include "core/output/PageTree.h"

#include "core/index/IndexObject.h"
#include "core/model/NoteItem.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

// The fixed texts for one status. The table below is indexed by the result of statusOf, so its
// rows must stay in the order 0, 1, 2. The index targets carry the "content/" prefix because the
// index page lies one folder above the pages it links to.
struct StatusTexts
{
    const char* indexTarget;
    const char* indexEnding;
    const char* statusTitle;
    const char* titleEnding;
    const char* noteLine;
};

// clang-format off
constexpr StatusTexts s_statuses[] = {
    { "content/cats_0.html", ">Open Notes</a>", "<Title>Open Categories</Title>", " (Open)</Title>", "<br>Status: Open" },
    { "content/cats_1.html", ">Closed Notes</a>", "<Title>Closed Categories</Title>", " (Closed)</Title>", "<br>Status: Closed" },
    { "content/cats_2.html", ">Other Notes</a>", "<Title>Other Categories</Title>", " (Other)</Title>", "<br>Status: Other" },
};
// clang-format on

QString escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

// Links between pages use the bare file name, as those pages share one folder. The target is
// percent-encoded and the label HTML-escaped, so neither can break out of the markup.
QString link(const QString& fileName, const QString& label)
{
    return QStringLiteral("<a href=\"") + PageTree::linkTarget(fileName) + QStringLiteral("\">") + escaped(label)
        + QStringLiteral("</a>");
}

// The file-name form, with control characters (which a tab already is) kept
// out of the file system's names.
QString fileNameForm(const QString& joined)
{
    QString name = IndexObject::ConvertHTML(joined);
    for (QChar& c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) {
            c = QLatin1Char('_');
        }
    }
    return name + QStringLiteral(".html");
}

bool fits(const QString& name)
{
    // Counts UTF-8 bytes, not characters, and includes the ".html" ending: a name of accented
    // letters reaches the limit with fewer characters.
    return name.toUtf8().size() <= PageTree::kMaxNameBytes;
}

// The longest start of text, whole characters only, whose UTF-8 form takes
// at most bytes.
QString cutToBytes(const QString& text, qsizetype bytes)
{
    qsizetype used = 0;
    qsizetype end = 0;
    while (end < text.size()) {
        // A surrogate pair is taken as one step of two units, so a cut never splits it. For "aé"
        // and a limit of 2, "a" uses 1 byte, "é" would bring it to 3, and the result is "a".
        const bool pair = text.at(end).isHighSurrogate() && end + 1 < text.size() && text.at(end + 1).isLowSurrogate();
        const qsizetype length = pair ? 2 : 1;
        const qsizetype size = text.mid(end, length).toUtf8().size();
        if (used + size > bytes) {
            break;
        }
        used += size;
        end += length;
    }
    return text.left(end);
}

// Collects the pages of one run. A page is referred to by its index in m_pages, not by reference,
// because a later append may move the list's contents. m_links runs parallel to m_pages, which is
// why both grow only in append.
class Builder
{
public:
    explicit Builder(const QList<NoteItem>& notes)
    {
        // All names are gathered before the first page is made, so a shortened name cannot clash
        // with one that a later note brings. Names that are too long are not reserved, as no page
        // is written under them.
        m_names.reserve(notes.size());
        for (const NoteItem& note : notes) {
            // The status digit is part of both names, so a category with open and closed notes
            // gets a page for each status. For category "Work", title "Plan" and status 1, the
            // texts joined are "Work_titles_1" and "Work_Plan_1".
            const QString digit = QString::number(PageTree::statusOf(note));
            const QString category = fileNameForm(note.Category + QStringLiteral("_titles_") + digit);
            const QString title
                = fileNameForm(note.Category + QLatin1Char('_') + note.Title + QLatin1Char('_') + digit);
            m_names.push_back({ category, title });
            for (const QString& name : { category, title }) {
                if (fits(name)) {
                    m_taken.insert(name);
                }
            }
        }
        for (int place = 0; place < notes.size(); ++place) {
            m_taken.insert(noteName(place));
        }
        for (int status = 0; status < 3; ++status) {
            m_taken.insert(statusName(status));
        }
        m_taken.insert(PageTree::indexPageName());
    }

    // The name depends only on the note's place in the list, so a note inserted early shifts the
    // names of all the notes after it.
    static QString noteName(int place) { return QStringLiteral("note_%1.html").arg(place); }
    static QString statusName(int status) { return QStringLiteral("cats_%1.html").arg(status); }

    // Walks down the levels for one note: each level's page is found or made, then given a link to
    // the next. The place must be the note's index in the list the constructor saw, since it
    // selects the prepared names.
    void add(const NoteItem& note, int place)
    {
        const int status = PageTree::statusOf(note);
        const StatusTexts& texts = s_statuses[status];
        const QString charset = PageTree::charsetLine();

        const int index = pageNamed(PageTree::indexPageName(), QStringLiteral("<Title>Quillmar Index</Title>"));
        addLink(index,
                QStringLiteral("<a href=\"") + QLatin1String(texts.indexTarget) + QLatin1Char('"')
                    + QLatin1String(texts.indexEnding));

        const QString categoryPage = written(m_names[place].first);
        const int statusPage = pageNamed(statusName(status), QLatin1String(texts.statusTitle));
        addLink(statusPage, link(categoryPage, note.Category));

        const QString titlePage = written(m_names[place].second);
        const int category = pageNamed(
            categoryPage, QStringLiteral("<Title>") + escaped(note.Category) + QLatin1String(texts.titleEnding));
        addLink(category, link(titlePage, note.Title));

        const int title
            = pageNamed(titlePage, QStringLiteral("<Title>") + escaped(note.Title) + QLatin1String(texts.titleEnding));
        addLink(title,
                link(noteName(place), PageTree::shortDate(note.ModDateNum) + QLatin1Char(' ') + note.DisplayName));

        QString text = escaped(note.Note);
        // The breaks go in after escaping; the other way round, the tags themselves would be
        // escaped and show as text.
        text.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
        text.replace(QLatin1Char('\r'), QStringLiteral("<br>"));
        HTMLObject page;
        page.fileName = noteName(place);
        page.htmlText = charset + QStringLiteral("<Title>") + escaped(note.DisplayName) + QStringLiteral("</Title>")
            + QStringLiteral("Category: ") + escaped(note.Category) + QStringLiteral("<br>Title: ")
            + escaped(note.Title) + QStringLiteral("<br>Modified: ") + escaped(PageTree::shortDate(note.ModDateNum))
            + QStringLiteral("<br>Created: ") + escaped(PageTree::shortDate(note.CreationDateNum))
            + QLatin1String(texts.noteLine) + QStringLiteral("<br>") + text;
        // A note's page is its own: its place names it, so it is never looked up.
        append(std::move(page));
    }

    QList<HTMLObject> take() { return std::move(m_pages); }

private:
    // The title text counts only when the page is made. Notes whose page names come out the same
    // share that page, under the title of the first.
    int pageNamed(const QString& name, const QString& titleText)
    {
        if (const auto found = m_byName.constFind(name); found != m_byName.constEnd()) {
            return *found;
        }
        return append({ name, PageTree::charsetLine() + titleText });
    }

    int append(HTMLObject page)
    {
        const int at = int(m_pages.size());
        m_byName.insert(page.fileName, at);
        m_pages.append(std::move(page));
        m_links.emplace_back();
        return at;
    }

    // Each distinct link once, in the order the notes first lead to it. Labels
    // and targets are escaped, so a link can only be found in a page's text
    // where it was added: a set of them answers as a search of the text would.
    void addLink(int page, const QString& text)
    {
        QSet<QString>& links = m_links[std::size_t(page)];
        if (links.contains(text)) {
            return;
        }
        links.insert(text);
        m_pages[page].htmlText += QStringLiteral("<br>") + text;
    }

    // The name a page is written under: its own when short enough, else its
    // start with a number that no other page of the run bears.
    QString written(const QString& name)
    {
        if (fits(name)) {
            return name;
        }
        // The same long name has to give the same short one each time, or the notes of one
        // category would be spread over several pages.
        if (const auto known = m_cut.constFind(name); known != m_cut.constEnd()) {
            return *known;
        }
        const QString stem = name.chopped(5); // ".html"
        QString candidate;
        do {
            const QString ending = QStringLiteral("_%1.html").arg(m_nextNumber++);
            // Room for the ending is set aside first: "_1.html" takes 7 bytes, so the stem may use
            // the limit less 7. The number is never reset and the ending grows with it, so the cut
            // is worked out anew for each candidate.
            candidate = cutToBytes(stem, PageTree::kMaxNameBytes - ending.toUtf8().size()) + ending;
        } while (m_taken.contains(candidate));
        m_taken.insert(candidate);
        m_cut.insert(name, candidate);
        return candidate;
    }

    std::vector<std::pair<QString, QString>> m_names; // per place: category page, title page
    QSet<QString> m_taken; // every name a page of this run may bear
    QHash<QString, QString> m_cut;
    int m_nextNumber = 1;
    QList<HTMLObject> m_pages;
    QHash<QString, int> m_byName;
    std::vector<QSet<QString>> m_links;
};

} // namespace

PageTree::Result PageTree::build(const QList<NoteItem>& notes, const Step& step)
{
    Result result;
    Builder builder(notes);
    for (int place = 0; place < notes.size(); ++place) {
        // The step runs before each note and stops the build by returning false. The result then
        // holds no pages, not even those already built.
        if (step && !step(place)) {
            result.canceled = true;
            return result;
        }
        builder.add(notes.at(place), place);
    }
    result.pages = builder.take();
    return result;
}

int PageTree::statusOf(const NoteItem& note)
{
    // Folds every status other than 0 and 1, negative ones included, into 2, which keeps the index
    // into the status table within its three rows.
    return note.Status == 0 || note.Status == 1 ? note.Status : 2;
}

QString PageTree::sortKey(const NoteItem& note)
{
    // Status comes first, then category, title and modification date. The comparison goes by
    // character code, so "Zoo" sorts before "apple".
    return QString::number(statusOf(note)) + note.Category + note.Title + note.ModDateNum;
}

void PageTree::sortNotes(QList<NoteItem>& notes)
{
    // Each key is built once, not in every comparison, and the sort moves indexes instead of whole
    // notes. Notes with equal keys keep their given order, so their place-based page names don't
    // change between runs over the same list.
    std::vector<QString> keys;
    keys.reserve(notes.size());
    for (const NoteItem& note : notes) {
        keys.push_back(sortKey(note));
    }
    std::vector<qsizetype> order(notes.size());
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::stable_sort(order.begin(), order.end(), [&keys](qsizetype a, qsizetype b) {
        return keys[std::size_t(a)] < keys[std::size_t(b)];
    });
    QList<NoteItem> sorted;
    sorted.reserve(notes.size());
    for (const qsizetype at : order) {
        sorted.append(std::move(notes[at]));
    }
    notes = std::move(sorted);
}

QString PageTree::shortDate(const QString& sortableDate)
{
    // Picks fixed positions without checking that the text is a date: "2024-03-05 14:07:09"
    // becomes "03/05/2024", and an empty string becomes "//".
    return sortableDate.mid(5, 2) + QLatin1Char('/') + sortableDate.mid(8, 2) + QLatin1Char('/') + sortableDate.left(4);
}

QString PageTree::linkTarget(const QString& fileName)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(fileName));
}

bool PageTree::isOwnContentName(const QString& fileName)
{
    // Matches the note_ and cats_ pages and the shortened names, which all end in an underscore,
    // digits and ".html". PageFolder deletes by this test, so a new kind of page name has to fit
    // the pattern to be cleaned up later.
    static const QRegularExpression own(QStringLiteral("^.+_[0-9]+\\.html$"));
    return own.match(fileName).hasMatch();
}
