#pragma once

#include <QStringList>

#include <memory>

class App;
class MainWindow;

// The path from the process entry to the event loop. It makes, in order, the
// document file types, the application object with the main menu bar, the
// application's menu handlers and the main window (not shown). The
// application's Open event comes after it, as the loop's first event.
class StartupChain
{
public:
    StartupChain();
    ~StartupChain();

    void _Startup();
    // The Open event from the event loop, as the program's first event: the
    // application's, then the main window's, then the documents named on the
    // command line; the splash is drawn before the work after it goes on.
    void Open(const QStringList& documents);

    App* app() const { return m_app.get(); }
    MainWindow* mainWindow() const { return m_mainWindow.get(); }

private:
    void _InitFileTypes();
    void _NewAppInstance();
    void _ApplicationAddMenuHandlers();
    void _MakeDefaultView();

    std::unique_ptr<App> m_app;
    std::unique_ptr<MainWindow> m_mainWindow;
};

// The documents named on a command line, as absolute paths.
QStringList documentArguments(const QStringList& arguments, const QString& workingFolder);

// The whole program; returns the process exit status.
int quillmarMain(int argc, char** argv);
