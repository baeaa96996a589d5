/*
 * Reads single values out of a page's HTML by plain text search, without parsing it. A value is
 * whatever stands between a fixed start text and the next end text, so a tag written with other
 * spacing or attribute order is not found.
 */
#include "core/help/HelpPageObj.h"

namespace {

QString metaStart(const char* tag)
{
    return QStringLiteral("<meta name=\"%1\" content=\"").arg(QLatin1String(tag));
}

} // namespace

QString HelpPageObj::GetMetaValue(const QString& name) const
{
    const QString key = name.toLower();
    QString start;
    QString end = QStringLiteral("\">");
    if (key == QLatin1String("filename")) {
        start = metaStart("FILENAME");
    } else if (key == QLatin1String("overview_member")) {
        start = metaStart("OVERVIEW_MEMBER");
    } else if (key == QLatin1String("keywords")) {
        start = metaStart("KEYWORDS");
    } else if (key == QLatin1String("description")) {
        start = metaStart("DESCRIPTION");
    } else if (key == QLatin1String("family")) {
        start = metaStart("FAMILY");
    } else if (key == QLatin1String("title")) {
        start = QStringLiteral("<title>");
        end = QStringLiteral("</title>");
    } else {
        return QString();
    }
    // For "filename" and a page with <meta name="FILENAME" content="a.html">, the start text runs
    // up to the opening quote of the value, and the result is a.html.
    const qsizetype at = html_source.indexOf(start, 0, Qt::CaseInsensitive);
    if (at < 0) {
        return QString();
    }
    const qsizetype from = at + start.size();
    // Searched from the value onwards, so the end of an earlier tag is not taken for this one's.
    const qsizetype to = html_source.indexOf(end, from, Qt::CaseInsensitive);
    if (to < 0) {
        return QString();
    }
    return html_source.mid(from, to - from);
}
