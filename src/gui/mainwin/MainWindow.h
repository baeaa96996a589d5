#pragma once

#include <QMainWindow>

// The single main window. Its panes and controls come later; for now the
// start-up chain creates it hidden and empty, with the shared menu bar.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    static MainWindow* instance() { return s_instance; }

    // False until the index has loaded and the window has been shown.
    bool MainWindowOpen = false;

private:
    static MainWindow* s_instance;
};
