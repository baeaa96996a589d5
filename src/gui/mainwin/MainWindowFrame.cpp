/*
 * Opens the main window, lays out its panes and handles the splitter drags. The constructor
 * prepares the grips and the top strip, and Event_Open() does the rest once; resizes that come
 * earlier are ignored. For a layout, layoutInput() measures the controls by name, PaneLayout
 * computes new rectangles and ResizeWindowItems() applies them. Drags go through SplitterDrag
 * instead, whose result is stored in the app's settings, where the next layout finds it.
 * PreviewHiding is given this object to work on the window through.
 */
#include "gui/mainwin/MainWindowFrame.h"

#include "core/app/ScopedFlag.h"
#include "core/app/WindowThemeObject.h"
#include "core/files/FileOps.h"
#include "core/mainwin/PaneLayout.h"
#include "core/mainwin/PreviewHiding.h"
#include "core/mainwin/SplitterDrag.h"
#include "core/mainwin/WindowPlacement.h"
#include "core/storage/AtomicFile.h"
#include "core/storage/NoteStore.h"
#include "core/storage/TempFolder.h"
#include "gui/app/App.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowAddressBook.h"
#include "gui/mainwin/MainWindowBookmarks.h"
#include "gui/mainwin/MainWindowControls.h"
#include "gui/mainwin/MainWindowLoading.h"
#include "gui/mainwin/PreviewPane.h"
#include "gui/menus/MenuBar1.h"
#include "gui/text/SpellCheckEditField.h"
#include "gui/ui/ScreenPlacement.h"
#include "gui/ui/controls/KnobCanvasObject.h"
#include "gui/ui/controls/QuillmarControls.h"
#include "gui/ui/dialogs/LogWindow.h"
#include "gui/ui/dialogs/ProgressBarWindow.h"
#include "gui/windows/ControlEventFilter.h"

#include <QAction>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QTreeView>

#include <utility>

// The controls are taken from the window here, so they must be built before the frame is.
MainWindowFrame::MainWindowFrame(MainWindow& window, App& app, ControlEventFilter& events)
    : m_window(window)
    , m_controls(window.controls())
    , m_app(app)
    , m_hiding(std::make_unique<PreviewHiding>(app, *this))
{
    wireGrips(events);
    prepareTopStrip();
}

void MainWindowFrame::prepareTopStrip()
{
    QuillmarControls* strip = m_controls.TopControls;
    if (const WindowThemeObject* theme = WindowThemeObject::GetTheme(std::as_const(m_app), QString())) {
        strip->setTheme(*theme);
    }
    // Lets the strip raise the window's KillChangeEvent, the same flag Event_Open() holds while it
    // sets the first status.
    strip->setChangeEventGuard([this](bool on) { m_window.KillChangeEvent = on; });
    // The history's arrows wait for something to go back to.
    for (const auto element : { QuillmarControls::Element::Back, QuillmarControls::Element::Fwd }) {
        strip->setElementEnabled(element, false);
    }
}

// Only -1 switches the slider off; 0, 1 and other values switch it on.
void MainWindowFrame::ToggleStatusSlider(int state)
{
    m_controls.TopControls->SetStatusSliderState(state != -1);
}

MainWindowFrame::~MainWindowFrame() = default;

void MainWindowFrame::BackBoxForMac_Open()
{
    // An empty name is the current theme, or the standard one when none is set.
    const WindowThemeObject* theme = WindowThemeObject::GetTheme(std::as_const(m_app), QString());
    if (!theme) {
        return; // no themes at all: the box keeps its white
    }
    QPalette palette = m_controls.BackBoxForMac->palette();
    palette.setColor(QPalette::Window, theme->WindowBackColor);
    m_controls.BackBoxForMac->setPalette(palette);
}

// Meant to run once, as it makes new progress and log windows each time. The order counts: the
// place is restored and the preview hidden before the first full layout measures the controls.
void MainWindowFrame::Event_Open()
{
    MainWindowState& state = m_window.state();
    // From here on Event_Resized() acts, so a resize caused by restorePlace() below is laid out
    // and recorded too.
    m_opened = true;
    m_controls.BackBoxForMac->show();
    makePreviewShowOnly();
    m_window.CurrentProgressBarWindow = new ProgressBarWindow(&m_window);
    m_window.CurrentProgressBarWindow->hide();
    m_window.bookmarks()->load();
    FileOps& files = m_app.noteStore().fileOps();
    ClearTempFolder(files, m_app.QuillmarFolderPath, m_app.QuillmarDocsPath, 1, false);
    // An index file write that a crash interrupted left its temporary beside it.
    removeWriteLeftovers(files, m_app.QuillmarFolderPath);
    m_window.loading().startLoad();
    ToggleStatusSlider(1);
    PreviewHiding::settleAtOpening(m_app);
    restorePlace();
    if (m_app.HiddenPreview) {
        HidePreview(true);
    }
    ResizeWindowItems(PaneLayout::FullLayout);
    m_window.CurrentLogWindow = new LogWindow(&m_window);
    m_window.CurrentLogWindow->hide();
    m_window.addressBook().build();
    {
        // Raised for this block only, so that change handlers which look at the flag don't take
        // these first values for the user's choice.
        ScopedFlag guard(m_window.KillChangeEvent);
        m_controls.theStatus0->setChecked(true);
        m_controls.TopControls->SetStatus(m_app.DefaultStatus);
    }
    m_controls.theCategoryDisplay->clear();
    m_controls.theTitleDisplay->clear();
    m_controls.LockTimer->stop();
    m_controls.displayDateWhite->clear();
    m_controls.displayDateBlack->clear();
    m_controls.theDateCreated->clear();
    m_app.RefreshWindowMenu(1);
    m_window.menuBar()->setEnabled(true);
    state.NoteWindowToolbarHeaderState = m_app.DefaultNoteWindowToolbarHeaderState;
    // Only a missing font or the name "System" is replaced, together with the size; a font the
    // user chose stays.
    if (m_app.DefaultNoteFont.isEmpty() || m_app.DefaultNoteFont == QLatin1String("System")) {
        probeDefaultFont();
    }
    m_window.previewPane()->Open();
    // Placed once more, because the full layout above placed the pane before it was opened.
    placePreviewPane();
    m_controls.CategoryTable->setFocus();
}

void MainWindowFrame::makePreviewShowOnly()
{
    m_controls.theNotes->setReadOnly(true);
    m_controls.theNotes->setEnabled(false);
    // The casts give the list one element type; a braced list of different pointer classes would
    // not compile here.
    for (QWidget* shown : { static_cast<QWidget*>(m_controls.theCategoryDisplay),
                            static_cast<QWidget*>(m_controls.theTitleDisplay),
                            static_cast<QWidget*>(m_controls.theCreatedDisplay),
                            static_cast<QWidget*>(m_controls.theCreatedLabel) }) {
        shown->show();
    }
    m_controls.displayDateWhite->hide();
    m_controls.displayDateBlack->hide();
    for (QWidget* disabled : { static_cast<QWidget*>(m_controls.StaticText1),
                               static_cast<QWidget*>(m_controls.StaticText2),
                               static_cast<QWidget*>(m_controls.StaticText3),
                               static_cast<QWidget*>(m_controls.theStatus0),
                               static_cast<QWidget*>(m_controls.theStatus1),
                               static_cast<QWidget*>(m_controls.theStatus2),
                               m_controls.AttCanvas }) {
        disabled->setEnabled(false);
    }
}

void MainWindowFrame::restorePlace()
{
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
        screens.append(screen->availableGeometry());
    }
    const WindowPlacement::Opening opening
        = WindowPlacement::opening(m_app.MainWinLoc, m_app.WindowDimensions, screens);
    m_app.WindowDimensions = opening.sizeRecord;
    // The size goes first, since fitting the window onto the screen depends on how large it is.
    m_window.resizeContent(opening.size);
    // The place is the window's own, as the settings store it at quit, and
    // all of the window opens on the screen, shrunk if it must.
    // Window managers that place windows themselves (Wayland) may ignore it.
    ScreenPlacement::place(&m_window, opening.topLeft);
    // Makes the layout act now rather than at a later event, so the central widget has its new
    // size when the first full layout measures it.
    if (m_window.layout()) {
        m_window.layout()->setGeometry(m_window.rect());
    }
}

void MainWindowFrame::probeDefaultFont()
{
    const QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    m_app.DefaultNoteFont = font.family();
    m_app.DefaultNoteFontSize = font.pointSize() > 0 ? font.pointSize() : qRound(font.pointSizeF());
}

// Searches at any depth below the central widget by object name. An unknown name gives null, which
// callers must check; a control whose object name changes would silently drop out of the layout.
QWidget* MainWindowFrame::control(const QString& name) const
{
    return m_window.centralWidget()->findChild<QWidget*>(name);
}

PaneLayoutInput MainWindowFrame::layoutInput(int mode) const
{
    PaneLayoutInput input;
    input.mode = mode;
    input.window = m_window.centralWidget()->size();
    if (const QScreen* screen = m_window.screen()) {
        input.availableScreen = screen->availableGeometry();
    }
    input.takeSettings(m_app);
    QWidget* content = m_window.centralWidget();
    for (const QString& name : PaneLayout::layoutControls()) {
        if (QWidget* w = control(name)) {
            const bool inTodo = w->parentWidget() == m_controls.TodoCanvas;
            input.controls.insert(name, inTodo ? w->geometry() : QRect(w->mapTo(content, QPoint()), w->size()));
        }
    }
    input.firstRun = m_firstLayout;
    // isHidden() tells what was set on the control itself; isVisible() would also be false while a
    // parent is not yet shown.
    input.categoryTableVisible = !m_controls.CategoryTable->isHidden();
    input.flaggedIconVisible = !m_controls.theFlaggedCanvas->isHidden();
    input.encryptedIconVisible = !m_controls.theEncryptedCanvas->isHidden();
    return input;
}

void MainWindowFrame::ResizeWindowItems(int mode, const QString& unused)
{
    Q_UNUSED(unused);
    if (m_applyingLayout) {
        return; // widening the window below re-enters through its resize
    }
    ScopedFlag applying(m_applyingLayout);
    const PaneLayoutResult result = PaneLayout::compute(layoutInput(mode));
    // Cleared only after layoutInput() has read it, so exactly one layout counts as the first.
    m_firstLayout = false;
    QWidget* content = m_window.centralWidget();
    content->setMinimumWidth(result.minimumWidth);
    // The window is widened if needed but never narrowed: with the content 800 wide, a result of
    // 900 resizes it and one of 700 leaves it.
    if (result.windowWidth > content->width()) {
        m_window.resizeContent(QSize(result.windowWidth, content->height()));
    }
    // No value differs from false: it leaves the browser's controls shown or hidden as they are.
    if (result.browserVisible) {
        for (const QString& name : PaneLayout::browserControls()) {
            if (QWidget* w = control(name)) {
                w->setVisible(*result.browserVisible);
            }
        }
    }
    // Sections first: the controls inside them are placed relative to them.
    QList<QWidget*> inner;
    for (auto it = result.geometry.constBegin(); it != result.geometry.constEnd(); ++it) {
        QWidget* w = control(it.key());
        if (!w) {
            continue;
        }
        if (w->parentWidget() == content) {
            w->setGeometry(*it);
        } else {
            inner.append(w);
        }
    }
    for (QWidget* w : std::as_const(inner)) {
        const QRect r = result.geometry.value(w->objectName());
        const bool inTodo = w->parentWidget() == m_controls.TodoCanvas;
        // Undoes the conversion made in layoutInput(): with the section now at (200, 40), (210,
        // 45) becomes (10, 5). mapTo() reads the section's new place, so the first pass must be
        // complete.
        w->setGeometry(inTodo ? r : r.translated(-w->parentWidget()->mapTo(content, QPoint())));
    }
    placePreviewPane();
}

// Reads the places of the splitter and the bar, so call it after they have moved. With the
// splitter at x 300 and the bar at y 560 the pane is 300 wide and 560 high.
void MainWindowFrame::placePreviewPane()
{
    // The preview's column: from the window's left edge to the splitter, down to the bar.
    m_window.previewPane()->setPaneRect(QRect(0, 0, m_controls.LeftThumbCanvas->x(), m_controls.BottomBar->y()));
}

void MainWindowFrame::Event_Resized()
{
    if (!m_opened) {
        return; // the panes keep their design places until the window has opened
    }
    ResizeWindowItems(PaneLayout::FullLayout);
    // Recorded after the layout, which may itself have widened the window, so the app keeps the
    // size it ended up with.
    m_app.WindowDimensions = WindowPlacement::sizeRecord(m_window.centralWidget()->size());
}

// The handlers capture this object and must not be called once it is gone. The grips share the
// press and release handlers, but each has its own drag because they move along different axes.
void MainWindowFrame::wireGrips(ControlEventFilter& events)
{
    using Event = ControlEventFilter::Event;
    QWidget* left = m_controls.LeftThumbCanvas;
    QWidget* middle = m_controls.MiddleThumbCanvas;
    events.on(left, Event::MouseDown, [this, left](QEvent*, QPoint at) { return Thumb_MouseDown(left, at); });
    events.on(middle, Event::MouseDown, [this, middle](QEvent*, QPoint at) { return Thumb_MouseDown(middle, at); });
    events.on(left, Event::MouseDrag, [this](QEvent*, QPoint at) {
        LeftThumbCanvas_MouseDrag(at);
        return false;
    });
    events.on(middle, Event::MouseDrag, [this](QEvent*, QPoint at) {
        MiddleThumbCanvas_MouseDrag(at);
        return false;
    });
    events.on(left, Event::MouseUp, [this, left](QEvent*, QPoint) {
        Thumb_MouseUp(left, SplitterDrag::Grip::Left);
        return false;
    });
    events.on(middle, Event::MouseUp, [this, middle](QEvent*, QPoint) {
        Thumb_MouseUp(middle, SplitterDrag::Grip::Middle);
        return false;
    });
    left->setCursor(Qt::OpenHandCursor);
    middle->setCursor(Qt::OpenHandCursor);
}

// Keeps where on the grip the mouse took hold, for the drag steps to use. One field serves both
// grips, as only one is dragged at a time.
bool MainWindowFrame::Thumb_MouseDown(QWidget* grip, const QPoint& at)
{
    // The left grip moves sideways, the middle one up and down.
    m_grabOffset = grip == m_controls.LeftThumbCanvas ? at.x() : at.y();
    grip->setCursor(Qt::ClosedHandCursor);
    return true; // the drag and the release come here
}

void MainWindowFrame::LeftThumbCanvas_MouseDrag(const QPoint& at)
{
    SplitterDrag::LeftStep step;
    step.x = at.x();
    step.xOffset = m_grabOffset;
    step.splitter = m_controls.LeftThumbCanvas->geometry();
    step.detailsTable = m_controls.DetailsTable->geometry();
    // QRect::right() is left + width - 1, hence the 1: a control at x 100 and 50 wide has right()
    // 149 and its edge at 150.
    step.otherRightEdge = m_controls.theStatus2->geometry().right() + 1;
    step.windowWidth = windowWidth();
    applyDragStep(SplitterDrag::leftStep(step));
    // Moving this edge shifts other panes too, so each move runs a layout. The middle grip's step
    // brings the rectangles it needs and runs none.
    ResizeWindowItems(PaneLayout::DragLayout);
}

void MainWindowFrame::MiddleThumbCanvas_MouseDrag(const QPoint& at)
{
    SplitterDrag::MiddleStep step;
    step.y = at.y();
    step.yOffset = m_grabOffset;
    step.splitter = m_controls.MiddleThumbCanvas->geometry();
    step.detailsTable = m_controls.DetailsTable->geometry();
    step.categoryTable = m_controls.CategoryTable->geometry();
    step.titleTable = m_controls.TitleTable->geometry();
    step.bottomBarTop = m_controls.BottomBar->geometry().top();
    step.windowHeight = m_window.centralWidget()->height();
    applyDragStep(SplitterDrag::middleStep(step));
}

void MainWindowFrame::Thumb_MouseUp(QWidget* grip, SplitterDrag::Grip which)
{
    grip->setCursor(Qt::OpenHandCursor);
    // Which grip's release ends in a full layout is decided in SplitterDrag, not here.
    if (SplitterDrag::releaseRunsFullLayout(which)) {
        ResizeWindowItems(PaneLayout::FullLayout);
    }
}

// Both edges are overwritten whichever grip moved, so a step must carry the unchanged one as well.
// Its rectangles are applied as they are, in the coordinates of each control's parent, just as the
// drag handlers measured them with geometry().
void MainWindowFrame::applyDragStep(const SplitterDrag::Result& step)
{
    // Stored first: the layout that follows a left step reads the new edge.
    m_app.DetailsTableLeft = step.DetailsTableLeft;
    m_app.DetailsTableTop = step.DetailsTableTop;
    for (auto it = step.geometry.constBegin(); it != step.geometry.constEnd(); ++it) {
        if (QWidget* w = control(it.key())) {
            w->setGeometry(*it);
        }
    }
}

void MainWindowFrame::HidePreview(bool hide)
{
    m_hiding->HidePreview(hide);
}

void MainWindowFrame::HideDetails(bool hide)
{
    m_hiding->HideDetails(hide);
}

QPoint MainWindowFrame::windowPlace() const
{
    return m_window.pos();
}

void MainWindowFrame::setControlVisible(const QString& name, bool visible)
{
    if (QWidget* w = control(name)) {
        w->setVisible(visible);
    }
}

// The left edge is in the parent's coordinates, while controlGeometry() answers in the central
// widget's; the two agree only for controls that lie directly in it.
void MainWindowFrame::setControlLeft(const QString& name, int left)
{
    if (QWidget* w = control(name)) {
        w->move(left, w->y());
    }
}

// An unknown name gives a null rectangle.
QRect MainWindowFrame::controlGeometry(const QString& name) const
{
    QWidget* w = control(name);
    return w ? QRect(w->mapTo(m_window.centralWidget(), QPoint()), w->size()) : QRect();
}

int MainWindowFrame::windowWidth() const
{
    return m_window.centralWidget()->width();
}

// Width here means the central widget's, as in windowWidth(), so a value read there can be set
// back here.
void MainWindowFrame::setWindowWidth(int width)
{
    m_window.resizeContent(QSize(width, m_window.centralWidget()->height()));
}

void MainWindowFrame::setMenuItemText(const QString& itemName, const QString& text)
{
    // With no menu bar, or no item of that name, the text is simply not set.
    if (QAction* item = m_app.menuBar() ? m_app.menuBar()->findItem(itemName) : nullptr) {
        item->setText(text);
    }
}

void MainWindowFrame::reshowCurrentNote()
{
    const QString path = m_window.CurrentFilePath();
    // With no current note the pane is left as it is.
    if (!path.isEmpty()) {
        m_window.previewPane()->showNoteAt(path);
    }
}
