#include "gui/mainwin/SearchPart.h"

#include "core/index/IndexQuery.h"
#include "core/mainwin/MainWindowState.h"
#include "gui/mainwin/BrowserPane.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowControls.h"
#include "gui/mainwin/SearchFieldHandlers.h"
#include "gui/mainwin/SearchFieldMenu.h"
#include "gui/mainwin/SearchFilters.h"
#include "gui/mainwin/SearchRun.h"
#include "gui/mainwin/SearchSelections.h"
#include "gui/mainwin/SearchTableRestore.h"
#include "gui/ui/controls/QuillmarControls.h"
#include "gui/windows/ControlEvents.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QTreeView>

SearchPart::SearchPart(MainWindow& window, BrowserPane& pane, ControlEvents& events, App& app)
    : m_window(window)
    , m_pane(pane)
    , m_strip(window.controls().TopControls)
    , m_app(app)
    , m_field(std::make_unique<SearchFieldHandlers>(*this))
    , m_run(std::make_unique<SearchRun>(*this))
    , m_restore(std::make_unique<SearchTableRestore>(*this))
    , m_selections(std::make_unique<SearchSelections>(*this))
    , m_filters(std::make_unique<SearchFilters>(*this))
    , m_menu(std::make_unique<SearchFieldMenu>(*this))
{
    // Installed after the strip's own filter, so it runs first.
    m_strip->searchField()->installEventFilter(this);
    registerHandlers(events);
    BrowserPane::Hooks hooks = pane.hooks();
    hooks.SaveSelectionForStatus = [this] { SetSavedListboxState(1); };
    pane.setHooks(std::move(hooks));
}

SearchPart::~SearchPart()
{
    if (m_strip && m_strip->searchField()) {
        m_strip->searchField()->removeEventFilter(this);
    }
}

void SearchPart::registerHandlers(ControlEvents& events)
{
    const auto on = [&events](const char* name, std::function<void(const QVariantList&)> run) {
        events.setHandler(QString::fromLatin1(name), [run = std::move(run)](const QVariantList& args, QEvent*) {
            run(args);
            return false;
        });
    };
    on("TopControls_SearchFieldKeyDown",
       [this](const QVariantList& args) { TopControls_SearchFieldKeyDown(args.value(0).toString()); });
    on("TopControls_SearchFieldTextChanged",
       [this](const QVariantList& args) { TopControls_SearchFieldTextChanged(args.value(0).toString()); });
    on("TopControls_SearchFieldHitReturn", [this](const QVariantList&) { TopControls_SearchFieldHitReturn(); });
    on("SearchTimer_Action", [this](const QVariantList&) { SearchTimer_Action(); });
    on("TopControls_SearchFieldMenuMouseDown", [this](const QVariantList&) { TopControls_SearchFieldMenuMouseDown(); });
    on("TopControls_StatusChanged",
       [this](const QVariantList& args) { TopControls_StatusChanged(args.value(0).toInt()); });
    on("TopControls_MouseDownInStatusSlider", [this](const QVariantList&) { TopControls_MouseDownInStatusSlider(); });
    on("TopControls_FlagChanged", [this](const QVariantList&) { ToggleFlag(); });
}

bool SearchPart::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched == m_strip->searchField()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool modifier = key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Meta
            || key == Qt::Key_Alt || key == Qt::Key_AltGr || key == Qt::Key_CapsLock;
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

void SearchPart::TopControls_SearchFieldKeyDown(const QString& key)
{
    m_field->TopControls_SearchFieldKeyDown(key);
}

void SearchPart::TopControls_SearchFieldTextChanged(const QString& text)
{
    m_field->TopControls_SearchFieldTextChanged(text);
}

void SearchPart::TopControls_SearchFieldHitReturn()
{
    m_field->TopControls_SearchFieldHitReturn();
}

void SearchPart::SearchTimer_Action()
{
    m_field->SearchTimer_Action();
}

void SearchPart::TopControls_SearchFieldMenuMouseDown()
{
    m_menu->TopControls_SearchFieldMenuMouseDown();
}

void SearchPart::TopControls_StatusChanged(int newStatus)
{
    m_filters->TopControls_StatusChanged(newStatus);
}

void SearchPart::TopControls_MouseDownInStatusSlider()
{
    m_filters->TopControls_MouseDownInStatusSlider();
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
    return focused ? focused->objectName() : QString();
}

void SearchPart::focusList(const QString& name) const
{
    const QString lower = name.toLower();
    if (lower == QLatin1String("categorytable") || lower == QLatin1String("titletable")
        || lower == QLatin1String("detailstable")) {
        m_pane.view(lower)->setFocus(Qt::OtherFocusReason);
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
    request.toDoCode = s.ToDoFlag ? s.ToDoCode : QString();
    return IndexQuery::QryIndex(*index, request);
}
