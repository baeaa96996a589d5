#include "gui/mainwin/MainWindowLoading.h"

#include "core/app/ScopedFlag.h"
#include "core/browser/BrowserListPriming.h"
#include "core/index/IndexObject.h"
#include "core/loading/IndexLoader.h"
#include "core/loading/IndexUpkeep.h"
#include "core/loading/StartupRecovery.h"
#include "core/notebook/NoteBook.h"
#include "core/notewin_base/NoteRewrite.h"
#include "core/notewin_base/RebuildResave.h"
#include "core/prefs/NotesFolder.h"
#include "core/security/NoteCipher.h"
#include "core/storage/NoteStore.h"
#include "core/ui/CancelToken.h"
#include "core/ui/LoadBarGeometry.h"
#include "gui/app/App.h"
#include "gui/help/SplashWindow.h"
#include "gui/mainwin/BrowserPane.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowFrame.h"
#include "gui/mainwin/MainWindowHelpCommands.h"
#include "gui/mainwin/MainWindowLock.h"
#include "gui/mainwin/MainWindowSaveRefresh.h"
#include "gui/mainwin/MainWindowSaving.h"
#include "gui/mainwin/NoteFileOpener.h"
#include "gui/mainwin/PreviewPane.h"
#include "gui/ui/dialogs/ProgressBarWindow.h"

#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>

MainWindowLoading::MainWindowLoading(MainWindow& window, App& app)
    : m_window(window)
    , m_app(app)
{
}

MainWindowLoading::~MainWindowLoading()
{
    // Nothing may run on after the window's parts are gone.
    stopLoad();
}

bool MainWindowLoading::startLoad()
{
    if (isLoading()) {
        return false;
    }
    const QString home = m_app.QuillmarFolderPath;
    const QString docs = m_app.QuillmarDocsPath;
    NoteStore& store = m_app.noteStore();
    // Deletions and saves share the folder's one writer, so a deletion's
    // failed write is told too, before any save has run.
    if (!home.isEmpty()) {
        m_window.saving().watchIndexWriter(store);
    }
    makeUpkeep(store);
    m_loader = std::make_unique<IndexLoader>(*this, m_app.dialogs(), *m_upkeep);
    connect(m_loader.get(), &IndexLoader::finished, this, &MainWindowLoading::writePendingBacks);
    IndexLoader::Setup setup;
    setup.indexPath = home.isEmpty() ? QString() : store.indexFilePath();
    setup.docsPath = docs;
    setup.store = home.isEmpty() ? nullptr : &store;
    setup.cipher = &m_app.noteCipher();
    setup.calendar = &m_app.calendarExchange();
    setup.takeIntoNote = NoteRewrite::calendarTakeIn(store, m_app.dialogs(), m_app.calendarExchange());
    return m_loader->start(setup);
}

void MainWindowLoading::openFolder()
{
    makeUpkeep(m_app.noteStore());
}

void MainWindowLoading::makeUpkeep(NoteStore& store)
{
    m_upkeep = std::make_unique<IndexUpkeep>(store, m_app.dialogs(), *this);
    m_upkeep->setCipher(&m_app.noteCipher());
    m_noteBook = std::make_unique<NoteBook>(NoteBook::Parts {
        store,
        *m_upkeep,
        m_app,
        &m_app.noteCipher(),
        [this]() -> DialogSeam& { return m_app.dialogs(); },
        [this] { return &m_app.calendarExchange(); },
        [this] { return m_window.state().isIndexLoading; },
        [this] { return m_needsRebuild; },
    });
    // Notes of early versions (every note for "Index and Notes") are written
    // again through the note writer; it leaves the index to the rebuild, which
    // builds its own.
    m_resaver = std::make_unique<RebuildResaver>(store, m_app.dialogs(), &m_app.noteCipher());
    IndexRebuild::Hooks hooks;
    hooks.resaveNote = m_resaver->hook();
    hooks.savePreferences = [this](QString* error) { return m_app.writePreferences(error); };
    m_upkeep->setRebuildHooks(hooks);
    m_upkeep->setRebuildSettings([this] {
        IndexRebuild::Settings settings;
        settings.homePath = m_app.QuillmarFolderPath;
        settings.docsPath = m_app.QuillmarDocsPath;
        settings.indexPath = m_app.noteStore().indexFilePath();
        settings.VersionFromPrefs = m_app.VersionFromPrefs;
        return settings;
    });
    // Saves and deletions leave the index to the rebuild meanwhile; it enters
    // them once it has ended.
    connect(m_upkeep.get(), &IndexUpkeep::rebuildStarted, this, [this] { m_window.state().isIndexRebuilding = true; });
    connect(m_upkeep.get(), &IndexUpkeep::rebuildFinished, this, [this](bool replaced) {
        m_window.state().isIndexRebuilding = false;
        // Saves refused until the index was rebuilt may go from now on.
        if (replaced) {
            m_needsRebuild = false;
        }
        Q_EMIT rebuildFinished();
        writePendingBacks();
    });
    connect(m_upkeep.get(), &IndexUpkeep::documentsToOpen, this, [this](const QStringList& paths) {
        for (const QString& path : paths) {
            openDocument(path);
        }
    });
    Q_EMIT noteBookOpened(m_noteBook.get());
}

bool MainWindowLoading::switchFolder(const QString& homePath, const std::function<void()>& beforeRebuild)
{
    if (isLoading() || isRebuilding()) {
        return false;
    }
    // The lists show the old index until they are filled again.
    const std::shared_ptr<IndexObject> shown = m_upkeep ? m_upkeep->sharedIndex() : nullptr;
    m_loader.reset();
    // Rebuilt notes of the old folder, held by its book, are not written into the new one.
    m_noteBook.reset();
    m_upkeep.reset();
    m_resaver.reset();
    // Every save made in the old folder reaches its index file before its
    // store goes. A write that fails again was told by the writer; the
    // folder's next rebuild enters those notes from their files.
    if (NoteStore* old = m_app.openNoteStore()) {
        old->waitForIndexWrites();
    }
    m_app.QuillmarFolderPath = homePath;
    m_app.QuillmarDocsPath = homePath + NotesFolder::documentsFolderName();
    NoteStore& store = m_app.noteStore();
    if (store.isReadOnly()) {
        // A rebuild could not file its index on a disk that takes no changes:
        // the folder's own index is read, as at a start.
        if (beforeRebuild) {
            beforeRebuild();
        }
        return startLoad();
    }
    m_window.saving().watchIndexWriter(store);
    makeUpkeep(store);
    m_upkeep->LoadIndexGlobal(std::make_shared<IndexObject>(&m_app.noteCipher()));
    PopulateInitialState();
    // What a crash interrupted the last time this folder was used is finished
    // or taken back before the rebuild reads its notes.
    const StartupRecovery::Result recovered = recoverInterruptedOperations(store);
    if (!recovered.problems.isEmpty()) {
        NoticeRequest notice;
        notice.message = tr("Quillmar could not finish or take back everything that was interrupted when this "
                            "folder was last used.");
        notice.explanation = recovered.problems.join(QLatin1Char('\n'));
        notice.icon = DialogIcon::Caution;
        m_app.dialogs().showNotice(notice);
    }
    // Until a rebuild has filled it, the empty index takes no save.
    connect(
        m_upkeep.get(),
        &IndexUpkeep::rebuildFinished,
        this,
        [this](bool replaced) { m_needsRebuild = !replaced; },
        Qt::SingleShotConnection);
    if (beforeRebuild) {
        beforeRebuild();
    }
    if (!m_upkeep->RebuildIndexFile(false)) {
        m_needsRebuild = true;
    }
    return true;
}

NoteStore* MainWindowLoading::store() const
{
    return m_upkeep ? m_app.openNoteStore() : nullptr;
}

IndexObject* MainWindowLoading::thisIndex() const
{
    return m_upkeep ? m_upkeep->thisIndex() : nullptr;
}

bool MainWindowLoading::isLoading() const
{
    return m_loader && m_loader->isLoading();
}

bool MainWindowLoading::isRebuilding() const
{
    return m_upkeep && m_upkeep->isIndexRebuilding();
}

void MainWindowLoading::stopLoad()
{
    if (m_loader) {
        m_window.state().isIndexLoadingQuitting = m_loader->isLoading() || m_window.state().isIndexLoadingQuitting;
        m_loader->cancel();
        m_loader->waitForWorkers();
    }
}

void MainWindowLoading::stopRebuild()
{
    if (IndexRebuild* rebuild = m_upkeep ? m_upkeep->rebuild() : nullptr) {
        rebuild->cancelToken()->cancel();
    }
}

void MainWindowLoading::writeBackWhenAllowed(const NoteItem& rebuilt)
{
    if (!m_noteBook) {
        return;
    }
    m_noteBook->holdWriteBack(rebuilt);
    // Never inside the display that asked: the pane may show the note again.
    QMetaObject::invokeMethod(this, &MainWindowLoading::writePendingBacks, Qt::QueuedConnection);
}

void MainWindowLoading::writePendingBacks()
{
    if (!m_noteBook) {
        return;
    }
    for (const NoteRead::WrittenBack& back : m_noteBook->writeHeldBacks()) {
        Q_EMIT noteWrittenBack(back.storedPath, back.written);
    }
}

void MainWindowLoading::setIndexLoading(bool loading)
{
    m_window.state().isIndexLoading = loading;
    m_window.frame().ToggleStatusSlider(loading ? -1 : 1);
    m_window.previewPane()->ManagePreviewPaneAndColors(false, false);
}

void MainWindowLoading::setSplashProgress(const QString& text, int value, int maximum)
{
    if (SplashWindow* splash = m_app.SplashW) {
        splash->pBar()->setMaximum(maximum);
        splash->pBar()->setValue(value);
        splash->pBarText()->setText(text);
    }
}

void MainWindowLoading::installIndex(std::shared_ptr<IndexObject> index)
{
    m_upkeep->LoadIndexGlobal(std::move(index));
}

void MainWindowLoading::closeSplash()
{
    if (SplashWindow* splash = m_app.SplashW) {
        splash->close();
        splash->deleteLater();
    }
}

void MainWindowLoading::showMainWindow()
{
    m_window.showLaidOut();
}

void MainWindowLoading::showLoadBar(int maximum)
{
    QProgressBar* bar = m_window.controls().LoadBar;
    if (maximum <= 0) {
        return; // nothing more to load: no bar, and no busy bar either
    }
    bar->setRange(0, maximum);
    bar->setValue(0);
    bar->setGeometry(
        LoadBarGeometry::place(m_window.centralWidget()->width(), m_window.controls().BottomBar->geometry()));
    bar->show();
    bar->raise();
}

void MainWindowLoading::setLoadBarValue(int value)
{
    m_window.controls().LoadBar->setValue(value);
}

void MainWindowLoading::hideLoadBar()
{
    m_window.controls().LoadBar->hide();
}

void MainWindowLoading::setLoadEstimate(const QString& text)
{
    m_loadEstimate = text;
    m_window.controls().BottomBar->update();
}

void MainWindowLoading::refillKeepingPlace()
{
    // The lists are filled again under the strip's filters, with the row
    // the preview shows selected, the details' sort and every list's scroll
    // place as the user left them.
    using List = SaveRefreshView::List;
    MainWindowSaveRefresh view(m_window);
    const int column = view.sortColumn();
    const int direction = view.sortDirection(column);
    const QList<List> lists { List::Category, List::Title, List::Details };
    QList<int> scrolled;
    for (const List list : lists) {
        scrolled.append(view.scrollPosition(list));
    }
    {
        ScopedFlag kill(m_window.KillChangeEvent);
        view.refillAsShown(view.shownPath());
        view.sortDetails(column, direction);
    }
    for (qsizetype i = 0; i < lists.size(); ++i) {
        view.setScrollPosition(lists.at(i), scrolled.at(i));
    }
}

std::unique_ptr<LateIndexPreparation> MainWindowLoading::prepareRefill()
{
    BrowserPane* pane = m_window.browserPane();
    if (!pane || !pane->listCache().isEnabled()) {
        return nullptr;
    }
    // Saves, status changes and unlocking wait for the load, so the strip
    // the refill reads is the one now; a details fill sorts newest first.
    MainWindowSaveRefresh view(m_window);
    BrowserListPriming::Request request;
    request.status = view.GetStatus();
    request.showEncrypted = view.isUnlocked();
    request.detailsDateCol = m_app.DetailsDateCol;
    request.direction = -1;
    return std::make_unique<BrowserListPriming>(pane->listCache(), request);
}

void MainWindowLoading::runStartupFollowUps(std::function<void()> done)
{
    m_window.state().MainWindowOpen = true;
    // From here on the window opens note files: those handed over so far
    // are queued behind the load, which is still flagged, and open after it.
    if (auto* opener = m_window.findChild<NoteFileOpener*>(QString(), Qt::FindDirectChildrenOnly)) {
        m_app.setDocumentOpener([opener = QPointer<NoteFileOpener>(opener)](const QString& path) {
            if (opener) {
                opener->OpenThisFile(path);
            }
        });
    }
    // The update check and the documents follow the password prompt's answer.
    auto rest = [this, done = std::move(done)] {
        if (MainWindowHelpCommands* help = m_window.helpCommands()) {
            help->checkAtStartup();
        }
        m_app.openPendingDocuments();
        done();
    };
    if (m_app.UnlockOnStartup) {
        m_window.lock().unlockOnStartup(std::move(rest));
    } else {
        rest();
    }
}

void MainWindowLoading::openDocument(const QString& path)
{
    // Until the window can open note files, they wait with the application.
    if (!m_app.canOpenDocuments()) {
        m_app.PendingDocuments.enqueue(path);
        return;
    }
    m_app.Event_OpenDocument(path);
}

void MainWindowLoading::showRebuildProgress(std::shared_ptr<CancelToken> token)
{
    if (ProgressBarWindow* progress = m_window.CurrentProgressBarWindow) {
        progress->setCancelToken(std::move(token));
        progress->UpdateProgressBar(tr("Rebuilding your index..."), QString(), 0, 0);
        progress->show();
    }
}

void MainWindowLoading::UpdateProgressBar(const QString& message, const QString& subMessage, int value, int maximum)
{
    if (ProgressBarWindow* progress = m_window.CurrentProgressBarWindow) {
        progress->UpdateProgressBar(message, subMessage, value, maximum);
    }
}

void MainWindowLoading::PopulateInitialState()
{
    Q_EMIT populateRequested();
}
