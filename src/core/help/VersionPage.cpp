/*
 * Judges a fetched version page. The reply's bytes and status pass a row of checks, each failure
 * ends in the same error outcome, and only a page that passed them all has its number compared
 * with the running version. The outcome carries the text to show, so a caller needs no wording of
 * its own.
 */
#include "core/help/VersionPage.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

QString withoutParagraphMarks(QString line)
{
    line.remove(QStringLiteral("<p>"), Qt::CaseInsensitive);
    line.remove(QStringLiteral("</p>"), Qt::CaseInsensitive);
    return line;
}

} // namespace

QString VersionPage::problemText()
{
    return tr("There was a problem locating the version information on the internet.  Check your internet "
              "connection and try again later.");
}

QString VersionPage::currentText()
{
    return tr("You have the most current version.");
}

QString VersionPage::newerText()
{
    return tr("There is a new version available. ");
}

VersionPage::Outcome VersionPage::failure()
{
    return { Kind::Error, problemText() };
}

VersionPage::Outcome VersionPage::read(const QByteArray& body, int status, int runningVersion)
{
    // An error page is no version page, whatever it holds.
    if (status < 200 || status > 299 || body.isEmpty() || body.size() > maximumBytes()) {
        return failure();
    }
    const QStringList lines = QString::fromUtf8(body).split(QLatin1Char('\n'));
    // Index 3 is read below, so four lines are the least a page can have.
    if (lines.size() < 4 || lines.at(0).contains(QLatin1String("Not Found"), Qt::CaseInsensitive)) {
        return failure();
    }
    // A whole number only: "2.1.3" would read as 2 and hide every update.
    static const QRegularExpression wholeNumber(QStringLiteral("^[0-9]{1,9}$"));
    const QString published = withoutParagraphMarks(lines.at(1)).trimmed();
    if (!wholeNumber.match(published).hasMatch()) {
        return failure();
    }
    // At most nine digits always fit an int. With 213 running, a published 213 is current and 214
    // is newer.
    if (published.toInt() <= runningVersion) {
        return { Kind::Current, currentText() };
    }
    QString note = withoutParagraphMarks(lines.at(3));
    // Splitting at the newline leaves the carriage return of a CRLF page; other outer spaces of
    // the note stay.
    if (note.endsWith(QLatin1Char('\r'))) {
        note.chop(1);
    }
    return { Kind::Newer, newerText() + note };
}
