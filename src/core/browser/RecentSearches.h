#pragma once

#include <QStringList>

// The recent searches of one run, newest first, no two equal (letter case
// ignored), at most ten.
namespace RecentSearches {

inline constexpr int MaxCount = 10;

// Adds a finished search at the front. An empty text adds nothing, and a text
// already listed keeps its place. The oldest entry beyond ten goes.
void record(QStringList* recent, const QString& searchText);

} // namespace RecentSearches
