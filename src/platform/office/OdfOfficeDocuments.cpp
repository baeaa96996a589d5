#include "platform/office/OdfOfficeDocuments.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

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
    QFile target(path);
    // NewOnly: a file that appeared since the name was chosen is never replaced.
    if (!target.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        return fail(target.exists() ? tr("A file of that name exists already.") : target.errorString());
    }
    // The document is the user's from now on: it is on the disk before it is attached.
    const bool written = target.write(bytes) == bytes.size() && target.flush() && ::fsync(target.handle()) == 0;
    const QString reason = target.errorString();
    target.close();
    if (!written) {
        target.remove();
        return fail(reason);
    }
    return true;
}
