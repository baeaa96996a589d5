#include "platform/desktop/DesktopServices.h"

#include <QFileInfo>
#include <QStringList>

namespace {

void fail(QString* error, const QString& text)
{
    if (error) {
        *error = text;
    }
}

} // namespace

bool DesktopServices::openUrl(const QUrl& url, QString* error)
{
    if (!isAllowedUrl(url)) {
        fail(error, tr("Only web and mail addresses can be opened: \"%1\".").arg(url.toDisplayString()));
        return false;
    }
    return openAllowedUrl(url, error);
}

bool DesktopServices::isAllowedUrl(const QUrl& url)
{
    if (!url.isValid()) {
        return false;
    }
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("mailto")) {
        // A message without an address is fine once it has something to carry.
        return !url.path().isEmpty() || !url.query().isEmpty();
    }
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

bool DesktopServices::isLaunchable(const QString& path)
{
    const QFileInfo info(path);
    if (info.suffix().compare(QLatin1String("desktop"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    return info.isFile() && info.isExecutable();
}

QUrl DesktopServices::mailtoUrl(const QString& address, const QString& subject, const QString& body)
{
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(address.trimmed(), QUrl::DecodedMode);
    // Every field is percent-encoded whole, so "&", "?" or "#" in a subject
    // cannot start a field of its own.
    QStringList fields;
    if (!subject.isEmpty()) {
        fields.append(QStringLiteral("subject=") + QString::fromLatin1(QUrl::toPercentEncoding(subject)));
    }
    if (!body.isEmpty()) {
        fields.append(QStringLiteral("body=") + QString::fromLatin1(QUrl::toPercentEncoding(body)));
    }
    if (!fields.isEmpty()) {
        url.setQuery(fields.join(QLatin1Char('&')), QUrl::StrictMode);
    }
    return url;
}

QUrl DesktopServices::webUrl(const QString& text)
{
    // fromUserInput percent-encodes what needs it and assumes http for a bare
    // host name; the filter then drops every other scheme.
    const QUrl url = QUrl::fromUserInput(text.trimmed());
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        return QUrl();
    }
    return isAllowedUrl(url) ? url : QUrl();
}
