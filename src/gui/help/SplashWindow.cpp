#include "gui/help/SplashWindow.h"

#include "core/app/BuildInfo.h"
#include "gui/ui/ScreenPlacement.h"
#include "gui/ui/resources/InterfacePictures.h"
#include "platform/desktop/DesktopServices.h"

#include <QDate>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScreen>
#include <QUrl>

namespace {

// Where the picture sits in the window; labels on it are placed in window coordinates.
const QRect kCanvasRect(31, 14, 436, 245);
// This is a release build of the program; its build number is not tracked separately.
const int kStageCode = 3;
const int kNonReleaseVersion = 0;

} // namespace

SplashWindow::SplashWindow(DesktopServices& desktop, const QDateTime& built, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_desktop(desktop)
{
    setObjectName(QStringLiteral("SplashWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("SplashWindow"));
    setFixedSize(505, 317);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    setPalette(white);
    setAutoFillBackground(true);

    m_canvas = new QLabel(this);
    m_canvas->setObjectName(QStringLiteral("Canvas1"));
    m_canvas->setGeometry(kCanvasRect);
    m_canvas->setPixmap(InterfacePictures::SplashPictureQuillmar());

    const QDateTime now = QDateTime::currentDateTime();
    QLabel* copyright = makeLabel(m_canvas, QStringLiteral("StaticText3"), { 243, 122, 213, 20 }, 11, Qt::AlignRight);
    copyright->setText(copyrightText(now.date()));

    m_link = makeLabel(m_canvas, QStringLiteral("StaticText4"), { 76, 211, 216, 20 }, 12, Qt::AlignLeft);
    QFont linkFont = m_link->font();
    linkFont.setBold(true);
    linkFont.setUnderline(true);
    m_link->setFont(linkFont);
    QPalette blue = m_link->palette();
    blue.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0xFF));
    m_link->setPalette(blue);
    m_link->installEventFilter(this);
    setWebAddress(webAddress());

    QLabel* version = makeLabel(m_canvas, QStringLiteral("StaticText5"), { 311, 153, 145, 20 }, 11, Qt::AlignRight);
    version->setText(versionText(
        QUILLMAR_VERSION_MAJOR, QUILLMAR_VERSION_MINOR, QUILLMAR_VERSION_PATCH, kStageCode, kNonReleaseVersion));

    QLabel* build = makeLabel(m_canvas, QStringLiteral("StaticText7"), { 282, 138, 174, 20 }, 11, Qt::AlignRight);
    build->setText(buildStampText(built));

    for (QLabel* pointing : { m_link, version, build }) {
        pointing->setCursor(Qt::PointingHandCursor);
    }

    m_barText = makeLabel(this, QStringLiteral("pBarText"), { 98, 277, 329, 20 }, 10, Qt::AlignHCenter);

    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("pBar"));
    m_bar->setGeometry(98, 256, 329, 16);
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_bar->setTextVisible(false);

    placeOverParent();
}

SplashWindow::~SplashWindow() = default;

QLabel*
SplashWindow::makeLabel(QWidget* parent, const QString& name, const QRect& windowRect, int points, Qt::Alignment align)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    const QPoint offset = parent == this ? QPoint() : kCanvasRect.topLeft();
    label->setGeometry(windowRect.translated(-offset));
    // The layout is measured in pixels, its type sizes in points at 72 per
    // inch: one point is one pixel here, whatever the screen's resolution.
    QFont font = label->font();
    font.setPixelSize(points);
    label->setFont(font);
    label->setAlignment(align | Qt::AlignVCenter);
    return label;
}

void SplashWindow::placeOverParent()
{
    // Centred over the parent window when it shows, else over the screen: at
    // start-up the main window is still hidden.
    QRect over;
    if (parentWidget() && parentWidget()->isVisible()) {
        over = parentWidget()->window()->frameGeometry();
    } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
        over = screen->availableGeometry();
    }
    if (over.isValid()) {
        move(over.center() - rect().center());
    }
    ScreenPlacement::keepOnScreen(this);
}

QString SplashWindow::webAddress()
{
    return QStringLiteral(QUILLMAR_SUPPORT_URL);
}

void SplashWindow::setWebAddress(const QString& address)
{
    // A build without a web site shows no link rather than one that leads nowhere.
    m_address = address;
    m_link->setText(address);
    m_link->setVisible(!address.isEmpty());
}

QString SplashWindow::versionText(int major, int minor, int bug, int stage, int nonRelease)
{
    QString text = QStringLiteral("Version: %1.%2").arg(major).arg(minor);
    if (bug > 0) {
        text += QStringLiteral(".%1").arg(bug);
    }
    switch (stage) {
    case 0:
        return text + QStringLiteral(" (v%1d)").arg(nonRelease);
    case 1:
        return text + QStringLiteral(" (v%1a)").arg(nonRelease);
    case 2:
        return text + QStringLiteral(" (v%1b)").arg(nonRelease);
    case 3:
        return text + QStringLiteral(" (build %1)").arg(nonRelease);
    default:
        return text;
    }
}

QString SplashWindow::buildStampText(const QDateTime& built)
{
    const QLocale locale;
    return QStringLiteral("Build: ") + locale.toString(built.date(), QLocale::ShortFormat) + QStringLiteral(" @ ")
        + locale.toString(built.time(), QLocale::ShortFormat);
}

QString SplashWindow::copyrightText(const QDate& today)
{
    return QStringLiteral("\u00A9 The Quillmar developers, %1").arg(today.year());
}

bool SplashWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_link && event->type() == QEvent::MouseButtonPress) {
        // A browser that does not start is not worth a message on the splash.
        m_desktop.openUrl(QUrl(m_address), nullptr);
    }
    return QWidget::eventFilter(watched, event);
}

void SplashWindow::mousePressEvent(QMouseEvent* event)
{
    // Taken, so that the release comes here too.
    event->accept();
}

void SplashWindow::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (!m_bar->isVisibleTo(this)) {
        close();
    }
}
