#include "gui/app/AfterFirstExpose.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

void AfterFirstExpose::run(QWidget* window, QObject* context, std::function<void()> step, int fallbackMs)
{
    Q_ASSERT(context);
    QWindow* handle = window ? window->windowHandle() : nullptr;
    auto* wait = new AfterFirstExpose(handle, context, std::move(step), fallbackMs);
    // A platform that exposes the window while it is shown has drawn it already.
    if (!handle || handle->isExposed()) {
        wait->runSoon();
    }
}

AfterFirstExpose::AfterFirstExpose(QWindow* handle, QObject* context, std::function<void()> step, int fallbackMs)
    : QObject(context)
    , m_handle(handle)
    , m_step(std::move(step))
{
    if (handle) {
        handle->installEventFilter(this);
        // A window closed before it was drawn is waited for no longer.
        connect(handle, &QObject::destroyed, this, &AfterFirstExpose::runSoon);
    }
    m_fallback.setSingleShot(true);
    connect(&m_fallback, &QTimer::timeout, this, &AfterFirstExpose::runNow);
    m_fallback.start(fallbackMs);
}

bool AfterFirstExpose::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_handle && event->type() == QEvent::Expose && m_handle->isExposed()) {
        // The window draws itself when this event reaches it; the step comes after.
        runSoon();
    }
    return QObject::eventFilter(watched, event);
}

void AfterFirstExpose::runSoon()
{
    if (m_queued) {
        return;
    }
    m_queued = true;
    QMetaObject::invokeMethod(this, &AfterFirstExpose::runNow, Qt::QueuedConnection);
}

void AfterFirstExpose::runNow()
{
    if (!m_step) {
        return;
    }
    m_fallback.stop();
    if (m_handle) {
        m_handle->removeEventFilter(this);
    }
    const std::function<void()> step = std::move(m_step);
    m_step = nullptr;
    deleteLater();
    step();
}
