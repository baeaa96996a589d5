#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

class App;
class MainWindow;

// One re-filing of the index after a lock or an unlock, behind the progress
// window: the encrypted notes' entries shown (unlocked) or hidden (locked),
// then the browser lists filled again. The direction is the window's lock
// state when Run() is called. The work is one step on the GUI thread, after
// the progress window has been shown.
class CryptionThread : public QObject
{
    Q_OBJECT

public:
    CryptionThread(MainWindow& window, App& app, QObject* parent = nullptr);

    // Shows the progress window and queues the step; false while one runs.
    bool Run();
    bool isRunning() const { return m_running; }

    // The progress window's texts.
    static QString showingMessage() { return tr("Showing Encrypted Notes"); }
    static QString hidingMessage() { return tr("Hiding Encrypted Notes"); }

Q_SIGNALS:
    // The lists show the new state and the progress window is gone.
    void finished();

private:
    void step(bool unlocked);
    void showProgress(bool unlocked);
    void hideProgress();

    MainWindow& m_window;
    App& m_app;
    bool m_running = false;
    bool m_progressShown = false;
    Qt::WindowModality m_oldModality = Qt::NonModal;
    QPointer<QWidget> m_wasActive;
};
