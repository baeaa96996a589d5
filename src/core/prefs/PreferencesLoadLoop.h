#pragma once

#include <functional>

class DialogSeam;
class FileOps;
struct AppSettings;
struct PrefsLocations;

// The start-up load of the preferences: puts the built-in colour themes in
// place, then loads "Quillmar Prefs.xml" (writing the first-run values when it
// is missing) and makes sure the notes home folder is there. A file that
// cannot be read is kept aside, never lost; the user chooses "Use Defaults",
// "Try Again" or "Cancel", as often as needed. Returns whether start-up goes
// on; false means quit. ops: the file operations that make the notes home.
// homeFound, when given, runs once the home folder is known and there, before
// anything is made inside it (the store takes the home's lock there); false
// from it means quit, with nothing made in the home.
bool loadPreferencesLoop(AppSettings& settings,
                         DialogSeam& dialogs,
                         const PrefsLocations& locations,
                         FileOps& ops,
                         const std::function<bool()>& homeFound = {});
