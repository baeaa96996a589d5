#include "core/prefs/PrefsPages.h"

PrefsPages::Page PrefsPages::wrap(int page)
{
    if (page > ToDos) {
        return Home;
    }
    if (page < Home) {
        return ToDos;
    }
    return Page(page);
}

QString PrefsPages::header(Page page)
{
    switch (page) {
    case Home:
        return tr("Quillmar Preferences");
    case Startup:
        return tr("Quillmar Preferences : Startup");
    case Searching:
        return tr("Quillmar Preferences : Searching");
    case History:
        return tr("Quillmar Preferences : History");
    case Themes:
        return tr("Quillmar Preferences : Themes");
    case WindowDefaults:
        return tr("Quillmar Preferences : Window Defaults");
    case DefaultFolders:
        return tr("Quillmar Preferences : Default Folders");
    case ToDos:
        return tr("Quillmar Preferences : To-Do Settings");
    }
    return tr("Quillmar Preferences");
}

int PrefsPages::height(Page page, bool builtInTheme)
{
    // Each height is the top of the page's bottom marker in the layout; a
    // built-in theme ends the window 10 pixels below its Set Defaults button.
    // clang-format off
    switch (page) {
    case Home:           return 260;
    case Startup:        return 257;
    case Searching:      return 206;
    case History:        return 166;
    case Themes:         return builtInTheme ? 371 + 20 + 10 : 589;
    case WindowDefaults: return 428;
    case DefaultFolders: return 264;
    case ToDos:          return 170;
    }
    // clang-format on
    return 260;
}

QPoint PrefsPages::centredOver(const QRect& mainWindow)
{
    // C++ division truncates toward zero, as the placement wants.
    const int top = mainWindow.top() + (mainWindow.height() / 2 - ConstructionHeight / 2);
    const int left = mainWindow.left() + (mainWindow.width() / 2 - Width / 2);
    return { left, top };
}
