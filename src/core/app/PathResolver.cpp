/*
 * Turns recorded paths into native ones and decides whether a path lies inside a given folder. The
 * resolving functions check the text first and ask the file system afterwards. Root and candidate
 * then both go through canonicalOrNearest() and are compared by isInside(), so a symbolic link
 * counts by where it leads. The resolved forms serve the comparison; what resolveStoredPath() and
 * resolveHomePath() hand back is the cleaned path with its links left in, written on success.
 */
#include "core/app/PathResolver.h"

#include "core/app/FilePaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

// This file's messages are translated under its own name.
struct Messages
{
    Q_DECLARE_TR_FUNCTIONS(PathResolver)
};

// Returns false in every case, so a caller can report and leave in one statement. A null error
// drops the message.
bool fail(QString* error, const QString& message)
{
    if (error) {
        *error = message;
    }
    return false;
}

bool isInside(const QString& root, const QString& path)
{
    if (path == root) {
        return true;
    }
    // The closing slash keeps siblings out: "/docs2" starts with "/docs" but not with "/docs/". A
    // root of "/" already ends in a slash and must not get a second one.
    const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    return path.startsWith(prefix);
}

// The canonical form of path: its deepest existing ancestor resolved through
// every symbolic link, with the parts that do not exist yet put back behind it.
QString canonicalOrNearest(const QString& path)
{
    QString existing = path;
    QStringList missing;
    // Each pass moves the last name into missing until something exists. For "/docs/a/b" with only
    // "/docs" on disk, missing holds "b" then "a", and reading it backwards puts "/a/b" behind the
    // canonical "/docs".
    while (!existing.isEmpty()) {
        const QFileInfo info(existing);
        if (info.exists()) {
            QString canonical = info.canonicalFilePath();
            for (auto it = missing.crbegin(); it != missing.crend(); ++it) {
                canonical += QLatin1Char('/') + *it;
            }
            return canonical;
        }
        // exists() follows links, so a link whose target is gone arrives here. The empty result is
        // what callers take as a refusal, so it must not be replaced by path.
        if (info.isSymLink()) {
            // A dangling link leads nowhere we can vouch for.
            return QString();
        }
        const qsizetype slash = existing.lastIndexOf(QLatin1Char('/'));
        // Above this name there is only the root or nothing, so path is returned as it came.
        if (slash <= 0) {
            break;
        }
        missing.append(existing.mid(slash + 1));
        existing.truncate(slash);
    }
    return path;
}

// The parts of rest, a stored path without its leading ":", each a name a
// folder or file inside the documents folder can have.
bool partsAreSound(const QString& storedPath, const QString& rest, QString* error)
{
    // split() keeps empty parts, so "a::b" and a trailing ":" both reach the first test.
    for (const QStringView part : QStringView(rest).split(kStoredPathSeparator)) {
        if (part.isEmpty()) {
            return fail(error, Messages::tr("The stored path \"%1\" has an empty part.").arg(storedPath));
        }
        if (part == QLatin1String(".") || part == QLatin1String("..")) {
            return fail(error,
                        Messages::tr("The stored path \"%1\" leads out of its folder with \"%2\".")
                            .arg(storedPath, part.toString()));
        }
        if (part.contains(QLatin1Char('/')) || part.contains(QChar(0))) {
            return fail(error, Messages::tr("The stored path \"%1\" holds a native path part.").arg(storedPath));
        }
    }
    return true;
}

} // namespace

bool isStoredPathInside(const QString& storedPath, QString* error)
{
    if (!storedPath.startsWith(kStoredPathSeparator) || storedPath.size() == 1) {
        return fail(error, Messages::tr("\"%1\" is no stored path inside the documents folder.").arg(storedPath));
    }
    return partsAreSound(storedPath, storedPath.mid(1), error);
}

bool resolveStoredPath(const QString& docsPath, const QString& storedPath, QString* nativePath, QString* error)
{
    if (docsPath.isEmpty() || !QDir::isAbsolutePath(docsPath)) {
        return fail(error,
                    Messages::tr("The documents folder is not known, so \"%1\" cannot be found.").arg(storedPath));
    }
    if (storedPath.isEmpty()) {
        return fail(error, Messages::tr("The stored path is empty."));
    }
    const QString docs = QDir::cleanPath(docsPath);
    QString rest = storedPath;
    // The leading separator is optional here, though isStoredPathInside() insists on it: ":a:b"
    // and "a:b" both give "a/b" under the documents folder.
    if (rest.startsWith(kStoredPathSeparator)) {
        rest.remove(0, 1);
    }
    QString result = docs;
    // For ":" alone, rest is empty and result stays the documents folder. Splitting the empty text
    // would give one empty part, which partsAreSound() refuses.
    if (!rest.isEmpty()) {
        if (!partsAreSound(storedPath, rest, error)) {
            return false;
        }
        result += QLatin1Char('/') + QString(rest).replace(kStoredPathSeparator, QLatin1Char('/'));
    }
    // Both sides have to be resolved. If the documents folder is itself reached through a link, a
    // resolved result would not begin with the unresolved folder path.
    const QString canonicalDocs = canonicalOrNearest(docs);
    const QString canonicalResult = canonicalOrNearest(result);
    if (canonicalResult.isEmpty() || !isInside(canonicalDocs, canonicalResult)) {
        return fail(error, Messages::tr("The stored path \"%1\" leads outside the documents folder.").arg(storedPath));
    }
    if (nativePath) {
        *nativePath = result;
    }
    return true;
}

bool isValidFolderName(const QString& name, QString* why)
{
    // The first rule that matches gives the reason. "." and ".." also begin with a dot, so they
    // are tested before the general rule to get their own message.
    QString reason;
    if (name.isEmpty()) {
        reason = Messages::tr("A folder name cannot be empty.");
    } else if (name == QLatin1String(".") || name == QLatin1String("..")) {
        reason = Messages::tr("\"%1\" cannot be used as a folder name.").arg(name);
    } else if (name.startsWith(QLatin1Char('.'))) {
        reason = Messages::tr("A folder name cannot begin with \".\".");
    } else if (name.contains(QLatin1Char('/'))) {
        reason = Messages::tr("A folder name cannot hold \"/\".");
    } else if (name.contains(kStoredPathSeparator)) {
        reason = Messages::tr("A folder name cannot hold \":\".");
    } else if (name.contains(QChar(0))) {
        reason = Messages::tr("A folder name cannot hold a NUL character.");
    }
    if (reason.isEmpty()) {
        return true;
    }
    if (why) {
        *why = reason;
    }
    return false;
}

bool liesWithin(const QString& folderPath, const QString& path)
{
    if (folderPath.isEmpty() || path.isEmpty()) {
        return false;
    }
    const QString folder = canonicalOrNearest(QDir::cleanPath(folderPath));
    const QString resolved = canonicalOrNearest(QDir::cleanPath(path));
    return !folder.isEmpty() && !resolved.isEmpty() && isInside(folder, resolved);
}

QString placeOfName(const QString& path)
{
    if (path.isEmpty()) {
        return QString();
    }
    // cleanPath() drops a trailing slash; with "/a/b/" left as it is, fileName() would be empty.
    const QFileInfo item(QDir::cleanPath(path));
    const QString folder = canonicalOrNearest(item.absolutePath());
    return folder.isEmpty() ? QString() : QDir(folder).filePath(item.fileName());
}

// Unlike in resolveStoredPath(), nativePath is written without a null test, so the caller must
// pass a string. It is left untouched when the result is false.
bool resolveHomePath(const QString& homePath, const QString& recorded, QString* nativePath)
{
    if (recorded.isEmpty()) {
        nativePath->clear();
        return true;
    }
    // The ".." test has to come before cleanPath(), which would fold "a/../b" into "b" and hide
    // the part.
    if (homePath.isEmpty() || recorded.contains(QChar(0))
        || recorded.split(QLatin1Char('/')).contains(QLatin1String(".."))) {
        return false;
    }
    const QString path = QDir::isAbsolutePath(recorded) ? QDir::cleanPath(recorded)
                                                        : QDir::cleanPath(homePath + QLatin1Char('/') + recorded);
    // The home itself is no step's to act on: its removal would take everything.
    const QString home = canonicalOrNearest(QDir::cleanPath(homePath));
    const QString resolved = canonicalOrNearest(path);
    // Comparing resolved forms also refuses "." and a link that leads back to the home, not just
    // the home's own path.
    if (home.isEmpty() || resolved.isEmpty() || resolved == home || !isInside(home, resolved)) {
        return false;
    }
    *nativePath = path;
    return true;
}
