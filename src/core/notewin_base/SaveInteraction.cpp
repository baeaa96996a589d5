#include "core/notewin_base/SaveInteraction.h"

#include "core/app/DialogSeam.h"
#include "core/notewin_base/NoteSaver.h"

namespace {

// The fields as the writer takes them: the stored path the command decided on;
// a save as new from the main window shows no current note and no path, so
// the note is built from the preview as a new one; the main window's current
// note carries the preview's text and style runs as they are now, so a save
// never writes the text from before an edit.
NoteFields writerFields(NoteFields fields, const QString& storedPath, bool asNewFromMainWindow)
{
    if (asNewFromMainWindow) {
        fields.path.clear();
        fields.current.reset();
        return fields;
    }
    fields.path = storedPath;
    if (fields.current && fields.fromMainWindow()) {
        fields.current->Note = fields.text;
        fields.current->StyleString = fields.styleString;
    }
    return fields;
}

} // namespace

struct SaveInteraction::Decision
{
    bool updateExisting = false;
    bool asNewWithPath = false;
    bool saveAsNewFromMenu = false;
};

SaveInteraction::SaveInteraction(NoteSaver& writer, DialogSeam& dialogs)
    : m_writer(writer)
    , m_dialogs(dialogs)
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

SaveOutcome SaveInteraction::SaveNote_Interaction(int mode,
                                                  const NoteFields& fields,
                                                  const SaveBrowserState& browser,
                                                  bool dropAttachments)
{
    SaveOutcome outcome;
    if (browser.indexLoading) {
        NoticeRequest notice;
        notice.message = loadingMessage();
        notice.icon = DialogIcon::Caution;
        m_dialogs.showNotice(notice);
        return outcome;
    }

    BrowserChange& plan = outcome.refresh;
    plan.fromMainWindow = fields.fromMainWindow();
    const std::optional<NoteItem>& windowNote = fields.current;
    // The path the note is stored at: the window's, else the note's own. The
    // main window without a current note shows a new one.
    QString notePath;
    if (!plan.fromMainWindow || windowNote) {
        notePath = fields.path;
    }
    if (notePath.isEmpty() && windowNote) {
        notePath = windowNote->Path;
    }
    if (plan.fromMainWindow) {
        plan.previewCategory = fields.category;
        plan.previewTitle = fields.title;
    }
    plan.sortColumn = browser.sortColumn;
    plan.sortDirection = browser.sortDirection;
    outcome.current = windowNote;

    if (fields.encrypted && !browser.unlocked) {
        NoticeRequest notice;
        notice.message = lockedMessage();
        notice.icon = DialogIcon::Stop;
        m_dialogs.showNotice(notice);
        outcome.result = SaveOutcome::Result::Refused;
        return outcome;
    }

    plan.selectedCategory = browser.selectedCategory;
    plan.selectedTitle = browser.selectedTitle;
    const QString created = fields.createdText;
    QString createdText
        = created.compare(QStringLiteral("theCreationDate"), Qt::CaseInsensitive) == 0 ? QString() : created;

    // A status change in a note window, or a preview note whose status the
    // browser no longer lists, refills the browser without the note. The
    // caller's mode stands: a save as new stays a new note.
    if (!plan.fromMainWindow) {
        plan.statusLeftFilter = fields.modFieldNames.contains(QStringLiteral("Status"));
    } else if (!browser.toDoFilter) {
        int status = fields.status;
        if (status < 0 || status > 2) {
            status = 0;
        }
        plan.statusLeftFilter = browser.status < 3 && status != browser.status;
    }

    Decision decision;
    if (!decide(mode, windowNote, notePath, decision)) {
        outcome.result = SaveOutcome::Result::Cancelled;
        return outcome; // the window's note stays
    }
    if (m_beforeWrite && !m_beforeWrite(decision.updateExisting)) {
        outcome.result = SaveOutcome::Result::Cancelled;
        return outcome;
    }
    if (decision.asNewWithPath) {
        createdText.clear();
    }
    plan.saveAsNewFromMenu = decision.saveAsNewFromMenu;

    // The window changes nothing until the save stands: the writer sees the
    // flag down and the attachments dropped in its own copy of the fields.
    NoteFields written = writerFields(fields, notePath, plan.fromMainWindow && decision.asNewWithPath);
    outcome.unflag = plan.statusLeftFilter && fields.flagged;
    if (outcome.unflag) {
        written.flagged = false;
    }
    if (plan.fromMainWindow && dropAttachments) {
        written.attachmentRows.clear();
    }

    NoteSaver::Request request;
    request.window = std::move(written);
    request.updateExisting = decision.updateExisting;
    request.createdText = createdText;
    request.previousSaveCtr = windowNote ? windowNote->SaveCtr : 0;
    request.saveAsNewFromMenu = decision.saveAsNewFromMenu;
    const std::optional<NoteItem> saved = m_writer.SaveNote(request);
    if (!saved) {
        // The writer has told the user; the window keeps its note and edits.
        outcome.result = SaveOutcome::Result::Failed;
        outcome.message = m_writer.errorString();
        outcome.unflag = false;
        outcome.current.reset();
        return outcome;
    }

    outcome.result = SaveOutcome::Result::Saved;
    outcome.saved = saved;
    outcome.savedAsNew = plan.fromMainWindow && decision.asNewWithPath;
    // A duplicate made in a note window opens in a window of its own; the
    // window it was made in goes on showing the note it showed.
    outcome.windowTakesSaved = plan.fromMainWindow || !decision.saveAsNewFromMenu;
    outcome.attachmentRows = m_writer.storedAttachmentRows();
    outcome.allAttachmentsStored = m_writer.allAttachmentsStored();
    if (decision.saveAsNewFromMenu) {
        outcome.current = windowNote;
        outcome.duplicate = saved;
    } else {
        outcome.current = saved;
    }
    return outcome;
}

bool SaveInteraction::decide(int mode,
                             const std::optional<NoteItem>& windowNote,
                             const QString& notePath,
                             Decision& decision)
{
    const bool hasPath = !notePath.isEmpty();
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
        const Answer answer = m_dialogs.choose(question);
        if (answer == Answer::UpdateExisting) {
            asNew = false;
        } else if (answer != Answer::SaveAsNew) {
            return false;
        }
    }
    decision.updateExisting = !asNew && hasPath;
    decision.asNewWithPath = asNew && hasPath;
    // A note never saved has nothing to duplicate: it is simply saved as new.
    decision.saveAsNewFromMenu = mode == SaveAsNewFromMenu && windowNote.has_value();
    return true;
}
