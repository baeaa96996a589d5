#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

struct AppSettings;

// What the writer needs of the windows when it stores the current values.
struct PrefsWriteContext
{
    struct Place
    {
        int top = 0;
        int left = 0;
    };
    // The main window's place at the time of writing; without it the
    // MainWinLoc setting is written as it stands.
    std::optional<Place> mainWindowPlace;
    // Whether any window is open (the column widths are only trusted then).
    bool anyWindowOpen = true;
};

// Builds the preferences document "QuillmarPrefs" / "StartupPrefs" with one
// element per setting in a fixed order. save=false writes the first-run
// values; save=true the current ones. A few layout values are corrected in
// the settings as they are written (a zero splitter becomes 0.4, and so on).
class PrefsWriter
{
public:
    static QByteArray
    build(AppSettings& settings, bool save, const QString& homePath, const PrefsWriteContext& context);
};
