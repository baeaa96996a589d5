#include "gui/mainwin/MainWindow.h"

#include "core/mainwin/WindowPlacement.h"
#include "core/notewin_base/DirtyComparison.h"
#include "core/prefs/NotesFolder.h"
#include "core/storage/IndexFileName.h"
#include "core/storage/IndexWriter.h"
#include "core/storage/NoteStore.h"
#include "core/storage/TempFolder.h"
#include "core/text/StyleRunString.h"
#include "gui/app/App.h"
#include "gui/mainwin/BrowserFollow.h"
#include "gui/mainwin/BrowserPane.h"
#include "gui/mainwin/DetailsContextMenu.h"
#include "gui/mainwin/MainWindowAddressBook.h"
#include "gui/mainwin/MainWindowAttachmentCommands.h"
#include "gui/mainwin/MainWindowBottomBar.h"
#include "gui/mainwin/MainWindowBulk.h"
#include "gui/mainwin/MainWindowEditCommands.h"
#include "gui/mainwin/MainWindowExport.h"
#include "gui/mainwin/MainWindowFileCommands.h"
#include "gui/mainwin/MainWindowHelpCommands.h"
#include "gui/mainwin/MainWindowBookmarks.h"
#include "gui/mainwin/MainWindowDuplicate.h"
#include "gui/mainwin/MainWindowFrame.h"
#include "gui/mainwin/MainWindowHistory.h"
#include "gui/mainwin/MainWindowIndexCommands.h"
#include "gui/mainwin/MainWindowInfo.h"
#include "gui/mainwin/MainWindowLoading.h"
#include "gui/mainwin/MainWindowLock.h"
#include "gui/mainwin/MainWindowMenus.h"
#include "gui/mainwin/MainWindowPrefs.h"
#include "gui/mainwin/MainWindowPages.h"
#include "gui/mainwin/MainWindowPrint.h"
#include "gui/mainwin/MainWindowSaveRefresh.h"
#include "gui/mainwin/MainWindowSaving.h"
#include "gui/mainwin/MainWindowTextCommands.h"
#include "gui/mainwin/MainWindowQuickToDo.h"
#include "gui/mainwin/MainWindowRowCommands.h"
#include "gui/mainwin/MainWindowToDos.h"
#include "gui/mainwin/MainWindowViewCommands.h"
#include "gui/mainwin/NoteFileOpener.h"
#include "gui/mainwin/NoteWindowOpener.h"
#include "gui/mainwin/PreviewAttachments.h"
#include "gui/mainwin/PreviewTextEditing.h"
#include "gui/mainwin/PreviewTextStyles.h"
#include "gui/mainwin/SearchPart.h"
#include "gui/mainwin/SearchToDoView.h"
#include "gui/browser/ToDoViewModel.h"
#include "gui/menus/MenuBar1.h"
#include "gui/text/SpellCheckEditField.h"
#include "gui/ui/ScreenPlacement.h"
#include "gui/ui/controls/QuillmarControls.h"
#include "gui/ui/dialogs/LogWindow.h"
#include "gui/ui/dialogs/ProgressBarWindow.h"
#include "gui/windows/ControlEventFilter.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QWindowStateChangeEvent>

MainWindow* MainWindow::s_instance = nullptr;

MainWindow::MainWindow(App& app, QWidget* parent)
    : QuillmarWindow_SuperClass(app, parent)
    , m_events(new ControlEventFilter(this))
{
    Q_ASSERT_X(!s_instance, "MainWindow", "there is one main window");
    s_instance = this;
    app.setMainWindow(this);
    Layout();
    m_controls.CreateControls(centralWidget(), this);
    m_loading = std::make_unique<MainWindowLoading>(*this, app);
    m_frame = std::make_unique<MainWindowFrame>(*this, app, *m_events);
    m_bottomBar = std::make_unique<MainWindowBottomBar>(*this, *m_events);
    // The backdrop's and the font field's Open, once; the preview's fields
    // are set up by the window's opening (PreviewPane::Open).
    m_frame->BackBoxForMac_Open();
    m_frame->DefaultFontTextField_Open();
    joinParts(app);
}

// The preview, the browser and the search, each told of the others it calls.
void MainWindow::joinParts(App& app)
{
    m_previewPane = std::make_unique<PreviewPane>(*this, app);
    setPreview(m_previewPane.get());
    m_saving = std::make_unique<MainWindowSaving>(*this, app);
    m_browserPane = std::make_unique<BrowserPane>(
        m_controls, m_state, *this, *m_events, app, [this] { return m_loading ? m_loading->thisIndex() : nullptr; });
    m_browserPane->setStrip(m_controls.TopControls);
    PreviewPane::Hooks previewHooks;
    previewHooks.stripStatus = [strip = m_controls.TopControls] { return strip->GetStatus(); };
    previewHooks.inSearchMode = [strip = m_controls.TopControls] { return strip->GetSearchFieldState(); };
    previewHooks.searchText = [strip = m_controls.TopControls] { return strip->GetText(); };
    previewHooks.writeBack = [this](const NoteItem& rebuilt) { m_loading->writeBackWhenAllowed(rebuilt); };
    m_previewPane->setHooks(std::move(previewHooks));
    connect(m_loading.get(), &MainWindowLoading::noteWrittenBack, m_previewPane.get(), &PreviewPane::showWrittenBack);
    // Before the shown note is replaced or left, its edits are saved or dropped as the user says.
    m_previewPane->setSaving(m_saving.get());
    connect(m_loading.get(), &MainWindowLoading::populateRequested, m_browserPane.get(), [pane = m_browserPane.get()] {
        pane->PopulateInitialState(true);
    });
    m_searchPart = std::make_unique<SearchPart>(*this, *m_browserPane, app);
    setBrowser(m_searchPart.get());
    m_followView = std::make_unique<MainWindowSaveRefresh>(*this);
    m_follow = std::make_unique<BrowserFollow>(*this, *m_browserPane, *m_previewPane, *m_followView);
    m_follow->watch(m_loading->noteBook());
    connect(m_loading.get(), &MainWindowLoading::noteBookOpened, m_follow.get(), &BrowserFollow::watch);
    m_history = std::make_unique<MainWindowHistory>(*this, app);
    m_bookmarks = std::make_unique<MainWindowBookmarks>(*this, app);
    BrowserPane::Hooks browserHooks = m_browserPane->hooks();
    browserHooks.HistoryUpdate = [history = m_history.get()] { history->HistoryUpdate(); };
    // The bar's summary counts the lists' rows: draw it again after each fill.
    browserHooks.BottomBarPaint = [bar = m_controls.BottomBar] { bar->update(); };
    m_noteWindows = new NoteWindowOpener(*this, app, *m_previewPane);
    // The browser has settled the preview's edits before it asks.
    browserHooks.EditNote = [opener = m_noteWindows](const NoteItem& note, const QString& toDoText) {
        opener->EditNote(note, toDoText, true);
    };
    browserHooks.EditNote_Preface
        = [opener = m_noteWindows](const QString& toDoText) { opener->EditNote_Preface(toDoText); };
    auto* rowMenu = new DetailsContextMenu(*this, app);
    browserHooks.HandleCMMenuItems
        = [rowMenu](const QString& listName) { return rowMenu->HandleCMMenuItems(listName); };
    m_browserPane->setHooks(std::move(browserHooks));
    m_opener = std::make_unique<NoteFileOpener>(*this, app);
    PreviewAttachments::connect(*this, app);
    m_bulk = std::make_unique<MainWindowBulk>(*this, app);
    m_toDos = std::make_unique<MainWindowToDos>(*this, app, *m_previewPane);
    m_quickToDo = std::make_unique<MainWindowQuickToDo>(*this, app, *m_previewPane);
    m_info = std::make_unique<MainWindowInfo>(*this, app);
    m_rowCommands = new MainWindowRowCommands(*this, app, *m_previewPane);
    m_duplicate = new MainWindowDuplicate(*this, app);
    m_fileCommands = std::make_unique<MainWindowFileCommands>(*this, app);
    m_editCommands = std::make_unique<MainWindowEditCommands>(*this);
    m_viewCommands = std::make_unique<MainWindowViewCommands>(*this, app);
    m_indexCommands = std::make_unique<MainWindowIndexCommands>(*this, app);
    m_attachmentMenus = std::make_unique<MainWindowAttachmentCommands>(*this, app);
    m_addressBook = std::make_unique<MainWindowAddressBook>(*this, app);
    m_print = std::make_unique<MainWindowPrint>(*this, app);
    m_pages = std::make_unique<MainWindowPages>(*this, app);
    m_export = std::make_unique<MainWindowExport>(*this, app);
    m_menus = new MainWindowMenus(*this, app);
    m_helpCommands = new MainWindowHelpCommands(*this, app);
    m_textCommands = new MainWindowTextCommands(*this, app);
    m_controls.theNotes->viewport()->installEventFilter(this);
    m_lock = std::make_unique<MainWindowLock>(*this, app, *m_events);
    m_prefs = std::make_unique<MainWindowPrefs>(*this, app);
    joinCommandParts();
}

// The menu commands' owners in the order they are asked.
void MainWindow::joinCommandParts()
{
    using Refusal = MainWindowCommandParts::Refusal;
    // The note text's part is asked first for the Text menu's items.
    m_commandParts.append(*m_textCommands);
    m_commandParts.append(m_previewPane->editing());
    m_commandParts.append(*m_bulk);
    m_commandParts.append(*m_fileCommands);
    m_commandParts.append(*m_addressBook);
    // The to-do view's Delete falls through to the to-dos.
    m_commandParts.append(*m_editCommands, Refusal::PassesOn);
    m_commandParts.append(*m_toDos);
    m_commandParts.append(*m_quickToDo);
    m_commandParts.append(*m_history);
    m_commandParts.append(*m_duplicate);
    m_commandParts.append(*m_bookmarks);
    m_commandParts.append(*m_viewCommands);
    m_commandParts.append(*m_indexCommands);
    m_commandParts.append(*m_attachmentMenus);
    m_commandParts.append(*m_helpCommands);
    m_commandParts.append(*m_print);
    m_commandParts.append(*m_pages);
    m_commandParts.append(*m_export);
    m_commandParts.append(*m_info);
    m_commandParts.append(*m_prefs);
}

MainWindow::~MainWindow()
{
    // The load stops while every part it reports to still exists, and no
    // control event or menu command reaches a part that is being destroyed.
    m_commandParts.clear();
    m_prefs.reset();
    m_bulk.reset();
    m_pages.reset();
    m_export.reset();
    m_loading.reset();
    // The progress and log windows are windows of their own, not children of
    // this one, so nothing else deletes them.
    delete CurrentProgressBarWindow;
    delete CurrentLogWindow;
    delete m_events;
    m_events = nullptr;
    if (s_instance == this) {
        s_instance = nullptr;
    }
    if (app().mainWindow() == this) {
        app().setMainWindow(nullptr);
    }
}

void MainWindow::Layout()
{
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("Quillmar"));
    // The main window opens first, so it is first in the Window menu.
    WindowCreationOrder = app().TakeWindowCreationNumber();
    if (app().menuBar()) {
        app().menuBar()->attachTo(menuBar());
    }
    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("MainWindowContent"));
    content->setAutoFillBackground(true);
    QPalette palette = content->palette();
    palette.setColor(QPalette::Window, Qt::white);
    content->setPalette(palette);
    content->setMinimumSize(minimumContentSize());
    setCentralWidget(content);
    content->installEventFilter(this);
    resizeContent(designSize());
}

void MainWindow::resizeContent(const QSize& size)
{
    // The design sizes are the content's; a menu bar inside the window adds its height.
    const int bar = menuBar()->isNativeMenuBar() ? 0 : menuBar()->sizeHint().height();
    resize(size + QSize(0, bar));
    // A hidden window lays its content out only when shown; the panes are
    // laid out before that.
    if (layout()) {
        layout()->setGeometry(rect());
    }
}

void MainWindow::Event_Open()
{
    m_frame->Event_Open();
}

void MainWindow::showLaidOut()
{
    m_frame->ResizeWindowItems(0, QString());
    show();
    // Placed before its frame was known, and perhaps widened by the layout.
    ScreenPlacement::keepOnScreen(this);
    raise();
    activateWindow();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The panes follow the content's size, which the menu bar's height sets
    // apart from the window's own (and which changes when the bar first shows).
    if (watched == centralWidget() && event->type() == QEvent::Resize && isVisible()) {
        m_frame->Event_Resized();
    }
    // A double-click in the preview's text opens the note in its own window.
    if (m_noteWindows && event->type() == QEvent::MouseButtonDblClick && watched == m_controls.theNotes->viewport()) {
        // After the click has been handled: the window opens over a settled preview.
        QMetaObject::invokeMethod(
            m_noteWindows, [opener = m_noteWindows] { opener->EditNote_Preface(QString()); }, Qt::QueuedConnection);
    }
    return QuillmarWindow_SuperClass::eventFilter(watched, event);
}

void MainWindow::changeEvent(QEvent* event)
{
    QuillmarWindow_SuperClass::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        const auto* change = static_cast<const QWindowStateChangeEvent*>(event);
        if (change->oldState().testFlag(Qt::WindowMinimized) && !isMinimized()) {
            // A window minimized with its top above the screen comes back
            // where its title bar can be reached.
            const int top = geometry().top();
            const int restored = WindowPlacement::topAfterMinimize(top);
            if (restored != top) {
                move(pos().x(), pos().y() + restored - top);
            }
        }
    }
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow()) {
            Event_Activate();
        } else {
            Event_Deactivate();
        }
    }
}

void MainWindow::Event_Activate()
{
    app().RefreshWindowMenu(2);
    if (const ShownNoteState* shown = shownNote();
        shown && shown->CurrentNoteItem && !shown->CurrentNoteItem->AttachmentPaths.isEmpty()) {
        m_controls.AttDisclosure->setEnabled(true);
    }
    if (!m_controls.TopControls->GetText().isEmpty()) {
        m_controls.TopControls->update();
    }
    m_previewPane->ManagePreviewPaneAndColors(false, true);
}

void MainWindow::Event_Deactivate()
{
    m_previewPane->ManagePreviewPaneAndColors(true, true);
}

MainWindow::JobsStop MainWindow::stopJobsForQuit()
{
    // The load keeps whole batches only, so it can stop at once; a bulk job
    // stops before its next note.
    m_loading->stopLoad();
    m_bulk->stopForQuit();
    m_pages->stopForQuit();
    m_export->stopForQuit();
    if (!m_loading->isRebuilding()) {
        return waitForIndexWrites();
    }
    ChoiceRequest question;
    question.message = tr("Quillmar is rebuilding its index. Do you want to stop the rebuild and quit?");
    question.explanation = tr("The index stays as it was before the rebuild started.");
    question.buttons
        = { { Answer::StopAndQuit, tr("Stop and Quit") }, { Answer::ContinueRebuilding, tr("Continue Rebuilding") } };
    question.cancelButton = Answer::ContinueRebuilding;
    if (app().dialogs().choose(question) != Answer::StopAndQuit) {
        return JobsStop::Refused;
    }
    // The rebuild finishes its current step and leaves the old index and
    // files as they were; the quit goes on once it has.
    connect(
        m_loading.get(),
        &MainWindowLoading::rebuildFinished,
        &app(),
        [app = &app()] { app->quit(); },
        Qt::SingleShotConnection);
    m_loading->stopRebuild();
    return JobsStop::Waiting;
}

MainWindow::JobsStop MainWindow::waitForIndexWrites()
{
    NoteStore* store = m_loading->store();
    // Once is enough: a write that fails again leaves its saves to the next
    // start, which enters them from their note files.
    if (!store || m_indexWritesWaited || store->indexWriter().isIdle()) {
        return JobsStop::Stopped;
    }
    m_indexWritesWaited = true;
    IndexWriter& writer = store->indexWriter();
    // The progress window only when the wait is long enough to notice.
    QTimer* slow = new QTimer(this);
    slow->setSingleShot(true);
    connect(slow, &QTimer::timeout, this, [this] {
        if (ProgressBarWindow* progress = CurrentProgressBarWindow) {
            progress->setCancelToken(nullptr);
            progress->show();
            progress->UpdateProgressBar(tr("Writing the index file..."), QString(), 0, 0);
        }
    });
    connect(
        &writer,
        &IndexWriter::settled,
        &app(),
        [app = &app(), slow, progress = CurrentProgressBarWindow] {
            slow->deleteLater();
            slow->stop();
            if (progress) {
                progress->Reset();
            }
            app->quit();
        },
        Qt::SingleShotConnection);
    slow->start(1000);
    writer.setPaused(false);
    writer.retryFailed();
    return JobsStop::Waiting;
}

const IndexObject* MainWindow::shownIndex() const
{
    return m_loading ? m_loading->thisIndex() : nullptr;
}

IndexObject* MainWindow::listedIndex() const
{
    return m_browserPane ? m_browserPane->thisIndex() : (m_loading ? m_loading->thisIndex() : nullptr);
}

QPoint MainWindow::placeForQuit() const
{
    return m_frame->windowPlace();
}

void MainWindow::closeForQuit()
{
    m_quitting = true;
    close();
}

bool MainWindow::settlePreviewEdits()
{
    using Flush = PreviewSink::FlushResult;
    switch (preview().flushPendingEdits(PreviewSink::FlushMode::AskFirst)) {
    case Flush::Cancelled:
    case Flush::Failed:
        return false;
    case Flush::Discarded:
        // The declined edits must not stay shown, nor reach the file with a later save.
        return m_previewPane && m_previewPane->rereadShownNote();
    case Flush::Saved:
    case Flush::NothingToSave:
        break;
    }
    return true;
}

void MainWindow::setPreview(PreviewSink* preview)
{
    m_preview = preview ? preview : &m_noPreview;
}

void MainWindow::setBrowser(BrowserRestore* browser)
{
    m_browser = browser ? browser : &m_noBrowser;
}

bool MainWindow::answersMenuCommand(MenuCommand command) const
{
    return m_commandParts.answers(command);
}

void MainWindow::enableMenuItems(MenuBar1& bar)
{
    // The history entries are listed in the order the setting held before the pass.
    if (m_history) {
        m_history->enableMenuItems(bar);
    }
    if (m_bookmarks) {
        m_bookmarks->enableMenuItems(bar);
    }
    if (m_menus) {
        m_menus->enableMenuItems(bar);
    }
    if (m_toDos) {
        m_toDos->enableMenuItems(bar);
    }
}

void MainWindow::PrintNote(const std::optional<NoteItem>& note, const QString& pageSetup)
{
    if (m_print) {
        m_print->PrintNote(note, pageSetup);
    }
}

void MainWindow::ShowWindowInfo()
{
    if (m_info) {
        m_info->ShowWindowInfo();
    }
}

bool MainWindow::answersStyleCommands() const
{
    return m_previewPane && m_previewPane->editing().styles().answersStyleCommands();
}

void MainWindow::HandleCMForFonts(const QString& fontName)
{
    if (m_previewPane) {
        m_previewPane->editing().styles().HandleCMForFonts(fontName);
    }
}

void MainWindow::HandleCMForStyles(TextStyle style)
{
    if (m_previewPane) {
        m_previewPane->editing().styles().HandleCMForStyles(style);
    }
}

void MainWindow::HandleCMForSize(int points)
{
    if (m_previewPane) {
        m_previewPane->editing().styles().HandleCMForSize(points);
    }
}

bool MainWindow::handleMenuCommand(MenuCommand command)
{
    return m_commandParts.run(command);
}

QString MainWindow::notesText() const
{
    return m_controls.theNotes->toPlainText().replace(QLatin1Char('\n'), QLatin1Char('\r'));
}

int MainWindow::selectedStatus() const
{
    const QRadioButton* buttons[] = { m_controls.theStatus0, m_controls.theStatus1, m_controls.theStatus2 };
    for (int status = 0; status < 3; ++status) {
        if (buttons[status]->isChecked()) {
            return status;
        }
    }
    return -1;
}

bool MainWindow::isFlagged() const
{
    return !m_controls.theFlaggedCanvas->isHidden();
}

bool MainWindow::isEncrypted() const
{
    return !m_controls.theEncryptedCanvas->isHidden();
}

QString MainWindow::categoryText() const
{
    return m_controls.theCategoryDisplay->text();
}

QString MainWindow::titleText() const
{
    return m_controls.theTitleDisplay->text();
}

QString MainWindow::keywordText() const
{
    return m_controls.theKeyword->text();
}

QString MainWindow::styleStringOfText() const
{
    return StyleRunString::GetStyleString(*m_controls.theNotes->document());
}

QList<QStringList> MainWindow::attachmentRows() const
{
    return m_previewPane->attachmentRows();
}

void MainWindow::setAttachmentRows(const QList<QStringList>& rows)
{
    m_previewPane->setAttachmentRows(rows);
}

void MainWindow::noteSaved()
{
    if (ShownNoteState* shown = shownNote()) {
        DirtyComparison::apply(DirtyComparison::Clear, *shown);
    }
    if (m_previewPane) {
        m_previewPane->editing().markClean();
    }
}

void MainWindow::showFlagState(bool flagged)
{
    m_controls.theFlaggedCanvas->setHidden(!flagged);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (!m_quitting) {
        // Closing the main window ends the program, through the one way of
        // quitting: it asks, saves and waits as the Quit command does.
        event->ignore();
        QTimer::singleShot(0, &app(), [app = &app()] { app->quit(); });
        return;
    }
    QuillmarWindow_SuperClass::closeEvent(event);
    if (!event->isAccepted()) {
        m_quitting = false;
        return;
    }
    ClearTempFolder(app().fileOps(), app().QuillmarFolderPath, app().QuillmarDocsPath, 1, true, true);
    if (s_instance == this) {
        s_instance = nullptr;
    }
    if (app().mainWindow() == this) {
        app().setMainWindow(nullptr);
    }
}
