#include "gui/app/Startup.h"

#include "core/app/FileTypes.h"
#include "gui/app/App.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/menus/MenuBar1.h"

#include <QApplication>
#include <QTimer>

StartupChain::StartupChain() = default;

StartupChain::~StartupChain()
{
    // The main window goes first: it may still ask the application for settings.
    m_mainWindow.reset();
    m_app.reset();
}

void StartupChain::_Startup()
{
    _InitFileTypes();
    _NewAppInstance();
    _ApplicationAddMenuHandlers();
    _MakeDefaultView();
}

void StartupChain::_InitFileTypes()
{
    FileTypes::_Initialize();
}

void StartupChain::_NewAppInstance()
{
    m_app = std::make_unique<App>();
    m_app->setMenuBar(std::make_unique<MenuBar1>());
    QObject::connect(m_app->menuBar(), &MenuBar1::quitRequested, m_app.get(), &App::quit);
}

void StartupChain::_ApplicationAddMenuHandlers()
{
    // The application answers FileOpen, EditAboutQuillmar, WindowMinimize,
    // WindowZoom, WindowShowAB, WindowShowQuillmar, FileClose and WindowMain once
    // the windows they act on exist. Until a handler is registered its item
    // stays disabled rather than doing nothing.
}

void StartupChain::_MakeDefaultView()
{
    m_mainWindow = std::make_unique<MainWindow>();
}

int quillmarMain(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillmar"));
    QApplication::setOrganizationName(QStringLiteral("Quillmar"));
    QApplication::setApplicationVersion(QStringLiteral("2.0.0"));
    QApplication::setDesktopFileName(QStringLiteral("quillmar"));
    // The main window is hidden while the index loads; closing the last visible
    // window must not end the program behind the application's back.
    QApplication::setQuitOnLastWindowClosed(false);

    StartupChain chain;
    chain._Startup();
    QObject::connect(chain.app(), &App::quitting, &application, &QCoreApplication::quit, Qt::QueuedConnection);
    QTimer::singleShot(0, chain.app(), &App::Event_Open);
    return QApplication::exec();
}
