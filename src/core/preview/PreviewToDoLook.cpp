#include "core/preview/PreviewToDoLook.h"

#include "core/app/WindowThemeObject.h"

PreviewToDoLook PreviewToDoLook::forCell(const WindowThemeObject& theme, const Row& row)
{
    PreviewToDoLook look;
    if (row.selected) {
        static_cast<ThemedRowLook&>(look) = selected(theme, row.listHasFocus);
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
