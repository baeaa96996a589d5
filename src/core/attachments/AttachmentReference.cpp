/*
 * Writes and reads the text that stands for a linked item. make encodes the header and two path
 * lines; the readers go through linesOf, which decodes the text and yields nothing unless the
 * header matches. resolve and displayName look at the disk, while isOurs and recordedName work
 * from the text alone.
 */
#include "core/attachments/AttachmentReference.h"

#include "core/text/QuotedPrintable.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace AttachmentReference {

namespace {

    const QLatin1Char s_lineEnd('\n');

    // Whether an item is there now; a dangling link is not.
    bool exists(const QString& path)
    {
        return !path.isEmpty() && QFileInfo::exists(path);
    }

    QString valueOf(const QStringList& lines, QLatin1String key)
    {
        // The first line with the key wins, and the rest of it is the value, spaces included. A
        // missing line and an empty value both give an empty string.
        for (const QString& line : lines) {
            if (line.startsWith(key)) {
                return line.mid(key.size());
            }
        }
        return QString();
    }

    // The decoded lines of one of our references; empty when it is not one.
    QStringList linesOf(const QString& storedText)
    {
        const QString text = QuotedPrintable::decodeText(storedText);
        const QStringList lines = text.split(s_lineEnd);
        if (lines.isEmpty() || lines.first() != kHeader) {
            return {};
        }
        return lines;
    }

} // namespace

QString make(const QString& homePath, const QString& itemPath)
{
    if (!QDir::isAbsolutePath(itemPath)) {
        return QString();
    }
    const QString absolute = QDir::cleanPath(itemPath);
    // Without an absolute home folder this stays empty. The "Relative: " line is still written,
    // and resolve passes over its empty value.
    QString relative;
    if (!homePath.isEmpty() && QDir::isAbsolutePath(homePath)) {
        relative = QDir(homePath).relativeFilePath(absolute);
    }
    QStringList lines { kHeader, kRelativeKey + relative, kAbsoluteKey + absolute };
    return QuotedPrintable::encodeText(lines.join(s_lineEnd));
}

bool isOurs(const QString& storedText)
{
    return !linesOf(storedText).isEmpty();
}

QString resolve(const QString& homePath, const QString& storedText)
{
    const QStringList lines = linesOf(storedText);
    if (lines.isEmpty()) {
        return QString();
    }
    const QString relative = valueOf(lines, kRelativeKey);
    // relativeFilePath gives an absolute path when the item is on another Windows drive, so such a
    // value is left to the absolute line below.
    if (!relative.isEmpty() && !QDir::isAbsolutePath(relative) && !homePath.isEmpty()) {
        // With "docs/a.pdf" recorded and the home folder moved from /x/Notes to /y/Notes, this
        // gives /y/Notes/docs/a.pdf. cleanPath also folds any ".." parts.
        const QString candidate = QDir::cleanPath(QDir(homePath).filePath(relative));
        if (exists(candidate)) {
            return candidate;
        }
    }
    const QString absolute = valueOf(lines, kAbsoluteKey);
    if (QDir::isAbsolutePath(absolute) && exists(absolute)) {
        return QDir::cleanPath(absolute);
    }
    return QString();
}

QString displayName(const QString& homePath, const QString& storedText)
{
    const QString item = resolve(homePath, storedText);
    if (item.isEmpty()) {
        return kMissingName;
    }
    const QString name = QFileInfo(item).fileName();
    // A root folder such as "/" has no file name, so its whole path is shown.
    return name.isEmpty() ? QDir::toNativeSeparators(item) : name;
}

QString recordedName(const QString& storedText)
{
    const QStringList lines = linesOf(storedText);
    for (const QLatin1String key : { kAbsoluteKey, kRelativeKey }) {
        // cleanPath drops a trailing "/", without which a folder's path would give an empty file
        // name.
        const QString path = QDir::cleanPath(valueOf(lines, key));
        const QString name = QFileInfo(path).fileName();
        if (!valueOf(lines, key).isEmpty() && !name.isEmpty()) {
            return name;
        }
    }
    return QString();
}

} // namespace AttachmentReference
