#pragma once

#include <QCoreApplication>
#include <QString>

class FileOps;
class HelpStore;
struct HelpPageObj;

// Puts the help pages on disk, in "Quillmar Help" inside the notes home, one
// single-line file per page, so that the viewer and the user's own browser
// can open them. Only the files the store names and the search results page
// are ever removed; whatever else the folder holds stays.
class HelpFolderWriter
{
    Q_DECLARE_TR_FUNCTIONS(HelpFolderWriter)

public:
    HelpFolderWriter(FileOps& ops, const QString& notesHomePath);

    // The folder the pages go to.
    QString HelpFolder() const { return m_folder; }
    QString pagePath(const QString& fileName) const;

    // Clears the pages of an earlier opening and writes every page of the
    // store. False, with the first failure in *error, when a page could not
    // be written; the window then shows the pages from memory.
    bool SaveDocsToHardDrive(const HelpStore& store, QString* error);
    // Writes one page (the search results, too), replacing its old file.
    bool writePage(const HelpPageObj& page, QString* error);

private:
    FileOps& m_ops;
    QString m_folder;
};
