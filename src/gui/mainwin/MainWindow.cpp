#include "gui/mainwin/MainWindow.h"

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainWindow"));
    resize(792, 503);
    setMinimumSize(780, 400);
}
