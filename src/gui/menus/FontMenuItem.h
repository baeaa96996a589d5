#pragma once

#include <QAction>

#include <functional>

class QWidget;

// An entry of the Font or Size submenu. Chosen, it applies its text to the
// front window's note text: as a size when it is a number, else as a font.
class FontMenuItem : public QAction
{
    Q_OBJECT

public:
    using FrontWindow = std::function<QWidget*()>;

    FontMenuItem(const QString& text, FrontWindow frontWindow, QObject* parent);

    // The main window or a note window in front that can apply it.
    bool canApply() const;
    bool Event_Action();

private:
    FrontWindow m_frontWindow;
};
