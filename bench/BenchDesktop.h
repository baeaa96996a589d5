#pragma once

#include "core/prefs/PrefsLocations.h"

#include <QDir>
#include <QFile>

#include <optional>

// The throwaway desktop the window benchmarks start the program on: its
// Documents/Quillmar is the corpus (a symbolic link), its settings go to a
// folder of its own. The places the program reads; none when the corpus
// cannot be linked.
inline std::optional<PrefsLocations> corpusDesktop(const QString& desktopPath, const QString& corpus)
{
    const QDir desktop(desktopPath);
    desktop.mkpath(QStringLiteral("Documents"));
    if (!QFile::link(corpus, desktop.filePath(QStringLiteral("Documents/Quillmar")))) {
        return std::nullopt;
    }
    PrefsLocations places;
    places.preferencesFolder = desktop.filePath(QStringLiteral("config/Quillmar"));
    places.documentsFolder = desktop.filePath(QStringLiteral("Documents"));
    places.userHomeFolder = desktopPath;
    return places;
}
