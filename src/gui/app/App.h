#pragma once

#include "core/app/AppSettings.h"
#include "core/app/DialogSeam.h"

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

    MenuBar1* menuBar() const { return m_menuBar.get(); }
    void setMenuBar(std::unique_ptr<MenuBar1> bar);

    static App* instance() { return s_instance; }

private:
    std::unique_ptr<DialogSeam> m_dialogs;
    std::unique_ptr<MenuBar1> m_menuBar;
    static App* s_instance;
};
