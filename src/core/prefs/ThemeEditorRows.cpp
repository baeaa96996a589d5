/*
 * Holds the fixed tables that tie the controls of the theme editor to theme properties by name,
 * with their positions. Each table is a static list built on the first call and handed out by
 * const reference, so references and pointers into it stay valid between calls. swatchNamed and
 * popUpMenuItems both walk the swatch table, which makes its order matter beyond layout.
 */
#include "core/prefs/ThemeEditorRows.h"

#include <QStringList>

namespace ThemeEditorRows {

// The initialisers are positional; the four numbers are left, top, label left and label width.
// Tops step by 24, which leaves 2 between swatches of height 22. Seven swatches stand at left 158
// and five at 510.
const QList<Swatch>& swatches()
{
    // clang-format off
    static const QList<Swatch> s_swatches = {
        { "SetCategoryBackColor", "CategoryTableBackColor", "Category Color", "Label", "Category Table:", 158, 406, 39, 111 },
        { "SetTitleBackColor", "TitleTableBackColor", "Title Color", "Label1", "Title Table:", 158, 430, 39, 111 },
        { "SetDetailsBackColor", "DetailsTableBackColor", "Details Color", "Label2", "Details Table:", 158, 454, 39, 111 },
        { "SetAttBackColor", "AttTableBackColor", "Attachments Color", "Label3", "Attachments Table:", 158, 478, 39, 111 },
        { "SetNoteBackColor", "NoteFieldBackColor", "Note Color", "Label4", "Note Field:", 158, 502, 39, 111 },
        { "SetToDoTableBackColor", "ToDoTableBackColor", "To-Do Color", "Label5", "To-Do Table:", 158, 526, 39, 111 },
        { "SetToDoFieldBackColor", "ToDoStringBackColor", "To-Do Field Color", "Label6", "To-Do Text Field:", 158, 550, 39, 111 },
        { "SetWindowBackColor", "WindowBackColor", "Window Color", "Label7", "Window Background:", 510, 406, 353, 135 },
        { "SetWindowHiliteColorInFocus", "WindowHiliteColorInFocus", "In-Focus Selection Color", "Label8", "In Focus Selected Row:", 510, 430, 353, 145 },
        { "SetWindowHiliteColorNotInFocus", "WindowHiliteColorNotInFocus", "Non-Focus Selection Color", "Label9", "Non Focus Selected Row:", 510, 454, 353, 154 },
        { "SetFlagColor", "FlagColor", "Flag Color", "Label10", "Flag Hilight Color:", 510, 478, 353, 154 },
        { "SetSearchHiliteColor", "SearchHiliteColor", "Search Color", "Label11", "Search Hilite Color:", 510, 502, 353, 154 },
    };
    // clang-format on
    return s_swatches;
}

// The details box comes last here although its top, 456, places it third on screen, so an index in
// this list is not a vertical position.
const QList<Stripe>& stripes()
{
    // In the window's creation order.
    // clang-format off
    static const QList<Stripe> s_stripes = {
        { "CategoryAltBackColorCheckbox", "CategoryAltBackColor", "Category Table", 220, 407 },
        { "TitleAltBackColorCheckbox", "TitleAltBackColor", "Title Table", 219, 432 },
        { "AttAltBackColorCheckbox", "AttAltBackColor", "Attachments Table", 219, 479 },
        { "ToDoAltBackColorCheckbox", "ToDoAltBackColor", "To-Do Table", 219, 527 },
        { "DetailsAltBackColorCheckbox", "DetailsAltBackColor", "Details Table", 219, 456 },
    };
    // clang-format on
    return s_stripes;
}

// The three bordered samples fit edge to edge: 200 + 186 = 386 is the left of the title sample,
// 144 + 91 = 235 the top of the details sample, and 186 + 186 = 372 its width. A change to one
// means changing its neighbours.
const QList<Sample>& samples()
{
    // clang-format off
    static const QList<Sample> s_samples = {
        { "CategoryTableBackColorListbox", "CategoryTableBackColor", "CategoryAltBackColor", "Category Table", 10, 1, 200, 144, 186, 91, true },
        { "TitleTableBackColorListbox", "TitleTableBackColor", "TitleAltBackColor", "Title Table", 10, 1, 386, 144, 186, 91, true },
        { "DetailsTableBackColorListbox", "DetailsTableBackColor", "DetailsAltBackColor", "Details Table", 10, 1, 200, 235, 372, 128, true },
        { "AttTableBackColorListbox", "AttTableBackColor", "AttAltBackColor", "Attachments Table", 3, -1, 31, 163, 167, 47, false },
        { "ToDoTableBackColorListbox", "ToDoTableBackColor", "ToDoAltBackColor", "To-Do Table", 3, -1, 31, 264, 167, 47, false },
    };
    // clang-format on
    return s_samples;
}

// The match is exact, letter case included. The pointer leads into the static table, so the caller
// must not delete it.
const Swatch* swatchNamed(const QString& name)
{
    for (const Swatch& swatch : swatches()) {
        if (name == QLatin1String(swatch.name)) {
            return &swatch;
        }
    }
    return nullptr;
}

QString popUpMenuItems()
{
    QStringList rows;
    for (const Swatch& swatch : swatches()) {
        rows << QLatin1String(swatch.popUpRow);
    }
    // The empty entry shows as two commas in a row before "Other...". With twelve swatches, rows 0
    // to 11 match the swatch indexes, 12 is the separator and 13 is "Other...". A comma inside a
    // row name would shift them all.
    rows << QString() << QStringLiteral("Other...");
    return rows.join(QLatin1Char(','));
}

} // namespace ThemeEditorRows
