#include "gui/app/App.h"

#include "core/app/BuildInfo.h"
#include "core/prefs/NotesFolder.h"
#include "core/prefs/PreferencesLoadLoop.h"
#include "core/prefs/PrefsFile.h"
#include "core/security/NoteCipher.h"
#include "gui/app/WidgetDialogs.h"
#include "gui/menus/MenuBar1.h"
#include "platform/keystore/KeyChainManager.h"
#include "platform/keystore/SecretServiceKeyStore.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QWidget>

App* App::s_instance = nullptr;

App::App(QObject* parent)
    : QObject(parent)
    , m_dialogs(std::make_unique<WidgetDialogs>())
    , m_noteCipher(std::make_unique<NoteCipher>())
{
    Q_ASSERT_X(!s_instance, "App", "only one application object may exist");
    s_instance = this;
    // The salt for new encrypted fields lives in the notes home folder, which
    // is known only once the preferences are read.
    m_noteCipher->setSaltFileLocator([this] {
        return QuillmarFolderPath.isEmpty() ? QString() : QDir(QuillmarFolderPath).filePath(SaltFile::fileName());
    });
    setKeyStore(std::make_unique<SecretServiceKeyStore>());
}

App::~App()
{
    m_keyChain.reset();
    m_noteCipher->lock();
    if (s_instance == this) {
        s_instance = nullptr;
    }
}

DialogSeam& App::dialogs() const
{
    return *m_dialogs;
}

void App::setDialogs(std::unique_ptr<DialogSeam> dialogs)
{
    Q_ASSERT(dialogs);
    m_dialogs = std::move(dialogs);
}

void App::ShowDialog(const QString& actionCaption,
                     const QString& alternateCaption,
                     bool showCancel,
                     int icon,
                     const QString& message,
                     const QString& explanation)
{
    NoticeRequest request;
    request.actionCaption = actionCaption;
    request.alternateCaption = alternateCaption;
    request.showCancel = showCancel;
    request.icon = static_cast<DialogIcon>(qBound(0, icon, 3));
    request.message = message;
    request.explanation = explanation;
    m_dialogs->showNotice(request);
}

void App::ShowDialog(const QString& message, const QString& explanation)
{
    ShowDialog(QStringLiteral("OK"), QString(), false, int(DialogIcon::Stop), message, explanation);
}

void App::setKeyStore(std::unique_ptr<KeyStore> store)
{
    Q_ASSERT(store);
    m_keyChain.reset();
    m_keyStore = std::move(store);
    m_keyChain
        = std::make_unique<KeyChainManager>(*m_keyStore, *m_noteCipher, [this]() -> DialogSeam& { return dialogs(); });
}

void App::setMenuBar(std::unique_ptr<MenuBar1> bar)
{
    m_menuBar = std::move(bar);
}

QDateTime App::BuildDate()
{
    return QDateTime::fromString(QStringLiteral(QUILLMAR_BUILD_DATE), Qt::ISODate).toLocalTime();
}

QStringList App::itemsHiddenAtStartup()
{
    return {QStringLiteral("EditClearCache"),
            QStringLiteral("FileUpdateExistingNote"),
            QStringLiteral("FileCreateAttachment"),
            QStringLiteral("ViewHideDetails")};
}

bool App::Event_Open()
{
    OS_DIV = QStringLiteral(":");
    EOL = QStringLiteral("\r");
    // The built-in colour themes come first, then the settings from the file.
    if (!loadPreferencesLoop(*this, dialogs(), prefsLocations)) {
        Q_EMIT quitting();
        return false;
    }
    m_preferencesLoaded = true;
    // The splash window and the Font, Size and Window menus join this sequence
    // as they are built.
    if (m_menuBar) {
        for (const QString& name : itemsHiddenAtStartup()) {
            if (QAction* item = m_menuBar->findItem(name)) {
                item->setVisible(false);
            }
        }
    }
    PrefsFile::UpdateUseICal(*this);
    return true;
}

void App::Event_OpenDocument(const QString& path)
{
    // Notes open in the main window once it can show them; until then only the
    // last document handed over waits.
    DoubleClickedDocPath = path;
}

void App::Event_Activate()
{
    for (auto it = MinimizedWindowList.crbegin(); it != MinimizedWindowList.crend(); ++it) {
        QWidget* window = *it;
        if (window && window->objectName() != QLatin1String("MainWindow")) {
            window->showNormal();
        }
    }
    MinimizedWindowList.clear();
}

void App::quit()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && !window->close()) {
            return;
        }
    }
    // Settings never read must not overwrite the file with values at creation.
    if (m_preferencesLoaded) {
        savePreferences();
    }
    Q_EMIT quitting();
}

bool App::savePreferences()
{
    NotesFolder folder(*this, dialogs(), prefsLocations);
    PrefsFile file(*this, dialogs(), prefsLocations, folder);
    return file.savePreferences();
}
