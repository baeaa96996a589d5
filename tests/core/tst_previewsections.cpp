/*
 * Checks the stacked Attachments, Notes and To-Dos sections of the preview column, and the knobs
 * dragged to resize them, by plain arithmetic on rectangles. A test starts from an opened layout,
 * sends it triangle and knob events through one entry point together with the open flags and the
 * window's frame, and then compares positions. The layout remembers borders between calls, so the
 * order of events matters, while flags and frame are handed over anew each time. PreviewKnob is
 * tested on its own: it turns pointer movement into a proposed top and supplies the knob's row
 * colours.
 */
#include "core/model/NoteItem.h"
#include "core/preview/PreviewDisplayBuilder.h"
#include "core/preview/PreviewKnob.h"
#include "core/preview/PreviewSectionLayout.h"

#include <QTest>

namespace {

using Sections = PreviewSectionLayout::Sections;
using Frame = PreviewSectionLayout::Frame;

// The window's frame: the "Status:" label ends at 108, so AttCanvas starts at 113.
constexpr int s_attTop = 113;
// Recurring sums build on this: a folded header is 18 px and a knob 8 px, so folded To-Dos start
// at 679 - 18 = 661 and the knob above them at 653.
constexpr int s_bottomBar = 679;
constexpr int s_width = 360;

// The bottom bar is the one value varied by argument, standing for a window of another height.
// Auto-fit and the row count keep their defaults; tests that need them change a copy.
Frame frame(int bottomBar = s_bottomBar)
{
    Frame frame;
    frame.statusLabelBottom = 108;
    frame.bottomBarTop = bottomBar;
    frame.columnWidth = s_width;
    frame.attRowHeight = 16;
    return frame;
}

// The layout as the window's Open event leaves it: Attachments folded, Notes
// open, To-Dos folded.
PreviewSectionLayout opened()
{
    PreviewSectionLayout layout;
    const Sections start;
    // Two calls are made, a general relayout with an empty control name and then "Initialize";
    // tests that need a special frame repeat the same pair themselves.
    layout.HandlePreviewPaneControls(QString(), false, 0, start, frame());
    layout.HandlePreviewPaneControls(QStringLiteral("Initialize"), false, 0, start, frame());
    return layout;
}

// A triangle's Action after its Value changed.
void toggle(PreviewSectionLayout& layout, Sections& sections, const QString& triangle, const Frame& given = frame())
{
    // A name other than the first two falls through to To-Dos, so a misspelt triangle would flip
    // that section without any error.
    bool* value = triangle == QLatin1String("AttDisclosure") ? &sections.attachments
        : triangle == QLatin1String("NotesDisclosure")       ? &sections.notes
                                                             : &sections.toDos;
    *value = !*value;
    // The flag is flipped before the call, so the passed value and the sections agree, as they do
    // when a control reports its new state.
    layout.HandlePreviewPaneControls(triangle, *value, 0, sections, given);
}

void drag(
    PreviewSectionLayout& layout, const QString& knob, int top, const Sections& sections, const Frame& given = frame())
{
    // Hands the proposed top straight to the layout, without the pointer limits of PreviewKnob.
    // Whether it is accepted shows in the remembered border.
    layout.HandlePreviewPaneControls(knob, false, top, sections, given);
}

// The column rules that hold after every call.
void checkStack(const PreviewSectionLayout& layout, const Sections& sections, int bottomBar = s_bottomBar)
{
    // Top plus height is the first row below a rectangle, whereas QRect::bottom() is one less;
    // that is why other checks add 1 to bottom(). A failed comparison in this helper marks the
    // test as failed but returns only from the helper.
    QCOMPARE(layout.AttCanvas().top() + layout.AttCanvas().height(), layout.KnobCanvasAttNotes().top());
    QCOMPARE(layout.NotesCanvas().top(), layout.KnobCanvasAttNotes().top() + 8);
    QCOMPARE(layout.TodoCanvas().top(), layout.KnobCanvasNotesToDo().top() + 8);
    // Hidden knobs are still positioned, so the edge checks above hold for folded sections too;
    // visibility is a separate rule. The lower knob needs both of its neighbours open.
    QCOMPARE(layout.isKnobCanvasAttNotesVisible(), sections.attachments);
    QCOMPARE(layout.isKnobCanvasNotesToDoVisible(), sections.notes && sections.toDos);
    if (sections.toDos) {
        // Where a height was held at zero, the ends no longer meet.
        if (layout.TodoCanvas().height() > 0) {
            QCOMPARE(layout.TodoCanvas().bottom() + 1, bottomBar);
        }
        QCOMPARE(layout.ToDoListBox().top() + layout.ToDoListBox().height(), layout.KnobCanvasToDoElements().top());
        QCOMPARE(layout.ToDoDisplayField().top(), layout.KnobCanvasToDoElements().top() + 8);
        if (layout.ToDoDisplayField().height() > 0) {
            QCOMPARE(layout.ToDoDisplayField().top() + layout.ToDoDisplayField().height(),
                     layout.TodoCanvas().top() + layout.TodoCanvas().height());
        }
    } else {
        // Folded To-Dos shrink to the 18 px header. No position is checked here, since the header
        // lies on the bar in some states and directly under the folded Notes in others.
        QCOMPARE(layout.TodoCanvas().height(), 18);
    }
    for (const QRect& rect : { layout.AttCanvas(),
                               layout.NotesCanvas(),
                               layout.TodoCanvas(),
                               layout.AttListBox(),
                               layout.theNotes(),
                               layout.ToDoListBox(),
                               layout.ToDoDisplayField() }) {
        QVERIFY2(rect.height() >= 0, "a height below zero reached the controls");
        QCOMPARE(rect.width(), s_width);
    }
}

} // namespace

class TestPreviewSections : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstLayout();
    void firstOpeningOfAttachments();
    void attNotesKnob_data();
    void attNotesKnob();
    void foldedToDosLieOnTheBar();
    void allFolded();
    void autoFitFollowsTheList();
    void noteWithoutAttachmentsFoldsUnderAutoFit();
    void openingToDosOverFoldedNotesResetsAttachments();
    void openingToDosAndNotesSplitInHalves();
    void toDosOpenWholeInASmallWindow_data();
    void toDosOpenWholeInASmallWindow();
    void notesToDoKnob_data();
    void notesToDoKnob();
    void toDoKnobMovesWithItsCanvas();
    void heightsBelowZeroHeldAtZero();
    void knobDrag_data();
    void knobDrag();
    void toDoKnobBounds_data();
    void toDoKnobBounds();
    void knobRows_data();
    void knobRows();
};

void TestPreviewSections::firstLayout()
{
    const PreviewSectionLayout layout = opened();
    QCOMPARE(layout.AttCanvas(), QRect(0, s_attTop, s_width, 18));
    QCOMPARE(layout.AttDisclosure().top(), s_attTop);
    QCOMPARE(layout.NotesCanvas().top(), s_attTop + 26);
    // Notes run from 113 + 18 + 8 = 139 to the knob at 679 - 18 - 8 = 653, which gives them 514
    // px.
    QCOMPARE(layout.KnobCanvasNotesToDo().top(), s_bottomBar - 26);
    QCOMPARE(layout.NotesCanvas().bottom() + 1, s_bottomBar - 26);
    QCOMPARE(layout.TodoCanvas(), QRect(0, s_bottomBar - 18, s_width, 18));
    QVERIFY(!layout.isAttListVisible());
    QVERIFY(layout.isNotesTextVisible());
    QVERIFY(!layout.areToDoControlsVisible());
    // Zero means that no border has been remembered yet; the first opening of Attachments replaces
    // it.
    QCOMPARE(layout.att_notes_div_loc(), 0);
    checkStack(layout, Sections());
}

void TestPreviewSections::firstOpeningOfAttachments()
{
    PreviewSectionLayout layout = opened();
    Sections sections;
    toggle(layout, sections, QStringLiteral("AttDisclosure"));
    // With no remembered border, the section opens at 100 px: the border lies at 213, and the list
    // fills the 80 px below the first 20.
    QCOMPARE(layout.KnobCanvasAttNotes().top(), s_attTop + 100);
    QCOMPARE(layout.AttCanvas().height(), 100);
    QCOMPARE(layout.AttListBox(), QRect(0, s_attTop + 20, s_width, 80));
    QCOMPARE(layout.att_notes_div_loc(), s_attTop + 100);
    checkStack(layout, sections);

    // Folding and reopening brings back the remembered height.
    drag(layout, QStringLiteral("KnobCanvasAttNotes"), s_attTop + 150, sections);
    // Folding must not overwrite the border. It stays at 263 while the canvas shrinks to 18, and
    // reopening gives 263 - 113 = 150 again.
    toggle(layout, sections, QStringLiteral("AttDisclosure"));
    QCOMPARE(layout.AttCanvas().height(), 18);
    toggle(layout, sections, QStringLiteral("AttDisclosure"));
    QCOMPARE(layout.AttCanvas().height(), 150);
    checkStack(layout, sections);
}

void TestPreviewSections::attNotesKnob_data()
{
    QTest::addColumn<bool>("notesOpen");
    QTest::addColumn<bool>("toDosOpen");
    QTest::addColumn<int>("bottomBar");
    QTest::addColumn<int>("proposed");
    QTest::addColumn<bool>("accepted");
    // Attachments open at AttCanvas.Top + 100 = 213 in every row.
    // clang-format off
    QTest::newRow("Top + 40 refused")                  << true  << false << s_bottomBar << s_attTop + 40  << false;
    // The new border must lie more than 40 px below the top of AttCanvas, so 153 is refused and
    // 154 accepted.
    QTest::newRow("Top + 41 accepted")                 << true  << false << s_bottomBar << s_attTop + 41  << true;
    QTest::newRow("downward, Notes roomy")             << true  << false << s_bottomBar << 400            << true;
    // Notes starts at 221; its triangle ends at 239, plus 100 is 339: the folded
    // To-Dos (bar - 18) at 339 allows, at 338 refuses.
    QTest::newRow("downward, Notes room exactly 100")  << true  << false << 357         << 250            << true;
    // Room is measured from the present border, not from the proposed one. With the bar at 357, a
    // move to 250 passes although the Notes header would then end at 276, just 63 px above the
    // To-Dos.
    QTest::newRow("downward, Notes room 1 px short")   << true  << false << 356         << 250            << false;
    // An upward move enlarges Notes, so the test for room below does not apply to it. Staying at
    // 213 does not count as upward.
    QTest::newRow("upward, Notes cramped")             << true  << false << 356         << 200            << true;
    QTest::newRow("equal to the border, cramped")      << true  << false << 356         << 213            << false;
    // Folded Notes: To-Dos starts at 247.
    QTest::newRow("Notes folded, To-Dos 200 px")       << false << true  << 447         << 300            << true;
    // Open To-Dos need 200 px for a downward move: 447 - 247 = 200 passes and 446 - 247 = 199 does
    // not. The upward row with the same 199 px passes.
    QTest::newRow("Notes folded, To-Dos 199 px")       << false << true  << 446         << 300            << false;
    QTest::newRow("Notes folded, To-Dos 199 px, upward") << false << true << 446        << 180            << true;
    QTest::newRow("Notes and To-Dos folded, room")     << false << false << s_bottomBar << 400            << true;
    // Folded To-Dos header at 213 + 8 + 18 + 8 = 247; it ends at 265, plus 4 is 269.
    QTest::newRow("Notes and To-Dos folded, bar at 270") << false << false << 270          << 230         << true;
    // Here the limit itself is refused: the bar has to lie below 269, unlike the 100 and 200 px
    // limits, which are accepted when met exactly.
    QTest::newRow("Notes and To-Dos folded, bar at 269") << false << false << 269          << 230         << false;
    // clang-format on
}

void TestPreviewSections::attNotesKnob()
{
    QFETCH(bool, notesOpen);
    QFETCH(bool, toDosOpen);
    QFETCH(int, bottomBar);
    QFETCH(int, proposed);
    QFETCH(bool, accepted);
    PreviewSectionLayout layout = opened();
    Sections sections;
    // Attachments are opened with the tall default frame, so the border starts at 213 whatever the
    // row's bar. The smaller window comes afterwards.
    toggle(layout, sections, QStringLiteral("AttDisclosure"));
    if (!notesOpen) {
        toggle(layout, sections, QStringLiteral("NotesDisclosure"));
    }
    if (toDosOpen) {
        // Opening To-Dos over folded Notes resets Attachments to 100 px, which here leaves the
        // border where it was, at 213.
        toggle(layout, sections, QStringLiteral("ToDoDisclosure"));
    }
    // A general relayout for the window's size.
    layout.HandlePreviewPaneControls(QString(), false, 0, sections, frame(bottomBar));
    // A relayout for another window size must leave the remembered border alone; the expected
    // value of a refused drag depends on it.
    QCOMPARE(layout.att_notes_div_loc(), s_attTop + 100);

    drag(layout, QStringLiteral("KnobCanvasAttNotes"), proposed, sections, frame(bottomBar));
    const int expected = accepted ? proposed : s_attTop + 100;
    QCOMPARE(layout.att_notes_div_loc(), expected);
    QCOMPARE(layout.KnobCanvasAttNotes().top(), expected);
    checkStack(layout, sections, bottomBar);
}

void TestPreviewSections::foldedToDosLieOnTheBar()
{
    PreviewSectionLayout layout = opened();
    Sections sections;
    toggle(layout, sections, QStringLiteral("ToDoDisclosure"));
    QVERIFY(layout.areToDoControlsVisible());
    toggle(layout, sections, QStringLiteral("ToDoDisclosure"));
    QCOMPARE(layout.TodoCanvas().height(), 18);
    QCOMPARE(layout.TodoCanvas().top() + 18, s_bottomBar);
    // The knob is hidden but keeps its place at 653, because the lower edge of Notes is taken from
    // it.
    QCOMPARE(layout.KnobCanvasNotesToDo().top(), s_bottomBar - 26);
    QVERIFY(!layout.isKnobCanvasNotesToDoVisible());
    QCOMPARE(layout.NotesCanvas().top() + layout.NotesCanvas().height(), s_bottomBar - 26);
    checkStack(layout, sections);
}

void TestPreviewSections::allFolded()
{
    PreviewSectionLayout layout = opened();
    Sections sections;
    // Attachments and To-Dos are opened first and folded again, so the layout already holds an
    // Attachments border of 213 that the folded headers must ignore.
    toggle(layout, sections, QStringLiteral("AttDisclosure"));
    toggle(layout, sections, QStringLiteral("ToDoDisclosure"));
    toggle(layout, sections, QStringLiteral("AttDisclosure"));
    toggle(layout, sections, QStringLiteral("NotesDisclosure"));
    toggle(layout, sections, QStringLiteral("ToDoDisclosure"));
    QCOMPARE(layout.AttDisclosure().top(), s_attTop);
    QCOMPARE(layout.NotesDisclosure().top(), s_attTop + 26);
    // Without an open section to fill the column, To-Dos leave the bar and stack under Notes. Each
    // header and its knob take 18 + 8 = 26 px, giving tops of 113, 139 and 165 and an end at 183.
    QCOMPARE(layout.ToDoDisclosure().top(), s_attTop + 52);
    QCOMPARE(layout.TodoCanvas().bottom() + 1, s_attTop + 70);
    QVERIFY(!layout.isAttListVisible() && !layout.isNotesTextVisible() && !layout.areToDoControlsVisible());
    checkStack(layout, sections);
    // A larger window leaves the room under the last header empty.
    layout.HandlePreviewPaneControls(QString(), false, 0, sections, frame(s_bottomBar + 100));
    QCOMPARE(layout.ToDoDisclosure().top(), s_attTop + 52);
}

void TestPreviewSections::autoFitFollowsTheList()
{
    PreviewSectionLayout layout = opened();
    Sections sections;
    Frame fitted = frame();
    fitted.autoFitAttachments = true;
    fitted.attRowCount = 3;
    toggle(layout, sections, QStringLiteral("AttDisclosure"), fitted);
    // Three rows give 113 + 18 + 16 * 4 = 195: the height allows for one row more than the list
    // holds.
    const int fit = s_attTop + 18 + 16 * (3 + 1);
    QCOMPARE(layout.KnobCanvasAttNotes().top(), fit);
    // A drag is taken into the border and replaced by the fitted value at once.
    drag(layout, QStringLiteral("KnobCanvasAttNotes"), fit + 60, sections, fitted);
    QCOMPARE(layout.KnobCanvasAttNotes().top(), fit);
    QCOMPARE(layout.att_notes_div_loc(), fit);
    checkStack(layout, sections);
}

void TestPreviewSections::noteWithoutAttachmentsFoldsUnderAutoFit()
{
    PreviewSectionLayout layout = opened();
    Sections sections;
    Frame fitted = frame();
    fitted.autoFitAttachments = true;
    fitted.attRowCount = 2;
    toggle(layout, sections, QStringLiteral("AttDisclosure"), fitted);
    QVERIFY(layout.isAttListVisible());

    NoteItem note;
    note.Path = QStringLiteral(":Work:Empty:Empty.Quillmo");
    PreviewDisplayBuilder::Context context;
    context.autoFitAttachments = true;
    const auto result = PreviewDisplayBuilder::build(note, PreviewDisplayBuilder::Fields::AsRead, context);
    // Has to hold before result.record is dereferenced.
    QVERIFY(result.ok());
    // An optional that holds false asks for the section to be folded; it is not the same as an
    // empty optional, which carries no value.
    QCOMPARE(result.record->attachmentsOpen, std::optional<bool>(false));

    // The widget sets the triangle's Value, whose Action lays the sections out.
    sections.attachments = *result.record->attachmentsOpen;
    fitted.attRowCount = 0;
    // The flag was set from the record, so toggle() is not used, as it would flip it open again.
    // With no rows, an open section would be fitted to 18 + 16 * 1 = 34 px, so a height of 18
    // shows that folding wins.
    layout.HandlePreviewPaneControls(QStringLiteral("AttDisclosure"), false, 0, sections, fitted);
    QCOMPARE(layout.AttCanvas().height(), 18);
    QVERIFY(!layout.isAttListVisible());
    QCOMPARE(layout.NotesCanvas().top(), s_attTop + 26);
    checkStack(layout, sections);
}

void TestPreviewSections::openingToDosOverFoldedNotesResetsAttachments()
{
    PreviewSectionLayout layout = opened();
    Sections sections;
    toggle(layout, sections, QStringLiteral("AttDisclosure"));
    toggle(layout, sections, QStringLiteral("NotesDisclosure"));
    drag(layout, QStringLiteral("KnobCanvasAttNotes"), 400, sections);
    QCOMPARE(layout.KnobCanvasAttNotes().top(), 400);
    // To-Dos lies 34 px below the border (folded Notes 18 and two knobs).
    QCOMPARE(layout.TodoCanvas().top(), 434);
    toggle(layout, sections, QStringLiteral("ToDoDisclosure"));
    // The reset puts the border back at 213 and To-Dos at 247, which leaves them 679 - 247 = 432
    // px instead of the 679 - 434 = 245 they would have had.
    QCOMPARE(layout.AttCanvas().height(), 100);
    checkStack(layout, sections);
}

void TestPreviewSections::openingToDosAndNotesSplitInHalves()
{
    PreviewSectionLayout layout = opened();
    Sections sections;
    const QRect notes = layout.NotesCanvas();
    toggle(layout, sections, QStringLiteral("ToDoDisclosure"));
    // Notes cover 139 to 653, so the knob goes to 139 + 514 / 2 = 396 and To-Dos start 8 px lower,
    // at 404.
    QCOMPARE(layout.KnobCanvasNotesToDo().top(), notes.top() + notes.height() / 2);
    QCOMPARE(layout.notes_todo_div_loc(), notes.top() + notes.height() / 2);
    checkStack(layout, sections);

    toggle(layout, sections, QStringLiteral("NotesDisclosure"));
    // With Notes folded, To-Dos start at 139 + 26 = 165 and are 514 px tall. Reopening Notes
    // halves that room, so the rectangle must be read before the second toggle.
    const QRect toDos = layout.TodoCanvas();
    toggle(layout, sections, QStringLiteral("NotesDisclosure"));
    const int middle = toDos.top() + toDos.height() / 2;
    QCOMPARE(layout.KnobCanvasNotesToDo().top(), middle);
    // A refused step leaves the knob where the opening put it: with the to-do
    // knob low in its canvas, To-Dos cannot shrink.
    drag(layout, QStringLiteral("KnobCanvasToDoElements"), s_bottomBar - 40, sections);
    drag(layout, QStringLiteral("KnobCanvasNotesToDo"), middle + 50, sections);
    QCOMPARE(layout.KnobCanvasNotesToDo().top(), middle);
    checkStack(layout, sections);
}

void TestPreviewSections::toDosOpenWholeInASmallWindow_data()
{
    QTest::addColumn<int>("statusBottom");
    QTest::addColumn<int>("bottomBar");
    QTest::addColumn<bool>("halves");
    // The first-run window's column, as it lays itself out at 1280 x 800.
    QTest::newRow("the first-run window") << 94 << 456 << false;
    // Halving would put the knob at 139 + 355 / 2 = 316 and To-Dos at 324, 196 px tall. A to-do
    // knob 133 px down and 8 px high would leave 55 px for the details, below the 83 demanded, so
    // the split has to move up.
    QTest::newRow("a little taller") << 108 << 520 << false;
    QTest::newRow("room enough") << 108 << s_bottomBar << true;
}

// Opened in a short column, To-Dos takes from Notes what it needs and its
// list gives up rows, so that the details of the chosen to-do show whole
// above the bottom bar; Notes keeps room for a few lines of text.
void TestPreviewSections::toDosOpenWholeInASmallWindow()
{
    QFETCH(int, statusBottom);
    QFETCH(int, bottomBar);
    QFETCH(bool, halves);
    Frame column = frame(bottomBar);
    column.statusLabelBottom = statusBottom;
    PreviewSectionLayout layout;
    Sections sections;
    layout.HandlePreviewPaneControls(QString(), false, 0, sections, column);
    layout.HandlePreviewPaneControls(QStringLiteral("Initialize"), false, 0, sections, column);
    // Read before the opening, because the halfway point is computed from the Notes canvas as it
    // was then.
    const QRect notes = layout.NotesCanvas();
    toggle(layout, sections, QStringLiteral("ToDoDisclosure"), column);
    checkStack(layout, sections, bottomBar);
    QVERIFY2(layout.ToDoDisplayField().height() >= 83, qPrintable(QString::number(layout.ToDoDisplayField().height())));
    QVERIFY(layout.ToDoListBox().height() >= 30);
    QVERIFY(layout.theNotes().height() >= 100);
    // Compares two truths: the tall column has to keep the plain half split, and the short ones
    // have to depart from it.
    QCOMPARE(layout.KnobCanvasNotesToDo().top() == notes.top() + notes.height() / 2, halves);
}

void TestPreviewSections::notesToDoKnob_data()
{
    QTest::addColumn<int>("notesHeight"); // set by an accepted step first
    QTest::addColumn<int>("step"); // from that border
    QTest::addColumn<bool>("accepted");
    // clang-format off
    QTest::newRow("10 px Notes, upward refused")    << 10 << -1 << false;
    QTest::newRow("10 px Notes, downward accepted") << 10 << 1  << true;
    QTest::newRow("11 px Notes, upward accepted")   << 11 << -1 << true;
    QTest::newRow("11 px Notes, downward accepted") << 11 << 1  << true;
    QTest::newRow("11 px Notes, same place")        << 11 << 0  << true;
    // Staying in place is judged like an upward step, which makes 10 px fail here as well.
    QTest::newRow("10 px Notes, same place")        << 10 << 0  << false;
    // clang-format on
}

void TestPreviewSections::notesToDoKnob()
{
    QFETCH(int, notesHeight);
    QFETCH(int, step);
    QFETCH(bool, accepted);
    PreviewSectionLayout layout = opened();
    Sections sections;
    toggle(layout, sections, QStringLiteral("ToDoDisclosure"));
    const int notesTop = layout.NotesCanvas().top();
    drag(layout, QStringLiteral("KnobCanvasNotesToDo"), notesTop + 100, sections);
    // One jump from 100 px down to 10 px is allowed, since the limit looks at the height before
    // the move and not at the one it produces.
    drag(layout, QStringLiteral("KnobCanvasNotesToDo"), notesTop + notesHeight, sections);
    QCOMPARE(layout.NotesCanvas().height(), notesHeight);
    const int border = notesTop + notesHeight;
    drag(layout, QStringLiteral("KnobCanvasNotesToDo"), border + step, sections);
    QCOMPARE(layout.notes_todo_div_loc(), accepted ? border + step : border);
    QCOMPARE(layout.KnobCanvasNotesToDo().top(), layout.notes_todo_div_loc());
    checkStack(layout, sections);
}

void TestPreviewSections::toDoKnobMovesWithItsCanvas()
{
    PreviewSectionLayout layout = opened();
    Sections sections;
    toggle(layout, sections, QStringLiteral("ToDoDisclosure"));
    const int offset = layout.KnobCanvasToDoElements().top() - layout.TodoCanvas().top();
    // To-Dos start at 404 here and are 275 px tall, so the details get 275 - 133 - 8 = 134 px.
    QCOMPARE(offset, 133);
    const int detail = layout.ToDoDisplayField().height();
    drag(layout, QStringLiteral("KnobCanvasNotesToDo"), layout.KnobCanvasNotesToDo().top() + 30, sections);
    QCOMPARE(layout.KnobCanvasToDoElements().top() - layout.TodoCanvas().top(), offset);
    // The list keeps its height and the details pay for the whole move: 134 - 30 = 104.
    QCOMPARE(layout.ToDoDisplayField().height(), detail - 30);

    // Only its own drag sets it; the lower side then measures it against the bar.
    const int bottomRoom = s_bottomBar - 50;
    // The limit is 679 - 50 = 629. With the to-do knob at 630, To-Dos may not shrink, so the
    // border refuses to go down by even 1 px; with the knob at 628 it may.
    drag(layout, QStringLiteral("KnobCanvasToDoElements"), bottomRoom + 1, sections);
    QCOMPARE(layout.KnobCanvasToDoElements().top(), bottomRoom + 1);
    const int border = layout.notes_todo_div_loc();
    drag(layout, QStringLiteral("KnobCanvasNotesToDo"), border + 1, sections);
    QCOMPARE(layout.notes_todo_div_loc(), border);
    drag(layout, QStringLiteral("KnobCanvasToDoElements"), bottomRoom - 1, sections);
    drag(layout, QStringLiteral("KnobCanvasNotesToDo"), border + 1, sections);
    QCOMPARE(layout.notes_todo_div_loc(), border + 1);
    checkStack(layout, sections);
}

void TestPreviewSections::heightsBelowZeroHeldAtZero()
{
    PreviewSectionLayout layout = opened();
    Sections sections;
    toggle(layout, sections, QStringLiteral("AttDisclosure"));
    drag(layout, QStringLiteral("KnobCanvasAttNotes"), 600, sections);
    QCOMPARE(layout.att_notes_div_loc(), 600);
    // The window made smaller: the remembered border now lies below the next knob.
    const int bottomBar = 400;
    layout.HandlePreviewPaneControls(QString(), false, 0, sections, frame(bottomBar));
    // Notes would start at 600 + 8 = 608 while the knob below lies at 400 - 26 = 374, a height of
    // -234 that has to be held at zero.
    QCOMPARE(layout.NotesCanvas().height(), 0);
    QCOMPARE(layout.theNotes().height(), 0);
    toggle(layout, sections, QStringLiteral("ToDoDisclosure"), frame(bottomBar));
    checkStack(layout, sections, bottomBar);
    // checkStack skips the comparison with the bar at zero height, so the zero itself is asserted
    // here.
    QCOMPARE(layout.TodoCanvas().height(), 0);
}

void TestPreviewSections::knobDrag_data()
{
    QTest::addColumn<int>("knobTop");
    QTest::addColumn<int>("pressY");
    QTest::addColumn<int>("eventY");
    QTest::addColumn<int>("proposed"); // -1: no call
    // clang-format off
    QTest::newRow("pressed at 3, dragged to 250")  << 200 << 3 << 50  << 247;
    // Pointer row 0 gives no proposal, while a press on row 0 is valid, as the next row shows with
    // 200 + 7 - 0 = 207.
    QTest::newRow("pointer on the top row")        << 200 << 3 << 0   << -1;
    QTest::newRow("grabbed at the top row, moved") << 200 << 0 << 7   << 207;
    QTest::newRow("upward")                        << 200 << 5 << -40 << 155;
    QTest::newRow("same place repeats the call")   << 247 << 3 << 3   << 247;
    // clang-format on
}

void TestPreviewSections::knobDrag()
{
    QFETCH(int, knobTop);
    QFETCH(int, pressY);
    QFETCH(int, eventY);
    QFETCH(int, proposed);
    QCOMPARE(PreviewKnob::proposedTop(knobTop, eventY, pressY).value_or(-1), proposed);
}

void TestPreviewSections::toDoKnobBounds_data()
{
    QTest::addColumn<int>("pointerY");
    QTest::addColumn<bool>("calls");
    // TodoCanvas at 444, 235 tall.
    // clang-format off
    QTest::newRow("544") << 544 << false;
    QTest::newRow("545") << 545 << true;
    QTest::newRow("600") << 600 << true;
    QTest::newRow("628") << 628 << true;
    QTest::newRow("629") << 629 << false;
    // clang-format on
}

void TestPreviewSections::toDoKnobBounds()
{
    QFETCH(int, pointerY);
    QFETCH(bool, calls);
    const int knobTop = 577;
    const PreviewKnob::ToDoBounds bounds { 444, 235 };
    // The rows give the pointer in column coordinates, but proposedTop expects it relative to the
    // knob, hence the subtraction. The bounds apply to the pointer and not to the resulting top:
    // 545 passes although the knob's top becomes 543.
    const std::optional<int> top = PreviewKnob::proposedTop(knobTop, pointerY - knobTop, 2, bounds);
    QCOMPARE(top.has_value(), calls);
    if (calls) {
        QCOMPARE(*top, pointerY - 2);
    }
}

void TestPreviewSections::knobRows_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<QStringList>("rows"); // "" for the background
    QTest::addColumn<QPoint>("grip");
    // clang-format off
    QTest::newRow("8 px") << 8 << QStringList { "#8c8c8c", "", "#fcfcfc", "#f5f5f5", "#eeeeee", "#e7e7e7", "#e0e0e0", "#555555" } << QPoint(174, 2);
    QTest::newRow("6 px") << 6 << QStringList { "#8c8c8c", "", "#fcfcfc", "#f2f2f2", "#e8e8e8", "#555555" } << QPoint(174, 1);
    QTest::newRow("2 px") << 2 << QStringList { "#8c8c8c", "#555555" } << QPoint(174, -1);
    QTest::newRow("none") << 0 << QStringList() << QPoint(174, -2);
    // clang-format on
}

void TestPreviewSections::knobRows()
{
    QFETCH(int, height);
    QFETCH(QStringList, rows);
    QFETCH(QPoint, grip);
    QStringList painted;
    for (const std::optional<QColor>& color : PreviewKnob::rowColors(height)) {
        // An empty optional is a row left to the background; it becomes an empty string, so that
        // it still takes its place in the comparison.
        painted.append(color ? color->name() : QString());
    }
    QCOMPARE(painted, rows);
    QCOMPARE(PreviewKnob::gripTopLeft(QSize(s_width, height)), grip);

    // A knob taller than the grey range still paints a finite gradient.
    const QList<std::optional<QColor>> tall = PreviewKnob::rowColors(100);
    QCOMPARE(tall.size(), 100);
    // The closing row keeps the dark edge colour, #555555, however tall the knob is drawn here.
    QCOMPARE(tall.last(), std::optional<QColor>(QColor(85, 85, 85)));
}

// A QCoreApplication is enough, because these tests handle rectangles and colours as plain values
// and create no widgets.
QTEST_GUILESS_MAIN(TestPreviewSections)
#include "tst_previewsections.moc"
