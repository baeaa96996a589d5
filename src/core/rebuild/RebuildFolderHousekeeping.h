#pragma once

#include <QFileInfoList>
#include <QString>
#include <QStringList>

#include <functional>

class FileOps;

// Tidies the documents folder after a rebuild: removes title folders that
// hold nothing visible (or only an empty "Attachments" folder) and category
// folders left empty. Only the two levels below the documents folder are
// examined, and hidden folders there are left alone. Symbolic links are never entered, and a link is only ever removed
// as the link itself; the documents and home folders are never removed, and
// a folder that still holds anything stays.
class RebuildFolderHousekeeping
{
public:
    // ops: the notes folder's file operations, which every removal goes
    // through. seconds: the clock that times each item (for tests); the
    // system clock when unset.
    RebuildFolderHousekeeping(FileOps& ops,
                              const QString& docsPath,
                              const QString& homePath,
                              std::function<qint64()> seconds = {});

    FileOps& fileOps() const { return m_ops; }

    // Items that took more than five seconds to reach, as absolute paths.
    const QStringList& BadFilesToReport() const { return m_badFiles; }

    // The names of the folder's visible items in name order, with symbolic
    // links left out when leaveAliases is true. Empty for a missing item, a
    // file, or a link to a folder.
    QStringList GetVisibleFileNames(const QString& folderPath, bool leaveAliases);

    // Removes the hidden items of a real folder: files and links as
    // themselves, hidden folders only when empty.
    void DeleteInvisibleFiles(const QString& folderPath);

    // What KillAllEmptyFolders removes, found first: finding only looks, so
    // it may run beside other work, and the removal goes by what it found.
    struct CategoryLook
    {
        bool real = false; // a real, visible folder
        QStringList visible; // what it held, by name
        QStringList badFiles;
        bool empty = false; // left empty by the removals
    };
    struct EmptyFolders
    {
        QFileInfoList categories; // the documents folder's items, in name order
        QList<CategoryLook> categoryLooks; // one for each of those
        QStringList attachmentFolders; // empty, each alone in its title folder
        QStringList titleFolders; // holding nothing visible but those
    };
    EmptyFolders FindEmptyFolders();
    // Looks again at title folders that items have since been moved out of.
    void LookAgain(EmptyFolders* found, const QStringList& titleFolders);
    // Removes what was found, then the categories that leaves empty.
    void RemoveEmptyFolders(const EmptyFolders& found);
    void KillAllEmptyFolders();

private:
    // Examines the title folders on every core; adds what goes to empty.
    void lookAt(EmptyFolders* empty, const QFileInfoList& titles);
    bool removeFolder(const QString& folderPath);
    // GetVisibleFileNames on any thread: the slow items go to badFiles.
    static QStringList visibleNames(const QString& folderPath,
                                    bool leaveAliases,
                                    const std::function<qint64()>& seconds,
                                    QStringList* badFiles);

    FileOps& m_ops;
    QString m_docsPath;
    QString m_homePath;
    std::function<qint64()> m_seconds;
    QStringList m_badFiles;
};
