#include "core/app/FilePaths.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStringList>

namespace {

QChar separatorOf(const QString& path)
{
    return path.startsWith(QLatin1Char('/')) ? QLatin1Char('/') : kStoredPathSeparator;
}

QString joinStored(const QStringList& parts, qsizetype from)
{
    return kStoredPathSeparator + parts.mid(from).join(kStoredPathSeparator);
}

// A clean absolute path is its own absolute form, which the rebuild asks
// of every note file it reads.
QString absoluteForm(const QString& path)
{
    return isCleanAbsolutePath(path) ? path : GetAbPath(path);
}

// The stored relative path of nativePath when it lies in (or is) the folder root.
bool relativeToFolder(const QString& root, const QString& nativePath, QString* relative)
{
    if (root.isEmpty() || nativePath.isEmpty()) {
        return false;
    }
    if (nativePath == root) {
        *relative = QString(kStoredPathSeparator);
        return true;
    }
    const bool rootEndsInSlash = root.endsWith(QLatin1Char('/'));
    const qsizetype prefixSize = rootEndsInSlash ? root.size() : root.size() + 1;
    if (!nativePath.startsWith(root) || (!rootEndsInSlash && nativePath.at(root.size()) != QLatin1Char('/'))) {
        return false;
    }
    // The parts below the root, empty ones left out, joined by the stored
    // separator after one of its own.
    const QStringView rest = QStringView(nativePath).sliced(prefixSize);
    QString joined(rest.size() + 1, Qt::Uninitialized);
    QChar* out = joined.data();
    *out++ = kStoredPathSeparator;
    bool separatorDue = false;
    for (const QChar c : rest) {
        if (c == QLatin1Char('/')) {
            separatorDue = out - joined.constData() > 1;
            continue;
        }
        if (separatorDue) {
            *out++ = kStoredPathSeparator;
            separatorDue = false;
        }
        *out++ = c;
    }
    joined.truncate(out - joined.constData());
    *relative = joined;
    return true;
}

} // namespace

bool isCleanAbsolutePath(QStringView path)
{
    const char16_t* const units = path.utf16();
    const qsizetype size = path.size();
    if (size == 0 || units[0] != u'/') {
        return false;
    }
    // Each part, between separators or after the last: not empty, "." or "..".
    for (qsizetype partStart = 1;;) {
        qsizetype end = path.indexOf(QLatin1Char('/'), partStart);
        if (end < 0) {
            end = size;
        }
        const qsizetype length = end - partStart;
        const bool dots = (length == 1 || length == 2) && units[partStart] == u'.' && units[end - 1] == u'.';
        if (length == 0 || dots) {
            return false;
        }
        if (end == size) {
            return true;
        }
        partStart = end + 1;
    }
}

QString GetAbPath(const QString& path)
{
    if (path.isEmpty()) {
        return QString();
    }
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

QString GetRelPath(const QString& docsPath, const QString& path)
{
    const QString absolute = absoluteForm(path);
    QString relative;
    if (!docsPath.isEmpty()) {
        const QString docs = absoluteForm(docsPath);
        if (relativeToFolder(docs, absolute, &relative)) {
            return relative;
        }
        // The same folder reached through a symbolic link.
        const QString canonicalDocs = QFileInfo(docs).canonicalFilePath();
        const QString canonicalPath = QFileInfo(absolute).canonicalFilePath();
        if (relativeToFolder(canonicalDocs, canonicalPath, &relative)) {
            return relative;
        }
    }
    return GetRelativeFrom(kDocumentsFolderName, absolute, true);
}

QString GetRelativeFrom(const QString& baseName, const QString& path, bool dropBase)
{
    if (baseName.isEmpty() || path.isEmpty()) {
        return path;
    }
    // A part the length of baseName first, without a list: most paths (every
    // attachment of every note a rebuild reads) hold none.
    const QChar separator = separatorOf(path);
    bool mayHold = false;
    for (qsizetype from = 0; from <= path.size() && !mayHold;) {
        qsizetype to = path.indexOf(separator, from);
        if (to < 0) {
            to = path.size();
        }
        mayHold = to - from == baseName.size();
        from = to + 1;
    }
    if (!mayHold) {
        return path;
    }
    const QStringList parts = path.split(separator);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (parts.at(i).compare(baseName, Qt::CaseInsensitive) == 0) {
            return joinStored(parts, dropBase ? i + 1 : i);
        }
    }
    // Only a whole part counts: "Old Quillmar Documents" is no documents folder.
    return path;
}

QString GetParentFolderPath(const QString& path)
{
    const QChar separator = separatorOf(path);
    const qsizetype last = path.lastIndexOf(separator);
    if (last < 0) {
        return path;
    }
    return path.left(last + 1);
}

QString GetFileNameFromPath(const QString& path)
{
    return path.section(separatorOf(path), -1);
}

QString GetFileNameWithoutExt(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) {
        return QString();
    }
    return fileName.left(dot);
}

QString GetExt(const QString& path, bool withDot)
{
    const QString name = GetFileNameFromPath(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) {
        return QString();
    }
    return withDot ? name.mid(dot) : name.mid(dot + 1);
}

QString CheckFileName(const QString& folderPath, const QString& baseName, const QString& ext, const QString& ownName)
{
    // Names are taken without regard to case, so that the folder stays usable
    // when it is synchronised to a file system that ignores case.
    QSet<QString> taken;
    const QDir folder(folderPath);
    const QStringList entries = folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        taken.insert(entry.toCaseFolded());
    }
    if (!ownName.isEmpty()) {
        taken.remove(ownName.toCaseFolded());
    }
    for (qint64 n = 0;; ++n) {
        const QString candidate = n == 0 ? baseName + ext : baseName + QLatin1Char(' ') + QString::number(n) + ext;
        if (!taken.contains(candidate.toCaseFolded())) {
            return candidate;
        }
    }
}

bool hasQuillmoDocName(const QString& fileName)
{
    // As GetExt reads it, without its copies: the rebuild asks of every file.
    const QStringView name = QStringView(fileName).sliced(fileName.lastIndexOf(separatorOf(fileName)) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) {
        return false;
    }
    const QStringView ext = name.sliced(dot + 1);
    return ext.compare(QLatin1String("quillmo"), Qt::CaseInsensitive) == 0
        || ext.compare(QLatin1String("brevix"), Qt::CaseInsensitive) == 0;
}

bool isQuillmoDoc(const QString& path)
{
    return !path.isEmpty() && hasQuillmoDocName(path) && !QFileInfo(path).isDir();
}

QString CleanFileName(const QString& path)
{
    return path;
}

QString GetCleanFolderItem(const QString& absolutePath)
{
    if (absolutePath.isEmpty() || !QDir::isAbsolutePath(absolutePath)) {
        return QString();
    }
    return CleanFileName(QDir::cleanPath(absolutePath));
}
