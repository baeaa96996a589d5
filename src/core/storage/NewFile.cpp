/*
 * Carries one error number, 0 for success, through filling and renaming a temporary, so that a
 * failed step skips the next and decides the outcome.
 */
#include "core/storage/NewFile.h"

#include "core/files/FileOps.h"
#include "core/storage/AtomicFile.h"
#include "core/storage/TemporaryPart.h"

#include <QFileInfo>

#include <cerrno>

namespace {

NewFileOutcome fail(const QString& path, int errorNumber, QString* error)
{
    if (error) {
        *error = couldNotSaveMessage(path, errorNumber);
    }
    return NewFileOutcome::Failed;
}

} // namespace

NewFileOutcome writeNewFile(FileOps& ops, const QString& path, const QByteArray& bytes, QString* error)
{
    const QString temporary = TemporaryPart::pathFor(path);
    int failure = 0;
    const int fd = ops.createNew(temporary, &failure);
    // Even EEXIST ends as Failed here: it concerns the temporary's name, not the target's.
    if (fd < 0) {
        return fail(path, failure, error);
    }
    failure = fillTemporary(ops, fd, QList<QByteArray> { bytes });
    if (failure == 0) {
        failure = ops.renameNoReplace(temporary, path);
    }
    // After a failed fill or rename the temporary still has its own name, so one removal serves
    // both.
    if (failure != 0) {
        ops.remove(temporary);
        return failure == EEXIST ? NewFileOutcome::NameTaken : fail(path, failure, error);
    }
    // A rename is sure to outlast a power loss only once the folder is synced.
    if (const int folder = ops.syncFolder(QFileInfo(path).absolutePath()); folder != 0) {
        return fail(path, folder, error);
    }
    return NewFileOutcome::Written;
}
