#pragma once

#include <QToolBar>

class QAction;

// The preferences window's toolbar: Home, Previous and Next, made when the
// toolbar is. A click arrives as QToolBar::actionTriggered with the button.
class PrefsWindowToolbar : public QToolBar
{
    Q_OBJECT

public:
    explicit PrefsWindowToolbar(QWidget* parent = nullptr);

    QAction* HomeBtn = nullptr;
    QAction* PrevBtn = nullptr;
    QAction* NextBtn = nullptr;

private:
    QAction* addButton(const QString& name, const QString& picture, const QString& helpTag);
};
