/*
 * Picks the look of a to-do row by precedence, selection before search hit before background, and
 * leaves the search rules to SearchString.
 */
#include "core/preview/PreviewToDoLook.h"

#include "core/app/WindowThemeObject.h"
#include "core/ui/controls/SearchString.h"

PreviewToDoLook PreviewToDoLook::forCell(const WindowThemeObject& theme, const Row& row)
{
    PreviewToDoLook look;
    if (row.selected) {
        // Only the base part is assigned; PreviewToDoLook adds no data of its own, so nothing is
        // left unset.
        static_cast<ThemedRowLook&>(look) = selected(theme, row.listHasFocus);
        return look;
    }
    if (row.searchHit) {
        // Rows count from 0, so the second and fourth are the white ones.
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
    return SearchString::markedTerms(parsed, { QStringLiteral("kind:todos") });
}

bool PreviewToDoLook::matches(const QStringList& terms, const QString& toDoText)
{
    return SearchString::holdsTerm(terms, toDoText);
}
