#include "gui/ui/ScreenPlacement.h"

#include "core/ui/DialogPlacement.h"
#include "core/ui/WindowFit.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace ScreenPlacement {

namespace {

    bool hasNoFrame(const QWidget* window)
    {
        const Qt::WindowType type = window->windowType();
        return window->windowFlags().testFlag(Qt::FramelessWindowHint) || type == Qt::SplashScreen || type == Qt::Popup
            || type == Qt::ToolTip;
    }

    QMargins marginsOf(const QWidget* window)
    {
        const QRect frame = window->frameGeometry();
        const QRect inner = window->geometry();
        return QMargins(inner.left() - frame.left(),
                        inner.top() - frame.top(),
                        frame.right() - inner.right(),
                        frame.bottom() - inner.bottom());
    }

    // The size the window will show at: a window never sized takes its hint
    // when it shows.
    QSize shownSize(const QWidget* window)
    {
        if (window->isVisible() || window->testAttribute(Qt::WA_Resized)) {
            return window->size();
        }
        return window->sizeHint().expandedTo(window->minimumSize()).boundedTo(window->maximumSize());
    }

} // namespace

QMargins frameOf(const QWidget* window)
{
    if (hasNoFrame(window)) {
        return QMargins();
    }
    if (window->isVisible() && !marginsOf(window).isNull()) {
        return marginsOf(window);
    }
    // Before a window is shown the window system has not told its frame; the
    // other windows of the program wear the same one.
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other != window && other->isVisible() && !hasNoFrame(other) && !marginsOf(other).isNull()) {
            return marginsOf(other);
        }
    }
    const int border = window->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, window);
    const int titleBar = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    return QMargins(border, titleBar + border, border, border);
}

void place(QWidget* window, const QPoint& frameTopLeft)
{
    const QMargins frame = frameOf(window);
    WindowFit::Request request;
    request.geometry = QRect(frameTopLeft + QPoint(frame.left(), frame.top()), shownSize(window));
    request.frame = frame;
    request.minimum = window->minimumSize().expandedTo(window->minimumSizeHint());
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
        screens.append(screen->availableGeometry());
    }
    const QRect fitted = WindowFit::fitted(request, screens);
    if (fitted.size() != request.geometry.size()) {
        window->resize(fitted.size());
    }
    window->move(fitted.topLeft() - QPoint(frame.left(), frame.top()));
}

void centreOver(QWidget* window, const QWidget* anchor)
{
    const QSize frameSize = QRect(QPoint(), shownSize(window)).marginsAdded(frameOf(window)).size();
    const QRect over = anchor && anchor->isVisible() ? anchor->frameGeometry()
        : window->screen()                           ? window->screen()->availableGeometry()
                                                     : QRect();
    place(window, over.center() - QPoint(frameSize.width() / 2, frameSize.height() / 2));
}

void keepOnScreen(QWidget* window)
{
    place(window, window->pos());
}

void beside(QWidget* window, const QWidget* anchor)
{
    if (!anchor || !anchor->isVisible()) {
        centreOver(window, nullptr);
        return;
    }
    beside(window, anchor->frameGeometry());
}

void beside(QWidget* window, const QRect& anchorFrame)
{
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
        screens.append(screen->availableGeometry());
    }
    const QRect available = WindowFit::screenFor(anchorFrame, screens);
    const QMargins frame = frameOf(window);
    const QSize frameSize = QRect(QPoint(), shownSize(window)).marginsAdded(frame).size();
    const int minimumWidth
        = window->minimumSize().expandedTo(window->minimumSizeHint()).width() + frame.left() + frame.right();
    const QRect chosen
        = besideFrame(anchorFrame, frameSize, minimumWidth, available.isEmpty() ? anchorFrame : available);
    if (chosen.width() != frameSize.width()) {
        window->resize(chosen.width() - frame.left() - frame.right(), window->height());
    }
    place(window, chosen.topLeft());
}

} // namespace ScreenPlacement
