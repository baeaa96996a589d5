#pragma once

#include <QString>

// What the search field's text becomes before the index sees it, and which
// texts schedule a search while the user types.
namespace SearchPreparation {

// A leading "=" makes the rest one exact phrase (up to " kind:", the scope
// word kept after it); any other text is only trimmed.
QString searchText(const QString& fieldText);

// A text change schedules a search unless the text is empty or ends in a
// blank, ":" or "=" (the user is still typing a phrase, a scope or an "=").
bool textChangeSchedulesSearch(const QString& text);

} // namespace SearchPreparation
