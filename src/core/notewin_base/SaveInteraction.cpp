#include "core/notewin_base/SaveInteraction.h"

#include "core/app/DialogSeam.h"
#include "core/index/IndexObject.h"
#include "core/mainwin/SaveRefreshView.h"
#include "core/notefile/NoteFileReader.h"
#include "core/notewin_base/NoteFieldSource.h"
#include "core/notewin_base/NoteSaver.h"
#include "core/notewin_base/SaveInteractionWindow.h"
#include "core/notewin_base/SaveScrambling.h"
#include "core/notewin_base/WriterFieldView.h"

namespace {

using List = SaveRefreshView::List;

constexpr List s_lists[] = { List::Category, List::Title, List::Details };

bool sameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

// What the command reads before the save and the refresh uses after it.
struct SaveInteraction::Snapshot
{
    bool mainCaller = false;
    std::optional<NoteItem> windowNote;
    QString notePath;
    QString previewCategory;
    QString previewTitle;
    QString selectedCategory;
    QString selectedTitle;
    int sortColumn = -1;
    int sortDirection = 0;
    bool statusLeftFilter = false;
    bool updateExisting = false;
    bool asNewWithPath = false;
    bool saveAsNewFromMenu = false;
    QString createdText;
    qint32 previousSaveCtr = 0;
};

SaveInteraction::SaveInteraction(SaveInteractionWindow& window, Services services)
    : m_window(window)
    , m_services(std::move(services))
{
}

QString SaveInteraction::loadingMessage()
{
    return tr("Notes cannot be saved while the index is still loading.  Wait until the index is finished loading and "
              "save again.");
}

QString SaveInteraction::lockedMessage()
{
    return tr("This note cannot be saved because it's encrypted and Quillmar is locked.  Choose File->Lock/Unlock "
              "Encryption");
}

QString SaveInteraction::askMessage()
{
    return tr("Do you want to save this as a new note or update the existing?");
}

SaveNote_Interaction_Result SaveInteraction::SaveNote_Interaction(int mode, bool dropAttachments)
{
    SaveNote_Interaction_Result result;
    SaveRefreshView& browser = m_services.browser;
    if (browser.isIndexLoading()) {
        NoticeRequest notice;
        notice.message = loadingMessage();
        notice.icon = DialogIcon::Caution;
        m_services.dialogs.showNotice(notice);
        return result;
    }
    result.ResultCode = SaveNote_Interaction_Result::NotWritten;
    NoteFieldSource& fields = m_window.fieldSource();
    if (fields.windowKind() == NoteFieldSource::WindowKind::Other) {
        return result;
    }

    Snapshot snap;
    snap.mainCaller = fields.windowKind() == NoteFieldSource::WindowKind::MainWindow;
    if (const NoteItem* current = fields.CurrentNoteItem()) {
        snap.windowNote = *current;
    }
    // The path the note is stored at: the window's, else the note's own. The
    // main window without a current note shows a new one.
    if (!snap.mainCaller || snap.windowNote) {
        snap.notePath = fields.CurrentFilePath();
    }
    if (snap.notePath.isEmpty() && snap.windowNote) {
        snap.notePath = snap.windowNote->Path;
    }
    if (snap.mainCaller) {
        snap.previewCategory = fields.categoryText();
        snap.previewTitle = fields.titleText();
    }
    snap.sortColumn = browser.sortColumn();
    snap.sortDirection = snap.sortColumn >= 0 ? browser.sortDirection(snap.sortColumn) : 0;
    snap.previousSaveCtr = snap.windowNote ? snap.windowNote->SaveCtr : 0;
    result.CurrentNoteItem = snap.windowNote;

    if (fields.isEncrypted() && !browser.isUnlocked()) {
        NoticeRequest notice;
        notice.message = lockedMessage();
        notice.icon = DialogIcon::Stop;
        m_services.dialogs.showNotice(notice);
        return result;
    }

    snap.selectedCategory = browser.selectedText(List::Category);
    snap.selectedTitle = browser.selectedText(List::Title);
    const QString created = m_window.creationText();
    snap.createdText = sameText(created, QStringLiteral("theCreationDate")) ? QString() : created;

    // A status change in a note window, or a preview note whose status the
    // browser no longer lists, refills the browser without the note. The
    // caller's mode stands: a save as new stays a new note.
    if (!snap.mainCaller) {
        snap.statusLeftFilter = m_window.ModFieldNames().contains(QStringLiteral("Status"));
    } else if (!browser.GetToDoState()) {
        int status = fields.selectedStatus();
        if (status < 0 || status > 2) {
            status = 0;
        }
        const int filter = browser.GetStatus();
        snap.statusLeftFilter = filter < 3 && status != filter;
    }

    if (!decide(mode, snap)) {
        return result; // Cancel: -1 and the window's note
    }

    // Nothing of the window changes before the save is sure to go ahead,
    // and a failed write puts back what did.
    const bool unflag = snap.statusLeftFilter && fields.isFlagged();
    if (unflag) {
        m_window.Set_theFlagged(false);
    }
    const bool dropRows = snap.mainCaller && dropAttachments;
    const QList<QStringList> rowsBefore = dropRows ? fields.attachmentRows() : QList<QStringList>();
    if (dropRows) {
        m_window.dropAttachmentRows();
    }

    WriterFieldView writerView(fields, snap.notePath, snap.mainCaller && snap.asNewWithPath);
    NoteSaver::Request request;
    request.window = &writerView;
    request.updateExisting = snap.updateExisting;
    request.createdText = snap.createdText;
    request.previousSaveCtr = snap.previousSaveCtr;
    request.saveAsNewFromMenu = snap.saveAsNewFromMenu;
    const std::optional<NoteItem> written = m_services.writer.SaveNote(request);
    if (!written) {
        // The writer has told the user; the window keeps its note and edits.
        if (unflag) {
            m_window.Set_theFlagged(true);
        }
        if (dropRows) {
            fields.setAttachmentRows(rowsBefore);
        }
        result.CurrentNoteItem.reset();
        return result;
    }

    if (snap.mainCaller && snap.asNewWithPath) {
        browser.ManageCurrentGlobals(-1, nullptr);
    }
    // A duplicate made in a note window opens in a window of its own; the
    // window it was made in goes on showing the note it showed.
    if (snap.mainCaller || !snap.saveAsNewFromMenu) {
        m_window.takeSavedNote(*written);
    }
    refresh(snap, *written);

    result.ResultCode = SaveNote_Interaction_Result::Saved;
    if (snap.saveAsNewFromMenu) {
        result.CurrentNoteItem = snap.windowNote;
        result.NewNoteItem = written;
    } else {
        result.CurrentNoteItem = written;
    }
    return result;
}

bool SaveInteraction::decide(int mode, Snapshot& snap)
{
    const bool hasPath = !snap.notePath.isEmpty();
    bool asNew = true;
    if (mode == UpdateExisting) {
        asNew = false;
    } else if (mode == Ask && hasPath) {
        ChoiceRequest question;
        question.message = askMessage();
        question.buttons = { { Answer::SaveAsNew, tr("Save as New") },
                             { Answer::UpdateExisting, tr("Update Existing") },
                             { Answer::Cancel, tr("Cancel") } };
        question.cancelButton = Answer::Cancel;
        question.icon = DialogIcon::Caution;
        const Answer answer = m_services.dialogs.choose(question);
        if (answer == Answer::UpdateExisting) {
            asNew = false;
        } else if (answer != Answer::SaveAsNew) {
            return false;
        }
    }
    snap.updateExisting = !asNew && hasPath;
    if (asNew && hasPath) {
        snap.createdText.clear();
        snap.asNewWithPath = true;
    }
    // A note never saved has nothing to duplicate: it is simply saved as new.
    snap.saveAsNewFromMenu = mode == SaveAsNewFromMenu && snap.windowNote.has_value();
    return true;
}

void SaveInteraction::refresh(const Snapshot& snap, const NoteItem& written)
{
    if (snap.statusLeftFilter) {
        refillForLeftFilter(snap);
    } else {
        refill(snap, written);
    }
    // The keyword list follows here and now, through the keywords the save
    // touched only: core has no background job for it.
    if (m_services.index) {
        m_services.index->UpdateKeywordList();
    }
    m_services.browser.HistoryUpdate();
}

void SaveInteraction::refillForLeftFilter(const Snapshot& snap)
{
    SaveRefreshView& browser = m_services.browser;
    const QString searchText = browser.GetText();
    if (searchText.isEmpty()) {
        BrowserTableState state;
        state.category = snap.selectedCategory;
        state.title = snap.selectedTitle;
        state.status = browser.GetStatus();
        state.searchString = searchText;
        state.focusName = browser.focusName();
        state.isUnlocked = browser.isUnlocked();
        browser.SetTableState(state);
    } else {
        browser.Search(true, false);
    }
    m_window.Set_KillChangeEvent(true);
    browser.NewNote();
    m_window.Set_KillChangeEvent(false);
}

void SaveInteraction::refill(const Snapshot& snap, const NoteItem& written)
{
    SaveRefreshView& browser = m_services.browser;
    int scroll[3];
    for (int i = 0; i < 3; ++i) {
        scroll[i] = browser.scrollPosition(s_lists[i]);
    }
    // The saved note's index entry; a path the index does not list (a failed
    // entry, a rebuild) leaves it out and the preview's note is selected.
    const QString savedPath = written.Path;
    dObjectPtr entry;
    if (IndexObject* index = m_services.index) {
        const int position = index->GetPathIndex(savedPath);
        if (position >= 0 && position < index->dList().size()) {
            entry = index->dList().at(position);
        }
    }

    m_window.Set_KillChangeEvent(true);
    const QString searchText = browser.GetText();
    BrowserTableState state;
    state.status = browser.GetStatus();
    state.searchString = searchText;
    state.isUnlocked = browser.isUnlocked();
    state.isToDo = browser.GetToDoState();
    state.isFlagged = browser.GetFlagState();
    if (browser.GetSearchFieldState()) {
        browser.Search(true, false);
        browser.reselectRow(List::Category, snap.selectedCategory);
        browser.reselectRow(List::Title, snap.selectedTitle);
    } else if (sameText(snap.selectedCategory, snap.previewCategory)
               && sameText(snap.selectedTitle, snap.previewTitle)) {
        // The browser showed the note's own category and title: it follows
        // the note to where the save filed it.
        if (searchText.isEmpty()) {
            state.category = entry ? entry->cName : written.Category;
            state.title = entry ? entry->tName : written.Title;
            state.focusName = browser.focusName();
            browser.SetTableState(state);
        }
    } else if (searchText.isEmpty()) {
        state.category = snap.selectedCategory;
        state.title = snap.selectedTitle;
        state.focusName = browser.focusName();
        browser.SetTableState(state);
    }
    m_window.Set_KillChangeEvent(false);

    const bool savedRowShown = entry && browser.selectDetailsRowByPath(entry->Path);
    bool previewRowShown = false;
    if (!savedRowShown) {
        const QString shown = browser.previewPanePath();
        previewRowShown = !shown.isEmpty() && browser.selectDetailsRowByPath(shown);
    }

    browser.sortDetails(snap.sortColumn, snap.sortDirection);
    for (int i = 0; i < 3; ++i) {
        if (scroll[i] <= browser.rowCount(s_lists[i])) {
            browser.setScrollPosition(s_lists[i], scroll[i]);
        }
    }

    // The main window's current note is always the note its preview shows:
    // the saved one, unless the preview's own row was shown again instead. A
    // note that does not read back is not installed anywhere.
    const std::optional<NoteItem> back = readBack(savedPath);
    if (back && (savedRowShown || (snap.mainCaller && !previewRowShown))) {
        browser.ManageCurrentGlobals(1, &*back);
    }
    if (snap.mainCaller) {
        return;
    }
    if (snap.saveAsNewFromMenu) {
        m_window.openNoteWindow(back ? *back : written);
        return;
    }
    if (back) {
        m_window.takeSavedNote(*back);
    }
    m_window.showTitleOf(written);
}

std::optional<NoteItem> SaveInteraction::readBack(const QString& path)
{
    std::optional<NoteItem> note = NoteFileReader(m_services.docsPath, m_services.dialogs).MakeNoteItemFromXML(path);
    // A window never holds an encrypted note's sealed fields: a later save
    // would seal them a second time.
    QString why;
    if (note && !SaveScrambling::plainForCaller(*note, m_services.cipher, &why)) {
        return std::nullopt;
    }
    return note;
}
