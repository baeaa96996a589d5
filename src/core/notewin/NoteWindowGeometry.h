#pragma once

#include <QRect>
#include <QSize>

#include <optional>

// Where a note window's moving parts go for its size and its header, to-do
// pane and attachment list states. Pure arithmetic: the window reads its
// controls' states, asks, and sets the rectangles itself.
namespace NoteWindowGeometry {

constexpr QSize designSize()
{
    return { 588, 547 };
}
constexpr QSize minimumSize()
{
    return { 480, 300 };
}
constexpr QSize maximumSize()
{
    return { 32000, 32000 };
}

// The to-do pane takes the window's right-hand 300 pixels.
constexpr int toDoPaneWidth = 300;

struct Input
{
    QSize window = designSize(); // the content area
    bool headerShown = true; // theCategory visible
    bool toDoPaneOpen = false; // SepBar visible
    bool attachmentListOpen = false; // KnobCanvas visible
    int attachmentListHeight = 70; // AttListBox's height, which the attachment section sets

    // The design frames the arrangement reads.
    int statusLabelTop = 67; // StaticText2
    int categoryTop = 14; // theCategory
    QSize toggleButton { 19, 15 }; // ToggleHeaderBtn
    QRect attachmentLabel { 30, 90, 119, 20 }; // AttLabelBlack (its left and width)
    QSize disclosure { 18, 18 }; // AttDisclosure
    int dateLineHeight = 20; // displayDateBlack
    QSize fontStyleLabel { 207, 16 }; // currentFontSizeStyle
    int fontStyleBottomGap = 11; // currentFontSizeStyle keeps its distance to the bottom edge
    QSize findField { 172, 21 }; // SearchFieldContainer1
};

struct Output
{
    int rowTop = 0; // the attachment row
    int rightLimit = 0; // SepBar's left with the pane open, else the window's width
    std::optional<int> sepBarLeft; // set only while the pane is open
    QRect toggleHeaderBtn;
    QRect attDisclosure;
    QRect attLabelBlack;
    QRect displayDateBlack;
    QRect attListBox;
    QRect theNotes;
    QRect currentFontSizeStyle;
    QRect searchField; // SearchFieldContainer1
};

Output ArrangeWindowItems(const Input& input);

// HeaderInfo's width when the header folds: its right end 5 pixels short of
// the pane's separator, or of the window's right edge without the pane.
int headerInfoWidth(int windowWidth, std::optional<int> sepBarLeft, int headerInfoLeft);

} // namespace NoteWindowGeometry
