#pragma once

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class FileOps;
class RebuildFolderHousekeeping;

// Moves the items of the notes' "Attachments" folders that no note refers to
// into "Orphaned Attachments/<date time>/<category>/<title>/" in the notes
// home folder. Only <category>/<title>/Attachments/<item> is examined; links
// and hidden items are never candidates, and nothing is deleted.
class OrphanAttachments
{
public:
    // An item of an "Attachments" folder, before it is judged.
    struct Candidate
    {
        QString storedPath; // ":<category>:<title>:Attachments:<name>"
        QString category;
        QString title;
        QString nativePath;
        QString titleFolder; // clean absolute path of the title folder
    };

    struct Result
    {
        int count = 0; // orphans found, moved or not
        QString runFolder; // name of the dated folder; empty when none found
        QStringList notMoved; // orphans that stayed in place
    };

    // knownPaths: every attachment path the notes hold (":Cat:Title:Attachments:name"),
    // compared ignoring case. keepFolders: native paths of title folders whose
    // attachments must not be judged (they hold a note that could not be read).
    // Moves go through the listing's file operations.
    static Result MoveOrphanAttachments(const QStringList& knownPaths,
                                        const QSet<QString>& keepFolders,
                                        const QString& docsPath,
                                        const QString& homePath,
                                        const QDateTime& now,
                                        RebuildFolderHousekeeping& listing);

    // Called before the n-th orphan of count is moved, n counting from 1.
    using Progress = std::function<void(int n, int count)>;

    // The walk alone: it only reads, so the rebuild runs it beside the parse.
    // Title folders in skipFolders are not entered.
    static QList<Candidate>
    FindCandidates(const QString& docsPath, RebuildFolderHousekeeping& listing, const QSet<QString>& skipFolders = {});

    // The candidates of an earlier walk that no note refers to and that are
    // still there: it only reads, so the rebuild runs it beside the write.
    static QList<Candidate>
    JudgeOrphans(const QList<Candidate>& candidates, const QStringList& knownPaths, const QSet<QString>& keepFolders);

    // Moves judged orphans through ops, but for those in keepFolders (title
    // folders found since to be left alone); an item gone since is no orphan.
    static Result MoveJudged(FileOps& ops,
                             const QList<Candidate>& orphans,
                             const QSet<QString>& keepFolders,
                             const QString& homePath,
                             const QDateTime& now,
                             const Progress& progress = {});

    // Judges the candidates of an earlier walk and moves the orphans through
    // ops; an item gone since the walk is no orphan.
    static Result MoveOrphans(FileOps& ops,
                              const QList<Candidate>& candidates,
                              const QStringList& knownPaths,
                              const QSet<QString>& keepFolders,
                              const QString& homePath,
                              const QDateTime& now,
                              const Progress& progress = {});
};
