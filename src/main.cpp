/*
 * Passes the arguments to quillmarMain() and returns its exit code.
 */
#include "gui/startup/Startup.h"

int main(int argc, char** argv)
{
    return quillmarMain(argc, argv);
}
