#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class MenuBar1;
class QMenu;
class QWidget;
class WindowRegistry;
class wMenuItem;

// The Window menu: "Minimize", "Zoom", then the open main, preferences and note
// windows in creation order with Ctrl+1, Ctrl+2, ... and a check mark on the
// front one. It follows the registry's events to stay current.
class WindowMenuController : public QObject
{
    Q_OBJECT

public:
    enum Mode
    {
        Build = 0, // create, fill and insert into the bar
        Rebuild = 1, // empty and fill again
        CheckMarks = 2, // only move the check marks
    };

    // nextCreationNumber hands out App::WindowCtr.
    WindowMenuController(WindowRegistry& registry, std::function<int()> nextCreationNumber, QObject* parent = nullptr);
    ~WindowMenuController() override;

    // Modes other than 0, 1 and 2 do nothing, and so do 1 and 2 before the menu exists.
    void refresh(int mode, MenuBar1* bar);

    // The listed window with that creation number, or nullptr.
    QWidget* GetWindowByOrderNumber(int number) const;

    QMenu* menu() const;

    // The Window menu's own action for a chosen entry.
    void choose(wMenuItem* item);

private:
    static bool isListable(QWidget* window);
    void fill();
    void moveCheckMarks();
    void onActivated(QWidget* window);
    void onShownOrHidden(QWidget* window);

    WindowRegistry& m_registry;
    std::function<int()> m_nextCreationNumber;
    std::unique_ptr<QMenu> m_menu;
};
