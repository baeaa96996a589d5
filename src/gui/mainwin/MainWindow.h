#pragma once

#include "core/mainwin/BrowserRestore.h"
#include "core/mainwin/MainWindowState.h"
#include "core/mainwin/PreviewSink.h"
#include "gui/app/AppMainWindow.h"
#include "gui/mainwin/MainWindowCommandPart.h"
#include "gui/mainwin/MainWindowControls.h"
#include "gui/mainwin/PreviewPane.h"
#include "gui/menus/MenuCommandTarget.h"
#include "gui/notewin_base/QuillmarWindow_SuperClass.h"

#include <QPointer>

#include <memory>

class ABook;
class BrowserFollow;
class BrowserPane;
class ControlEventFilter;
class NoteStore;
class SearchPart;
class LogWindow;
class MainWindowAddressBook;
class MainWindowAttachmentCommands;
class MainWindowBottomBar;
class MainWindowFrame;
class MainWindowBookmarks;
class MainWindowHistory;
class MainWindowIndexCommands;
class MainWindowLoading;
class MainWindowBulk;
class MainWindowEditCommands;
class MainWindowExport;
class MainWindowFileCommands;
class MainWindowHelpCommands;
class MainWindowInfo;
class MainWindowLock;
class MainWindowMenus;
class MainWindowPrefs;
class MainWindowPages;
class MainWindowPrint;
class MainWindowSaving;
class MainWindowTextCommands;
class MainWindowToDos;
class MainWindowQuickToDo;
class MainWindowRowCommands;
class MainWindowSaveRefresh;
class MainWindowDuplicate;
class MainWindowViewCommands;
class NoteFileOpener;
class NoteWindowOpener;
class ProgressBarWindow;

// The single main window: browser lists and details table on the right, the
// preview pane on the left, the top strip and the bottom bar. It holds the
// controls and their wiring; each part of the window (frame, browser,
// preview, search, bottom bar) is a helper that takes its controls' events.
class MainWindow : public QuillmarWindow_SuperClass, public MenuCommandTarget, public AppMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(App& app, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The open main window; null before it is built and once it has closed.
    // Work that arrives after the close finds none and is dropped.
    static MainWindow* instance() { return s_instance; }

    Kind listedKind() const override { return Kind::Main; }

    MainWindowState& state() { return m_state; }
    const MainWindowState& state() const { return m_state; }
    // The note the preview shows, which the preview owns; none until it is built.
    ShownNoteState* shownNote() override { return m_previewPane ? &m_previewPane->shownNote() : nullptr; }
    const MainWindowControls& controls() const { return m_controls; }
    // The controls' events that are no signals: presses, keys, painting, drops.
    ControlEventFilter& controlEvents() const { return *m_events; }
    MainWindowFrame& frame() const { return *m_frame; }
    MainWindowBottomBar& bottomBar() const { return *m_bottomBar; }
    // The notes folder's store and index; the index is loaded from Event_Open on.
    MainWindowLoading& loading() const { return *m_loading; }

    // Turns the built window into the browser and starts loading the index.
    void Event_Open();
    // The loader's call once the Open notes are in: laid out and shown.
    void showLaidOut();
    // Sizes the window so that its content below the menu bar has this size.
    void resizeContent(const QSize& size);

    // Steps of quitting, in the order the application runs them.
    enum class JobsStop
    {
        Stopped, // nothing runs any more
        Waiting, // a rebuild is stopping or the index file is being written; the quit starts again when it has
        Refused, // the user chose to go on working
    };
    JobsStop stopJobsForQuit();
    // Closes the window as the last step of quitting.
    void closeForQuit() override;
    // The window closed as the last step of a quit that went through.
    bool closedForQuit() const { return m_quitting && !isVisible(); }

    // The preview and the browser as the other parts see them. Until the
    // preview and the browser are built, a pane that shows nothing and a
    // browser that restores nothing answer.
    PreviewSink& preview() const { return *m_preview; }
    void setPreview(PreviewSink* preview);
    BrowserRestore& browser() const { return *m_browser; }
    void setBrowser(BrowserRestore* browser);
    PreviewPane* previewPane() const { return m_previewPane.get(); }
    // The category, title and details lists with their handlers.
    BrowserPane* browserPane() const { return m_browserPane.get(); }
    // The search field, the slider and flag filters and the saved selections.
    SearchPart* searchPart() const { return m_searchPart.get(); }
    // The navigation history: recording, going back and forward, its menus.
    MainWindowHistory* history() const { return m_history.get(); }
    // The bookmarks, their file and their menu items.
    MainWindowBookmarks* bookmarks() const { return m_bookmarks.get(); }

    // The long jobs' progress window and the log window, made when the window opens.
    QPointer<ProgressBarWindow> CurrentProgressBarWindow;
    QPointer<LogWindow> CurrentLogWindow;
    // The one Address Book window, built hidden when the window opens.
    QPointer<ABook> CurrentABWindow;
    MainWindowAddressBook& addressBook() const { return *m_addressBook; }

    // The window's design size and minimum, for its content below the menu bar.
    static constexpr QSize designSize() { return { 792, 503 }; }
    static constexpr QSize minimumContentSize() { return { 780, 400 }; }

    // Each menu command of the main window is answered and run by the part
    // that owns it (joinCommandParts); one no part owns is answered by none,
    // so its item stays disabled.
    bool answersMenuCommand(MenuCommand command) const override;
    bool handleMenuCommand(MenuCommand command) override;
    void enableMenuItems(MenuBar1& bar) override;

    // The Font and Size menus restyle the preview's text while it may be edited.
    bool answersStyleCommands() const override;
    void HandleCMForFonts(const QString& fontName) override;
    void HandleCMForStyles(TextStyle style) override;
    void HandleCMForSize(int points) override;

    // The preview's fields, which the save reads once (MainWindowSaving).
    QString notesText() const override;
    int selectedStatus() const override;
    bool isFlagged() const override;
    bool isEncrypted() const override;
    QString categoryText() const override;
    QString titleText() const override;
    QString keywordText() const override;
    QString styleStringOfText() const override;
    QList<QStringList> attachmentRows() const override;
    QTextEdit* printField() const override { return m_controls.PrintField; }
    void setAttachmentRows(const QList<QStringList>& rows) override;
    // A save stored every field: the preview is clean again.
    void noteSaved();
    // Saving the preview's note and the save command.
    MainWindowSaving& saving() const { return *m_saving; }
    // The commands that change many notes at once, and their job.
    MainWindowBulk& bulk() const { return *m_bulk; }
    // Ticking and removing to-dos of notes no window holds.
    MainWindowToDos& toDos() const { return *m_toDos; }
    // The quick to-do window's command (File > New To-Do).
    MainWindowQuickToDo& quickToDo() const { return *m_quickToDo; }
    // The to-do lists' row commands: priority, due date, the preview list's menu.
    MainWindowRowCommands& rowCommands() const { return *m_rowCommands; }
    // Opening notes in note windows (EditNote, EditNote_Preface).
    NoteWindowOpener& noteWindows() const { return *m_noteWindows; }
    // The lock state of the encrypted notes: the toggle, its roads and the idle lock.
    MainWindowLock& lock() const { return *m_lock; }
    // The Text menu's commands and the note text's contextual menu.
    MainWindowTextCommands& textCommands() const { return *m_textCommands; }
    // The Preferences command and what the preferences windows ask of this one.
    MainWindowPrefs& preferences() const { return *m_prefs; }
    // Fills an open note info window from the preview's note.
    void ShowWindowInfo();
    // Help and the update check.
    MainWindowHelpCommands* helpCommands() const { return m_helpCommands; }
    // The print command: the notes of the main window, or the given note (a
    // note window's, plain) printed with that window's page setup when it has one.
    void PrintNote(const std::optional<NoteItem>& note, const QString& pageSetup = QString());
    MainWindowPrint& print() const { return *m_print; }
    MainWindowPages& pages() const { return *m_pages; }
    // File > Export and its job.
    MainWindowExport& exportCommands() const { return *m_export; }

    // What the application and the attachment drops ask of the main window.
    QWidget* mainWidget() override { return this; }
    bool showsNotes() const override { return m_state.MainWindowOpen; }
    const IndexObject* shownIndex() const override;
    // The index the browser lists show, which is the loaded one.
    IndexObject* listedIndex() const;
    bool settlePreviewForQuit() override
    {
        return PreviewSink::mayProceed(preview().flushPendingEdits(PreviewSink::FlushMode::AskFirst));
    }
    // Before a command that reads the previewed note from its file (a drop's
    // attach, a print): its unsaved edits are saved or dropped as the user
    // answers, a dropped edit reading the file back; false when the user
    // kept them (or the save failed), and then the command does nothing.
    bool settlePreviewEdits();
    bool jobsStoppedForQuit() override { return stopJobsForQuit() == JobsStop::Stopped; }
    QPoint placeForQuit() const override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showFlagState(bool flagged) override;

private:
    // The index file's pending writes, once, before the quit goes on.
    JobsStop waitForIndexWrites();
    void Layout();
    void joinParts(App& app);
    void joinCommandParts();
    void Event_Activate();
    void Event_Deactivate();

    MainWindowState m_state;
    MainWindowControls m_controls;
    ControlEventFilter* m_events = nullptr;
    std::unique_ptr<MainWindowLoading> m_loading;
    std::unique_ptr<MainWindowFrame> m_frame;
    std::unique_ptr<MainWindowBottomBar> m_bottomBar;
    bool m_quitting = false;
    bool m_indexWritesWaited = false;
    std::unique_ptr<BrowserPane> m_browserPane;
    NoPreview m_noPreview;
    NoBrowser m_noBrowser;
    PreviewSink* m_preview = &m_noPreview;
    BrowserRestore* m_browser = &m_noBrowser;
    std::unique_ptr<PreviewPane> m_previewPane;
    // The browser and the preview following the note book's announcements.
    std::unique_ptr<MainWindowSaveRefresh> m_followView;
    std::unique_ptr<BrowserFollow> m_follow;
    std::unique_ptr<SearchPart> m_searchPart;
    std::unique_ptr<MainWindowHistory> m_history;
    std::unique_ptr<MainWindowBookmarks> m_bookmarks;
    std::unique_ptr<NoteFileOpener> m_opener;
    std::unique_ptr<MainWindowSaving> m_saving;
    std::unique_ptr<MainWindowBulk> m_bulk;
    std::unique_ptr<MainWindowToDos> m_toDos;
    std::unique_ptr<MainWindowQuickToDo> m_quickToDo;
    std::unique_ptr<MainWindowInfo> m_info;
    std::unique_ptr<MainWindowFileCommands> m_fileCommands;
    std::unique_ptr<MainWindowEditCommands> m_editCommands;
    std::unique_ptr<MainWindowViewCommands> m_viewCommands;
    std::unique_ptr<MainWindowIndexCommands> m_indexCommands;
    std::unique_ptr<MainWindowAttachmentCommands> m_attachmentMenus;
    std::unique_ptr<MainWindowAddressBook> m_addressBook;
    std::unique_ptr<MainWindowPrint> m_print;
    std::unique_ptr<MainWindowPages> m_pages;
    std::unique_ptr<MainWindowExport> m_export;
    NoteWindowOpener* m_noteWindows = nullptr; // a child of this window
    MainWindowRowCommands* m_rowCommands = nullptr; // a child of this window
    MainWindowDuplicate* m_duplicate = nullptr; // a child of this window
    MainWindowMenus* m_menus = nullptr; // a child of this window
    MainWindowHelpCommands* m_helpCommands = nullptr; // a child of this window
    MainWindowTextCommands* m_textCommands = nullptr; // a child of this window
    std::unique_ptr<MainWindowLock> m_lock; // it watches the parts above
    std::unique_ptr<MainWindowPrefs> m_prefs; // its windows use the lock
    MainWindowCommandParts m_commandParts; // the parts above that own menu commands
    static MainWindow* s_instance;
};
