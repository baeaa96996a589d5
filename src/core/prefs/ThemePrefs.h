#pragma once

#include <QList>

class QXmlStreamWriter;
struct PrefsXmlNode;
struct WindowThemeObject;

// The user's colour themes inside the preferences file: one "WindowThemes"
// element with one "ThisTheme" per user theme. Built-in themes are never stored.
class ThemePrefs
{
public:
    // Writes "WindowThemes" only when saving current values and the list is
    // longer than the built-in names; built-in themes inside it are skipped.
    static void write(QXmlStreamWriter& xml, const QList<WindowThemeObject>& themes, bool save);
    // Appends one theme per child of the element, in document order.
    static void read(const PrefsXmlNode& element, QList<WindowThemeObject>& themes);
};
