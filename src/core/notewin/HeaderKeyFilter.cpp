/*
 * Judges a key by its first code point, so control keys such as Backspace (8) still work in a full
 * field.
 */
#include "core/notewin/HeaderKeyFilter.h"

#include "core/model/NoteNameLength.h"

#include <QList>

namespace HeaderKeyFilter {

bool refuses(const QString& fieldText, const QString& key)
{
    if (key.isEmpty()) {
        return false;
    }
    const char32_t code = key.toUcs4().value(0);
    if (code == U':') {
        return true;
    }
    return code >= 32 && NoteNameLength::of(fieldText) == NoteNameLength::s_max;
}

} // namespace HeaderKeyFilter
