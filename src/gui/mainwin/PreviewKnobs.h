#pragma once

#include <functional>

class ControlEventFilter;
class QPaintEvent;
class QString;
class QWidget;
struct MainWindowControls;
struct MainWindowState;

// The three section splitter knobs: their cursors, the grabbed point, their
// painting, and on each drag step a request to the section layout for a new
// Top. The layout decides whether the knob moves; a knob never moves itself.
class PreviewKnobs
{
public:
    // askLayout: HandlePreviewPaneControls(name, flag, position).
    using AskLayout = std::function<void(const QString& name, bool flag, int position)>;

    PreviewKnobs(const MainWindowControls& controls,
                 MainWindowState& state,
                 ControlEventFilter& events,
                 AskLayout askLayout);

    // Paints a knob: grey rows and the grip picture in the middle.
    static void paint(QWidget* knob);

private:
    void wire(QWidget* knob, ControlEventFilter& events);
    bool MouseDown(QWidget* knob, int y);
    void MouseDrag(QWidget* knob, int y);
    void MouseUp(QWidget* knob);
    int windowTop(const QWidget* knob) const;

    const MainWindowControls& m_controls;
    MainWindowState& m_state;
    AskLayout m_askLayout;
};
