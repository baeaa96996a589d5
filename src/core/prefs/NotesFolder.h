#pragma once

#include "core/prefs/PrefsLocations.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

class DialogSeam;
class FileOps;
struct AppSettings;

// The notes home folder "Quillmar" with its documents folder "Quillmar
// Documents" and its index file. Keeps QuillmarFolderPath
// (always ending with "/") and QuillmarDocsPath in step. Every question goes
// through the dialog seam; a fatal condition sets quitRequested() for the
// caller to act on.
class NotesFolder
{
    Q_DECLARE_TR_FUNCTIONS(NotesFolder)

public:
    // ops: the file operations that make the folders and the index file.
    NotesFolder(AppSettings& settings, DialogSeam& dialogs, PrefsLocations locations, FileOps& ops);

    static QString documentsFolderName();

    // The home folder's path (ending with "/"), or empty when there is none.
    // With no home path known, useDefaultPlace puts it silently at "Quillmar"
    // in the documents folder; otherwise the user creates or selects one.
    // A stored folder on a folder that has gone (an unmounted drive) is
    // not re-created silently: the user retries, chooses, or takes the default place.
    QString CheckForQuillmarFolder(bool useDefaultPlace);

    // The user's choice of another home folder ("Create New" or "Select"),
    // ending with "/"; empty when a step was cancelled. A selected folder
    // named "Quillmar", or holding a notes home's own files (its documents
    // folder, its index file), is the home; otherwise its child "Quillmar"
    // is, and the user is told when that one is to be made. Changes no setting and
    // makes no folder: whoever moves the program there does. The question
    // asks message, its explanation leading with lead, so that one question
    // both warns and offers the choice.
    QString chooseOtherHomeFolder(const QString& message, const QString& lead);
    // Makes the home folder at path (ending with "/") when it is missing, an
    // existing one being used as it is. False, after telling the user, when
    // it cannot be made. Changes no setting.
    bool makeHomeFolder(const QString& path);

    // The folder chain below the documents folder, created level by level;
    // empty names give the documents folder. Returns the deepest folder (no
    // trailing "/"), or empty with an error when a level is refused or cannot be made.
    QString CheckFolderPath(const QStringList& folderNames, QString* error);

    // The index file, created empty (zero bytes) when missing. When it cannot
    // be placed in the home folder, the home folder moves to its default
    // place once; a second failure in a run keeps the preferences file aside,
    // tells the user and asks to quit.
    QString CheckForIndexFolderItem(QString* error);

    bool quitRequested() const { return m_quitRequested; }

private:
    enum class LostChoice
    {
        Retry,
        Choose,
        DefaultPlace,
        Cancel,
    };

    QString defaultHomePath() const;
    QString askForHomeFolder(const QString& message = QString(), const QString& lead = QString());
    LostChoice askAboutLostFolder(const QString& path);
    QString settle(const QString& path);
    void setHome(const QString& path);
    void clearHome();

    AppSettings& m_settings;
    DialogSeam& m_dialogs;
    FileOps& m_ops;
    PrefsLocations m_locations;
    int m_indexAttempts = 0;
    bool m_quitRequested = false;
};
