#pragma once

#include <QString>

// A display name stands on one line wherever it is stored or shown (index
// entry, index file, window title): CR, LF and tab each become one blank.
namespace DisplayNameText {

QString flattened(const QString& name);

} // namespace DisplayNameText
