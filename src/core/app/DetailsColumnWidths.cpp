/*
 * Hands out fresh lists by value, so a caller may change its copy freely.
 */
#include "core/app/DetailsColumnWidths.h"

namespace DetailsColumnWidths {

QList<int> notesDefault()
{
    return { 20, 0, 20, 75, 350, 75, 75, 0, 0, 0, 0, 0, 0, 0, 0, 0 };
}

QList<int> toDosDefault()
{
    return { 300, 0, 20, 30, 75, 75, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 };
}

} // namespace DetailsColumnWidths
