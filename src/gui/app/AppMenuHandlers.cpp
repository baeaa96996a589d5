// The application's own menu commands: what works whatever window is in front,
// or when the front window does not answer.
#include "gui/app/App.h"
#include "gui/app/AppMainWindow.h"

#include "gui/help/SplashWindow.h"

#include <QLabel>
#include <QProgressBar>

bool App::_FileOpen_Action()
{
    if (!m_openDocument) {
        return false;
    }
    FileRequest request;
    request.caption = tr("Open");
    request.nameFilters = { QStringLiteral("Quillmar (*.Brevix *.Quillmo *.xml)") };
    const std::optional<QString> path = m_dialogs->openFile(request);
    if (path && !path->isEmpty()) {
        m_openDocument(*path);
    }
    return false;
}

bool App::_EditAboutQuillmar_Action()
{
    // A new box each time, never the start-up splash in SplashW.
    auto* about = new SplashWindow(desktopServices(), BuildDate());
    about->pBar()->setVisible(false);
    about->pBarText()->setText(QStringLiteral("Click anywhere to close"));
    about->show();
    return false;
}

bool App::_WindowMinimize_Action()
{
    MinimizeFrontWindow();
    return false;
}

bool App::_WindowZoom_Action()
{
    ZoomFrontWindow();
    return false;
}

bool App::_WindowShowAB_Action()
{
    if (m_addressBook) {
        m_addressBook->show();
    }
    return false;
}

bool App::_WindowShowQuillmar_Action()
{
    if (AppMainWindow* main = m_mainWindow) {
        main->mainWidget()->show();
    }
    return false;
}

bool App::_FileClose_Action()
{
    // The Address Book window is only hidden, so it keeps its contents and place.
    const QList<QWidget*> windows = m_registry.windows();
    if (windows.isEmpty()) {
        return false;
    }
    QWidget* front = windows.first();
    if (m_addressBook && m_addressBook->isVisible()
        && front->windowTitle().compare(QLatin1String("Address Book"), Qt::CaseInsensitive) == 0) {
        m_addressBook->hide();
    }
    return false;
}

bool App::_WindowMain_Action()
{
    BringWindowFront(QStringLiteral("Quillmar"));
    return false;
}
