#pragma once

#include <QCoreApplication>

struct MainWindowControls;

// Names for the main window's controls that show no caption of their own, so
// that a screen reader can say what each one is: the lists, the preview's
// fields, the section triangles and the strip's drawn parts, which take the
// captions of the commands they run.
class MainWindowNames
{
    Q_DECLARE_TR_FUNCTIONS(MainWindowNames)

public:
    static void apply(const MainWindowControls& controls);
};
