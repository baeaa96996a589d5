#include "gui/mainwin/BrowserRowCommands.h"

#include "core/app/DialogSeam.h"
#include "core/browser/DetailsColumn.h"
#include "core/index/IndexObject.h"
#include "core/mainwin/MainWindowState.h"
#include "core/notebook/NoteBook.h"
#include "gui/app/App.h"
#include "gui/app/SelectedRows.h"
#include "gui/browser/DetailsTableModel.h"
#include "gui/browser/ToDoViewModel.h"
#include "gui/mainwin/BrowserPane.h"
#include "gui/mainwin/BrowserViews.h"
#include "gui/mainwin/MainWindowLoading.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/ui/dialogs/ProgressBarWindow.h"
#include "gui/windows/ControlEventFilter.h"

#include <QMouseEvent>
#include <QTreeView>

using BrowserViews::ListCount;
using BrowserViews::ListIndex;

namespace {

// The secondary button, or the primary one with the Mac's Control key (Qt's
// Meta). Control-click elsewhere adds a row to the selection, so it stays that.
bool isContextualClick(const QEvent* event)
{
    const auto* mouse = dynamic_cast<const QMouseEvent*>(event);
    if (!mouse) {
        return false;
    }
    return mouse->button() == Qt::RightButton
        || (mouse->button() == Qt::LeftButton && mouse->modifiers().testFlag(Qt::MetaModifier));
}

} // namespace

BrowserRowCommands::BrowserRowCommands(BrowserPane& pane, ControlEventFilter& events)
    : m_pane(pane)
{
    using Event = ControlEventFilter::Event;
    events.on(
        pane.categoryTable(), Event::MouseDown, [this](QEvent* event, QPoint) { return ListMouseDown(true, event); });
    events.on(
        pane.titleTable(), Event::MouseDown, [this](QEvent* event, QPoint) { return ListMouseDown(false, event); });
    events.on(pane.detailsTable(), Event::MouseDown, [this](QEvent* event, QPoint at) {
        return DetailsTable_MouseDown(event, at);
    });
    connect(pane.categoryTable(), &QAbstractItemView::doubleClicked, this, &BrowserRowCommands::ListDoubleClick);
    connect(pane.titleTable(), &QAbstractItemView::doubleClicked, this, &BrowserRowCommands::ListDoubleClick);
    connect(
        pane.detailsTable(), &QAbstractItemView::doubleClicked, this, &BrowserRowCommands::DetailsTable_DoubleClick);
}

bool BrowserRowCommands::ListMouseDown(bool categoryList, const QEvent* event)
{
    MainWindowState& state = m_pane.state();
    (categoryList ? state.UserActionInCategoryTable : state.UserActionInTitleTable) = true;
    const QTreeView* list = categoryList ? m_pane.categoryTable() : m_pane.titleTable();
    const int selected = ListIndex(list);
    if (!isContextualClick(event) || selected < 0 || selected >= ListCount(list)) {
        return false;
    }
    // A contextual click never changes the selection; the menu acts by itself.
    if (m_pane.hooks().showBookmarksMenu) {
        m_pane.hooks().showBookmarksMenu();
    }
    return true;
}

bool BrowserRowCommands::DetailsTable_MouseDown(const QEvent* event, const QPoint& at)
{
    m_pane.state().UserActionInDetailsTable = true;
    QTreeView* details = m_pane.detailsTable();
    if (!isContextualClick(event)) {
        return false;
    }
    // A row outside the selection is selected first, as a click would (its
    // note is shown); the menu then acts on the row pointed at, never on
    // notes selected before.
    const QPoint viewportAt = details->viewport()->mapFrom(details, at);
    if (!SelectForContextClick(details, viewportAt)) {
        // Nothing to act on, or the row's note was not shown (its edits kept).
        return details->indexAt(viewportAt).isValid();
    }
    const int selected = ListIndex(details);
    if (selected < 0 || selected >= ListCount(details)) {
        return false;
    }
    if (m_pane.hooks().HandleCMMenuItems) {
        m_pane.hooks().HandleCMMenuItems(QStringLiteral("DetailsTable"));
    }
    return true;
}

void BrowserRowCommands::ListDoubleClick()
{
    QTreeView* details = m_pane.detailsTable();
    if (ListCount(details) == 0) {
        return;
    }
    details->setFocus();
    const int selected = ListIndex(details);
    if (selected >= 0) {
        BrowserViews::deselectRow(details, selected);
    }
    BrowserViews::selectRow(details, 0);
    if (ListCount(details) == 1) {
        openNoteWindow(m_pane.shownPath(), QString());
    }
}

void BrowserRowCommands::DetailsTable_DoubleClick()
{
    // An edited preview is saved first, whatever the click then opens.
    if (!PreviewSink::mayProceed(m_pane.window().preview().flushPendingEdits(PreviewSink::FlushMode::AskFirst))) {
        m_pane.reselectShownRow();
        return;
    }
    const int row = ListIndex(m_pane.detailsTable());
    if (row < 0) {
        return;
    }
    if (m_pane.state().ToDoFlag) {
        // A folder row folds or unfolds; a to-do opens in its note, found by its text.
        ToDoViewModel& toDos = *m_pane.toDoModel();
        if (toDos.isGroupRow(row)) {
            if (toDos.isExpanded(row)) {
                toDos.collapse(row);
            } else {
                toDos.expand(row);
            }
            return;
        }
        if (!m_pane.window().KillChangeEvent && readableNote(toDos.cellText(row, DetailsColumn::ToDoPath))) {
            // Every selected to-do's note opens, each showing this to-do.
            if (const auto& editSelected = m_pane.hooks().EditNote_Preface) {
                editSelected(toDos.cellText(row, DetailsColumn::DueDateOrText));
            }
        }
        return;
    }
    const auto& editNote = m_pane.hooks().EditNote;
    if (m_pane.window().KillChangeEvent || !editNote) {
        return;
    }
    if (const std::optional<NoteItem> note = readableNote(m_pane.detailsModel()->cellText(row, DetailsColumn::Path))) {
        editNote(*note, QString());
    }
}

std::optional<NoteItem> BrowserRowCommands::readableNote(const QString& path)
{
    if (path.isEmpty() || path.contains(QLatin1Char('\r'))) {
        return std::nullopt;
    }
    // A note that cannot be read is said by the reader.
    return m_pane.MakeNoteItemFromXML(path, false);
}

void BrowserRowCommands::openNoteWindow(const QString& path, const QString& toDoText)
{
    const auto& editNote = m_pane.hooks().EditNote;
    if (!editNote || path.isEmpty() || path.contains(QLatin1Char('\r'))) {
        return;
    }
    if (!PreviewSink::mayProceed(m_pane.window().preview().flushPendingEdits(PreviewSink::FlushMode::AskFirst))) {
        m_pane.reselectShownRow();
        return;
    }
    if (const std::optional<NoteItem> note = readableNote(path)) {
        editNote(*note, toDoText);
    }
}

QString BrowserRowCommands::missingNoteMessage()
{
    return tr("The note you selected cannot be displayed.");
}

void BrowserRowCommands::offerToDeleteMissing(const QString& path)
{
    ChoiceRequest question;
    question.message = missingNoteMessage();
    question.explanation = tr("The note is either empty or missing.  Selecting Delete will permanently remove the "
                              "file.  Ignore will leave it alone.");
    question.buttons = { { Answer::Delete, tr("Delete") }, { Answer::Ignore, tr("Ignore") } };
    question.cancelButton = Answer::Ignore;
    question.icon = DialogIcon::Stop;
    if (m_pane.app().dialogs().choose(question) == Answer::Delete) {
        // Only the note that could not be shown, whatever else is selected.
        deleteNotes({ path });
    }
}

bool BrowserRowCommands::deleteNotes(const QStringList& paths)
{
    NoteBook* book = m_pane.window().loading().noteBook();
    if (!book) {
        return false;
    }
    // The preview and the lists follow the deletion as the book announces it.
    return book->remove(paths, removeContext(paths)).lastRemoved;
}

NoteRemove::Context BrowserRowCommands::removeContext(const QStringList& paths) const
{
    NoteRemove::Context context;
    const QString shown = m_pane.shownPath();
    context.previewOpenInWindow = !shown.isEmpty() && m_pane.app().CheckForThisNoteWindow(shown);
    DetailsTableModel* model = m_pane.detailsModel();
    for (const QString& path : paths) {
        if (model->rowOfPath(path) >= 0 || (path.startsWith(QLatin1Char(':')) && model->rowOfPath(path.mid(1)) >= 0)
            || model->rowOfPath(QLatin1Char(':') + path) >= 0) {
            context.listed.append(path);
        }
    }
    return context;
}

bool BrowserRowCommands::readingIsSilent() const
{
    const MainWindow& window = m_pane.window();
    return m_pane.state().isIndexLoadingQuitting
        || (window.CurrentProgressBarWindow && window.CurrentProgressBarWindow->isVisible());
}
