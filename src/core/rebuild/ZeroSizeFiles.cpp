/*
 * Moves the given files into a new folder named for the day and records the paths they came from.
 * The base folder and the run folder are made first; a failure there returns an empty name before
 * any file is touched. Later failures do not end the run: the folder name is still returned, so a
 * caller has to look at error as well.
 */
#include "core/rebuild/ZeroSizeFiles.h"

#include "core/app/FilePaths.h"
#include "core/storage/NoteStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>

namespace {

// The messages of this file, under its class's translation context.
struct Messages
{
    Q_DECLARE_TR_FUNCTIONS(ZeroSizeFiles)
};

const QString kZeroSizeFiles = QStringLiteral("Zero Size Files");
const QString kOriginalPaths = QStringLiteral("Original Paths");

bool makeFolder(NoteStore& store, const QString& path, QString* error)
{
    if (store.makeFolders(path)) {
        return true;
    }
    if (error) {
        *error = Messages::tr("Could not make the folder \"%1\".").arg(QDir::toNativeSeparators(path));
    }
    return false;
}

} // namespace

ZeroSizeFiles::ZeroSizeFiles(NoteStore& store)
    : m_store(store)
{
}

QString ZeroSizeFiles::MoveZeroSizeFiles(const QStringList& files,
                                         const QString& homePath,
                                         const QDateTime& now,
                                         QString* error)
{
    const QString base = QDir(homePath).filePath(kZeroSizeFiles);
    if (!makeFolder(m_store, base, error)) {
        return {};
    }
    const QString runName = CheckFileName(base, now.date().toString(QStringLiteral("yyyy-MM-dd")), QString());
    const QString runFolder = QDir(base).filePath(runName);
    if (!makeFolder(m_store, runFolder, error)) {
        return {};
    }
    QStringList records;
    for (const QString& path : files) {
        QFileInfo info(path);
        // exists() and isDir() follow a link to its target, so links need a test of their own.
        if (info.isSymLink() || !info.exists() || info.isDir()) {
            continue;
        }
        const QString name = CheckFileName(runFolder, info.fileName(), QString());
        QString current = info.absoluteFilePath();
        // Renamed where it stands first, so the record names the file as it arrives.
        if (name != info.fileName()) {
            // When this rename is not possible, current keeps the old path: the record then names
            // that one, while the move below still uses the new name.
            const QString renamed = QDir(info.absolutePath()).filePath(name);
            if (!QFileInfo::exists(renamed) && m_store.moveFile(current, renamed)) {
                current = renamed;
            }
        }
        records.append(QDir::toNativeSeparators(current));
        if (!m_store.moveFile(current, QDir(runFolder).filePath(name))) {
            // Only an empty error is filled, so the first failure is the one reported; text
            // already in it on entry would hide them all.
            if (error && error->isEmpty()) {
                *error = Messages::tr("Could not move \"%1\".").arg(QDir::toNativeSeparators(current));
            }
        }
    }
    QString why;
    if (!m_store.writeFile(QDir(runFolder).filePath(kOriginalPaths), records.join(QLatin1Char('\r')).toUtf8(), &why)
        && error && error->isEmpty()) {
        *error = why;
    }
    return runName;
}
