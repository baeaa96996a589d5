/*
 * Overlays the family and point size from the settings on a copy of base, each only when it is
 * set.
 */
#include "gui/text/NoteTextFont.h"

#include "core/app/AppSettings.h"

QFont noteTextFont(QFont base, const AppSettings& settings)
{
    if (!settings.DefaultNoteFont.isEmpty()) {
        base.setFamily(settings.DefaultNoteFont);
    }
    if (settings.DefaultNoteFontSize > 0) {
        base.setPointSize(settings.DefaultNoteFontSize);
    }
    return base;
}
