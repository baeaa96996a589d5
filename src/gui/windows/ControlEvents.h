#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>

#include <functional>

class QAbstractItemView;
class QEvent;
class QWidget;

// Routes the events of a window's controls to the window's handlers by name,
// "<control>_<event>" (CategoryTable_Change). A window declares which events
// of each control it takes; the others stay with the control. A handler that
// has not been built yet is a hook: the event is routed and nothing happens.
//
// Qt's own events and signals are mapped to the event names the handlers
// use: MouseDown/MouseUp/MouseDrag/MouseMove/MouseEnter/MouseExit (x, y),
// KeyDown (text), Paint, GotFocus/LostFocus, DragOver/DropObject, Change,
// DoubleClick, TextChange, SelChange, Action, CellClick (row, column, x, y),
// ExpandRow/CollapseRow (row) and SortColumn/HeaderPressed (column). Open is
// raised once by raiseOpenEvents(), Close by raiseCloseEvents(). Cell paint,
// cell editing and row drags come from a view's delegate or model, which
// call raise() themselves.
class ControlEvents : public QObject
{
    Q_OBJECT

public:
    // args are the event's arguments; event is Qt's event where there is one
    // (a Paint handler draws on the control during it). A handler's result is
    // the event's result: true takes a mouse press (the control then gets the
    // drag and release), a key or a drop (the control does not see it).
    using Handler = std::function<bool(const QVariantList& args, QEvent* event)>;

    explicit ControlEvents(QObject* parent = nullptr);
    ~ControlEvents() override;

    // Takes these events of the control, in this order of connection.
    void wire(QObject* control, const QStringList& events);
    // After a view gets a new model its selection model is new: connect again.
    void rewireSelection(QAbstractItemView* view);

    void setHandler(const QString& handlerName, Handler handler);

    // The events a control raises to the window, as wired.
    QStringList eventsOf(const QString& controlName) const { return m_events.value(controlName); }
    bool isWired(const QString& controlName) const { return m_events.contains(controlName); }

    bool
    raise(const QString& controlName, const QString& event, const QVariantList& args = {}, QEvent* qtEvent = nullptr);
    void raiseOpenEvents();
    void raiseCloseEvents();

Q_SIGNALS:
    // Every event routed, handled or not; the log window and tests watch it.
    void raised(const QString& handlerName);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void connectSignals(QObject* control, const QString& name, const QStringList& events);
    bool takes(const QString& controlName, const QString& event) const;
    bool routeMouse(const QString& name, QWidget* control, QObject* watched, QEvent* event);

    QHash<QString, QStringList> m_events; // control name -> events, in order
    QList<QPointer<QObject>> m_controls; // wiring order
    QHash<QObject*, QString> m_watched; // control or its viewport -> control name
    QHash<QString, Handler> m_handlers;
    QHash<QString, bool> m_pressTaken; // a MouseDown returned true: drag and up follow
    QHash<QString, QMetaObject::Connection> m_selection;
};
