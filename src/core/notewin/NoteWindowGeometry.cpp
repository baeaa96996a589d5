/*
 * Computes a note window's rectangles from top to bottom. The header state fixes rowTop and the
 * to-do pane fixes rightLimit; the attachment row, list, note text and bottom controls all follow
 * from these two, so they must be set first.
 */
#include "core/notewin/NoteWindowGeometry.h"

namespace NoteWindowGeometry {

Output ArrangeWindowItems(const Input& in)
{
    Output out;
    // With the default frames the row lies at 67 + 23 = 90 under an open header and at 14 + 10 =
    // 24 under a folded one.
    out.rowTop = in.headerShown ? in.statusLabelTop + 23 : in.categoryTop + 10;
    const int width = in.window.width();
    if (in.toDoPaneOpen) {
        out.sepBarLeft = width - toDoPaneWidth;
    }
    out.rightLimit = out.sepBarLeft.value_or(width);
    const int r = out.rightLimit;
    const int y = out.rowTop;

    out.toggleHeaderBtn
        = QRect(r - (in.toggleButton.width() + 29), y + 5, in.toggleButton.width(), in.toggleButton.height());
    out.attDisclosure = QRect(QPoint(9, y), in.disclosure);
    out.attLabelBlack = QRect(in.attachmentLabel.left(), y, in.attachmentLabel.width(), in.attachmentLabel.height());
    const int dateLeft = in.attachmentLabel.left() + in.attachmentLabel.width();
    out.displayDateBlack = QRect(dateLeft, y, (out.toggleHeaderBtn.left() - 5) - dateLeft, in.dateLineHeight);
    out.attListBox = QRect(0, y + 21, r, in.attachmentListHeight);

    const int notesTop = in.attachmentListOpen ? out.attListBox.top() + in.attachmentListHeight + 18 : y + 28;
    out.theNotes = QRect(0, notesTop, r, in.window.height() - 31 - notesTop);

    const int fontTop = in.window.height() - in.fontStyleBottomGap - in.fontStyleLabel.height();
    out.currentFontSizeStyle
        = QRect(r - (in.fontStyleLabel.width() + 26), fontTop, in.fontStyleLabel.width(), in.fontStyleLabel.height());
    // notesTop cancels out here, so the field's top is always the window's height less 41: 506 for
    // a height of 547.
    out.searchField = QRect(QPoint(5, notesTop + out.theNotes.height() - 10), in.findField);
    return out;
}

int headerInfoWidth(int windowWidth, std::optional<int> sepBarLeft, int headerInfoLeft)
{
    return sepBarLeft.value_or(windowWidth) - (headerInfoLeft + 5);
}

} // namespace NoteWindowGeometry
