#include "gui/ui/ScreenPlacement.h"

#include "core/ui/DialogPlacement.h"
#include "core/ui/WindowFit.h"

#include <QApplication>
#include <QEvent>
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

    QList<QRect> availableScreens()
    {
        QList<QRect> screens;
        for (const QScreen* screen : QGuiApplication::screens()) {
            screens.append(screen->availableGeometry());
        }
        return screens;
    }

    // Before a window shows, the window system has not told the frame it will
    // draw, and window systems differ in how they read a place given before
    // showing (the frame's, or the client's with the title bar above it, off
    // the screen's top). This keeps the frame's place until the window shows
    // with its frame known; a frame that then lies outside the available
    // area is put where it was meant to go.
    class FramePlace : public QObject
    {
    public:
        FramePlace(QWidget* window, const QPoint& frameTopLeft)
            : QObject(window)
            , m_frameTopLeft(frameTopLeft)
        {
            setObjectName(QStringLiteral("FramePlace"));
            window->installEventFilter(this);
        }

        void setFrameTopLeft(const QPoint& frameTopLeft) { m_frameTopLeft = frameTopLeft; }

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            auto* window = static_cast<QWidget*>(watched);
            switch (event->type()) {
            case QEvent::Show:
            case QEvent::Move:
            case QEvent::Resize:
                if (window->isVisible() && !marginsOf(window).isNull()) {
                    done(window);
                    const QRect frame = window->frameGeometry();
                    if (!WindowFit::screenFor(frame, availableScreens()).contains(frame)) {
                        place(window, m_frameTopLeft);
                    }
                }
                break;
            case QEvent::Hide:
                done(window);
                break;
            default:
                break;
            }
            return QObject::eventFilter(watched, event);
        }

    private:
        void done(QWidget* window)
        {
            window->removeEventFilter(this);
            setObjectName(QString());
            deleteLater();
        }

        QPoint m_frameTopLeft;
    };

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

namespace {

    // The rule of place(); a window whose size must stay counts it as its minimum.
    void fit(QWidget* window, const QPoint& frameTopLeft, bool keepSize)
    {
        const QMargins frame = frameOf(window);
        const QSize size = shownSize(window);
        const QSize minimum = keepSize ? size : window->minimumSize().expandedTo(window->minimumSizeHint());
        const QRect client = WindowFit::clientPlace(frameTopLeft, size, frame, minimum, availableScreens());
        if (client.size() != window->size()) {
            window->resize(client.size());
        }
        window->move(client.topLeft() - QPoint(frame.left(), frame.top()));
        if (window->isVisible() || hasNoFrame(window)) {
            return;
        }
        if (auto* kept = window->findChild<FramePlace*>(QStringLiteral("FramePlace"), Qt::FindDirectChildrenOnly)) {
            kept->setFrameTopLeft(frameTopLeft);
        } else {
            new FramePlace(window, frameTopLeft);
        }
    }

} // namespace

void place(QWidget* window, const QPoint& frameTopLeft)
{
    fit(window, frameTopLeft, false);
}

void moveOnScreen(QWidget* window)
{
    fit(window, window->pos(), true);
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
