#include "platform/office/OdfOfficeDocuments.h"

#include "core/files/FileOps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

OdfOfficeDocuments::OdfOfficeDocuments(QString spreadsheetTemplate, QString textTemplate)
    : m_spreadsheetTemplate(std::move(spreadsheetTemplate))
    , m_textTemplate(std::move(textTemplate))
{
}

bool OdfOfficeDocuments::createSpreadsheet(const QString& path, QString* error)
{
    return create(m_spreadsheetTemplate, path, error);
}

bool OdfOfficeDocuments::createTextDocument(const QString& path, QString* error)
{
    return create(m_textTemplate, path, error);
}

bool OdfOfficeDocuments::create(const QString& templatePath, const QString& path, QString* error) const
{
    const auto fail = [&](const QString& reason) {
        if (error) {
            *error = tr("The file \"%1\" could not be created: %2").arg(QDir::toNativeSeparators(path), reason);
        }
        return false;
    };
    QFile source(templatePath);
    if (!source.open(QIODevice::ReadOnly)) {
        return fail(source.errorString());
    }
    const QByteArray bytes = source.readAll();
    // A path the user chose: the system's own operations, not a notes
    // folder's store (the document is attached through it afterwards).
    FileOps system;
    int failure = 0;
    // Never over a file that appeared since the name was chosen.
    const int fd = system.createNew(path, &failure);
    if (fd < 0) {
        return fail(failure == EEXIST ? tr("A file of that name exists already.") : qt_error_string(failure));
    }
    // The document is the user's from now on: it is on the disk before it is attached.
    failure = system.writeAll(fd, bytes);
    if (failure == 0) {
        failure = system.sync(fd);
    }
    const int closed = system.close(fd);
    if (failure == 0) {
        failure = closed;
    }
    if (failure == 0) {
        failure = system.syncFolder(QFileInfo(path).absolutePath());
    }
    if (failure != 0) {
        system.remove(path);
        return fail(qt_error_string(failure));
    }
    return true;
}
