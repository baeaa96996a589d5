/*
 * Turns the folded or open state of three triangles into places and visibility for the controls of
 * the preview column. A request brings a name, a flag and a position; the triangles' states and a
 * frame measured from the live controls are added, PreviewSectionLayout works out the rectangles,
 * and apply() carries them over to the widgets. Triangle clicks, label presses, changes by code
 * and a new pane rectangle all end in this one path. Rectangles travel in the coordinates of the
 * window's content and are converted to a control's parent at the last moment.
 */
#include "gui/mainwin/PreviewSections.h"

#include "gui/app/App.h"
#include "gui/attachments/AttachmentListView.h"
#include "gui/mainwin/MainWindowControls.h"
#include "gui/notewin_base/ToDoSortPopup.h"
#include "gui/text/SpellCheckEditField.h"
#include "gui/ui/controls/KnobCanvasObject.h"
#include "gui/windows/ControlEventFilter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>

namespace {

// The window's content: the coordinates every place of the layout is in.
QWidget* contentOf(const MainWindowControls& controls)
{
    // Found as the direct parent of AttCanvas, so moving that canvas into another container would
    // shift the origin of the whole layout.
    return controls.AttCanvas->parentWidget();
}

// Puts a control at a window-coordinate place, whatever canvas it sits on.
void placeAt(QWidget* content, QWidget* control, const QRect& place)
{
    QWidget* parent = control->parentWidget();
    // mapTo needs content to be an ancestor of the parent. A canvas at (0, 300) gives that origin,
    // so a control wanted at (10, 308) in the window gets (10, 8) inside the canvas.
    const QPoint origin = parent == content ? QPoint() : parent->mapTo(content, QPoint(0, 0));
    control->setGeometry(place.translated(-origin));
}

// The reverse of placeAt: where a control stands now, so that labels on different canvases can be
// compared with one point.
QRect windowPlace(QWidget* content, const QWidget* control)
{
    return QRect(control->mapTo(content, QPoint(0, 0)), control->size());
}

} // namespace

PreviewSections::PreviewSections(const MainWindowControls& controls,
                                 App& app,
                                 ControlEventFilter& events,
                                 QObject* parent)
    : QObject(parent)
    , m_controls(controls)
    , m_app(app)
{
    wireHeaders(events);
    // The labels take no press of their own; it reaches their canvas.
    for (QWidget* canvas : { m_controls.AttCanvas, m_controls.NotesCanvas, m_controls.TodoCanvas }) {
        canvas->installEventFilter(this);
    }
}

void PreviewSections::wireHeaders(ControlEventFilter& events)
{
    for (QToolButton* triangle : { m_controls.AttDisclosure, m_controls.NotesDisclosure, m_controls.ToDoDisclosure }) {
        // clicked arrives after the button has flipped its state and is not sent by setChecked, so
        // setSectionOpen can set a triangle without starting a second layout here.
        connect(triangle, &QToolButton::clicked, this, [this, triangle] { Disclosure_Action(triangle); });
    }
    QWidget* const headers[] = { m_controls.AttDisclosure,   m_controls.AttLabelBlack,  m_controls.NotesDisclosure,
                                 m_controls.NotesLabelBlack, m_controls.ToDoDisclosure, m_controls.ToDoLabelBlack };
    for (QWidget* header : headers) {
        events.on(header, ControlEventFilter::Event::MouseEnter, [header](QEvent*, QPoint) {
            header->setCursor(Qt::PointingHandCursor);
            return false;
        });
        events.on(header, ControlEventFilter::Event::MouseExit, [header](QEvent*, QPoint) {
            header->setCursor(Qt::ArrowCursor);
            return false;
        });
    }
}

void PreviewSections::Disclosure_Action(QToolButton* triangle)
{
    remember(triangle);
    HandlePreviewPaneControls(triangle->objectName(), triangle->isChecked(), 0);
}

// Reached from setSectionOpen too, so a label press or a change by code is stored like a click.
// The Attachments and Notes triangles pass through with nothing stored.
void PreviewSections::remember(const QToolButton* triangle)
{
    // Kept in the preferences, as the window's own state is.
    if (triangle == m_controls.ToDoDisclosure) {
        m_app.PreviewToDosOpen = triangle->isChecked();
    }
}

void PreviewSections::setPaneRect(const QRect& pane)
{
    // Stored before the layout, because frame() reads it back through paneRect().
    m_pane = pane;
    HandlePreviewPaneControls(QString(), false, 0);
}

QRect PreviewSections::paneRect() const
{
    if (m_pane) {
        return *m_pane;
    }
    // With the splitter at x 420 and the bottom bar at y 600, the pane is 420 wide and 600 high.
    return QRect(0, 0, m_controls.LeftThumbCanvas->x(), m_controls.BottomBar->y());
}

PreviewSectionLayout::Frame PreviewSections::frame() const
{
    // Measured anew for each layout, so a change in the rows, the fonts or the preference counts
    // from the next request on.
    PreviewSectionLayout::Frame frame;
    frame.statusLabelBottom = m_controls.StaticText3->y() + m_controls.StaticText3->height();
    const QRect pane = paneRect();
    // Not QRect::bottom(), which is one less than the edge: a pane at y 0 with height 600 must
    // give 600, not 599.
    frame.bottomBarTop = pane.y() + pane.height();
    frame.columnWidth = pane.width();
    const QAbstractItemModel* rows = m_controls.AttListBox->model();
    frame.attRowCount = rows ? rows->rowCount() : 0;
    // The first row's height speaks for all rows. Without rows sizeHintForRow answers -1, so the
    // font height plus 4 takes its place: 16 gives 20.
    frame.attRowHeight = frame.attRowCount > 0 ? m_controls.AttListBox->sizeHintForRow(0)
                                               : m_controls.AttListBox->fontMetrics().height() + 4;
    frame.autoFitAttachments = m_app.DefaultsAutoAttachmentField;
    frame.toDoViewWidth = m_controls.ToDoView->sizeHint().width();
    return frame;
}

void PreviewSections::HandlePreviewPaneControls(const QString& name, bool flag, int position)
{
    Q_EMIT layoutAsked(name, flag, position);
    // The triangles are read after the signal, so a state changed by a directly connected slot is
    // already counted in this layout.
    const PreviewSectionLayout::Sections sections { m_controls.AttDisclosure->isChecked(),
                                                    m_controls.NotesDisclosure->isChecked(),
                                                    m_controls.ToDoDisclosure->isChecked() };
    m_layout.HandlePreviewPaneControls(name, flag, position, sections, frame());
    apply();
}

void PreviewSections::apply()
{
    QWidget* content = contentOf(m_controls);
    const MainWindowControls& c = m_controls;
    const PreviewSectionLayout& l = m_layout;
    // Canvases first, so their children are placed on where the canvas now is.
    placeAt(content, c.AttCanvas, l.AttCanvas());
    placeAt(content, c.NotesCanvas, l.NotesCanvas());
    placeAt(content, c.TodoCanvas, l.TodoCanvas());
    placeAt(content, c.KnobCanvasAttNotes, l.KnobCanvasAttNotes());
    placeAt(content, c.KnobCanvasNotesToDo, l.KnobCanvasNotesToDo());
    const std::pair<QWidget*, QRect> children[] = {
        { c.AttDisclosure, l.AttDisclosure() },
        { c.AttLabelBlack, l.AttLabelBlack() },
        { c.AttListBox, l.AttListBox() },
        { c.NotesDisclosure, l.NotesDisclosure() },
        { c.NotesLabelBlack, l.NotesLabelBlack() },
        { c.theNotes, l.theNotes() },
        { c.ToDoDisclosure, l.ToDoDisclosure() },
        { c.ToDoLabelBlack, l.ToDoLabelBlack() },
        { c.SortPopup, l.SortPopup() },
        { c.ToDoView, l.ToDoView() },
        { c.ToDoListBox, l.ToDoListBox() },
        { c.KnobCanvasToDoElements, l.KnobCanvasToDoElements() },
        { c.ToDoDisplayField, l.ToDoDisplayField() },
    };
    for (const auto& [control, place] : children) {
        placeAt(content, control, place);
    }
    // The pop-up is as wide as the row leaves it: its orders take the text
    // size at which they show whole, up to the layout's 12.
    ToDoSortPopup::fitCaptions(*c.SortPopup, 12);
    // Visibility comes after the places are set, so a section that unfolds appears where it
    // belongs and not at its former place.
    c.KnobCanvasAttNotes->setVisible(l.isKnobCanvasAttNotesVisible());
    c.KnobCanvasNotesToDo->setVisible(l.isKnobCanvasNotesToDoVisible());
    c.AttListBox->setVisible(l.isAttListVisible());
    c.theNotes->setVisible(l.isNotesTextVisible());
    for (QWidget* toDo : std::initializer_list<QWidget*> {
             c.SortPopup, c.ToDoView, c.KnobCanvasToDoElements, c.ToDoListBox, c.ToDoDisplayField }) {
        toDo->setVisible(l.areToDoControlsVisible());
    }
    // A knob paints over the sections' edges; it stays on top of them.
    c.KnobCanvasAttNotes->raise();
    c.KnobCanvasNotesToDo->raise();
}

void PreviewSections::setSectionOpen(QToolButton* triangle, bool open)
{
    // A call that changes nothing causes no layout and no layoutAsked.
    if (triangle->isChecked() == open) {
        return;
    }
    triangle->setChecked(open);
    // setChecked sends no clicked, so the remembering and the layout that a click gets from
    // Disclosure_Action are done here.
    remember(triangle);
    HandlePreviewPaneControls(triangle->objectName(), open, 0);
}

bool PreviewSections::eventFilter(QObject* watched, QEvent* event)
{
    // The second press of a double click arrives as MouseButtonDblClick, so it does not fold the
    // section back.
    if (event->type() == QEvent::MouseButtonPress) {
        // The cast holds because the constructor installs this filter on the three canvases, which
        // are widgets.
        auto* canvas = static_cast<QWidget*>(watched);
        const QPoint local = static_cast<QMouseEvent*>(event)->position().toPoint();
        if (labelClicked(canvas->mapTo(contentOf(m_controls), local))) {
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

bool PreviewSections::labelClicked(const QPoint& p)
{
    QWidget* content = contentOf(m_controls);
    const std::pair<QLabel*, QToolButton*> labels[] = {
        { m_controls.AttLabelBlack, m_controls.AttDisclosure },
        { m_controls.NotesLabelBlack, m_controls.NotesDisclosure },
        { m_controls.ToDoLabelBlack, m_controls.ToDoDisclosure },
    };
    for (const auto& [label, triangle] : labels) {
        const QRect r = windowPlace(content, label);
        // Edges included: a click on the right or bottom edge still counts.
        const bool hit = r.x() <= p.x() && p.x() <= r.x() + r.width() && r.y() <= p.y() && p.y() <= r.y() + r.height();
        // A label at x 20 with width 80 is hit from 20 to 100, where QRect::contains would stop at
        // 99. While its triangle is disabled the label does not react and the press goes on to the
        // canvas.
        if (hit && triangle->isEnabled()) {
            setSectionOpen(triangle, !triangle->isChecked());
            return true;
        }
    }
    return false;
}
