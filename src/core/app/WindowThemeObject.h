#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <QVariant>

struct AppSettings;

// A named colour theme of the windows, and the operations on the theme list
// that the application keeps in AppSettings::WindowThemes. The five built-in
// themes are rebuilt at every start; only the user's own themes are stored.
struct WindowThemeObject
{
    QString Name;
    QColor CategoryTableBackColor = Qt::black;
    QColor TitleTableBackColor = Qt::black;
    QColor DetailsTableBackColor = Qt::black;
    QColor WindowBackColor = Qt::black;
    QColor WindowHiliteColorInFocus = Qt::black;
    QColor WindowHiliteColorNotInFocus = Qt::black;
    bool TitleAltBackColor = false;
    bool CategoryAltBackColor = false;
    bool DetailsAltBackColor = false;
    QColor SearchHiliteColor = Qt::black;
    QColor FlagColor = Qt::black;
    QColor AttTableBackColor = Qt::black;
    bool AttAltBackColor = false;
    QColor ToDoTableBackColor = Qt::black;
    bool ToDoAltBackColor = false;
    QColor NoteFieldBackColor = Qt::black;
    QColor ToDoStringBackColor = Qt::black;

    // The built-in names, in the order the theme record has always listed them.
    static QStringList DefaultThemeNames();
    // Whether this theme is one of the built-in ones (letter case ignored).
    bool isBuiltIn() const;

    // Empties the list and appends the five built-in themes; the current
    // theme's name is left alone.
    static void SetDefaultThemes(AppSettings& settings);
    // selector -1: built-in names only; 1: the user's only; else all, in list order.
    static QStringList GetThemeNames(const AppSettings& settings, int selector);
    // The theme of that name (letter case ignored); an empty name means the
    // current theme. An unknown name gives the last theme, nullptr only for an
    // empty list. The pointer lives until the list changes.
    static WindowThemeObject* GetTheme(AppSettings& settings, const QString& name);
    static const WindowThemeObject* GetTheme(const AppSettings& settings, const QString& name);
    // Removes every theme of that name and returns the list itself.
    static QList<WindowThemeObject>& DeleteTheme(AppSettings& settings, const QString& name);
    // Appends a copy of the current theme under a new name; nullptr when the
    // name is empty or taken by any theme (letter case ignored).
    static WindowThemeObject* DuplicateTheme(AppSettings& settings, const QString& newName);
    // Characters 2-3, 4-5 and 6-7 as hexadecimal red, green and blue; the first
    // character ("#" or "&") is not looked at. A pair without a leading hex digit gives 0.
    static QColor StringToColor(const QString& text);
    // Sets one colour or stripe flag by its (case-insensitive) property name;
    // an empty theme name means the current theme. Returns the theme, nullptr
    // only for an empty list. Name cannot be set this way.
    static WindowThemeObject*
    SetProperty(AppSettings& settings, const QString& propertyName, const QVariant& value, const QString& themeName);

    // The colour and stripe properties by name, in the order the preferences
    // file writes them (Name excluded); used by the stored-theme reader and writer.
    static QStringList propertyNames();
    bool isFlagProperty(const QString& propertyName) const;
    QVariant property(const QString& propertyName) const;
    bool setPropertyValue(const QString& propertyName, const QVariant& value);

    bool operator==(const WindowThemeObject& other) const = default;
};
