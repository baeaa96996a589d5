#include "gui/startup/Startup.h"

#include "core/app/FileTypes.h"
#include "core/loading/HeapRelease.h"
#include "core/loading/IndexUpkeep.h"
#include "gui/app/App.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowLoading.h"
#include "gui/menus/MenuBar1.h"
#include "gui/text/SpellingSupport.h"
#include "platform/instance/SingleInstance.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QTimer>

#include <memory>
#include <vector>

namespace {

// Memory the ending process leaves to the system. Freed entry by entry, the
// in-memory index of 100,000 notes held the process for most of a second
// after its window had gone; the system takes the whole of it back at once.
void leaveToTheSystem(std::shared_ptr<const void> data)
{
    // Never freed, on purpose; still reachable, so no leak checker counts it.
    static auto* const s_left = new std::vector<std::shared_ptr<const void>>();
    s_left->push_back(std::move(data));
}

} // namespace

StartupChain::StartupChain() = default;

StartupChain::~StartupChain()
{
    // After a quit that went through, the notes, the index file and the
    // settings are written: nothing is lost with the index's memory.
    if (m_mainWindow && m_mainWindow->closedForQuit() && m_mainWindow->loading().upkeep()) {
        leaveToTheSystem(m_mainWindow->loading().upkeep()->sharedIndex());
    }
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
    App* app = m_app.get();
    m_app->setOpenEventHooks({ [app] { SpellingSupport::initializeSpellChecker(*app); } });
}

void StartupChain::_ApplicationAddMenuHandlers()
{
    MenuBar1* bar = m_app->menuBar();
    App* app = m_app.get();
    const auto always = std::function<bool()>();
    // What a command needs may come later; until then its item stays disabled.
    const auto canOpen = [app] { return app->canOpenDocuments(); };
    const auto hasAddressBook = [app] { return app->addressBookWindow() != nullptr; };
    const auto hasMainWindow = [] { return MainWindow::instance() != nullptr; };
    bar->addHandler(
        MenuCommand::FileOpen, [app] { return app->_FileOpen_Action(); }, canOpen);
    bar->addHandler(
        MenuCommand::EditAboutQuillmar, [app] { return app->_EditAboutQuillmar_Action(); }, always);
    bar->addHandler(
        MenuCommand::WindowMinimize, [app] { return app->_WindowMinimize_Action(); }, always);
    bar->addHandler(
        MenuCommand::WindowZoom, [app] { return app->_WindowZoom_Action(); }, always);
    bar->addHandler(
        MenuCommand::WindowShowAB, [app] { return app->_WindowShowAB_Action(); }, hasAddressBook);
    bar->addHandler(
        MenuCommand::WindowShowQuillmar, [app] { return app->_WindowShowQuillmar_Action(); }, hasMainWindow);
    bar->addHandler(
        MenuCommand::FileClose, [app] { return app->_FileClose_Action(); }, hasAddressBook);
    bar->addHandler(
        MenuCommand::WindowMain, [app] { return app->_WindowMain_Action(); }, hasMainWindow);
}

void StartupChain::_MakeDefaultView()
{
    m_mainWindow = std::make_unique<MainWindow>(*m_app);
}

void StartupChain::Open(const QStringList& documents)
{
    App* app = m_app.get();
    MainWindow* main = m_mainWindow.get();
    app->Event_Open([app, main, documents] {
        main->Event_Open();
        for (const QString& path : documents) {
            app->Event_OpenDocument(path);
        }
    });
}

QStringList documentArguments(const QStringList& arguments, const QString& workingFolder)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("files"), QStringLiteral("Notes to open."));
    parser.parse(arguments);
    QStringList paths;
    for (const QString& argument : parser.positionalArguments()) {
        if (!argument.isEmpty()) {
            paths.append(QDir::cleanPath(QDir(workingFolder).absoluteFilePath(argument)));
        }
    }
    return paths;
}

int quillmarMain(int argc, char** argv)
{
    // Before any thread starts, so that every thread's allocations follow it.
    HeapRelease::configure();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillmar"));
    QApplication::setOrganizationName(QStringLiteral("Quillmar"));
    QApplication::setApplicationVersion(QStringLiteral("2.0.0"));
    QApplication::setDesktopFileName(QStringLiteral("quillmar"));
    // The main window is hidden while the index loads; closing the last visible
    // window must not end the program behind the application's back.
    QApplication::setQuitOnLastWindowClosed(false);

    // One Quillmar per user: a second start hands its documents over and ends.
    const QStringList documents = documentArguments(QApplication::arguments(), QDir::currentPath());
    SingleInstance instance;
    QString error;
    if (instance.sendToRunning(documents, &error)) {
        return 0;
    }
    if (!instance.listen(&error)) {
        // Lost a race with another start that is listening now.
        if (instance.sendToRunning(documents, &error)) {
            return 0;
        }
        qWarning("Quillmar runs without accepting documents from other starts: %s", qUtf8Printable(error));
    }

    StartupChain chain;
    chain._Startup();
    App* app = chain.app();
    QObject::connect(app, &App::quitting, &application, &QCoreApplication::quit, Qt::QueuedConnection);
    QObject::connect(&instance, &SingleInstance::pathsReceived, app, &App::Event_Reopen);
    QObject::connect(&instance, &SingleInstance::messageRejected, app, [](const QString& reason) {
        qWarning("Ignored documents handed over by another start: %s", qUtf8Printable(reason));
    });
    QTimer::singleShot(0, app, [&chain, documents] { chain.Open(documents); });
    return QApplication::exec();
}
