#include "core/preview/PreviewToDoLook.h"

#include "core/app/WindowThemeObject.h"

namespace {

// The name's start decides, as for the browser lists, so a user's theme
// named "Built-in ..." paints as a built-in one.
bool paintsAsBuiltIn(const QString& themeName)
{
    return themeName.startsWith(QLatin1String("built-in"), Qt::CaseInsensitive);
}

} // namespace

PreviewToDoLook PreviewToDoLook::forCell(const WindowThemeObject& theme, const Row& row)
{
    PreviewToDoLook look;
    if (row.selected) {
        look.bold = row.listHasFocus;
        if (paintsAsBuiltIn(theme.Name)) {
            look.gradient = true;
            look.focusedGradient = row.listHasFocus;
            look.text = QColor(Qt::white);
        } else {
            look.fill = row.listHasFocus ? theme.WindowHiliteColorInFocus : theme.WindowHiliteColorNotInFocus;
        }
        return look;
    }
    if (row.searchHit) {
        look.fill = theme.SearchHiliteColor;
    } else if (row.row % 2 == 1 && theme.ToDoAltBackColor) {
        look.fill = QColor(Qt::white);
    } else {
        look.fill = theme.ToDoTableBackColor;
    }
    return look;
}

QStringList PreviewToDoLook::searchTerms(const QStringList& parsed)
{
    QStringList terms = parsed;
    if (!terms.isEmpty() && terms.last().contains(QLatin1String("kind:"), Qt::CaseInsensitive)) {
        const QString scope = terms.takeLast();
        if (scope.compare(QLatin1String("kind:todos"), Qt::CaseInsensitive) != 0) {
            return {};
        }
    }
    terms.removeAll(QString());
    return terms;
}

bool PreviewToDoLook::matches(const QStringList& terms, const QString& toDoText)
{
    for (const QString& term : terms) {
        if (!term.isEmpty() && toDoText.contains(term, Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}
