#pragma once

#include <QWidget>

class QKeyEvent;
class QTextEdit;

// "Current Note Info": a small floating window whose one control, InfoText,
// lists facts about the previewed note. The main window writes them; the
// window has no logic of its own. One at a time: instance() gives the open
// one or makes and shows a new one.
class InfoWindow : public QWidget
{
    Q_OBJECT

public:
    static QString windowTitleText() { return QStringLiteral("Current Note Info"); }

    // The open info window, or a new one shown at once.
    static InfoWindow* instance(QWidget* parent);
    // The open one, or null.
    static InfoWindow* openWindow();

    QTextEdit* InfoText() const { return m_InfoText; }

    // The width the window's title needs in a title bar, its buttons beside it.
    static int titleRoom(const QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    explicit InfoWindow(QWidget* parent);
    static bool closesWindow(const QKeyEvent& key);

    QTextEdit* m_InfoText = nullptr;
};
