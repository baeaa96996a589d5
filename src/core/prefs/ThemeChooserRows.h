#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>

struct AppSettings;

// The rows of the Themes page's theme pop-up and the names a new theme may
// take. A row says what it is (a theme, a separator or one of the two
// commands), so a theme may never be mistaken for a command by its name.
class ThemeChooserRows
{
    Q_DECLARE_TR_FUNCTIONS(ThemeChooserRows)

public:
    enum class Kind
    {
        Theme,
        Separator,
        CreateNew,
        DeleteTheme,
    };

    struct Row
    {
        Kind kind = Kind::Theme;
        QString text; // the theme's name or the command's caption; empty for a separator

        bool operator==(const Row& other) const = default;
    };

    static QString createNewCaption();
    static QString deleteCaption();

    // The open step: every theme name, the built-in ones in their record
    // order and then the user's in list order, and the row of the current
    // theme (the last of several matches; 0 when none matches).
    static QList<Row> openingRows(const AppSettings& settings, int* currentRow);
    // The menu completed after a change: rows of more than five are rebuilt
    // from the five built-in names in their record order, shorter ones are
    // kept; then the user themes after a separator, a separator and "Create
    // New Theme...", and "Delete this Theme..." while a user theme is current.
    static QList<Row> completedRows(const AppSettings& settings, const QList<Row>& shown);
    // The first theme row naming the current theme (letter case ignored); -1 for none.
    static int currentThemeRow(const AppSettings& settings, const QList<Row>& rows);

    // A new theme's name is refused when it holds "|", is already a theme's
    // name or is one of the two commands' captions (letter case ignored).
    // An empty name passes here; the copy then makes no theme.
    static bool acceptsNewName(const AppSettings& settings, const QString& name);
    static QString namePrompt();
    static QString nameRetryPrompt();
};
