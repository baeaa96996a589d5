/*
 * Makes the row lists of the theme pop-up from the themes in the settings and checks the names
 * offered for new ones. openingRows gives plain theme rows; completedRows takes such a list and
 * adds separators and commands; currentThemeRow then finds the current theme in either. Nothing is
 * kept between calls, so rows must be built again after the themes change.
 */
#include "core/prefs/ThemeChooserRows.h"

#include "core/app/AppSettings.h"
#include "core/app/WindowThemeObject.h"

QString ThemeChooserRows::createNewCaption()
{
    return tr("Create New Theme...");
}

QString ThemeChooserRows::deleteCaption()
{
    return tr("Delete this Theme...");
}

QList<ThemeChooserRows::Row> ThemeChooserRows::openingRows(const AppSettings& settings, int* currentRow)
{
    QList<Row> rows;
    const WindowThemeObject* current = WindowThemeObject::GetTheme(settings, QString());
    int found = 0;
    // The built-in themes in their record order, then the user's in list
    // order: the order the completed menu has, so that it never changes
    // between openings or on a choice.
    QStringList names;
    const QStringList builtIn = WindowThemeObject::GetThemeNames(settings, -1);
    // The outer loop sets the order and the inner one supplies the stored spelling. A default name
    // that is not stored gives no row.
    for (const QString& name : WindowThemeObject::DefaultThemeNames()) {
        for (const QString& stored : builtIn) {
            if (stored.compare(name, Qt::CaseInsensitive) == 0) {
                names.append(stored);
            }
        }
    }
    names += WindowThemeObject::GetThemeNames(settings, 1);
    for (const QString& name : std::as_const(names)) {
        if (current && name.compare(current->Name, Qt::CaseInsensitive) == 0) {
            // There is no break, so a later match replaces an earlier one, whereas currentThemeRow
            // stops at the first.
            found = int(rows.size());
        }
        rows.append({ Kind::Theme, name });
    }
    if (currentRow) {
        *currentRow = found;
    }
    return rows;
}

QList<ThemeChooserRows::Row> ThemeChooserRows::completedRows(const AppSettings& settings, const QList<Row>& shown)
{
    QList<Row> rows = shown;
    // Five built-in and two user themes make seven rows; these are cleared and only the built-in
    // names come back, because the user themes are appended again below. That case ends with ten
    // rows: five, a separator, two, a separator and the create command, or eleven with the delete
    // command.
    if (rows.size() > 5) {
        rows.clear();
        for (const QString& name : WindowThemeObject::DefaultThemeNames()) {
            rows.append({ Kind::Theme, name });
        }
    }
    const QStringList userThemes = WindowThemeObject::GetThemeNames(settings, 1);
    if (!userThemes.isEmpty()) {
        rows.append({ Kind::Separator, QString() });
        for (const QString& name : userThemes) {
            rows.append({ Kind::Theme, name });
        }
    }
    rows.append({ Kind::Separator, QString() });
    rows.append({ Kind::CreateNew, createNewCaption() });
    const WindowThemeObject* current = WindowThemeObject::GetTheme(settings, QString());
    if (current && !current->isBuiltIn()) {
        rows.append({ Kind::DeleteTheme, deleteCaption() });
    }
    return rows;
}

int ThemeChooserRows::currentThemeRow(const AppSettings& settings, const QList<Row>& rows)
{
    const WindowThemeObject* current = WindowThemeObject::GetTheme(settings, QString());
    if (!current) {
        return -1;
    }
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // The kind is tested as well, so a command row whose caption equals the theme's name is
        // passed over.
        if (rows.at(i).kind == Kind::Theme && rows.at(i).text.compare(current->Name, Qt::CaseInsensitive) == 0) {
            return int(i);
        }
    }
    return -1;
}

bool ThemeChooserRows::acceptsNewName(const AppSettings& settings, const QString& name)
{
    if (name.contains(QLatin1Char('|'))) {
        return false;
    }
    // The commands' captions are kept for the commands, so that the menu never
    // shows a theme that reads like one.
    for (const QString& caption : { QStringLiteral("Create New Theme..."),
                                    QStringLiteral("Delete this Theme..."),
                                    createNewCaption(),
                                    deleteCaption() }) {
        if (name.compare(caption, Qt::CaseInsensitive) == 0) {
            return false;
        }
    }
    return !WindowThemeObject::GetThemeNames(settings, 0).contains(name, Qt::CaseInsensitive);
}

QString ThemeChooserRows::namePrompt()
{
    return tr("Enter the name of your new theme.");
}

QString ThemeChooserRows::nameRetryPrompt()
{
    return tr("That name already exists or it includs a pipe (|).  Please try again.");
}
