#pragma once

#include <QMainWindow>

// The main window. Its panes and controls come later; for now the start-up
// chain creates it hidden and empty.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
};
