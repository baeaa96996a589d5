#include "gui/app/App.h"

#include "core/app/BuildInfo.h"
#include "core/files/FileOps.h"
#include "core/index/IndexObject.h"
#include "core/prefs/NotesFolder.h"
#include "core/prefs/PreferencesLoadLoop.h"
#include "core/prefs/PrefsFile.h"
#include "core/security/NoteCipher.h"
#include "core/storage/HomeLock.h"
#include "core/storage/NoteStore.h"
#include "gui/app/AfterFirstExpose.h"
#include "gui/app/AppMainWindow.h"
#include "gui/app/ExportDialogs.h"
#include "gui/app/QtPageSetupDialogs.h"
#include "gui/app/QtPrintDialogs.h"
#include "gui/app/WidgetDialogs.h"
#include "gui/help/SplashWindow.h"
#include "gui/menus/FontMenus.h"
#include "gui/menus/HelpBar.h"
#include "gui/menus/MenuBar1.h"
#include "gui/menus/WindowMenuController.h"
#include "core/todos/CalendarExchange.h"
#include "core/todos/CalendarRemovalReport.h"
#include "core/notewin_base/ExchangeToDoCheck.h"
#include "platform/calendar/VdirCalendarStore.h"
#include "platform/contacts/VCardFolderContactsStore.h"
#include "platform/desktop/LinuxDesktopServices.h"
#include "platform/keystore/KeyChainManager.h"
#include "platform/keystore/SecretServiceKeyStore.h"
#include "platform/office/OdfOfficeDocuments.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QWidget>

App* App::s_instance = nullptr;

App::App(QObject* parent)
    : QObject(parent)
    , m_dialogs(std::make_unique<WidgetDialogs>())
    , m_fileOps(std::make_unique<FileOps>())
    , m_windowMenu(std::make_unique<WindowMenuController>(m_registry, [this] { return TakeWindowCreationNumber(); }))
    , m_noteCipher(std::make_unique<NoteCipher>())
    , m_desktop(std::make_unique<LinuxDesktopServices>())
    , m_office(std::make_unique<OdfOfficeDocuments>())
    , m_calendarOps(std::make_unique<FileOps>())
    , m_pageSetup(std::make_unique<QtPageSetupDialogs>())
    , m_printDialogs(std::make_unique<QtPrintDialogs>())
    , m_exportDialogs(std::make_unique<ModalExportDialogs>())
    , m_contactsOps(std::make_unique<FileOps>())
    , m_contactsStore(std::make_unique<VCardFolderContactsStore>(
          *m_contactsOps, VCardFolderContactsStore::defaultRoot(), [this]() -> DesktopServices& {
              return desktopServices();
          }))
{
    Q_ASSERT_X(!s_instance, "App", "only one application object may exist");
    s_instance = this;
    // The salt for new encrypted fields lives in the notes home folder, which
    // is known only once the preferences are read.
    m_noteCipher->setSaltFileLocator([this] {
        return QuillmarFolderPath.isEmpty() ? QString() : QDir(QuillmarFolderPath).filePath(SaltFile::fileName());
    });
    setKeyStore(std::make_unique<SecretServiceKeyStore>());
    setCalendarStore(std::make_unique<VdirCalendarStore>(*m_calendarOps, [this] { return DefaultCalendarsPath; }));
    connect(&m_registry, &WindowRegistry::windowMinimized, this, &App::recordMinimized);
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(gui, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive) {
                Event_Activate();
            }
        });
    }
}

App::~App()
{
    delete SplashW;
    // Its pending index writes end before the operations they run on go.
    m_noteStore.reset();
    m_keyChain.reset();
    m_noteCipher->lock();
    if (s_instance == this) {
        s_instance = nullptr;
    }
}

void App::setFileOps(std::unique_ptr<FileOps> ops)
{
    Q_ASSERT_X(!m_noteStore, "App::setFileOps", "the store keeps the operations it was made with");
    Q_ASSERT(ops);
    m_fileOps = std::move(ops);
}

NoteStore& App::noteStore()
{
    if (m_noteStore && m_noteStore->docsPath() == QuillmarDocsPath && m_noteStore->homePath() == QuillmarFolderPath) {
        return *m_noteStore;
    }
    // One store per folder: the old one finishes (its destructor waits for its
    // index writes) before the new folder's opens.
    m_noteStore.reset();
    m_noteStore
        = std::make_unique<NoteStore>(*m_fileOps, QuillmarDocsPath, QuillmarFolderPath, std::move(m_handedLock));
    return *m_noteStore;
}

void App::handOverHomeLock(std::unique_ptr<HomeLock> lock)
{
    m_handedLock = std::move(lock);
}

bool App::openNotesHome()
{
    for (;;) {
        NoteStore& store = noteStore();
        // Asked first: a store whose lock failed takes a new one here.
        const bool holds = store.holdsHome();
        const HomeLock* lock = store.homeLock();
        if (holds || store.isReadOnly()) {
            // Said once, as the home opens: the store stays open for the run.
            const bool readOnly = store.isReadOnly();
            if (lock && (readOnly || lock->state() == HomeLock::State::Unlockable)
                && m_toldOfHome != lock->homePath()) {
                NoticeRequest notice;
                notice.icon = DialogIcon::Caution;
                notice.message = readOnly ? lock->readOnlyMessage() : lock->unlockedMessage();
                dialogs().showNotice(notice);
                m_toldOfHome = lock->homePath();
            }
            return true;
        }
        ChoiceRequest choice;
        choice.icon = DialogIcon::Stop;
        choice.message = lock ? lock->refusalMessage() : tr("The notes folder could not be opened.");
        choice.explanation = lock
            ? tr("This Quillmar has changed nothing in the notes folder. %1 Then choose \"Try Again\", or quit "
                 "this one.")
                  .arg(lock->remedy())
            : tr("This Quillmar has changed nothing in the notes folder. Choose \"Try Again\", or quit this one.");
        choice.buttons
            = { { Answer::TryAgain, QStringLiteral("Try Again") }, { Answer::Cancel, QStringLiteral("Quit") } };
        choice.cancelButton = Answer::Cancel;
        const Answer answer = dialogs().choose(choice);
        // A store that does not hold its home is never kept: a new one asks again.
        m_noteStore.reset();
        if (answer != Answer::TryAgain) {
            return false;
        }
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
    m_keyChain->setEncryptedHomeProbe([this] { return homeHoldsEncryptedNotes(); });
}

bool App::homeHoldsEncryptedNotes() const
{
    // The salt file is written at the first unlock, before any field is sealed.
    const QString salt = m_noteCipher->saltFilePath();
    if (!salt.isEmpty() && (QFileInfo::exists(salt) || QFileInfo(salt).isSymLink())) {
        return true;
    }
    const IndexObject* index = m_mainWindow ? m_mainWindow->shownIndex() : nullptr;
    return index && index->holdsEncryptedNotes();
}

void App::setCalendarStore(std::unique_ptr<CalendarStore> store)
{
    Q_ASSERT(store);
    // What holds the exchange goes first; the exchange's deletions finish on
    // the old store.
    m_toDoCheck.reset();
    m_removalReport.reset();
    m_calendarExchange.reset();
    m_calendarStore = std::move(store);
    m_calendarExchange = std::make_unique<CalendarExchange>(*m_calendarStore, *this);
    const auto seam = [this]() -> DialogSeam& { return dialogs(); };
    m_toDoCheck = std::make_unique<ExchangeToDoCheck>(*m_calendarExchange, seam);
    m_removalReport = std::make_unique<CalendarRemovalReport>(*m_calendarExchange, seam);
}

ToDoCalendarCheck* App::toDoCalendarCheck() const
{
    return m_calendarExchange->isOn() ? m_toDoCheck.get() : nullptr;
}

void App::setContactsStore(std::unique_ptr<ContactsStore> store)
{
    Q_ASSERT(store);
    m_contactsStore = std::move(store);
}

void App::setDesktopServices(std::unique_ptr<DesktopServices> services)
{
    Q_ASSERT(services);
    m_desktop = std::move(services);
}

void App::setOfficeDocuments(std::unique_ptr<OfficeDocuments> documents)
{
    Q_ASSERT(documents);
    m_office = std::move(documents);
}

void App::setPageSetupDialogs(std::unique_ptr<PageSetupDialogs> dialogs)
{
    Q_ASSERT(dialogs);
    m_pageSetup = std::move(dialogs);
}

HelpBar& App::helpBar()
{
    if (!m_helpBar) {
        m_helpBar = std::make_unique<HelpBar>();
    }
    return *m_helpBar;
}

void App::setPrintDialogs(std::unique_ptr<PrintDialogs> dialogs)
{
    Q_ASSERT(dialogs);
    m_printDialogs = std::move(dialogs);
}

void App::setExportDialogs(std::unique_ptr<ExportDialogs> dialogs)
{
    Q_ASSERT(dialogs);
    m_exportDialogs = std::move(dialogs);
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
    // "Create Attachment" stays: its new documents are the File menu's way
    // to them, as the note text's menu and the Attach pop-up are.
    return { QStringLiteral("EditClearCache"),
             QStringLiteral("FileUpdateExistingNote"),
             QStringLiteral("ViewHideDetails") };
}

void App::setOpenEventHooks(OpenEventHooks hooks)
{
    m_openHooks = std::move(hooks);
}

bool App::Event_Open()
{
    if (!openUntilSplash()) {
        return false;
    }
    openAfterSplash();
    return true;
}

bool App::Event_Open(std::function<void()> opened)
{
    if (!openUntilSplash()) {
        return false;
    }
    // The splash is drawn before the work it stands for holds the event loop.
    AfterFirstExpose::run(SplashW, this, [this, opened = std::move(opened)] {
        openAfterSplash();
        if (opened) {
            opened();
        }
    });
    return true;
}

bool App::openUntilSplash()
{
    Q_EMIT openEventStep(QStringLiteral("spellChecker"));
    if (m_openHooks.initializeSpellChecker) {
        m_openHooks.initializeSpellChecker();
    }

    Q_EMIT openEventStep(QStringLiteral("separators"));
    OS_DIV = QStringLiteral(":");
    EOL = QStringLiteral("\r");

    // The built-in colour themes come first, then the settings from the file.
    Q_EMIT openEventStep(QStringLiteral("preferences"));
    // The home's store, with its lock, opens before its documents folder or
    // index file is made; again after, in case the home had to move.
    if (!loadPreferencesLoop(*this, dialogs(), prefsLocations, *m_fileOps, [this] { return openNotesHome(); })) {
        // The user chose to quit; nothing more of start-up runs.
        Q_EMIT quitting();
        return false;
    }
    m_preferencesLoaded = true;
    // The store opened as the home was found; a home that moved since (its
    // index file could not be made) opens here.
    if (!openNotesHome()) {
        Q_EMIT quitting();
        return false;
    }

    Q_EMIT openEventStep(QStringLiteral("splash"));
    SplashW = new SplashWindow(*m_desktop, BuildDate());
    SplashW->pBar()->setMaximum(0);
    SplashW->setWindowTitle(QStringLiteral("SplashWindow"));
    SplashW->pBarText()->setText(QStringLiteral("Loading fonts..."));
    SplashW->show();
    return true;
}

void App::openAfterSplash()
{
    Q_EMIT openEventStep(QStringLiteral("fontMenus"));
    BuildFontMenu();
    BuildSizeMenu();

    Q_EMIT openEventStep(QStringLiteral("hideItems"));
    if (m_menuBar) {
        for (const QString& name : itemsHiddenAtStartup()) {
            if (QAction* item = m_menuBar->findItem(name)) {
                item->setVisible(false);
            }
        }
    }

    Q_EMIT openEventStep(QStringLiteral("useICal"));
    PrefsFile::UpdateUseICal(*this);

    Q_EMIT openEventStep(QStringLiteral("windowMenu"));
    RefreshWindowMenu(0);
}

void App::Event_OpenDocument(const QString& path)
{
    const AppMainWindow* main = m_mainWindow;
    if (main && main->showsNotes() && m_openDocument) {
        m_openDocument(path);
        return;
    }
    // Kept, with every other document handed over meanwhile, until the main
    // window has finished starting and opens them in order.
    PendingDocuments.enqueue(path);
}

void App::Event_Reopen(const QStringList& paths)
{
    // Hidden while the index loads: it shows itself when that is done.
    if (AppMainWindow* main = m_mainWindow; main && main->mainWidget() && main->mainWidget()->isVisible()) {
        QWidget* window = main->mainWidget();
        if (window->isMinimized()) {
            // Back as it was before (a maximised window stays maximised).
            window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        }
        window->raise();
        window->activateWindow();
    }
    for (const QString& path : paths) {
        Event_OpenDocument(path);
    }
}

void App::setDocumentOpener(std::function<void(const QString&)> opener)
{
    m_openDocument = std::move(opener);
    if (m_menuBar) {
        m_menuBar->refreshEnabling();
    }
}

bool App::openPendingDocuments()
{
    if (!m_openDocument) {
        return false;
    }
    for (const QString& path : PendingDocuments.takeAll()) {
        m_openDocument(path);
    }
    return true;
}

void App::setAddressBookWindow(QWidget* window)
{
    m_addressBook = window;
    if (m_menuBar) {
        m_menuBar->refreshEnabling();
    }
}

void App::Event_Activate()
{
    const QList<QPointer<QWidget>> minimized = MinimizedWindowList;
    MinimizedWindowList.clear();
    for (auto it = minimized.crbegin(); it != minimized.crend(); ++it) {
        QWidget* window = *it;
        if (window && !WindowRegistry::isListedAs(window, ListedWindow::Kind::Main)) {
            window->showNormal();
        }
    }
}

void App::recordMinimized(QWidget* window)
{
    const bool isMain = WindowRegistry::isListedAs(window, ListedWindow::Kind::Main);
    if (!isMain && !WindowRegistry::isListedAs(window, ListedWindow::Kind::Note)) {
        return;
    }
    if (isMain && window->y() < 0) {
        window->move(window->x(), 1);
    }
    MinimizedWindowList.append(window);
}

void App::RefreshWindowMenu(int mode)
{
    m_windowMenu->refresh(mode, m_menuBar.get());
    WindowMenu = m_windowMenu->menu();
}

QWidget* App::GetWindowByOrderNumber(int number) const
{
    return m_windowMenu->GetWindowByOrderNumber(number);
}

void App::BuildFontMenu()
{
    if (!m_menuBar) {
        return;
    }
    FontList = FontMenus::BuildFontMenu(*m_menuBar, [this] { return GetFrontWindow(); });
    FontMenu = m_menuBar->findMenu(QStringLiteral("TextStylesFont"));
}

void App::BuildSizeMenu()
{
    if (m_menuBar) {
        FontMenus::BuildSizeMenu(*m_menuBar, [this] { return GetFrontWindow(); });
    }
}

void App::quit()
{
    AppMainWindow* main = m_mainWindow;
    // The preview's unsaved edits first: a Cancel there keeps everything open.
    if (main && !main->settlePreviewForQuit()) {
        return;
    }
    // Then every other window, note windows from the rearmost one; each may
    // ask to save its note, and a refusal stops the quit.
    QList<QWidget*> windows = m_registry.windows();
    std::reverse(windows.begin(), windows.end());
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!windows.contains(window)) {
            windows.append(window);
        }
    }
    for (QWidget* window : std::as_const(windows)) {
        if ((!main || window != main->mainWidget()) && window->isVisible() && !window->close()) {
            return;
        }
    }
    // Nothing running is cut short: a load stops at once, a rebuild is
    // asked to stop and the quit comes back here when it has.
    if (main && !main->jobsStoppedForQuit()) {
        return;
    }
    // Settings never read must not overwrite the file with values at creation.
    if (m_preferencesLoaded) {
        PrefsWriteContext context;
        if (main && main->mainWidget()->isVisible()) {
            const QPoint place = main->placeForQuit();
            context.mainWindowPlace = PrefsWriteContext::Place { place.y(), place.x() };
        }
        savePreferences(context);
    }
    if (main) {
        main->closeForQuit();
    }
    Q_EMIT quitting();
}

bool App::writePreferences(QString* error)
{
    NotesFolder folder(*this, dialogs(), prefsLocations, *m_fileOps);
    PrefsFile file(*this, dialogs(), prefsLocations, folder);
    return file.CheckForPrefs(true, error) == PrefsFile::Status::Ok;
}

bool App::savePreferences(const PrefsWriteContext& context)
{
    NotesFolder folder(*this, dialogs(), prefsLocations, *m_fileOps);
    PrefsFile file(*this, dialogs(), prefsLocations, folder);
    file.setWriteContext(context);
    return file.savePreferences();
}
