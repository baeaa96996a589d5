#pragma once

#include "gui/windows/ListedWindow.h"

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;
class QWindow;

// The application's windows in stacking order, front first. Qt reports no
// stacking order, so the registry keeps its own: a window moves to the front
// when it is shown or activated, and to the back when it is minimised. Windows
// it has not seen yet follow, hidden ones included. It also reports the events
// the Window menu and the minimised list follow.
class WindowRegistry : public QObject
{
    Q_OBJECT

public:
    explicit WindowRegistry(QObject* parent = nullptr);
    ~WindowRegistry() override;

    // Every application window (menus, pop-ups and tooltips are not windows here).
    QList<QWidget*> windows() const;

    // Shows the window (restoring it when minimised), raises and activates it.
    void bringToFront(QWidget* window);

    static ListedWindow* listed(QWidget* window);
    static bool isListedAs(QWidget* window, ListedWindow::Kind kind);
    // Floating palettes (Qt::Tool), such as the Address Book window.
    static bool isFloating(const QWidget* window);

    // Title matched exactly, letter case included, after trimming the window's title.
    bool IsWindowOpen(const QString& title) const;
    void BringWindowFront(const QString& title);
    QWidget* GetFrontWindow() const;
    QWidget* CheckForThisNoteWindow(const QString& path) const;
    void MinimizeFrontWindow();
    void ZoomFrontWindow();
    QWidget* GetWindowByTitle(const QString& title, bool visibleOnly) const;
    QList<QWidget*> GetAllOpenNoteWindodws() const;
    int GetCountOfNoteWindows() const;
    QWidget* GetLastNoteWindow() const;

Q_SIGNALS:
    void windowActivated(QWidget* window);
    void windowShown(QWidget* window);
    void windowHidden(QWidget* window);
    void windowMinimized(QWidget* window);
    void windowRetitled(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void focusCameToWindow(QWindow* focus);
    static bool isAppWindow(const QWidget* widget);
    static bool isOnScreen(const QWidget* window);
    QWidget* firstOnScreen() const;
    void moveToFront(QWidget* window);
    void moveToBack(QWidget* window);

    QList<QPointer<QWidget>> m_order; // front first
};
