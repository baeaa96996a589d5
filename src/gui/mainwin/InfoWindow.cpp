#include "gui/mainwin/InfoWindow.h"

#include "gui/ui/WindowRole.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPointer>
#include <QStyle>
#include <QTextEdit>

#include <algorithm>

namespace {
QPointer<InfoWindow> s_open;
}

int InfoWindow::titleRoom(const QWidget* window)
{
    // Title bars draw the title in bold beside the window's icon and its
    // three buttons, each about a title bar's height wide, with a button's
    // width of margin on either side.
    QFont bold = QApplication::font();
    bold.setBold(true);
    const int bar = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    return QFontMetrics(bold).horizontalAdvance(windowTitleText()) + 6 * bar;
}

InfoWindow::InfoWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint)
{
    setObjectName(QStringLiteral("InfoWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(windowTitleText());
    WindowRole::announceAsWindow(this);
    setFixedSize(std::max(204, titleRoom(this)), 184);

    m_InfoText = new QTextEdit(this);
    m_InfoText->setObjectName(QStringLiteral("InfoText"));
    m_InfoText->setGeometry(0, 0, width(), 184);
    m_InfoText->setAcceptRichText(false);
    // Facts to read and copy, not to edit.
    m_InfoText->setReadOnly(true);
    m_InfoText->setAccessibleName(windowTitleText());
    m_InfoText->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_InfoText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_InfoText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont font = m_InfoText->font();
    font.setPixelSize(10);
    m_InfoText->setFont(font);
    QPalette palette = m_InfoText->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    m_InfoText->setPalette(palette);

    // The window has no menu bar of its own: File > Close's key and Escape
    // close it here, and no other window's command takes them.
    m_InfoText->installEventFilter(this);
}

bool InfoWindow::closesWindow(const QKeyEvent& key)
{
    return key.matches(QKeySequence::Close) || (key.key() == Qt::Key_Escape && key.modifiers() == Qt::NoModifier);
}

bool InfoWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_InfoText && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)
        && closesWindow(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        if (event->type() == QEvent::KeyPress) {
            close();
        }
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void InfoWindow::keyPressEvent(QKeyEvent* event)
{
    if (closesWindow(*event)) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

InfoWindow* InfoWindow::openWindow()
{
    return s_open.data();
}

InfoWindow* InfoWindow::instance(QWidget* parent)
{
    if (!s_open) {
        s_open = new InfoWindow(parent);
        s_open->show();
    }
    return s_open.data();
}
