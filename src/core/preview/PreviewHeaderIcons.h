#pragma once

#include <QRect>
#include <QSize>

// Where the flag and lock icons of the preview header go. They sit on the row
// of the "Category:" label, right-aligned against the details table: the flag
// rightmost, the lock left of it; a lock without a flag takes the flag's place.
namespace PreviewHeaderIcons {

inline constexpr QSize FlagSize(12, 12); // theFlaggedCanvas
inline constexpr QSize LockSize(9, 12); // theEncryptedCanvas
inline constexpr int TableGap = 10; // from the icon row's right edge to the details table
inline constexpr int IconGap = 2; // right of each icon
inline constexpr int LabelDrop = 2; // below the top of the "Category:" label

struct Placement
{
    bool flagVisible = false;
    QRect flag; // null while hidden
    bool lockVisible = false;
    QRect lock; // null while hidden

    bool operator==(const Placement&) const = default;
};

// detailsTableLeft: DetailsTable's Left; categoryLabelTop: StaticText1's Top,
// both in window coordinates.
Placement place(bool flagged, bool encrypted, int detailsTableLeft, int categoryLabelTop);

} // namespace PreviewHeaderIcons
