/*
 * Paints the bar and presents its buttons as parts through DrawnParts. availableButtons is the one
 * place that decides which buttons are enabled, and the painting, the part descriptions and
 * BottomBarButtons all take their answer from it. Each paint gathers a new scene from the window's
 * controls and state, so a change shows at the next repaint. Presses made through DrawnParts are
 * passed on to BottomBarButtons.
 */
#include "gui/mainwin/MainWindowBottomBar.h"

#include "gui/browser/ToDoViewModel.h"
#include "gui/mainwin/BottomBarButtons.h"
#include "gui/mainwin/BrowserPane.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowLoading.h"
#include "gui/menus/CommandCaption.h"
#include "gui/windows/ControlEventFilter.h"

#include <QAbstractItemModel>
#include <QPaintEvent>
#include <QPainter>
#include <QTreeView>

MainWindowBottomBar::MainWindowBottomBar(MainWindow& window, ControlEventFilter& events)
    : m_window(window)
{
    // The cast in the handler is valid because it is registered for paint events alone.
    events.on(window.controls().BottomBar, ControlEventFilter::Event::Paint, [this](QEvent* event, QPoint) {
        BottomBar_Paint(static_cast<QPaintEvent*>(event));
        return false;
    });
    // Handed over as a function and not as a value, so each query reflects the window's state at
    // that moment.
    m_buttons = std::make_unique<BottomBarButtons>(window, events, [this] { return availableButtons(); });
    window.controls().BottomBar->setAccessibleName(tr("Note Commands"));
    DrawnParts::attach(window.controls().BottomBar, this);
}

MainWindowBottomBar::~MainWindowBottomBar()
{
    // Undoes the attach in the constructor, so it needs the BottomBar control to be still alive.
    DrawnParts::detach(m_window.controls().BottomBar);
}

DrawnParts::Description MainWindowBottomBar::describePart(int index) const
{
    // The commands the buttons run, New to Save.
    static const char* const commands[] = { "FileNew", "EditEditNote", "FilePrint", "FileSave" };
    Description d;
    if (index < 0 || index >= BottomBarGeometry::ButtonCount) {
        return d;
    }
    // The same index picks the caption and the button, so commands[] must keep the order of
    // BottomBarGeometry::Button and have an entry for each.
    const auto button = static_cast<BottomBarGeometry::Button>(index);
    d.name = CommandCaption::of(QString::fromLatin1(commands[index]));
    d.rect = BottomBarGeometry::slotRect(button, m_window.controls().NotesCanvas->width());
    d.enabled = availableButtons().testFlag(BottomBarGeometry::flagOf(button));
    return d;
}

void MainWindowBottomBar::pressPart(int index)
{
    if (index >= 0 && index < BottomBarGeometry::ButtonCount) {
        m_buttons->press(static_cast<BottomBarGeometry::Button>(index));
    }
}

BottomBarGeometry::Buttons MainWindowBottomBar::availableButtons() const
{
    // New opens a new note window and Print the print options at any time.
    // Edit opens the previewed note in its own window.
    const ShownNoteState* shown = m_window.shownNote();
    BottomBarGeometry::Buttons buttons = BottomBarGeometry::ButtonFlag::New;
    if (m_window.answersMenuCommand(MenuCommand::FilePrint)) {
        buttons |= BottomBarGeometry::ButtonFlag::Print;
    }
    // Edit and Save are decided separately: a dirty note with an empty path gets Save but not
    // Edit.
    if (shown && !shown->CurrentFilePath.isEmpty()) {
        buttons |= BottomBarGeometry::ButtonFlag::Edit;
    }
    if (shown && shown->isNoteDirty) {
        buttons |= BottomBarGeometry::ButtonFlag::Save;
    }
    return buttons;
}

BottomBarPainter::Scene MainWindowBottomBar::scene() const
{
    const MainWindowControls& c = m_window.controls();
    // A view that has no model yet counts as zero rows.
    const auto rows = [](const QTreeView* view) { return view->model() ? view->model()->rowCount() : 0; };
    BottomBarPainter::Scene scene;
    scene.barSize = c.BottomBar->size();
    // isHidden reports the table's own hidden state, so the table still counts as visible while
    // the whole window is not shown.
    scene.detailsVisible = !c.DetailsTable->isHidden();
    // Turns the table's x into the bar's coordinates: a table at 210 and a bar at 10 give 200.
    // This holds as long as both positions are relative to the same parent.
    scene.detailsLeft = c.DetailsTable->x() - c.BottomBar->x();
    scene.detailsWidth = c.DetailsTable->width();
    scene.categoryRows = rows(c.CategoryTable);
    scene.titleRows = rows(c.TitleTable);
    scene.toDoView = m_window.state().ToDoFlag;
    // The to-do view counts its to-dos, not the due-date rows between them.
    const BrowserPane* browser = m_window.browserPane();
    // Five to-dos under two due-date rows count as 5, not 7. In the to-do view without a browser
    // pane, the table's plain row count is used.
    scene.detailRows = scene.toDoView && browser ? browser->toDoModel()->toDoRowCount() : rows(c.DetailsTable);
    scene.notesVisible = !c.NotesCanvas->isHidden();
    scene.notesWidth = c.NotesCanvas->width();
    scene.loadEstimate = m_window.loading().loadEstimate();
    return scene;
}

void MainWindowBottomBar::BottomBar_Paint(QPaintEvent* event)
{
    Q_UNUSED(event);
    m_painter.setScene(scene());
    // Qt allows painting on a widget during its paint event, so this method has to be reached from
    // the Paint handler and not called directly.
    QPainter painter(m_window.controls().BottomBar);
    m_painter.BottomBarPaint(painter, m_buttons->pressedName(), availableButtons());
}
