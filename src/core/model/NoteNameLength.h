#pragma once

#include <QString>

// A note's category and title hold at most 99 characters, counted as code
// points: a save cuts a longer one, and typing stops at the limit.
namespace NoteNameLength {

constexpr int s_max = 99;

// The name cut to s_max code points; unchanged when it is not longer.
QString cut(const QString& name);

// The name's length as the limit counts it.
int of(QStringView name);

} // namespace NoteNameLength
