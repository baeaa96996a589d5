/*
 * Turns one request into at most one question and a run of deletions. perform goes through its
 * refusals first, then builds the question from the names of all the paths, and only after a Yes
 * hands the paths one by one to NoteDeletion. Each result decides whether the path is recorded in
 * the outcome, the user gets a notice, or both.
 */
#include "core/deletion/DeleteNotesCommand.h"

#include "core/app/DialogSeam.h"
#include "core/indexfile/IndexFileEntryRemover.h"
#include "core/deletion/NoteDeletion.h"

namespace {

// ":Work:Ideas:Ideas.Quillmo" as the user knows it: "Work/Ideas/Ideas.Quillmo".
QString shownName(const QString& path)
{
    QString name = IndexFileEntryRemover::plainForm(path);
    // The leading colon goes before the replacement, or the shown name would begin with a slash.
    if (name.startsWith(QLatin1Char(':'))) {
        name.remove(0, 1);
    }
    return name.replace(QLatin1Char(':'), QLatin1Char('/'));
}

void notice(DialogSeam& dialogs, const QString& message)
{
    NoticeRequest request;
    request.message = message;
    dialogs.showNotice(request);
}

} // namespace

DeleteNotesCommand::DeleteNotesCommand(DialogSeam& dialogs,
                                       NoteDeletion& deletion,
                                       std::function<bool(const QString&)> dropListedRow)
    : m_dialogs(dialogs)
    , m_deletion(deletion)
    , m_dropListedRow(std::move(dropListedRow))
{
}

QString DeleteNotesCommand::nameOf(const QString& path, const Request& request)
{
    const QString file = shownName(path);
    // The lookup uses the path exactly as the request spells it; a path without an entry gives an
    // empty title and is shown by file name alone.
    const QString title = request.shownTitles.value(path);
    // Both values go in with one arg call, so a "%2" inside a title stays as typed.
    return title.isEmpty() ? file : tr("%1 (%2)").arg(title, file);
}

QString DeleteNotesCommand::shownTitleOf(const dObject& entry)
{
    return tr("%1 / %2").arg(entry.cName.toString(), entry.tName.toString());
}

QString DeleteNotesCommand::questionFor(int count)
{
    return count > 1 ? tr("Are you sure you want to delete the selected notes?")
                     : tr("Are you sure you want to delete the current note?");
}

DeleteNotesCommand::Outcome DeleteNotesCommand::perform(const Request& request)
{
    Outcome outcome;
    if (request.indexLoading) {
        notice(m_dialogs,
               tr("You can't delete a note while the index is loading.  Wait until the index is loaded and try "
                  "again."));
        return outcome;
    }
    if (request.previewOpenInWindow) {
        notice(m_dialogs, tr("This note is open.  You cannot delete a note when it's open."));
        return outcome;
    }
    // With no paths there is nothing to confirm, so no question appears.
    if (request.paths.isEmpty()) {
        return outcome;
    }

    QStringList names;
    for (const QString& path : request.paths) {
        names.append(nameOf(path, request));
    }
    ChoiceRequest question;
    question.message = questionFor(int(request.paths.size()));
    question.explanation = tr("You cannot undo this deletion.\n\n%1").arg(names.join(QLatin1Char('\n')));
    question.buttons = { { Answer::Yes, tr("Yes") }, { Answer::Cancel, tr("Cancel") } };
    question.cancelButton = Answer::Cancel;
    question.icon = DialogIcon::Caution;
    if (m_dialogs.choose(question) != Answer::Yes) {
        return outcome;
    }

    NoteDeletion::Options options;
    options.indexRebuilding = request.indexRebuilding;
    // Every pass overwrites this: if the first of two notes fails and the second is deleted, the
    // result is true.
    bool lastSucceeded = false;
    for (const QString& path : request.paths) {
        const NoteDeletion::Result result = m_deletion.DeleteNote(path, options);
        switch (result.outcome) {
        case NoteDeletion::Outcome::Deleted:
            lastSucceeded = true;
            outcome.deleted.append(path);
            // A warning comes with a note that is already gone, so the path is recorded before the
            // notice.
            if (!result.warning.isEmpty()) {
                notice(m_dialogs, result.warning);
            }
            break;
        case NoteDeletion::Outcome::NotInIndex:
            // Without a callback this is false and the error is shown. The callback gets the plain
            // form, while dropped keeps the path as given.
            lastSucceeded = m_dropListedRow && m_dropListedRow(IndexFileEntryRemover::plainForm(path));
            if (lastSucceeded) {
                outcome.dropped.append(path);
            } else {
                notice(m_dialogs, result.error);
            }
            break;
        // A failure doesn't stop the loop; the remaining notes are still tried.
        case NoteDeletion::Outcome::Failed:
            lastSucceeded = false;
            notice(m_dialogs, tr("The note \"%1\" could not be deleted.\n%2").arg(nameOf(path, request), result.error));
            break;
        }
    }
    outcome.lastSucceeded = lastSucceeded;
    return outcome;
}
