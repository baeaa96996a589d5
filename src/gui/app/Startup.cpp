#include "gui/app/Startup.h"

#include <QApplication>

int quillmarMain(int argc, char** argv)
{
    QApplication application(argc, argv);
    return 0;
}
