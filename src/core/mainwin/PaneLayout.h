#pragma once

#include <QHash>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

struct AppSettings;

// What one run of the main window's pane layout reads.
struct PaneLayoutInput
{
    int mode = 0; // PaneLayout::FullLayout or PaneLayout::DragLayout
    QSize window; // the window's content size before the run
    // The available geometry of the window's screen. The minimum width never
    // exceeds its width; an empty rectangle sets no such limit.
    QRect availableScreen;

    // The geometry settings, as App holds them.
    double NoteWidth = 0.4;
    double DetailsHeight = 0.4;
    int DetailsTableLeft = 0;
    int DetailsTableTop = 0;
    bool HiddenPreview = false;

    // The controls' geometry before the run, by control name, in window
    // coordinates (ToDoView and KnobCanvasToDoElements in TodoCanvas's). A
    // control left out counts as standing at its design place.
    QHash<QString, QRect> controls;
    // The window's first run: the splitter still stands at its design place,
    // so the minimum width follows the place this run gives it instead.
    bool firstRun = false;
    bool categoryTableVisible = true;
    bool flaggedIconVisible = false; // theFlaggedCanvas
    bool encryptedIconVisible = false; // theEncryptedCanvas

    // The five settings above, copied from the application's settings.
    void takeSettings(const AppSettings& settings);
    QRect control(const QString& name) const;
};

// What one run sets.
struct PaneLayoutResult
{
    int windowWidth = 0; // widened to the minimum width where needed
    int minimumWidth = 0;
    // Set when CategoryTable, TitleTable, DetailsTable and TopControls must
    // all be shown (true) or hidden (false); empty when they stay as they are.
    std::optional<bool> browserVisible;
    // The details table's left and top edges this run used.
    int detailsLeft = 0;
    int detailsTop = 0;
    // Every control whose geometry the run sets, by name, in the coordinates
    // of PaneLayoutInput::controls. Controls the run leaves alone are absent.
    // No width or height is below zero.
    QHash<QString, QRect> geometry;
};

// The main window's geometry engine: from the window's size, the geometry
// settings and the controls' current places it computes every pane, splitter,
// header control and section canvas. It keeps nothing between runs. The
// window runs it on every resize step, on the release of the left splitter
// and after the sides are hidden or shown (FullLayout), and on every step of a
// left-splitter drag (DragLayout); then it applies the result and restacks the
// preview's sections between AttCanvas's top and the bottom bar.
class PaneLayout
{
public:
    // The full layout.
    static constexpr int FullLayout = 0;
    // The same, but the left splitter, the bottom bar and the preview's header
    // rows stay where they are (the drag has just moved the splitter).
    static constexpr int DragLayout = 1;

    static constexpr int BrowserMinimum = 500;
    static constexpr int ShareInset = 5;
    static constexpr int BottomBarHeight = 24;
    static constexpr int TopStripHeight = 70;
    static constexpr int LeftSplitterWidth = 10;

    static PaneLayoutResult compute(const PaneLayoutInput& input);

    // The four controls of the browser, whose visibility follows NoteWidth.
    static QStringList browserControls();
    // Every control whose geometry a run reads or may set.
    static QStringList layoutControls();
};
