/*
 * Measures and cuts names through CodePoints, so a surrogate pair counts as one.
 */
#include "core/model/NoteNameLength.h"

#include "core/text/CodePoints.h"

namespace NoteNameLength {

QString cut(const QString& name)
{
    return CodePoints::left(name, s_max);
}

int of(QStringView name)
{
    return CodePoints::length(name);
}

} // namespace NoteNameLength
