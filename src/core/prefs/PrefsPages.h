#pragma once

#include <QCoreApplication>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

// The pages of the preferences window: their numbers, the header each shows
// and the window height that fits it, and where a new window opens.
class PrefsPages
{
    Q_DECLARE_TR_FUNCTIONS(PrefsPages)

public:
    enum Page
    {
        Home = 0,
        Startup = 1,
        Searching = 2,
        History = 3,
        Themes = 4,
        WindowDefaults = 5,
        DefaultFolders = 6,
        ToDos = 7,
    };
    static constexpr int PageCount = 8;

    // The window is always this wide; it is built this high, before a page fits it.
    static constexpr int Width = 600;
    static constexpr int ConstructionHeight = 468;

    // A number past the last page shows Home, one before Home shows To-Dos.
    static Page wrap(int page);
    static QString header(Page page);
    // The Themes page hides its colour rows while a built-in theme is chosen.
    static int height(Page page, bool builtInTheme);

    // The top-left corner of a new window of the construction size, centred
    // over the main window's rectangle with halves rounded toward zero.
    static QPoint centredOver(const QRect& mainWindow);
};
