/*
 * Finds the font and size to show by taking the first value that is set, from the remembered one
 * down to the note's own.
 */
#include "core/output/PrintSettings.h"

namespace {

bool isUnset(const QString& remembered)
{
    // Only the exact text "0" counts as unset; "00" is kept.
    return remembered.isEmpty() || remembered == QLatin1String("0");
}

} // namespace

QString PrintSettings::fontToShow(const QString& remembered, const QString& toDoPrintFont, const QString& noteFont)
{
    if (!isUnset(remembered)) {
        return remembered;
    }
    return toDoPrintFont.isEmpty() ? noteFont : toDoPrintFont;
}

QString PrintSettings::sizeToShow(const QString& remembered, const QString& toDoPrintSize, int noteSize)
{
    if (!isUnset(remembered)) {
        return remembered;
    }
    // A to-do print size of "0" is shown as it stands.
    return toDoPrintSize.isEmpty() ? QString::number(noteSize) : toDoPrintSize;
}
