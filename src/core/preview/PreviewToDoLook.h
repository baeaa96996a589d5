#pragma once

#include "core/app/ThemedRowLook.h"

#include <QString>
#include <QStringList>

struct WindowThemeObject;

// How a cell of the preview's to-do list is painted under a colour theme: a
// selected row as the theme's highlight or, under a built-in theme, the
// selection gradient with white text; else a search match in the search
// colour; else the to-do table's colour, every odd row white when the theme
// alternates. A selected row's text is bold while the list has the focus.
struct PreviewToDoLook : ThemedRowLook
{
    struct Row
    {
        int row = 0; // the empty slots below the last row go on counting
        bool selected = false;
        bool listHasFocus = false;
        bool searchHit = false;
    };

    static PreviewToDoLook forCell(const WindowThemeObject& theme, const Row& row);

    // The terms a row's text is searched for, from the parsed search (terms,
    // then the scope word when there is one): none when the scope is another
    // than "kind:todos", and empty terms are no terms.
    static QStringList searchTerms(const QStringList& parsed);
    // The to-do's text holds one of the terms, letter case ignored.
    static bool matches(const QStringList& terms, const QString& toDoText);

    bool operator==(const PreviewToDoLook&) const = default;
};
