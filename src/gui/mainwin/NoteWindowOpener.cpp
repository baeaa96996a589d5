#include "gui/mainwin/NoteWindowOpener.h"

#include "core/app/ScopedFlag.h"
#include "core/index/IndexObject.h"
#include "core/notebook/NoteBook.h"
#include "core/notewin/NoteWindowDisplay.h"
#include "core/notewin/NoteWindowStartState.h"
#include "core/notewin_base/SaveInteraction.h"
#include "core/security/NoteCipher.h"
#include "core/storage/NoteStore.h"
#include "gui/app/App.h"
#include "gui/app/WaitPointer.h"
#include "gui/browser/DetailsTableModel.h"
#include "gui/browser/ToDoListModel.h"
#include "gui/mainwin/BrowserPane.h"
#include "gui/mainwin/BrowserRowCommands.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowLoading.h"
#include "gui/mainwin/MainWindowLock.h"
#include "gui/mainwin/MainWindowPrefs.h"
#include "gui/mainwin/MainWindowSaving.h"
#include "gui/notewin/NoteWindow.h"
#include "gui/notewin/NoteWindowToDos.h"
#include "gui/ui/ScreenPlacement.h"

#include <QApplication>
#include <QButtonGroup>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QTreeView>

NoteWindowOpener::NoteWindowOpener(MainWindow& window, App& app, PreviewPane& preview)
    : NoteWindowHost(&window)
    , m_window(window)
    , m_app(app)
    , m_preview(preview)
{
}

NoteWindowOpener::~NoteWindowOpener() = default;

NoteBook* NoteWindowOpener::noteBook()
{
    return m_window.loading().noteBook();
}

SaveContext NoteWindowOpener::saveContext()
{
    return m_window.saving().saveContext();
}

std::optional<NoteItem> NoteWindowOpener::readNote(const QString& storedPath)
{
    BrowserPane* browser = m_window.browserPane();
    return browser ? browser->MakeNoteItemFromXML(storedPath, true) : std::nullopt;
}

void NoteWindowOpener::deleteNote(const QString& storedPath)
{
    deleteShownNote(storedPath);
}

void NoteWindowOpener::previewStatus(const QString& storedPath, int status)
{
    // Only while the preview shows this very note.
    const MainWindowControls& c = m_window.controls();
    if (storedPath.isEmpty() || m_preview.shownPath().compare(storedPath, Qt::CaseInsensitive) != 0) {
        return;
    }
    QButtonGroup* group = c.theStatus0->group();
    if (group) {
        group->setExclusive(false);
    }
    c.theStatus0->setChecked(status == 0);
    c.theStatus1->setChecked(status == 1);
    c.theStatus2->setChecked(status == 2);
    if (group) {
        group->setExclusive(true);
    }
}

void NoteWindowOpener::activated(NoteWindow* window)
{
    if (!m_window.state().OpeningNotes) {
        m_last = window;
    }
}

NewNoteProposal::Input NoteWindowOpener::newNoteContext()
{
    NewNoteProposal::Input input;
    const SaveRefreshView& browser = m_window.saving().browserView();
    input.selectedCategory = browser.selectedText(SaveRefreshView::List::Category);
    input.selectedTitle = browser.selectedText(SaveRefreshView::List::Title);
    input.filterStatus = browser.GetStatus();
    const MainWindowControls& c = m_window.controls();
    // The preview stands in only while it shows a note.
    if (!m_preview.shownPath().isEmpty()) {
        input.previewCategory = c.theCategoryDisplay->text();
        input.previewTitle = c.theTitleDisplay->text();
    }
    return input;
}

int NoteWindowOpener::takeUntitledNumber()
{
    return m_untitledCounter++;
}

QString NoteWindowOpener::defaultToolbarHeaderState()
{
    return m_app.DefaultNoteWindowToolbarHeaderState;
}

void NoteWindowOpener::sizeChanged(const QString& size)
{
    m_window.state().CurrentNoteWindowSize = size;
}

bool NoteWindowOpener::requestUnlock(std::function<void(UnlockEnd end)> done)
{
    MainWindowLock& lock = m_window.lock();
    if (lock.isToggling()) {
        return false;
    }
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(&lock, &MainWindowLock::lockToggleFinished, &lock, [connection, done, &lock](bool unlocked) {
        QObject::disconnect(*connection);
        done(unlocked ? UnlockEnd::Unlocked : lock.lastToggleCancelled() ? UnlockEnd::Cancelled : UnlockEnd::Failed);
    });
    lock.requestToggle(MainWindowLock::Road::NoteWindow);
    return true;
}

QString NoteWindowOpener::unlockRefusal()
{
    return m_window.state().isIndexLoading ? MainWindowLock::loadingMessage() : QString();
}

void NoteWindowOpener::editNote(const NoteItem& note)
{
    EditNote(note, QString(), false);
}

void NoteWindowOpener::toolbarHeaderStateChosen(const QString& state)
{
    m_window.state().NoteWindowToolbarHeaderState = state;
}

void NoteWindowOpener::toDoShowingChanged(bool shown)
{
    m_window.state().ToDoShowing = shown;
}

void NoteWindowOpener::openPreferences()
{
    m_window.preferences()._EditPreferences_Action();
}

void NoteWindowOpener::printNote(const NoteItem& note, const QString& pageSetup)
{
    m_window.PrintNote(note, pageSetup);
}

NoteWindow* NoteWindowOpener::EditNote(const NoteItem& note, const QString& toDoText, bool previewSaved)
{
    // The preview's edits are settled in one call; a kept edit opens nothing.
    if (!previewSaved
        && !PreviewSink::mayProceed(m_window.preview().flushPendingEdits(PreviewSink::FlushMode::AskFirst))) {
        return nullptr;
    }
    if (QWidget* open = m_app.CheckForThisNoteWindow(note.Path)) {
        m_app.windowRegistry().bringToFront(open);
        return qobject_cast<NoteWindow*>(open);
    }
    // A locked note is refused before any window exists.
    if ((note.Encryption || note.isEncoded) && !m_app.noteCipher().isUnlocked()) {
        m_app.ShowDialog(NoteWindowDisplayBuilder::lockedMessage());
        return nullptr;
    }
    MainWindowState& state = m_window.state();
    ScopedFlag opening(state.OpeningNotes);
    const WaitPointer wait;
    IndexObject* index = m_window.loading().thisIndex();
    NoteWindow* window = createWindow(nullptr);
    place(window);
    m_last = window;
    QPointer<NoteWindow> shown(window);
    if (!window->ShowNote(note) || !shown) {
        return nullptr;
    }
    // The pane left open in another window opens again only for a note with
    // to-dos: a note without any keeps its own size and gets no empty to-do.
    const bool carriedPane = state.ToDoShowing && window->toDos().model()->rowCount() > 0;
    if (carriedPane || !toDoText.isEmpty()) {
        window->ToggleToDo();
    } else {
        window->ArrangeWindowItems();
    }
    // Widened before it shows (the pane keeps the wider frame on the
    // screen), the window is mapped once at its final size and place: a
    // resize of a window not yet decorated is read by some window managers
    // as a move of its frame.
    m_app.windowRegistry().bringToFront(window);
    window->update();
    window->SelectToDoByString(toDoText);
    // The keyword list is brought up to date once the window shows, never on the way there.
    if (index) {
        index->RebuildKeywordList();
    }
    return window;
}

NoteWindow* NoteWindowOpener::createWindow(const NoteWindow* from)
{
    const MainWindowState& state = m_window.state();
    IndexObject* index = m_window.loading().thisIndex();
    auto* window = new NoteWindow(m_app, this);
    window->installEventFilter(this);
    // The index names other notes once the encrypted ones are locked or
    // unlocked and filed again: the lists follow it.
    connect(&m_window.lock(), &MainWindowLock::lockToggleFinished, window, &NoteWindow::PopulateInitialState);
    NoteWindow::OpenState open;
    open.CurrentNoteWindowSize = state.CurrentNoteWindowSize;
    open.NoteWindowToolbarHeaderState = state.NoteWindowToolbarHeaderState;
    if (index) {
        open.keywordList = index->keywordList();
    }
    window->Event_Open(open);
    if (from) {
        // A note's own New steps off the window it came from, as opened notes do.
        cascade(window, *from);
    } else {
        // Over the main window rather than where the window system would put
        // it, which may reach past the screen's bottom.
        ScreenPlacement::centreOver(window, &m_window);
    }
    return window;
}

NoteWindow* NoteWindowOpener::NewNote_Preface()
{
    // Not placed in the cascade, and the preview's pending save is not waited for.
    NoteWindow* window = createWindow(nullptr);
    window->NewNote(window, QString(), QString(), -1);
    return window;
}

void NoteWindowOpener::deleteShownNote(const QString& path)
{
    // Only the note that failed to show, and never one open in another window.
    if (m_app.CheckForThisNoteWindow(path)) {
        QApplication::beep();
        NoticeRequest notice;
        notice.message = tr("This note is open.  You cannot delete a note when it's open.");
        notice.icon = DialogIcon::Caution;
        m_app.dialogs().showNotice(notice);
        return;
    }
    BrowserPane* browser = m_window.browserPane();
    if (browser && browser->rowCommands().deleteNotes({ path })) {
        NewNote_Preface();
    }
}

void NoteWindowOpener::place(NoteWindow* window)
{
    MainWindowState& state = m_window.state();
    if (!state.LastNoteWindowLoc.isEmpty() && m_last) {
        cascade(window, *m_last);
        return;
    }
    state.LastNoteWindowLoc = QStringLiteral("%1,%2").arg(window->y() - m_window.y()).arg(window->x() - m_window.x());
}

void NoteWindowOpener::cascade(NoteWindow* window, const NoteWindow& base)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 32000, 32000);
    // Some desktops (Wayland) place windows themselves and ignore the move.
    ScreenPlacement::place(window, NoteWindowStartState::cascadeFrom(base.pos(), available));
}

void NoteWindowOpener::EditNote_Preface(const QString& toDoText)
{
    if (!PreviewSink::mayProceed(m_window.preview().flushPendingEdits(PreviewSink::FlushMode::AskFirst))) {
        return;
    }
    BrowserPane* browser = m_window.browserPane();
    if (!browser) {
        return;
    }
    QStringList paths;
    // A path with a line end names no single note; a note's several to-dos open it once.
    for (const QString& path : browser->shownNotes().notes()) {
        if (!path.contains(QLatin1Char('\r'))) {
            paths.append(path);
        }
    }
    for (const QString& path : std::as_const(paths)) {
        if (const std::optional<NoteItem> note = browser->MakeNoteItemFromXML(path, false)) {
            EditNote(*note, toDoText, true);
        }
    }
}

void NoteWindowOpener::FileSaveAsNewNoteAction(bool withoutAttachments)
{
    m_window.saving().saveNote(SaveInteraction::SaveAsNewFromMenu, withoutAttachments);
}

bool NoteWindowOpener::eventFilter(QObject* watched, QEvent* event)
{
    // Closing the window the cascade starts from ends the cascade.
    // The check waits until the close has run: a refused close keeps the base.
    if (event->type() == QEvent::Close && watched == m_last) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_last && !m_last->isVisible()) {
                    m_last = nullptr;
                }
            },
            Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}
