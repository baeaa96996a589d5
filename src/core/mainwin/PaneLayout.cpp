/*
 * Computes the main window's pane geometry as a pure function of its input. It first settles the
 * window's width, then the details table's left and top edges, and derives the browser, preview
 * header, splitters, frame and sections from those. Controls missing from the input are read from
 * their design places. A drag run takes the same path but skips the steps that would move the left
 * splitter, the bottom bar and the header rows. Later steps use rectangles placed earlier, so
 * their order matters.
 */
#include "core/mainwin/PaneLayout.h"

#include "core/app/AppSettings.h"
#include "core/mainwin/PaneDesign.h"
#include "core/ui/LoadBarGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

// Shares from a damaged preferences file must not overflow an int.
double bounded(double value)
{
    // The finite test comes first because clamp would let a NaN through, and converting that to
    // int is undefined. NaN and infinities become 0, while 1e9 becomes 1e6.
    return std::isfinite(value) ? std::clamp(value, -1.0e6, 1.0e6) : 0.0;
}

// Halves round away from zero: 238.5 gives 239.
int nearest(double value)
{
    return int(std::lround(bounded(value)));
}

// Rounds down, also below zero: 201.2 gives 201 and -0.5 gives -1.
int wholePart(double value)
{
    return int(std::floor(bounded(value)));
}

// Sizes below zero are held at zero; places may lie anywhere.
QRect box(int left, int top, int width, int height)
{
    return QRect(left, top, std::max(0, width), std::max(0, height));
}

// Left, top and height stay, so the right edge is what moves.
QRect withWidth(QRect rect, int width)
{
    rect.setWidth(std::max(0, width));
    return rect;
}

} // namespace

// Copies only the geometry settings; the mode, window, screen, controls and visibility flags must
// be filled in separately.
void PaneLayoutInput::takeSettings(const AppSettings& settings)
{
    NoteWidth = settings.NoteWidth;
    DetailsHeight = settings.DetailsHeight;
    DetailsTableLeft = settings.DetailsTableLeft;
    DetailsTableTop = settings.DetailsTableTop;
    HiddenPreview = settings.HiddenPreview;
}

// A name neither given nor in the design table yields a null rectangle, so a misspelt name shows
// up as a control at 0, 0 rather than as an error.
QRect PaneLayoutInput::control(const QString& name) const
{
    const auto it = controls.constFind(name);
    return it != controls.constEnd() ? *it : PaneDesign::geometry(name);
}

QStringList PaneLayout::browserControls()
{
    return { QStringLiteral("CategoryTable"),
             QStringLiteral("TitleTable"),
             QStringLiteral("DetailsTable"),
             QStringLiteral("TopControls") };
}

// Lists the same names as the table in PaneDesign. A control added to the layout belongs in both,
// or its fallback place is a null rectangle.
QStringList PaneLayout::layoutControls()
{
    return { QStringLiteral("DetailsTable"),      QStringLiteral("CategoryTable"),
             QStringLiteral("TitleTable"),        QStringLiteral("StaticText1"),
             QStringLiteral("theFlaggedCanvas"),  QStringLiteral("theEncryptedCanvas"),
             QStringLiteral("LockCautionCanvas"), QStringLiteral("theCategoryDisplay"),
             QStringLiteral("StaticText2"),       QStringLiteral("theTitleDisplay"),
             QStringLiteral("theCreatedLabel"),   QStringLiteral("theCreatedDisplay"),
             QStringLiteral("StaticText3"),       QStringLiteral("theStatus0"),
             QStringLiteral("theStatus1"),        QStringLiteral("theStatus2"),
             QStringLiteral("MiddleThumbCanvas"), QStringLiteral("LeftThumbCanvas"),
             QStringLiteral("BottomBar"),         QStringLiteral("LoadBar"),
             QStringLiteral("TopControls"),       QStringLiteral("BackBoxForMac"),
             QStringLiteral("AttCanvas"),         QStringLiteral("KnobCanvasAttNotes"),
             QStringLiteral("TodoCanvas"),        QStringLiteral("KnobCanvasNotesToDo"),
             QStringLiteral("NotesCanvas"),       QStringLiteral("KnobCanvasToDoElements"),
             QStringLiteral("ToDoView") };
}

PaneLayoutResult PaneLayout::compute(const PaneLayoutInput& in)
{
    const bool fullLayout = in.mode != DragLayout;
    const bool previewShown = !in.HiddenPreview;
    // A share of exactly 1 hides the browser and gives the window to the preview.
    const bool browserHidden = in.NoteWidth == 1.0;
    const bool previewFillsWindow = browserHidden && previewShown;
    // Zero stands for no known screen and turns off both screen limits below.
    const int screenWidth = in.availableScreen.isEmpty() ? 0 : in.availableScreen.width();
    int W = in.window.width();
    const int H = in.window.height();

    PaneLayoutResult result;
    QHash<QString, QRect>& out = result.geometry;

    // The details table's left edge is the pane model across.
    const auto detailsLeftFor = [&](int width) {
        // With the preview hidden, the table keeps the left edge it came in with, and neither the
        // settings nor the screen limit applies.
        if (!previewShown) {
            return in.control(QStringLiteral("DetailsTable")).left();
        }
        int left = 0;
        // A stored pixel edge wins while it lies within the width. Otherwise the share decides: a
        // width of 792 and a share of 0.4 give 787 * 0.4 = 314.8, so 315.
        if (in.DetailsTableLeft > 0 && in.DetailsTableLeft <= width) {
            left = in.DetailsTableLeft;
        } else {
            left = nearest((width - ShareInset) * in.NoteWidth);
        }
        // On a screen too narrow for the splitter's place plus the browser the
        // splitter moves left, so the minimum width stays within the screen.
        if (fullLayout && !browserHidden && screenWidth > 0) {
            // On an 800-pixel screen with a 792-pixel window the splitter may stand at 300 at
            // most, so an edge of 315 becomes 310. The larger of screen and window counts, so a
            // window already wider than its screen is not squeezed.
            const int highestSplitter = std::max(0, std::max(screenWidth, width) - BrowserMinimum);
            left = std::min(left, highestSplitter + LeftSplitterWidth);
        }
        return left;
    };

    // Minimum width, from the splitter's place before this run moves it. The
    // browser's 500 pixels only count while both sides show: with one side
    // hidden the splitter's place says nothing (while the browser is hidden it
    // would widen the window at every run).
    const QRect splitterBefore = in.control(QStringLiteral("LeftThumbCanvas"));
    int minimumWidth = BrowserMinimum;
    if (previewShown && !browserHidden) {
        // A first run at 792 with an edge of 315 puts the splitter at 305 and the minimum at 805.
        // Later runs take the splitter as it stands, so dragging it right can widen the window.
        const int splitterLeft = in.firstRun ? detailsLeftFor(W) - LeftSplitterWidth : splitterBefore.left();
        minimumWidth = splitterLeft + BrowserMinimum;
    }
    if (screenWidth > 0) {
        minimumWidth = std::min(minimumWidth, screenWidth);
    }
    // Only a window showing both sides is widened here; otherwise the minimum is merely reported.
    if (previewShown && !browserHidden && W < minimumWidth) {
        W = minimumWidth;
    }
    result.minimumWidth = minimumWidth;
    result.windowWidth = W;

    // CategoryTable's visibility stands for all four browser controls. The result is set only when
    // that must change.
    if (browserHidden && in.categoryTableVisible) {
        result.browserVisible = false;
    } else if (!browserHidden && !in.categoryTableVisible) {
        result.browserVisible = true;
    }

    // Worked out anew because W may have grown: with a 0.4 share, widening from 792 to 805 moves
    // the edge from 315 to 320.
    const int L = detailsLeftFor(W);
    int T = 0;
    if (in.DetailsTableTop > 0 && in.DetailsTableTop <= H) {
        T = in.DetailsTableTop;
    } else {
        // A stored top outside 1 to H gives way to the share: a height of 503 at 0.4 gives 201.
        T = wholePart(H * in.DetailsHeight);
    }
    result.detailsLeft = L;
    result.detailsTop = T;
    const int P = L - LeftSplitterWidth;
    // The bottom bar keeps its place at the window's bottom even when a stored
    // top edge lies below it.
    const int B = std::max(0, H - BottomBarHeight);

    const QRect details = box(L, T, W - L, H - T - BottomBarHeight);
    out.insert(QStringLiteral("DetailsTable"), details);

    const int listsTop = TopStripHeight;
    // Ends 9 pixels above the details table, leaving room for the middle splitter. With T at 201
    // the height is 201 - 74 - 5 = 122, from 70 to 192.
    const QRect category = box(details.left(), listsTop, nearest(details.width() * 0.5), T - (listsTop + 4) - 5);
    out.insert(QStringLiteral("CategoryTable"), category);
    // The lists overlap by one pixel, and the title list takes what remains, so rounding leaves no
    // gap. A details table at 315 and 477 wide gives a category list of 239 and a title list from
    // 553 to 792. Edges are summed from left and width because QRect::right() is one pixel less.
    const int titleLeft = category.left() + category.width() - 1;
    const QRect title = box(titleLeft, category.top(), details.left() + details.width() - titleLeft, category.height());
    out.insert(QStringLiteral("TitleTable"), title);

    // The preview's header, placed from the preview's right edge leftwards.
    const int previewRight = previewFillsWindow ? W : P;
    // This label is the fixed corner that the header rows and icons are placed from.
    QRect label1 = in.control(QStringLiteral("StaticText1"));
    label1.moveTo(10, 8);
    out.insert(QStringLiteral("StaticText1"), label1);

    // Adds up the widths of the visible icons, which the category field must leave free.
    int icons = 0;
    const QRect flagBefore = in.control(QStringLiteral("theFlaggedCanvas"));
    const QRect lockBefore = in.control(QStringLiteral("theEncryptedCanvas"));
    if (in.flaggedIconVisible) {
        icons += flagBefore.width();
        // Icons line up leftwards with 2-pixel gaps. For a right edge of 305 the 12-pixel flag
        // stands at 291 and the 9-pixel lock at 280.
        const QRect flag = flagBefore.translated(previewRight - (flagBefore.width() + 2) - flagBefore.left(),
                                                 label1.top() + 2 - flagBefore.top());
        out.insert(QStringLiteral("theFlaggedCanvas"), flag);
        if (in.encryptedIconVisible) {
            const QRect lock = lockBefore.translated(flag.left() - (lockBefore.width() + 2) - lockBefore.left(),
                                                     label1.top() + 2 - lockBefore.top());
            out.insert(QStringLiteral("theEncryptedCanvas"), lock);
            // The caution mark is placed only when flag and lock both show; otherwise it is absent
            // from the result.
            QRect caution = in.control(QStringLiteral("LockCautionCanvas"));
            caution.moveTo(lock.left() - (caution.width() + 2), lock.top());
            out.insert(QStringLiteral("LockCautionCanvas"), caution);
        }
    } else if (in.encryptedIconVisible) {
        // Without a flag the lock takes the outermost spot.
        QRect lock = lockBefore;
        lock.moveTo(previewRight - (lockBefore.width() + 2), label1.top() + 2);
        out.insert(QStringLiteral("theEncryptedCanvas"), lock);
    }
    // Counted apart from the placing, so the lock's width is added once whichever branch placed
    // it.
    if (in.encryptedIconVisible) {
        icons += lockBefore.width();
    }

    // Header rows: places in the full layout only, the fields' widths always.
    QRect categoryField = in.control(QStringLiteral("theCategoryDisplay"));
    QRect label2 = in.control(QStringLiteral("StaticText2"));
    QRect titleField = in.control(QStringLiteral("theTitleDisplay"));
    QRect createdLabel = in.control(QStringLiteral("theCreatedLabel"));
    QRect createdField = in.control(QStringLiteral("theCreatedDisplay"));
    QRect label3 = in.control(QStringLiteral("StaticText3"));
    QRect status0 = in.control(QStringLiteral("theStatus0"));
    QRect status1 = in.control(QStringLiteral("theStatus1"));
    QRect status2 = in.control(QStringLiteral("theStatus2"));
    if (fullLayout) {
        // Each row hangs on the one above, so these moves must keep their order. With 20-pixel
        // labels the label tops are 8, 30, 52 and 74.
        categoryField.moveTo(label1.left() + label1.width() + 3, label1.top() + 2);
        label2.moveTo(label1.left(), label1.top() + label1.height() + 2);
        titleField.moveTo(categoryField.left(), label2.top() + 1);
        createdLabel.moveTo(label1.left(), label2.top() + label2.height() + 2);
        createdField.moveTo(titleField.left(), createdLabel.top());
        label3.moveTo(label2.left(), createdLabel.top() + createdLabel.height() + 2);
        status0.moveTo(categoryField.left(), label3.top() + 1);
        status1.moveTo(status0.left() + status0.width(), label3.top() + 1);
        status2.moveTo(status1.left() + status1.width() + 3, label3.top() + 1);
        out.insert(QStringLiteral("StaticText2"), label2);
        out.insert(QStringLiteral("theCreatedLabel"), createdLabel);
        out.insert(QStringLiteral("StaticText3"), label3);
        out.insert(QStringLiteral("theStatus0"), status0);
        out.insert(QStringLiteral("theStatus1"), status1);
        out.insert(QStringLiteral("theStatus2"), status2);
    }
    // With the right edge at 305, the field at 81 and both icons, the width is 305 - 81 - (21 +
    // 30) = 173. The title and created fields below copy this width.
    categoryField = withWidth(categoryField, previewRight - categoryField.left() - (icons + 30));
    out.insert(QStringLiteral("theCategoryDisplay"), categoryField);
    out.insert(QStringLiteral("theTitleDisplay"), withWidth(titleField, categoryField.width()));
    out.insert(QStringLiteral("theCreatedDisplay"), withWidth(createdField, categoryField.width()));

    // Splitters.
    const int listsBottom = category.top() + category.height();
    // Fills the gap between lists and details, 192 to 201 in the example above. If T lies above
    // the lists' bottom, the height is held at zero.
    out.insert(QStringLiteral("MiddleThumbCanvas"), box(details.left(), listsBottom, details.width(), T - listsBottom));
    int splitterLeft = splitterBefore.left();
    // While the browser is hidden the splitter is hidden too and keeps its place.
    if (fullLayout && !browserHidden) {
        // Reached only in the full layout; in a drag splitterLeft keeps the incoming place, which
        // the preview's background uses below.
        splitterLeft = P;
        out.insert(QStringLiteral("LeftThumbCanvas"), box(P, 0, details.left() - P, B));
    }

    // Frame.
    QRect bottomBar = in.control(QStringLiteral("BottomBar"));
    if (fullLayout) {
        // The bar takes all that lies below B, so a window lower than 24 pixels is all bar.
        bottomBar = box(0, B, W, H - B);
        out.insert(QStringLiteral("BottomBar"), bottomBar);
    }
    out.insert(QStringLiteral("LoadBar"), LoadBarGeometry::place(W, bottomBar));
    out.insert(QStringLiteral("TopControls"), box(details.left(), 0, details.width(), TopStripHeight));
    // Follows the splitter as it stands, whereas previewRight follows the details table's edge;
    // the two can differ during a drag.
    const int previewBackRight = previewFillsWindow ? W : splitterLeft;
    out.insert(QStringLiteral("BackBoxForMac"), box(0, 0, previewBackRight, H));

    // Sections: left 0 and the preview's width; their tops and heights are the
    // restack's, except AttCanvas's top under the header.
    const QRect att = in.control(QStringLiteral("AttCanvas"));
    // Hangs 5 pixels below the status row's label, at 74 + 20 + 5 = 99 in the full layout. A drag
    // uses the label's incoming place.
    out.insert(QStringLiteral("AttCanvas"), box(0, label3.top() + label3.height() + 5, previewRight, att.height()));
    const QRect attNotes = in.control(QStringLiteral("KnobCanvasAttNotes"));
    out.insert(QStringLiteral("KnobCanvasAttNotes"), box(0, attNotes.top(), previewRight, 8));
    const QRect todo = in.control(QStringLiteral("TodoCanvas"));
    const QRect todoPlaced = box(0, todo.top(), previewRight, todo.height());
    out.insert(QStringLiteral("TodoCanvas"), todoPlaced);
    const QRect notesToDo = in.control(QStringLiteral("KnobCanvasNotesToDo"));
    out.insert(QStringLiteral("KnobCanvasNotesToDo"), box(0, notesToDo.top(), previewRight, 8));
    const QRect notes = in.control(QStringLiteral("NotesCanvas"));
    out.insert(QStringLiteral("NotesCanvas"), box(0, notes.top(), previewRight, notes.height()));
    const QRect elements = in.control(QStringLiteral("KnobCanvasToDoElements"));
    out.insert(QStringLiteral("KnobCanvasToDoElements"), box(0, elements.top(), previewRight, elements.height()));
    // ToDoView lies in TodoCanvas; its window left is the canvas's plus its own.
    const QRect toDoView = in.control(QStringLiteral("ToDoView"));
    // Only the width changes, ending 4 pixels short of the preview's background: with that at 305
    // and the view at 169, 305 - 173 = 132.
    out.insert(QStringLiteral("ToDoView"),
               withWidth(toDoView, previewBackRight - (todoPlaced.left() + toDoView.left() + 4)));
    return result;
}
