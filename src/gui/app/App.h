#pragma once

#include "core/app/AppSettings.h"
#include "core/app/DialogSeam.h"
#include "core/app/DocumentQueue.h"
#include "core/prefs/PrefsLocations.h"
#include "core/prefs/PrefsWriter.h"
#include "gui/windows/WindowRegistry.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class AppMainWindow;
class CalendarExchange;
class CalendarRemovalReport;
class CalendarStore;
class ContactsStore;
class DesktopServices;
class ExportDialogs;
class ExchangeToDoCheck;
class FileOps;
class HelpBar;
class HomeLock;
class KeyChainManager;
class KeyStore;
class MenuBar1;
class NoteCipher;
class NoteStore;
class OfficeDocuments;
class PageSetupDialogs;
class PrintDialogs;
class QMenu;
class QWidget;
class SplashWindow;
class ToDoCalendarCheck;
class WindowMenuController;

// Steps of the Open event that other parts of the program supply. A hook left
// empty does nothing.
struct OpenEventHooks
{
    std::function<void()> initializeSpellChecker;
};

// The single application object: the settings, the shared run-time state and
// the one dialog seam. Its owner hands it, or the services it holds, to each
// window and dialog through their constructors.
class App : public QObject, public AppSettings
{
    Q_OBJECT

public:
    explicit App(QObject* parent = nullptr);
    ~App() override;

    // Run-time state.
    QString OS_DIV;
    QString EOL;
    // Documents handed over before the main window could show them, in order.
    DocumentQueue PendingDocuments;
    QPointer<SplashWindow> SplashW;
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

    // The file operations everything under the notes home runs on: the
    // system's, unless a test handed in its own before the first store.
    FileOps& fileOps() const { return *m_fileOps; }
    void setFileOps(std::unique_ptr<FileOps> ops);
    // The notes folder's one store, handed to every part that writes there:
    // made on first use from the folder the settings name, and made anew only
    // when that folder has changed (the old store's writes finish first).
    NoteStore& noteStore();
    // The store when one is open, without making one.
    NoteStore* openNoteStore() const { return m_noteStore.get(); }
    // The lock of the folder the settings are about to name, taken by whoever
    // chose it (a folder switch): the next store made takes it over.
    void handOverHomeLock(std::unique_ptr<HomeLock> lock);

    // Fixed when the program is built; a new value on every call.
    static QDateTime BuildDate();

    // Where the preferences file and the notes home folder are; tests point it
    // at a scratch folder before the Open event.
    PrefsLocations prefsLocations = PrefsLocations::standard();

    // The application's events. Event_Open returns false when the user chose
    // to quit during start-up (the quitting signal has been sent). The program
    // gives it the rest of its start-up as opened: the steps after the splash
    // and then opened run from the event loop once the splash is drawn. Without
    // opened every step runs before it returns (for callers with no event
    // loop to wait in, where nothing needs to be drawn).
    bool Event_Open(std::function<void()> opened);
    bool Event_Open();
    void Event_OpenDocument(const QString& path);
    // Another start of the program handed over its documents (none, too):
    // the main window comes to the front, out of its minimised state, as a
    // desktop application's second launch brings it, and then each document
    // opens in it, where the user sees it.
    void Event_Reopen(const QStringList& paths);
    void Event_Activate();

    void setOpenEventHooks(OpenEventHooks hooks);
    // Opens a note file in the main window (MainWindow::OpenThisFile); until one
    // is set, handed-over documents wait and File > Open stays disabled.
    void setDocumentOpener(std::function<void(const QString&)> opener);
    bool canOpenDocuments() const { return bool(m_openDocument); }
    // Called once the main window shows the loaded index: opens every waiting
    // document in order, then documents open as they arrive. False while no
    // opener exists; the documents then keep waiting.
    bool openPendingDocuments();

    // The main window while it is open: it registers itself when built and
    // leaves when it closes or goes.
    AppMainWindow* mainWindow() const { return m_mainWindow; }
    void setMainWindow(AppMainWindow* window) { m_mainWindow = window; }

    // The Address Book window (MainWindow::CurrentABWindow) once it exists.
    void setAddressBookWindow(QWidget* window);
    QWidget* addressBookWindow() const { return m_addressBook; }

    // The application-level menu commands; each returns false.
    bool _FileOpen_Action();
    bool _EditAboutQuillmar_Action();
    bool _WindowMinimize_Action();
    bool _WindowZoom_Action();
    bool _WindowShowAB_Action();
    bool _WindowShowQuillmar_Action();
    bool _FileClose_Action();
    bool _WindowMain_Action();

    // Window registry; see WindowRegistry.
    WindowRegistry& windowRegistry() { return m_registry; }
    bool IsWindowOpen(const QString& title) const { return m_registry.IsWindowOpen(title); }
    void BringWindowFront(const QString& title) { m_registry.BringWindowFront(title); }
    QWidget* GetFrontWindow() const { return m_registry.GetFrontWindow(); }
    QWidget* CheckForThisNoteWindow(const QString& path) const { return m_registry.CheckForThisNoteWindow(path); }
    // Whether a visible note window shows the note at this stored path (letter case aside).
    bool isNoteOpenInWindow(const QString& path) const { return CheckForThisNoteWindow(path) != nullptr; }
    void MinimizeFrontWindow() { m_registry.MinimizeFrontWindow(); }
    void ZoomFrontWindow() { m_registry.ZoomFrontWindow(); }
    QWidget* GetWindowByTitle(const QString& title, bool visibleOnly) const
    {
        return m_registry.GetWindowByTitle(title, visibleOnly);
    }
    QList<QWidget*> GetAllOpenNoteWindodws() const { return m_registry.GetAllOpenNoteWindodws(); }
    int GetCountOfNoteWindows() const { return m_registry.GetCountOfNoteWindows(); }
    QWidget* GetLastNoteWindow() const { return m_registry.GetLastNoteWindow(); }

    // Window menu: 0 builds it into the bar, 1 refills it, 2 moves the check marks.
    void RefreshWindowMenu(int mode);
    QWidget* GetWindowByOrderNumber(int number) const;
    // The next creation number for the Window menu's order (WindowCtr, then adds 1).
    int TakeWindowCreationNumber() { return WindowCtr++; }

    void BuildFontMenu();
    void BuildSizeMenu();

    // Hidden items that nothing shows again.
    static QStringList itemsHiddenAtStartup();

    // Ends the program; the quit item and the main window's close box come
    // here. In order: the preview's edits, the other windows (note windows
    // rearmost first), the running jobs, the settings, the main window.
    // Any refusal keeps the program running.
    void quit();
    // Writes the current settings; a failure has been reported to the user.
    bool savePreferences(const PrefsWriteContext& context = {});
    // The same write for a caller that tells the user itself: false with
    // error when the file could not be written.
    bool writePreferences(QString* error);

    // The note password store and the unlocked state of the encrypted notes.
    // The application uses the desktop's key store; tests install the fake.
    KeyStore& keyStore() const { return *m_keyStore; }
    NoteCipher& noteCipher() const { return *m_noteCipher; }
    KeyChainManager& keyChain() const { return *m_keyChain; }
    void setKeyStore(std::unique_ptr<KeyStore> store);
    // The notes home has encrypted notes: its salt file, or an encrypted entry
    // in the index shown.
    bool homeHoldsEncryptedNotes() const;

    // Opening files, folders and web addresses, and the Trash. The application
    // uses the desktop's own; tests install the fake.
    DesktopServices& desktopServices() const { return *m_desktop; }
    void setDesktopServices(std::unique_ptr<DesktopServices> services);
    // New blank documents to attach: flat OpenDocument files; tests may install the fake.
    OfficeDocuments& officeDocuments() const { return *m_office; }
    void setOfficeDocuments(std::unique_ptr<OfficeDocuments> documents);

    // The calendars that linked to-dos are kept in step with: the calendars
    // folder of the settings (DefaultCalendarsPath); tests install the fake.
    // The exchange acts only while the settings turn calendar sync on; what
    // its deletion jobs could not delete is said through the dialog seam.
    CalendarStore& calendarStore() const { return *m_calendarStore; }
    CalendarExchange& calendarExchange() const { return *m_calendarExchange; }
    void setCalendarStore(std::unique_ptr<CalendarStore> store);
    // What a to-do list fill asks of the calendars about linked to-dos: null
    // while the exchange is off, so such a fill reads no calendar.
    ToDoCalendarCheck* toDoCalendarCheck() const;

    // The address book: the vCard files in the user's data folder
    // (VCardFolderContactsStore::defaultRoot); tests install the fake.
    ContactsStore& contactsStore() const { return *m_contactsStore; }
    void setContactsStore(std::unique_ptr<ContactsStore> store);

    MenuBar1* menuBar() const { return m_menuBar.get(); }
    // The help window's menu bar: one for the run, made when first asked for.
    HelpBar& helpBar();
    bool hasHelpBar() const { return bool(m_helpBar); }
    // The page-setup dialog; the application shows Qt's, tests script it.
    PageSetupDialogs& pageSetupDialogs() const { return *m_pageSetup; }
    void setPageSetupDialogs(std::unique_ptr<PageSetupDialogs> dialogs);
    // The print options and printer dialogs; the application shows them, tests script them.
    PrintDialogs& printDialogs() const { return *m_printDialogs; }
    void setPrintDialogs(std::unique_ptr<PrintDialogs> dialogs);
    // The export window's modal run; the application shows it, tests script it.
    ExportDialogs& exportDialogs() const { return *m_exportDialogs; }
    void setExportDialogs(std::unique_ptr<ExportDialogs> dialogs);
    void setMenuBar(std::unique_ptr<MenuBar1> bar);

    // Only for entry points that have no owner to hand the application on.
    static App* instance() { return s_instance; }

Q_SIGNALS:
    // The event loop should end; start-up connects this to the application's quit.
    void quitting();
    // Each step of the Open event as it starts, by name.
    void openEventStep(const QString& step);

private:
    bool openUntilSplash();
    void openAfterSplash();
    // Opens the store of the notes home the settings name, which holds the
    // home's lock. While another Quillmar holds it, or the lock cannot be
    // taken, the user tries again or quits (false): this start writes nothing
    // into that home. A home on a disk that takes no changes opens for
    // reading, with a caution the first time.
    bool openNotesHome();
    void recordMinimized(QWidget* window);

    std::unique_ptr<DialogSeam> m_dialogs;
    std::unique_ptr<FileOps> m_fileOps;
    std::unique_ptr<NoteStore> m_noteStore; // on m_fileOps
    std::unique_ptr<HomeLock> m_handedLock; // for the next store
    QString m_toldOfHome; // the home whose caution the user has seen
    WindowRegistry m_registry;
    std::unique_ptr<WindowMenuController> m_windowMenu;
    OpenEventHooks m_openHooks;
    std::function<void(const QString&)> m_openDocument;
    AppMainWindow* m_mainWindow = nullptr;
    QPointer<QWidget> m_addressBook;
    std::unique_ptr<MenuBar1> m_menuBar;
    std::unique_ptr<HelpBar> m_helpBar;
    bool m_preferencesLoaded = false;
    std::unique_ptr<KeyStore> m_keyStore;
    std::unique_ptr<NoteCipher> m_noteCipher;
    std::unique_ptr<KeyChainManager> m_keyChain; // uses the two above
    std::unique_ptr<DesktopServices> m_desktop;
    std::unique_ptr<OfficeDocuments> m_office;
    std::unique_ptr<FileOps> m_calendarOps; // the system's: the calendars lie outside the notes home
    std::unique_ptr<CalendarStore> m_calendarStore;
    std::unique_ptr<CalendarExchange> m_calendarExchange; // on m_calendarStore
    std::unique_ptr<ExchangeToDoCheck> m_toDoCheck; // on m_calendarExchange
    std::unique_ptr<CalendarRemovalReport> m_removalReport; // on m_calendarExchange
    std::unique_ptr<PageSetupDialogs> m_pageSetup;
    std::unique_ptr<PrintDialogs> m_printDialogs;
    std::unique_ptr<ExportDialogs> m_exportDialogs;
    std::unique_ptr<FileOps> m_contactsOps; // the system's: the contacts lie outside the notes home
    std::unique_ptr<ContactsStore> m_contactsStore; // on m_contactsOps
    static App* s_instance;
};
