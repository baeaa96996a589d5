#pragma once

#include <QAction>
#include <QPointer>

class QWidget;

// One entry of the Window menu: "Minimize", "Zoom", the separator, or a window
// (WindowOrder and theWindow set). Choosing it runs the Window menu's own action.
class wMenuItem : public QAction
{
    Q_OBJECT

public:
    using QAction::QAction;

    int WindowOrder = 0;
    QPointer<QWidget> theWindow;
};
