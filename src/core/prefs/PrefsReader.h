#pragma once

#include <QByteArray>
#include <QString>

struct AppSettings;

// Reads a preferences document into the settings. Element names are matched
// without regard to letter case; unknown elements are ignored; a setting the
// file does not name keeps its value. A file that does not parse changes
// nothing at all.
class PrefsReader
{
public:
    struct Result
    {
        // The file named the home folder with an empty value: the caller has
        // to find the home folder (and may have to ask the user).
        bool homePathEmpty = false;
    };

    static bool read(const QByteArray& bytes, AppSettings& settings, Result* result, QString* error);

    // The main window's top and left with their lower limits 52 and 7.
    static QString clampedWindowPlace(const QString& value);
};
