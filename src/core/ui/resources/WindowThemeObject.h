#pragma once

#include <QString>

// A named colour theme of the windows.
struct WindowThemeObject
{
    QString Name;
};
