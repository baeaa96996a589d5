/*
 * Turns the Qt signals and events of named controls into calls of handlers stored by name. wire()
 * records a control's events, puts an event filter on widgets and connects signals; after that
 * both paths end in raise(), signals through lambdas and filtered events through eventFilter()
 * and, for the mouse, routeMouse(). The object name links the tables, so a control needs it before
 * wire() and must keep it. Handlers may be set before or after wiring, since raise() looks them up
 * at each call.
 */
#include "gui/windows/ControlEvents.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QTreeView>

namespace {

// Null for a view that is neither a tree nor a table, such as a list; connectSignals() then
// connects no header events.
QHeaderView* headerOf(QAbstractItemView* view)
{
    if (auto* tree = qobject_cast<QTreeView*>(view)) {
        return tree->header();
    }
    if (auto* table = qobject_cast<QTableView*>(view)) {
        return table->horizontalHeader();
    }
    return nullptr;
}

} // namespace

ControlEvents::ControlEvents(QObject* parent)
    : QObject(parent)
{
}

ControlEvents::~ControlEvents() = default;

void ControlEvents::wire(QObject* control, const QStringList& events)
{
    const QString name = control->objectName();
    Q_ASSERT_X(!name.isEmpty() && !m_events.contains(name), "ControlEvents::wire", "one wiring per named control");
    // Stored before connectSignals() runs: rewireSelection() asks takes(), which reads this table,
    // and would otherwise leave Change unconnected.
    m_events.insert(name, events);
    m_controls.append(control);
    if (auto* widget = qobject_cast<QWidget*>(control)) {
        widget->installEventFilter(this);
        m_watched.insert(widget, name);
        if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) {
            area->viewport()->installEventFilter(this);
            m_watched.insert(area->viewport(), name);
        }
        // Without tracking, Qt sends moves only while a button is down, and routeMouse() raises
        // MouseMove only when none is.
        if (events.contains(QLatin1String("MouseMove"))) {
            widget->setMouseTracking(true);
        }
    }
    connectSignals(control, name, events);
}

// The first class that matches decides which signals are connected; a control of another class
// gets none. The lambdas copy the name because they outlive this call.
void ControlEvents::connectSignals(QObject* control, const QString& name, const QStringList& events)
{
    const auto on = [&](const char* event) { return events.contains(QLatin1String(event)); };
    if (auto* view = qobject_cast<QAbstractItemView*>(control)) {
        if (on("Change")) {
            rewireSelection(view);
        }
        if (on("DoubleClick")) {
            connect(view, &QAbstractItemView::doubleClicked, this, [this, name] {
                raise(name, QStringLiteral("DoubleClick"));
            });
        }
        if (auto* tree = qobject_cast<QTreeView*>(view)) {
            if (on("ExpandRow")) {
                // The row counts within the item's parent: the third child of a node gives 2,
                // whatever stands above that node.
                connect(tree, &QTreeView::expanded, this, [this, name](const QModelIndex& index) {
                    raise(name, QStringLiteral("ExpandRow"), { index.row() });
                });
            }
            if (on("CollapseRow")) {
                connect(tree, &QTreeView::collapsed, this, [this, name](const QModelIndex& index) {
                    raise(name, QStringLiteral("CollapseRow"), { index.row() });
                });
            }
        }
        if (QHeaderView* header = headerOf(view)) {
            // Both names hang on one signal, so a view that declares both gets SortColumn, then
            // HeaderPressed, for a single click.
            for (const char* event : { "SortColumn", "HeaderPressed" }) {
                if (on(event)) {
                    const QString e = QString::fromLatin1(event);
                    connect(header, &QHeaderView::sectionClicked, this, [this, name, e](int column) {
                        raise(name, e, { column });
                    });
                }
            }
        }
    } else if (auto* text = qobject_cast<QTextEdit*>(control)) {
        if (on("TextChange")) {
            connect(text, &QTextEdit::textChanged, this, [this, name] { raise(name, QStringLiteral("TextChange")); });
        }
        if (on("SelChange")) {
            connect(text, &QTextEdit::cursorPositionChanged, this, [this, name] {
                raise(name, QStringLiteral("SelChange"));
            });
        }
    } else if (auto* line = qobject_cast<QLineEdit*>(control)) {
        if (on("TextChange")) {
            // Fires for a text set by code as well as for typing.
            connect(line, &QLineEdit::textChanged, this, [this, name] { raise(name, QStringLiteral("TextChange")); });
        }
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        if (on("Action")) {
            connect(button, &QAbstractButton::clicked, this, [this, name] { raise(name, QStringLiteral("Action")); });
        }
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        if (on("Change")) {
            connect(
                combo, &QComboBox::currentIndexChanged, this, [this, name] { raise(name, QStringLiteral("Change")); });
        }
    } else if (auto* timer = qobject_cast<QTimer*>(control)) {
        if (on("Action")) {
            connect(timer, &QTimer::timeout, this, [this, name] { raise(name, QStringLiteral("Action")); });
        }
    } else if (auto* menu = qobject_cast<QMenu*>(control)) {
        if (on("Action")) {
            connect(menu, &QMenu::triggered, this, [this, name](QAction* action) {
                raise(name, QStringLiteral("Action"), { action->text() });
            });
        }
    }
}

void ControlEvents::rewireSelection(QAbstractItemView* view)
{
    const QString name = view->objectName();
    // Cuts the earlier connection first, or a second call with the same selection model would
    // raise Change twice. With no entry for the name, take() gives an empty connection and nothing
    // is cut.
    QObject::disconnect(m_selection.take(name));
    // A view has no selection model until it has a model, so Change stays unconnected until this
    // runs again after setModel().
    if (view->selectionModel() && takes(name, QStringLiteral("Change"))) {
        m_selection.insert(name,
                           connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this, name] {
                               raise(name, QStringLiteral("Change"));
                           }));
    }
}

void ControlEvents::setHandler(const QString& handlerName, Handler handler)
{
    m_handlers.insert(handlerName, std::move(handler));
}

bool ControlEvents::takes(const QString& controlName, const QString& event) const
{
    return m_events.value(controlName).contains(event);
}

// Gives the handler's answer, or false when there is none, so an unhandled event stays with the
// control. It does not ask takes(); callers that depend on the declared events check first.
bool ControlEvents::raise(const QString& controlName, const QString& event, const QVariantList& args, QEvent* qtEvent)
{
    const QString handlerName = controlName + QLatin1Char('_') + event;
    Q_EMIT raised(handlerName);
    const auto it = m_handlers.constFind(handlerName);
    return it != m_handlers.constEnd() && (*it)(args, qtEvent);
}

// Follows the wiring order and skips controls deleted since. The name is read from the control
// again, so one renamed after wire() would not be found.
void ControlEvents::raiseOpenEvents()
{
    for (const QPointer<QObject>& control : std::as_const(m_controls)) {
        if (control && takes(control->objectName(), QStringLiteral("Open"))) {
            raise(control->objectName(), QStringLiteral("Open"));
        }
    }
}

void ControlEvents::raiseCloseEvents()
{
    for (const QPointer<QObject>& control : std::as_const(m_controls)) {
        if (control && takes(control->objectName(), QStringLiteral("Close"))) {
            raise(control->objectName(), QStringLiteral("Close"));
        }
    }
}

// True stops the event before the control sees it; false passes it on. Handlers of Enter, Leave,
// Paint and focus events cannot stop them: their results are ignored.
bool ControlEvents::eventFilter(QObject* watched, QEvent* event)
{
    const auto found = m_watched.constFind(watched);
    if (found == m_watched.constEnd()) {
        return false;
    }
    const QString& name = *found;
    auto* watchedWidget = static_cast<QWidget*>(watched);
    auto* area = qobject_cast<QAbstractScrollArea*>(watchedWidget);
    // A scroll area's mouse, paint and drops arrive at its viewport; its keys
    // and focus at the area itself.
    const bool isViewport = !area && qobject_cast<QAbstractScrollArea*>(watchedWidget->parentWidget())
        && m_watched.value(watchedWidget->parentWidget()) == name;
    // Comparing names tells a viewport from a control that merely has a scroll area as its parent:
    // wire() gives an area and its viewport the same name, while separate controls have different
    // ones.
    QWidget* control = isViewport ? watchedWidget->parentWidget() : watchedWidget;
    const bool pointerEvents = !area; // the area itself only gets keys and focus

    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        return pointerEvents && routeMouse(name, control, watched, event);
    case QEvent::Enter:
        if (pointerEvents && takes(name, QStringLiteral("MouseEnter"))) {
            raise(name, QStringLiteral("MouseEnter"));
        }
        return false;
    case QEvent::Leave:
        if (pointerEvents && takes(name, QStringLiteral("MouseExit"))) {
            raise(name, QStringLiteral("MouseExit"));
        }
        return false;
    case QEvent::Paint:
        // The handler runs ahead of the control's own painting, which still follows and may cover
        // what was drawn.
        if (pointerEvents && takes(name, QStringLiteral("Paint"))) {
            raise(name, QStringLiteral("Paint"), {}, event);
        }
        return false;
    case QEvent::KeyPress:
        // The text is empty for keys such as Shift or the arrows, so the handler also gets the key
        // event to read the key from.
        if (!isViewport && takes(name, QStringLiteral("KeyDown"))) {
            return raise(name, QStringLiteral("KeyDown"), { static_cast<QKeyEvent*>(event)->text() }, event);
        }
        return false;
    case QEvent::FocusIn:
        if (!isViewport && takes(name, QStringLiteral("GotFocus"))) {
            raise(name, QStringLiteral("GotFocus"));
        }
        return false;
    case QEvent::FocusOut:
        if (!isViewport && takes(name, QStringLiteral("LostFocus"))) {
            raise(name, QStringLiteral("LostFocus"));
        }
        return false;
    case QEvent::DragEnter:
    case QEvent::DragMove:
        if (pointerEvents && takes(name, QStringLiteral("DragOver"))) {
            const QPoint p
                = static_cast<QWidget*>(watched)->mapTo(control, static_cast<QDropEvent*>(event)->position().toPoint());
            // True only keeps the event from the control. Nothing is accepted here, so a handler
            // that wants the drop must accept the event itself.
            return raise(name, QStringLiteral("DragOver"), { p.x(), p.y() }, event);
        }
        return false;
    case QEvent::Drop:
        // A drop the handler does not take stays the control's: a list's
        // reorder of its own rows, text moved inside a text field.
        if (pointerEvents && takes(name, QStringLiteral("DropObject"))) {
            return raise(name, QStringLiteral("DropObject"), {}, event);
        }
        return false;
    default:
        return false;
    }
}

bool ControlEvents::routeMouse(const QString& name, QWidget* control, QObject* watched, QEvent* event)
{
    auto* mouse = static_cast<QMouseEvent*>(event);
    // Handlers get positions relative to the control, not its viewport. With a viewport at (1, 24)
    // in its view, a press at (10, 5) gives p = (11, 29); indexAt() below still needs the
    // viewport's (10, 5).
    const QPoint p = static_cast<QWidget*>(watched)->mapTo(control, mouse->position().toPoint());
    const QVariantList xy = { p.x(), p.y() };
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    // Qt sends press, release, double-click, release, so a double-click raises MouseDown a second
    // time. If a handler takes it, the view never sees it and its doubleClicked signal does not
    // come.
    case QEvent::MouseButtonDblClick: {
        // CellClick goes first. Taken, it ends the press with no MouseDown; refused, or off any
        // cell, the press goes on to MouseDown.
        if (auto* view = qobject_cast<QAbstractItemView*>(control); view && takes(name, QStringLiteral("CellClick"))) {
            const QModelIndex index = view->indexAt(mouse->position().toPoint());
            if (index.isValid()
                && raise(name, QStringLiteral("CellClick"), { index.row(), index.column(), p.x(), p.y() }, event)) {
                return true;
            }
        }
        if (!takes(name, QStringLiteral("MouseDown"))) {
            return false;
        }
        const bool taken = raise(name, QStringLiteral("MouseDown"), xy, event);
        m_pressTaken.insert(name, taken);
        return taken;
    }
    case QEvent::MouseMove:
        // A drag belongs to whoever got the press. After a taken press the moves are kept from the
        // control even when MouseDrag is not declared; otherwise they pass through and raise
        // nothing.
        if (mouse->buttons() != Qt::NoButton) {
            if (m_pressTaken.value(name) && takes(name, QStringLiteral("MouseDrag"))) {
                raise(name, QStringLiteral("MouseDrag"), xy, event);
            }
            return m_pressTaken.value(name);
        }
        if (takes(name, QStringLiteral("MouseMove"))) {
            raise(name, QStringLiteral("MouseMove"), xy, event);
        }
        return false;
    case QEvent::MouseButtonRelease: {
        // Only a press the handler took gets its release, as with a drag.
        const bool taken = m_pressTaken.take(name);
        if (taken && takes(name, QStringLiteral("MouseUp"))) {
            raise(name, QStringLiteral("MouseUp"), xy, event);
        }
        return taken;
    }
    default:
        return false;
    }
}
