#include "core/help/HelpFolderWriter.h"

#include "core/files/FileOps.h"
#include "core/help/HelpStore.h"
#include "core/storage/AtomicFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

HelpFolderWriter::HelpFolderWriter(FileOps& ops, const QString& notesHomePath)
    : m_ops(ops)
    , m_folder(QDir(notesHomePath).filePath(QStringLiteral("Quillmar Help")))
{
}

QString HelpFolderWriter::pagePath(const QString& fileName) const
{
    return QDir(m_folder).filePath(fileName);
}

bool HelpFolderWriter::SaveDocsToHardDrive(const HelpStore& store, QString* error)
{
    if (const int code = m_ops.makeFolder(m_folder); code != 0) {
        if (error) {
            *error = tr("Could not make the help folder \"%1\": %2").arg(m_folder, qt_error_string(code));
        }
        return false;
    }
    // Our own names only, directly in the folder: a page the help no longer
    // has, or a user's file of another name, is never touched. A link is
    // removed as a name; what it leads to stays.
    QSet<QString> ours { HelpStore::searchResultsPage().toLower() };
    for (const HelpPageObj& page : store.HelpPages) {
        ours.insert(page.filename.toLower());
    }
    const QFileInfoList entries
        = QDir(m_folder).entryInfoList(QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (ours.contains(entry.fileName().toLower())) {
            m_ops.remove(entry.absoluteFilePath());
        }
    }
    bool written = true;
    for (const HelpPageObj& page : store.HelpPages) {
        if (!writePage(page, written ? error : nullptr)) {
            written = false;
        }
    }
    return written;
}

bool HelpFolderWriter::writePage(const HelpPageObj& page, QString* error)
{
    const QString& fileName = page.filename;
    // A name that would leave the folder is never written.
    if (fileName.isEmpty() || fileName.contains(QLatin1Char('/')) || fileName == QLatin1String(".")
        || fileName == QLatin1String("..")) {
        if (error) {
            *error = tr("The help page name \"%1\" is not a file name.").arg(fileName);
        }
        return false;
    }
    return writeAtomically(m_ops, pagePath(fileName), HelpStore::fileText(page).toUtf8(), error);
}
