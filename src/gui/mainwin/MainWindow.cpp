#include "gui/mainwin/MainWindow.h"

#include "gui/app/App.h"
#include "gui/menus/MenuBar1.h"

#include <QMenuBar>

MainWindow* MainWindow::s_instance = nullptr;

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
{
    Q_ASSERT_X(!s_instance, "MainWindow", "there is one main window");
    s_instance = this;
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("Quillmar"));
    setMinimumSize(780, 400);
    resize(792, 503);
    if (App* app = App::instance()) {
        // The main window opens first, so it is first in the Window menu.
        WindowCreationOrder = app->TakeWindowCreationNumber();
        if (app->menuBar()) {
            app->menuBar()->attachTo(menuBar());
        }
    }
}

MainWindow::~MainWindow()
{
    if (s_instance == this) {
        s_instance = nullptr;
    }
}
