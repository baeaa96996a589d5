#include "core/storage/AtomicFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace {
QString tr(const char* text)
{
    return QCoreApplication::translate("AtomicFile", text);
}
} // namespace

bool writeAllTo(QIODevice& device, const QByteArray& bytes, QString* error)
{
    if (device.write(bytes) == bytes.size()) {
        return true;
    }
    if (error) {
        *error = device.errorString();
    }
    return false;
}

bool writeAtomically(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile file(path);
    QString reason;
    // QSaveFile buffers small writes and, in this Qt, commits even when the
    // final flush fails (a full disk): flush first so a short file never replaces the old one.
    if (file.open(QIODevice::WriteOnly) && writeAllTo(file, bytes, &reason) && file.flush() && file.commit()) {
        return true;
    }
    if (reason.isEmpty()) {
        reason = file.errorString();
    }
    file.cancelWriting();
    if (error) {
        *error = tr("Could not save \"%1\": %2").arg(QDir::toNativeSeparators(path), reason);
    }
    return false;
}
