#pragma once

#include "core/app/AppSettings.h"
#include "core/app/DialogSeam.h"

#include <QObject>
#include <QPointer>

#include <memory>

class KeyChainManager;
class KeyStore;
class MainWindow;
class MenuBar1;
class NoteCipher;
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

    // The note password store and the unlocked state of the encrypted notes.
    // The application uses the desktop's key store; tests install the fake.
    KeyStore& keyStore() const { return *m_keyStore; }
    NoteCipher& noteCipher() const { return *m_noteCipher; }
    KeyChainManager& keyChain() const { return *m_keyChain; }
    void setKeyStore(std::unique_ptr<KeyStore> store);

    MenuBar1* menuBar() const { return m_menuBar.get(); }
    void setMenuBar(std::unique_ptr<MenuBar1> bar);

    static App* instance() { return s_instance; }

private:
    std::unique_ptr<DialogSeam> m_dialogs;
    std::unique_ptr<MenuBar1> m_menuBar;
    std::unique_ptr<KeyStore> m_keyStore;
    std::unique_ptr<NoteCipher> m_noteCipher;
    std::unique_ptr<KeyChainManager> m_keyChain; // uses the two above
    static App* s_instance;
};
