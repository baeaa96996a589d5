#pragma once

#include "core/app/AppSettings.h"
#include "core/app/DialogSeam.h"
#include "core/prefs/PrefsLocations.h"

#include <QDateTime>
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

    // Fixed when the program is built; a new value on every call.
    static QDateTime BuildDate();

    // Where the preferences file and the notes home folder are; tests point it
    // at a scratch folder before the Open event.
    PrefsLocations prefsLocations = PrefsLocations::standard();

    // The application's events. Event_Open returns false when the user chose
    // to quit during start-up (the quitting signal has been sent).
    bool Event_Open();
    void Event_OpenDocument(const QString& path);
    void Event_Activate();

    // Hidden items that nothing shows again.
    static QStringList itemsHiddenAtStartup();

    // Ends the program the way the quit item does: each window is asked to
    // close, and the program quits only when all of them did.
    void quit();
    // Writes the current settings; a failure has been reported to the user.
    bool savePreferences();

    // The note password store and the unlocked state of the encrypted notes.
    // The application uses the desktop's key store; tests install the fake.
    KeyStore& keyStore() const { return *m_keyStore; }
    NoteCipher& noteCipher() const { return *m_noteCipher; }
    KeyChainManager& keyChain() const { return *m_keyChain; }
    void setKeyStore(std::unique_ptr<KeyStore> store);

    MenuBar1* menuBar() const { return m_menuBar.get(); }
    void setMenuBar(std::unique_ptr<MenuBar1> bar);

    static App* instance() { return s_instance; }

Q_SIGNALS:
    // The event loop should end; start-up connects this to the application's quit.
    void quitting();

private:
    std::unique_ptr<DialogSeam> m_dialogs;
    std::unique_ptr<MenuBar1> m_menuBar;
    bool m_preferencesLoaded = false;
    std::unique_ptr<KeyStore> m_keyStore;
    std::unique_ptr<NoteCipher> m_noteCipher;
    std::unique_ptr<KeyChainManager> m_keyChain; // uses the two above
    static App* s_instance;
};
