/*
 * Gives the windows that show a note a separator string, a date wording and the question put when
 * closing during an index load. No state is kept here. The question is built as a request, put
 * through the caller's DialogSeam, and its answer becomes a number for the caller to branch on.
 */
#include "core/notewin_base/NoteWindowServices.h"

#include "core/app/DateWording.h"
#include "core/app/DialogSeam.h"
#include "core/app/FilePaths.h"

#include <QCoreApplication>

namespace NoteWindowServices {

namespace {

    // This file's messages are translated under its own name.
    struct Messages
    {
        Q_DECLARE_TR_FUNCTIONS(NoteWindowServices)
    };

} // namespace

QString GetAppDiv()
{
    return QString(kStoredPathSeparator);
}

QString GetDateName(const QString& sortableDate)
{
    // The leading :: reaches the global function; without it the call would find this one and
    // recurse endlessly.
    return ::GetDateName(sortableDate);
}

int IndexLoadingDialog(DialogSeam& dialogs)
{
    ChoiceRequest request;
    request.icon = DialogIcon::Caution;
    request.message = Messages::tr("You cannot save while the index is loading.");
    request.explanation = Messages::tr(
        "New notes or changes to existing notes cannot be saved while the index is loading.  You can cancel the close "
        "and save the note when the index is loaded or close without saving and lose your changes.");
    request.buttons = { { Answer::Cancel, Messages::tr("Cancel Close") },
                        { Answer::CloseWithoutSaving, Messages::tr("Close Without Saving") } };
    // Closing the box keeps the window open: nothing is lost by accident.
    request.cancelButton = Answer::Cancel;
    const Answer answer = dialogs.choose(request);
    if (answer == Answer::Cancel) {
        return -1;
    }
    if (answer == Answer::CloseWithoutSaving) {
        return 1;
    }
    return 0;
}

} // namespace NoteWindowServices
