/*
 * Runs the start-up steps in a fixed order and stops at the first one that cannot be completed.
 * The preferences are tried in a loop until they load, the user accepts the defaults, or start-up
 * is given up. Then the home folder is confirmed, the caller's homeFound gets its turn, and the
 * documents folder and index file are made. One NotesFolder serves both the preferences reader and
 * the later steps, so its attempt count and quit flag carry over.
 */
#include "core/prefs/PreferencesLoadLoop.h"

#include "core/app/AppSettings.h"
#include "core/app/DialogSeam.h"
#include "core/prefs/NotesFolder.h"
#include "core/prefs/PrefsFile.h"
#include "core/app/WindowThemeObject.h"

#include <QCoreApplication>

namespace {

// This file's messages are translated under its own name.
struct Messages
{
    Q_DECLARE_TR_FUNCTIONS(PreferencesLoadLoop)
};

Answer askAboutDamagedFile(DialogSeam& dialogs, const QString& error)
{
    ChoiceRequest choice;
    choice.icon = DialogIcon::Caution;
    choice.message = Messages::tr("Your prefs file could not be loaded, it may be damaged.  Please select one of the "
                                  "following actions.");
    choice.explanation
        = Messages::tr("Selecting \"Use Defaults\" will set your preferences to the way it was when you "
                       "first launched Quillmar.  Selecting \"Try Again\" will try to load your existing "
                       "preferences in again.  Pressing \"Cancel\" will shut down the program.");
    // The reason goes below the question after a blank line, and is left out when there is none.
    if (!error.isEmpty()) {
        choice.explanation += QStringLiteral("\n\n") + error;
    }
    choice.buttons = { { Answer::UseDefaults, QStringLiteral("Use Defaults") },
                       { Answer::TryAgain, QStringLiteral("Try Again") },
                       { Answer::Cancel, QStringLiteral("Cancel") } };
    choice.cancelButton = Answer::Cancel;
    return dialogs.choose(choice);
}

// Unlike a damaged file, this one leaves a way on without any file, so Continue is offered in
// place of the defaults button.
Answer askAboutUnwritableFile(DialogSeam& dialogs, const QString& error)
{
    ChoiceRequest choice;
    choice.icon = DialogIcon::Caution;
    choice.message = Messages::tr("Your prefs file could not be created.");
    choice.explanation
        = Messages::tr("%1\n\nQuillmar can go on with the default settings, but changes to them will not be kept.")
              .arg(error);
    choice.buttons = { { Answer::Continue, QStringLiteral("Continue") },
                       { Answer::TryAgain, QStringLiteral("Try Again") },
                       { Answer::Cancel, QStringLiteral("Cancel") } };
    choice.cancelButton = Answer::Cancel;
    return dialogs.choose(choice);
}

} // namespace

bool loadPreferencesLoop(AppSettings& settings,
                         DialogSeam& dialogs,
                         const PrefsLocations& locations,
                         FileOps& ops,
                         const std::function<bool()>& homeFound)
{
    WindowThemeObject::SetDefaultThemes(settings);
    // Set before loading; done afterwards, it would overwrite the theme name that loading had left
    // in the settings.
    settings.WindowTheme = QStringLiteral("Built-in Standard");

    NotesFolder notesFolder(settings, dialogs, locations, ops);
    PrefsFile prefs(settings, dialogs, locations, notesFolder);
    for (;;) {
        QString error;
        const PrefsFile::Status status = prefs.CheckForPrefs(false, &error);
        if (status == PrefsFile::Status::Ok) {
            break;
        }
        if (status == PrefsFile::Status::Quit) {
            return false;
        }
        if (status == PrefsFile::Status::Unreadable) {
            const Answer button = askAboutDamagedFile(dialogs, error);
            if (button == Answer::UseDefaults) {
                QString moveError;
                // With the damaged file out of the way, the next pass finds none and starts from
                // the first-run values. If the move fails, the user is told and the loop still
                // goes round, so the question can come back.
                if (!locations.movePrefsFileAside(&moveError)) {
                    NoticeRequest notice;
                    notice.message = Messages::tr("The damaged prefs file could not be set aside.");
                    notice.explanation = moveError;
                    dialogs.showNotice(notice);
                }
            } else if (button != Answer::TryAgain) {
                return false;
            }
            continue;
        }
        const Answer button = askAboutUnwritableFile(dialogs, error);
        if (button == Answer::Continue) {
            // Leaves the loop without another CheckForPrefs, which would run into the same write
            // failure.
            if (!prefs.applyFirstRunValues(&error)) {
                return false;
            }
            break;
        }
        if (button != Answer::TryAgain) {
            return false;
        }
    }
    // Asks again only if the home folder is not in place by now. Empty covers both a cancelled
    // choice and a folder that could not be made.
    if (notesFolder.CheckForQuillmarFolder(false).isEmpty()) {
        return false;
    }
    // An empty function tests as false and is skipped.
    if (homeFound && !homeFound()) {
        return false;
    }
    // The documents folder and the index file are made now, so that the
    // first start leaves a complete notes folder behind.
    QString error;
    // The index is not tried when the documents folder fails, so error still describes the first
    // failure.
    if (notesFolder.CheckFolderPath({}, &error).isEmpty() || notesFolder.CheckForIndexFolderItem(&error).isEmpty()) {
        // When a quit was requested, NotesFolder has already shown its own notice.
        if (!notesFolder.quitRequested()) {
            NoticeRequest notice;
            notice.message = Messages::tr("The Quillmar folder could not be set up.");
            notice.explanation = error;
            dialogs.showNotice(notice);
        }
        return false;
    }
    PrefsFile::UpdateUseICal(settings);
    return true;
}
