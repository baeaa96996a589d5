#pragma once

#include "core/mainwin/PreviewHidingView.h"
#include "core/mainwin/SplitterDrag.h"

#include <QObject>

#include <memory>

class App;
class ControlEventFilter;
class MainWindow;
class PreviewHiding;
class QPoint;
class QWidget;
struct MainWindowControls;
struct PaneLayoutInput;

// The main window's frame: its opening, the layout of its panes, the two
// splitter grips, its geometry events, hiding a side, and its close.
class MainWindowFrame : public QObject, public PreviewHidingView
{
    Q_OBJECT

public:
    MainWindowFrame(MainWindow& window, App& app, ControlEventFilter& events);
    ~MainWindowFrame() override;

    // Turns the built window into the browser and starts loading the index.
    // The window stays hidden; the loader shows it.
    void Event_Open();
    // Fills the backdrop box with the current theme's window colour.
    void BackBoxForMac_Open();
    // The opening reads the system font itself; opening this field does nothing.
    void DefaultFontTextField_Open() { }
    // -1 disables the top strip's status slider, any other value enables it.
    void ToggleStatusSlider(int state);

    // Lays the panes out for the window's size; mode 0 is the full layout,
    // 1 the step of a left-splitter drag.
    void ResizeWindowItems(int mode, const QString& unused);
    // The content size changed: lay out and record it.
    void Event_Resized();

    void HidePreview(bool hide);
    void HideDetails(bool hide);
    PreviewHiding& hiding() const { return *m_hiding; }

    // Where the window stands on the screen, for the settings; the opening
    // puts it back there.
    QPoint windowPlace() const;

    // PreviewHidingView
    void setControlVisible(const QString& name, bool visible) override;
    void setControlLeft(const QString& name, int left) override;
    QRect controlGeometry(const QString& name) const override;
    int windowWidth() const override;
    void setWindowWidth(int width) override;
    void ResizeWindowItems(int mode) override { ResizeWindowItems(mode, QString()); }
    void setMenuItemText(const QString& itemName, const QString& text) override;
    void reshowCurrentNote() override;

private:
    void makePreviewShowOnly();
    void placePreviewPane();
    void prepareTopStrip();
    void restorePlace();
    void probeDefaultFont();
    void wireGrips(ControlEventFilter& events);
    bool Thumb_MouseDown(QWidget* grip, const QPoint& at);
    void LeftThumbCanvas_MouseDrag(const QPoint& at);
    void MiddleThumbCanvas_MouseDrag(const QPoint& at);
    void Thumb_MouseUp(QWidget* grip, SplitterDrag::Grip which);
    void applyDragStep(const SplitterDrag::Result& step);
    QWidget* control(const QString& name) const;
    PaneLayoutInput layoutInput(int mode) const;

    MainWindow& m_window;
    const MainWindowControls& m_controls;
    App& m_app;
    std::unique_ptr<PreviewHiding> m_hiding;
    int m_grabOffset = 0; // where the press took hold of a grip
    bool m_firstLayout = true;
    bool m_opened = false;
    bool m_applyingLayout = false;
};
