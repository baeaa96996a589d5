/*
 * Offers the user the note copies left in the recovery folder and carries out the answer. One
 * question covers all the copies; "Yes" runs each through restore(), which finds the note's place
 * from the copy's own text and writes the bytes there through the store. A copy that went back is
 * removed, one that could not is moved by keepAside(), and whatever was kept is told in a single
 * notice at the end. "No" goes to discardAll() instead.
 */
#include "core/loading/RecoveryOffer.h"

#include "core/files/HomeFile.h"

#include "core/app/DialogSeam.h"
#include "core/app/PathResolver.h"
#include "core/notefile/NoteFileParser.h"
#include "core/storage/NoteStore.h"
#include "core/storage/RecoveryCopies.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The messages of this file, under its class's translation context.
struct Messages
{
    Q_DECLARE_TR_FUNCTIONS(RecoveryOffer)
};

} // namespace

// The recovery copies are a reference into the store, so the store must outlive this object; the
// documents path is a copy taken now.
RecoveryOffer::RecoveryOffer(NoteStore& store)
    : m_store(store)
    , m_copies(store.recovery())
    , m_docsPath(store.docsPath())
{
}

QStringList RecoveryOffer::CheckForRecoveredFiles(DialogSeam& dialogs)
{
    const QList<RecoveryCopies::Copy> copies = m_copies.leftCopies(RecoveryCopies::Kind::Note);
    // Without note copies there is no question, and index copies are left as they are.
    if (copies.isEmpty()) {
        return {};
    }
    QStringList names;
    for (const RecoveryCopies::Copy& copy : copies) {
        names.append(copy.fileName);
    }
    ChoiceRequest question;
    question.message
        = (copies.size() == 1
               ? Messages::tr("The following file was found in the recovery folder.  Do you want to recover it?\n%1")
               : Messages::tr("The following files were found in the recovery folder.  Do you want to recover "
                              "them?\n%1"))
              .arg(names.join(QLatin1Char('\n')));
    question.buttons = { { Answer::Yes, Messages::tr("Yes") },
                         { Answer::No, Messages::tr("No") },
                         { Answer::Cancel, Messages::tr("Cancel") } };
    question.cancelButton = Answer::Cancel;
    question.icon = DialogIcon::Stop;
    const Answer answer = dialogs.choose(question);

    if (answer == Answer::No) {
        discardAll();
        return {};
    }
    // Cancel returns before anything is moved or removed, so the same copies are found by the next
    // call.
    if (answer != Answer::Yes) {
        return {};
    }

    QStringList restored;
    QStringList problems;
    for (const RecoveryCopies::Copy& copy : copies) {
        QString place;
        QString error;
        switch (restore(copy.copyPath, &place, &error)) {
        case Restore::Restored:
            restored.append(place);
            // Removed only once the note is written. After a crash between the two, the next "Yes"
            // finds the note in its place and moves the copy aside.
            m_copies.removeCopy(copy, nullptr);
            break;
        case Restore::NewerFileThere: {
            const QString kept = keepAside(copy);
            // Both paths go into one arg() call, so a "%2" within a file name is not taken for a
            // placeholder.
            problems.append(
                Messages::tr("\"%1\" was not put back because a newer file is in its place; both were kept. "
                             "The recovered copy is at \"%2\".")
                    .arg(QDir::toNativeSeparators(place), QDir::toNativeSeparators(kept)));
            break;
        }
        case Restore::NoPlace:
        case Restore::Failed: {
            const QString kept = keepAside(copy);
            // Named by the copy's file name, as place is still empty when the copy was unreadable
            // or gave no usable path.
            problems.append(Messages::tr("\"%1\" could not be put back: %2 The copy was kept at \"%3\".")
                                .arg(copy.fileName, error, QDir::toNativeSeparators(kept)));
            break;
        }
        }
    }
    // Index copies of finished loads are of no further use.
    for (const RecoveryCopies::Copy& copy : m_copies.leftCopies(RecoveryCopies::Kind::Index)) {
        m_copies.removeCopy(copy, nullptr);
    }
    if (!problems.isEmpty()) {
        NoticeRequest notice;
        notice.message = Messages::tr("Some recovered files were kept aside.");
        notice.explanation = problems.join(QLatin1Char('\n'));
        notice.icon = DialogIcon::Caution;
        dialogs.showNotice(notice);
    }
    return restored;
}

RecoveryOffer::Restore RecoveryOffer::restore(const QString& copyPath, QString* restoredPath, QString* error)
{
    // A copy is the store's own: never read through a link, nor from a pipe.
    QByteArray bytes;
    HomeFile::Failure failure;
    if (!HomeFile::read(copyPath, &bytes, HomeFile::Links::Refuse, -1, &failure)) {
        if (error) {
            *error = Messages::tr("The copy cannot be read (%1).").arg(failure.message);
        }
        return Restore::Failed;
    }

    const NoteFileParser::Result parsed = NoteFileParser::parseNoteFile(bytes);
    if (!parsed.item || parsed.item->Path.isEmpty()) {
        if (error) {
            *error = Messages::tr("The copy does not say where the note belongs.");
        }
        return Restore::NoPlace;
    }
    QString place;
    QString why;
    if (!resolveStoredPath(m_docsPath, parsed.item->Path, &place, &why)) {
        if (error) {
            *error = why;
        }
        return Restore::NoPlace;
    }
    // Set before the checks below, because the message for NewerFileThere names this place too.
    if (restoredPath) {
        *restoredPath = place;
    }
    const QFileInfo target(place);
    // Times are not compared: a file of one byte blocks the restore, one of 0 bytes is written
    // over, and a folder blocks it whatever its size.
    if (target.exists() && (target.isDir() || target.size() > 0)) {
        return Restore::NewerFileThere;
    }
    if (!m_store.makeFolders(target.absolutePath())) {
        if (error) {
            *error = Messages::tr("The folder \"%1\" cannot be made.")
                         .arg(QDir::toNativeSeparators(target.absolutePath()));
        }
        return Restore::Failed;
    }
    // The copy's bytes go back unchanged; the parse above served only to find the path.
    if (!m_store.writeFile(place, bytes, error)) {
        return Restore::Failed;
    }
    return Restore::Restored;
}

QString RecoveryOffer::keepAside(const RecoveryCopies::Copy& copy)
{
    // Out of the recovery folder, so that the next load does not ask again;
    // where it cannot go, it stays and is offered again.
    QString kept;
    if (m_copies.keepAside(copy, &kept, nullptr)) {
        return kept;
    }
    // The path returned is where the copy really lies, so the notice stays true when the move
    // failed.
    return copy.copyPath;
}

void RecoveryOffer::discardAll()
{
    for (const RecoveryCopies::Kind kind : { RecoveryCopies::Kind::Note, RecoveryCopies::Kind::Index }) {
        for (const RecoveryCopies::Copy& copy : m_copies.leftCopies(kind)) {
            m_copies.removeCopy(copy, nullptr);
        }
    }
}
