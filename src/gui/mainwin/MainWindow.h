#pragma once

#include "gui/windows/ListedWindow.h"

#include <QMainWindow>

// The single main window. Its panes and controls come later; for now the
// start-up chain creates it hidden and empty, with the shared menu bar.
class MainWindow : public QMainWindow, public ListedWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    static MainWindow* instance() { return s_instance; }

    Kind listedKind() const override { return Kind::Main; }

    // False until the index has loaded and the window has been shown.
    bool MainWindowOpen = false;

private:
    static MainWindow* s_instance;
};
