/*
 * Works out where the preferences file lives and can set an unusable one aside under its backup
 * name. An empty preferencesFolder means there is no place for the file, and prefsFilePath passes
 * that on as an empty path, which callers have to test.
 */
#include "core/prefs/PrefsLocations.h"

#include "core/files/FileOps.h"

#include <QDir>
#include <QFile>
#include <QObject>
#include <QStandardPaths>

PrefsLocations PrefsLocations::standard()
{
    PrefsLocations places;
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (!config.isEmpty()) {
        places.preferencesFolder = config + QStringLiteral("/Quillmar");
    }
    places.documentsFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    places.userHomeFolder = QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
    return places;
}

QString PrefsLocations::prefsFilePath() const
{
    if (preferencesFolder.isEmpty()) {
        return QString();
    }
    return QDir(preferencesFolder).filePath(prefsFileName());
}

bool PrefsLocations::movePrefsFileAside(QString* error) const
{
    const QString path = prefsFilePath();
    // With nothing to keep, this counts as success. The test for an empty path also has to precede
    // backupFilePath, which would otherwise return a bare ".bak".
    if (path.isEmpty() || !QFile::exists(path)) {
        return true;
    }
    const QString backup = backupFilePath();
    // Outside the notes home: the system's own operations.
    FileOps system;
    // If the old copy cannot be removed, the preferences file stays where it is.
    if (QFile::exists(backup) && system.remove(backup) != 0) {
        if (error) {
            *error = tr("The old copy \"%1\" could not be removed.").arg(backup);
        }
        return false;
    }
    if (const int failure = system.rename(path, backup); failure != 0) {
        if (error) {
            *error = tr("\"%1\" could not be kept as \"%2\": %3").arg(path, backup, qt_error_string(failure));
        }
        return false;
    }
    return true;
}
