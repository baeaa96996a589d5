#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

class QWidget;
class QWindow;

// Runs a step once a window that was just shown is on the screen: after the
// window system's first expose of it has been handled, which paints the window
// and hands its pixels to the window system, the step follows from the event
// loop. Work that holds the event loop from the moment of show() keeps that
// expose waiting, and the window stays mapped but never drawn.
//
// A window that is never exposed (closed at once, or on no visible screen)
// does not hold the step for longer than the fallback.
class AfterFirstExpose : public QObject
{
    Q_OBJECT

public:
    static constexpr int s_fallbackMs = 1000;

    // window: shown already. The step runs exactly once, unless context goes first.
    static void run(QWidget* window, QObject* context, std::function<void()> step, int fallbackMs = s_fallbackMs);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AfterFirstExpose(QWindow* handle, QObject* context, std::function<void()> step, int fallbackMs);
    void runSoon();
    void runNow();

    QPointer<QWindow> m_handle;
    std::function<void()> m_step;
    QTimer m_fallback;
    bool m_queued = false;
};
