#pragma once

#include "core/app/AppSettings.h"
#include "core/app/DialogSeam.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>

#include <memory>

class MainWindow;
class MenuBar1;
class QMenu;
class QWidget;

// The single application object: the settings, the shared run-time state and
// the one dialog seam. Reached from everywhere through App::instance().
class App : public QObject, public AppSettings
{
    Q_OBJECT

public:
    explicit App(QObject* parent = nullptr);
    ~App() override;

    // Run-time state.
    QString OS_DIV;
    QString EOL;
    QString DoubleClickedDocPath;
    QPointer<QWidget> SplashW;
    QPointer<QMenu> WindowMenu;
    int WindowCtr = 0;
    QList<QPointer<QWidget>> MinimizedWindowList;
    QPointer<QMenu> FontMenu;
    QStringList FontList;

    // The dialog seam. The application installs widget dialogs; tests install
    // scripted answers.
    DialogSeam& dialogs() const;
    void setDialogs(std::unique_ptr<DialogSeam> dialogs);

    // A one-button notice; returns when it is dismissed.
    void ShowDialog(const QString& actionCaption,
                    const QString& alternateCaption,
                    bool showCancel,
                    int icon,
                    const QString& message,
                    const QString& explanation);
    // The form nearly every caller uses: "OK", stop icon, no explanation.
    void ShowDialog(const QString& message, const QString& explanation = QString());

    // Fixed when the program is built; a new value on every call.
    static QDateTime BuildDate();

    // The application's events.
    void Event_Open();
    void Event_OpenDocument(const QString& path);
    void Event_Activate();

    // Hidden items that nothing shows again.
    static QStringList itemsHiddenAtStartup();

    // Ends the program the way the quit item does: each window is asked to
    // close, and the program quits only when all of them did.
    void quit();

    MenuBar1* menuBar() const { return m_menuBar.get(); }
    void setMenuBar(std::unique_ptr<MenuBar1> bar);

    static App* instance() { return s_instance; }

Q_SIGNALS:
    // The event loop should end; start-up connects this to the application's quit.
    void quitting();

private:
    std::unique_ptr<DialogSeam> m_dialogs;
    std::unique_ptr<MenuBar1> m_menuBar;
    static App* s_instance;
};
