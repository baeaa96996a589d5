#pragma once

#include <QString>
#include <QStringList>

// The rows of the category and title lists: "All", then the names sorted
// without regard to letter case in the user's collation.
namespace BrowserNames {

QString allEntry();
QStringList sorted(QStringList names);
QStringList withAll(const QStringList& names);

} // namespace BrowserNames
