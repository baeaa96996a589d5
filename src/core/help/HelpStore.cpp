/*
 * Holds the help pages in memory, builds the linking pages and searches them all. OpenEvent
 * replaces the list from one source text and then has CreateOverviewDocs add the overview pages
 * and the family links. DoSearch adds its result to the same list as one more page, so GetPage,
 * PageExists and fileText find it like any other. Names are compared without regard to letter
 * case, and the first match wins.
 */
#include "core/help/HelpStore.h"

#include <QFile>
#include <QSet>

#include <algorithm>

namespace {

const QLatin1String kPageEnd("</body></html>");
// Character 13 parts the pages in the source. Character 11 stays inside html_source and is taken
// out only by fileText.
const QChar kPageSeparator(13);
const QChar kLineSeparator(11);

// The generated pages are written as UTF-8, and say so.
QString pageHead(const QString& title)
{
    // The title goes in as it stands, so text typed by the user must be escaped by the caller, as
    // DoSearch does.
    return QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"><html><head><title>")
        + title
        + QStringLiteral("</title><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"></head>"
                         "<body vlink=\"#4169E1\" alink=\"#4169E1\">");
}

} // namespace

QString HelpStore::builtInSource()
{
    QFile file(QStringLiteral(":/help/help-source.txt"));
    if (!file.open(QIODevice::ReadOnly)) {
        return QString();
    }
    return QString::fromUtf8(file.readAll());
}

void HelpStore::OpenEvent(const QString& source)
{
    HelpPages.clear();
    const QStringList fields = source.split(kPageSeparator);
    for (const QString& field : fields) {
        HelpPageObj page;
        page.html_source = field;
        page.filename = page.GetMetaValue(QStringLiteral("filename"));
        page.keywords = page.GetMetaValue(QStringLiteral("keywords"));
        const QString member = page.GetMetaValue(QStringLiteral("overview_member"));
        if (!member.isEmpty()) {
            // "Notes|ovr_notes.html" gives the title Notes and the file ovr_notes.html. Without a
            // "|" the file name stays empty, and the page starts no overview.
            const QStringList parts = member.split(QLatin1Char('|'));
            page.overview_title = parts.value(0);
            page.overview_filename = parts.value(1);
        }
        page.title = page.GetMetaValue(QStringLiteral("title"));
        page.description = page.GetMetaValue(QStringLiteral("description"));
        page.family = page.GetMetaValue(QStringLiteral("family"));
        // A page without a file name could be neither linked to nor looked up. An empty source
        // splits into one empty field, which is dropped here as well.
        if (!page.html_source.isEmpty() && !page.filename.isEmpty()) {
            HelpPages.append(page);
        }
    }
    CreateOverviewDocs();
}

QString HelpStore::GetPage(const QString& name) const
{
    for (const HelpPageObj& page : HelpPages) {
        if (page.filename.compare(name, Qt::CaseInsensitive) == 0) {
            return page.html_source;
        }
    }
    return QString();
}

bool HelpStore::PageExists(const QString& name) const
{
    return std::any_of(HelpPages.begin(), HelpPages.end(), [&name](const HelpPageObj& page) {
        return page.filename.compare(name, Qt::CaseInsensitive) == 0;
    });
}

QString HelpStore::fileText(const QString& name) const
{
    QString text = GetPage(name);
    text.remove(kLineSeparator);
    return text;
}

// Takes the text from the page given, without a lookup by name, so two pages of the same name each
// keep their own text.
QString HelpStore::fileText(const HelpPageObj& page)
{
    QString text = page.html_source;
    text.remove(kLineSeparator);
    return text;
}

QString HelpStore::memberLine(const QString& target, const QString& text)
{
    return QStringLiteral("<p><font size=\"2\" face=\"Verdana, Arial, Helvetica, sans-serif\"><a href=\"") + target
        + QStringLiteral("\">") + text + QStringLiteral("</a></font></p>");
}

// Must run once for each loaded source: a second run would add the overview pages again and put a
// second block of links into the family pages.
void HelpStore::CreateOverviewDocs()
{
    if (HelpPages.isEmpty()) {
        return;
    }
    // Fixed before anything is appended, so both passes go over the loaded pages only and never
    // over the overviews made here.
    const qsizetype last = HelpPages.size() - 1;
    // Both passes share the handled keys, so a family named like an overview
    // file handled before is skipped.
    QSet<QString> handled;
    // True only the first time a key is seen, whatever its letter case; the first page with a key
    // does the work for its whole group. Pages without a key are passed over.
    const auto takeKey = [&handled](const QString& key) {
        if (key.isEmpty() || handled.contains(key.toLower())) {
            return false;
        }
        handled.insert(key.toLower());
        return true;
    };

    // Collected apart, because appending to HelpPages inside the loop could move the pages that
    // leader and member refer to.
    QList<HelpPageObj> overviews;
    for (qsizetype i = 0; i <= last; ++i) {
        const HelpPageObj& leader = HelpPages.at(i);
        if (!takeKey(leader.overview_filename)) {
            continue;
        }
        QList<std::pair<QString, QString>> members; // title, line
        for (qsizetype j = 0; j <= last; ++j) {
            const HelpPageObj& member = HelpPages.at(j);
            if (member.overview_filename.compare(leader.overview_filename, Qt::CaseInsensitive) == 0) {
                members.append({ member.title, memberLine(member.filename, member.title) });
            }
        }
        // Sorted by title without regard to letter case; pages with equal titles keep their order
        // in the store.
        std::stable_sort(members.begin(), members.end(), [](const auto& a, const auto& b) {
            return a.first.compare(b.first, Qt::CaseInsensitive) < 0;
        });
        QStringList lines;
        for (const auto& member : std::as_const(members)) {
            lines.append(member.second);
        }
        HelpPageObj overview;
        overview.filename = leader.overview_filename;
        overview.title = leader.overview_title;
        overview.html_source = pageHead(leader.overview_title) + lines.join(QLatin1Char(' ')) + kPageEnd;
        overviews.append(overview);
    }
    HelpPages.append(overviews);

    for (qsizetype i = 0; i <= last; ++i) {
        const QString family = HelpPages.at(i).family;
        if (!takeKey(family)) {
            continue;
        }
        QStringList lines;
        // Takes in every page of the family, so each page's list also links to itself. The lines
        // keep the order of the store and are not sorted.
        for (qsizetype j = 0; j <= last; ++j) {
            const HelpPageObj& member = HelpPages.at(j);
            if (member.family.compare(family, Qt::CaseInsensitive) == 0) {
                lines.append(memberLine(member.filename, member.title));
            }
        }
        // Ends with the page end because it replaces the old one: the links come last in the body
        // and the page stays closed.
        const QString block = QStringLiteral("<font size=\"2\" face=\"Verdana, Arial, Helvetica, sans-serif\"><br>"
                                             "<strong>Other Links</strong><br>")
            + lines.join(QLatin1Char(' ')) + QStringLiteral("</font>") + kPageEnd;
        for (qsizetype j = 0; j <= last; ++j) {
            HelpPageObj& member = HelpPages[j];
            if (member.family.compare(family, Qt::CaseInsensitive) != 0) {
                continue;
            }
            const qsizetype at = member.html_source.indexOf(kPageEnd, 0, Qt::CaseInsensitive);
            // A page without the end text in exactly this form gets no links and is left as it
            // was.
            if (at >= 0) {
                member.html_source.replace(at, kPageEnd.size(), block);
            }
        }
    }
}

std::optional<HelpPageObj> HelpStore::DoSearch(const QString& text)
{
    if (text.isEmpty()) {
        return std::nullopt;
    }
    const QString lower = text.toLower();
    QStringList lines;
    for (const HelpPageObj& page : std::as_const(HelpPages)) {
        // The results of the last search contain its words and would otherwise turn up as a hit.
        if (page.filename.compare(searchResultsPage(), Qt::CaseInsensitive) == 0) {
            continue;
        }
        // Looks through the whole source, so words in tags and in the page's head match as well as
        // the visible text.
        if (page.html_source.contains(lower, Qt::CaseInsensitive)) {
            // Overview pages carry no description: their link shows the title.
            lines.append(memberLine(page.filename, page.description.isEmpty() ? page.title : page.description));
        }
    }
    // What was typed is shown as text, never read as markup.
    const QString shown = text.toHtmlEscaped();
    if (lines.isEmpty()) {
        lines.append(QStringLiteral("<p><font size=\"2\" face=\"Verdana, Arial, Helvetica, sans-serif\">"
                                    "No help documents contain \"%1\"</font></p>")
                         .arg(lower.toHtmlEscaped()));
    }
    // The old results go before the new ones are added, so there is only one such page and a
    // lookup by name cannot return the earlier search.
    HelpPages.removeIf(
        [](const HelpPageObj& page) { return page.filename.compare(searchResultsPage(), Qt::CaseInsensitive) == 0; });

    HelpPageObj results;
    results.filename = searchResultsPage();
    // The title and description keep the plain text, while the HTML below gets the escaped one.
    results.title = QStringLiteral("Search Results for ") + lower;
    results.description = results.title;
    results.html_source = pageHead(QStringLiteral("Search Results for ") + shown)
        + QStringLiteral("<p><font size = \"2\" font face=\"Verdana, Arial, Helvetica, sans-serif\"><strong>"
                         "Search Results for ")
        + shown + QStringLiteral("</strong></font></p>") + lines.join(QLatin1Char(' ')) + kPageEnd;
    HelpPages.append(results);
    return results;
}
