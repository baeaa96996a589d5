#include "gui/mainwin/InfoWindow.h"

#include <QPointer>
#include <QTextEdit>

namespace {
QPointer<InfoWindow> s_open;
}

InfoWindow::InfoWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint)
{
    setObjectName(QStringLiteral("InfoWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(windowTitleText());
    setFixedSize(204, 184);

    m_InfoText = new QTextEdit(this);
    m_InfoText->setObjectName(QStringLiteral("InfoText"));
    m_InfoText->setGeometry(0, 0, 204, 184);
    m_InfoText->setAcceptRichText(false);
    m_InfoText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_InfoText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont font = m_InfoText->font();
    font.setPixelSize(10);
    m_InfoText->setFont(font);
    QPalette palette = m_InfoText->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    m_InfoText->setPalette(palette);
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
