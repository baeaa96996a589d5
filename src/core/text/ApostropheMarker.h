#pragma once

#include <QString>

// The index file (and the note files of earlier editions) store each
// apostrophe of a path as "!!??apos;". Every reader and writer of such a path
// goes through here, so the two forms never drift apart.
namespace ApostropheMarker {

inline constexpr QLatin1String marker("!!??apos;");

// Each apostrophe as the marker: the form the index file stores.
QString marked(const QString& path);
// Each marker as an apostrophe: the path as the notes home names it.
QString plain(const QString& path);

} // namespace ApostropheMarker
