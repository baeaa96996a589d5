#pragma once

class App;
class ControlEvents;
struct MainWindowControls;

// The main window's frame: its backdrop, and (as they are built) its opening,
// pane layout, splitters, geometry events and closing.
class MainWindowFrame
{
public:
    MainWindowFrame(MainWindowControls& controls, App& app, ControlEvents& events);

    // Fills the backdrop box with the current theme's window colour.
    void BackBoxForMac_Open();
    // The opening reads the system font through this field; opening it does nothing.
    void DefaultFontTextField_Open() { }

private:
    MainWindowControls& m_controls;
    App& m_app;
};
