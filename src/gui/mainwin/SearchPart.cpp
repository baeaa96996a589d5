/*
 * Wires the search and filter helpers to the strip, the search timer and the browser pane, and
 * answers the questions they share. Signals go straight to the helpers, which call back here for
 * window state, focus and index queries; the public search, restore and selection calls are passed
 * on to the helper that does the work. Keys typed in the search field are checked here before the
 * strip sees them. The helpers hold references to this object, which owns them.
 */
#include "gui/mainwin/SearchPart.h"

#include "core/browser/BrowserListCache.h"
#include "core/index/IndexLists.h"
#include "core/index/IndexQuery.h"
#include "core/mainwin/MainWindowState.h"
#include "gui/mainwin/BrowserPane.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowControls.h"
#include "gui/mainwin/SearchFieldHandlers.h"
#include "gui/mainwin/SearchFieldMenu.h"
#include "gui/mainwin/SearchFilters.h"
#include "gui/mainwin/SearchToDoView.h"
#include "gui/mainwin/SearchRun.h"
#include "gui/mainwin/SearchSelections.h"
#include "gui/mainwin/SearchTableRestore.h"
#include "gui/ui/controls/QuillmarControls.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QTreeView>

// Each helper receives this object while it is still being built, so a helper's constructor may
// keep the reference but must not call back for a helper created after it. The members are
// initialised in the order the class declares them, so a new helper's place there matters.
SearchPart::SearchPart(MainWindow& window, BrowserPane& pane, App& app)
    : m_window(window)
    , m_pane(pane)
    , m_strip(window.controls().TopControls)
    , m_app(app)
    , m_field(std::make_unique<SearchFieldHandlers>(*this))
    , m_run(std::make_unique<SearchRun>(*this))
    , m_restore(std::make_unique<SearchTableRestore>(*this))
    , m_selections(std::make_unique<SearchSelections>(*this))
    , m_filters(std::make_unique<SearchFilters>(*this))
    , m_toDoView(std::make_unique<SearchToDoView>(*this))
    , m_menu(std::make_unique<SearchFieldMenu>(*this))
{
    // Installed after the strip's own filter, so it runs first.
    m_strip->searchField()->installEventFilter(this);
    // Comes after the helpers are created, because their pointers serve as the receivers.
    connectStrip();
    // The present hooks are fetched, two are replaced and the set is put back, so hooks installed
    // by others stay in place.
    BrowserPane::Hooks hooks = pane.hooks();
    hooks.SaveSelectionForStatus = [this] { SetSavedListboxState(1); };
    hooks.showBookmarksMenu = [menu = m_menu.get()] { return menu->showBookmarksMenu(); };
    pane.setHooks(std::move(hooks));
}

SearchPart::~SearchPart()
{
    if (m_strip && m_strip->searchField()) {
        m_strip->searchField()->removeEventFilter(this);
    }
}

// Each signal of the strip goes to the helper that handles it.
void SearchPart::connectStrip()
{
    QuillmarControls* strip = m_strip;
    SearchFieldHandlers* field = m_field.get();
    connect(strip, &QuillmarControls::SearchFieldKeyDown, field, &SearchFieldHandlers::TopControls_SearchFieldKeyDown);
    connect(strip,
            &QuillmarControls::SearchFieldTextChanged,
            field,
            &SearchFieldHandlers::TopControls_SearchFieldTextChanged);
    connect(
        strip, &QuillmarControls::SearchFieldHitReturn, field, &SearchFieldHandlers::TopControls_SearchFieldHitReturn);
    // The timer comes from the window's controls and not from the strip, but its timeout goes to
    // the same handler object as the typing.
    connect(searchTimer(), &QTimer::timeout, field, &SearchFieldHandlers::SearchTimer_Action);
    connect(strip,
            &QuillmarControls::SearchFieldMenuMouseDown,
            m_menu.get(),
            &SearchFieldMenu::TopControls_SearchFieldMenuMouseDown);
    SearchFilters* filters = m_filters.get();
    connect(strip,
            &QuillmarControls::MouseDownInStatusSlider,
            filters,
            &SearchFilters::TopControls_MouseDownInStatusSlider);
    // Code that moves the slider itself, as SearchRun::Search and SearchTableRestore::setStrip do,
    // sets KillChangeEvent first; otherwise this connection would start another rebuild in the
    // middle of theirs.
    connect(strip, &QuillmarControls::StatusChanged, filters, &SearchFilters::TopControls_StatusChanged);
    connect(strip, &QuillmarControls::FlagChanged, filters, &SearchFilters::ToggleFlag);
    connect(strip, &QuillmarControls::ToDoChanged, m_toDoView.get(), &SearchToDoView::TopControls_ToDoChanged);
}

bool SearchPart::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched == m_strip->searchField()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // A modifier pressed alone enters no text, so it passes without the question. For Shift+A
        // the question comes at the A, not at the Shift.
        const bool modifier = key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Meta
            || key == Qt::Key_Alt || key == Qt::Key_AltGr || key == Qt::Key_CapsLock;
        // Returning true ends the event here: neither the strip's own filter nor the field gets
        // the key.
        if (!modifier && !m_field->mayTakeKey()) {
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void SearchPart::SetTableState(const BrowserTableState& state)
{
    m_restore->SetTableState(state);
}

void SearchPart::Search(bool allCategories, bool forceAllStatuses)
{
    m_run->Search(allCategories, forceAllStatuses);
}

bool SearchPart::reselectByPath(const QString& path)
{
    return m_restore->reselectByPath(path);
}

void SearchPart::ToggleFlag()
{
    m_filters->ToggleFlag();
}

void SearchPart::SetSavedListboxState(int mode)
{
    m_selections->SetSavedListboxState(mode);
}

const SavedSelections& SearchPart::savedSelections() const
{
    return m_selections->store();
}

MainWindowState& SearchPart::state() const
{
    return m_window.state();
}

QTimer* SearchPart::searchTimer() const
{
    return m_window.controls().SearchTimer;
}

QString SearchPart::focusName() const
{
    // The window's own focus, also while another window is active.
    const QWidget* focused = m_window.focusWidget();
    // Saved states keep this name, and focusList later takes it to put the focus back.
    return focused ? focused->objectName() : QString();
}

void SearchPart::focusList(const QString& name) const
{
    // A saved name may belong to a control that is not a list, such as the search field; the focus
    // then stays where it is.
    if (const std::optional<BrowserPane::List> list = BrowserPane::listNamed(name)) {
        m_pane.view(*list)->setFocus(Qt::OtherFocusReason);
    }
}

IndexQryResult
SearchPart::qryIndex(const QString& category, const QString& title, int status, const QString& text) const
{
    const IndexObject* index = m_pane.thisIndex();
    if (!index) {
        return {};
    }
    const MainWindowState& s = m_window.state();
    IndexQuery::Request request;
    request.category = category;
    request.title = title;
    request.status = status;
    request.searchText = text;
    request.flaggedOnly = s.Flagged;
    // The code counts while the to-do flag is on; a code still held in the state is otherwise left
    // out of the request.
    request.toDoCode = s.ToDoFlag ? s.ToDoCode : QString();
    // The cache is asked with the index and the status alone, so every other filter has to be off.
    // All and All at status 3 without text, flag or to-do code is answered by the cache; the same
    // request with the flag on goes through QryIndex. A new filter in the request needs its own
    // test here.
    if (IndexLists::isAll(category) && IndexLists::isAll(title) && text.isEmpty() && !request.flaggedOnly
        && request.toDoCode.isEmpty()) {
        return m_pane.listCache().plainQuery(*index, status);
    }
    return IndexQuery::QryIndex(*index, request);
}
