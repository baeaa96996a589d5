/*
 * Compares what the window shows with a request and returns the changes to make, leaving the
 * caller to apply them.
 */
#include "core/ui/ProgressUpdate.h"

ProgressChanges planProgressUpdate(const ProgressView& current, const ProgressRequest& request)
{
    ProgressChanges changes;
    // Comes before the -1 test, so even the end of a job asks nothing of a hidden window.
    if (!current.visible) {
        return changes;
    }
    if (request.maximum == -1) {
        // The job is over: show a full bar, then hide the window.
        changes.value = 1;
        changes.maximum = 1;
        changes.hide = true;
        return changes;
    }
    if (current.message != request.message) {
        changes.message = request.message;
    }
    if (current.subMessage != request.subMessage) {
        changes.subMessage = request.subMessage;
    }
    // Set unconditionally, as ProgressView holds no value to compare with.
    changes.value = request.value;
    if (current.maximum != request.maximum) {
        changes.maximum = request.maximum;
    }
    return changes;
}
