#include "core/notefile/NoteFileReader.h"

#include "core/app/DialogSeam.h"
#include "core/app/FilePaths.h"
#include "core/app/PathResolver.h"
#include "core/files/HomeFile.h"
#include "core/notefile/RebuildPathRepair.h"
#include "core/notefile/NoteFileParser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Rebuilding from the index gives back at most this many characters.
constexpr int kAbstractLength = 75;

// Another's words set into a sentence of ours, without their closing full stop.
QString bare(const QString& words)
{
    QString text = words.trimmed();
    if (text.endsWith(QLatin1Char('.'))) {
        text.chop(1);
    }
    return text;
}

// A size in whole megabytes, rounded up: a file just over the limit does not read as at it.
QString megabytes(qint64 bytes)
{
    constexpr qint64 megabyte = 1024 * 1024;
    return QString::number((bytes + megabyte - 1) / megabyte);
}

// Whether path lies in the folder as it is spelt, links and all: a note of
// the documents folder is reached by its stored path through it.
bool liesInside(const QString& folder, const QString& path)
{
    const QString root = QDir::cleanPath(folder);
    return !root.isEmpty() && QDir::cleanPath(path).startsWith(root + QLatin1Char('/'));
}

} // namespace

NoteFileReader::NoteFileReader(const QString& docsPath, DialogSeam& dialogs, Hooks hooks)
    : m_docsPath(docsPath)
    , m_dialogs(dialogs)
    , m_hooks(std::move(hooks))
{
}

bool NoteFileReader::silent() const
{
    return m_hooks.isSilent && m_hooks.isSilent();
}

QString NoteFileReader::adjustedPath(const QString& path, QString* error) const
{
    const QString stored = NoteFileParser::normalizeStoredPath(path);
    if (stored.startsWith(kStoredPathSeparator)) {
        QString native;
        if (!resolveStoredPath(m_docsPath, stored, &native, error)) {
            return {};
        }
        return native;
    }
    if (!QFileInfo(stored).isAbsolute()) {
        if (error) {
            *error = tr("The path \"%1\" names no note file.").arg(path);
        }
        return {};
    }
    return QDir::cleanPath(stored);
}

QString NoteFileReader::storedPathOf(const QString& nativePath) const
{
    return GetRelPath(m_docsPath, nativePath);
}

std::optional<NoteItem> NoteFileReader::MakeNoteItemFromXML(const QString& path, bool quiet)
{
    const QString nativePath = adjustedPath(path);
    const QFileInfo info(nativePath);
    if (path.isEmpty() || nativePath.isEmpty() || (!info.exists() && !info.isSymLink())) {
        if (!quiet) {
            NoticeRequest notice;
            notice.message = tr("The index is out of sync.  You should rebuild your index immediately: there is no "
                                "note file at %1.")
                                 .arg(nativePath.isEmpty() ? path : QDir::toNativeSeparators(nativePath));
            notice.icon = DialogIcon::Stop;
            m_dialogs.showNotice(notice);
        }
        return std::nullopt;
    }

    // A note of the documents folder is read only from a file of its own; a
    // file handed over from elsewhere may be reached through a link. Neither
    // is read when it is a pipe or a device, which would stall the read, nor
    // when it is larger than any note (the open file's own size says).
    const HomeFile::Links links
        = liesInside(m_docsPath, nativePath) ? HomeFile::Links::Refuse : HomeFile::Links::Follow;
    QByteArray bytes;
    HomeFile::Failure failure;
    HomeFile::Facts facts;
    if (!HomeFile::read(nativePath, &bytes, links, NoteFileParser::kLargestNoteFile, &failure, &facts)) {
        switch (failure.refusal) {
        case HomeFile::Refusal::TooLarge:
            report(nativePath, Problem::TooLarge, QString::number(facts.size));
            break;
        case HomeFile::Refusal::Link:
            report(nativePath, Problem::Link);
            break;
        case HomeFile::Refusal::NotAFile:
            report(nativePath, Problem::NotAFile);
            break;
        case HomeFile::Refusal::Missing:
        case HomeFile::Refusal::Unreadable:
        case HomeFile::Refusal::None:
            report(nativePath, Problem::Unreadable, qt_error_string(failure.systemError));
            break;
        }
        return std::nullopt;
    }

    if (bytes.isEmpty()) {
        const QString stored = storedPathOf(nativePath);
        const bool listed = !m_hooks.isListedInIndex || m_hooks.isListedInIndex(stored);
        if (listed && !silent()) {
            return emptyFile(nativePath, quiet);
        }
    }

    NoteFileParser::Result parsed = NoteFileParser::parseNoteFile(bytes);
    if (!parsed.item) {
        switch (parsed.error) {
        case NoteFileParser::Error::Empty:
            report(nativePath, Problem::Empty);
            break;
        case NoteFileParser::Error::CutOff:
            report(nativePath, Problem::CutOff, parsed.detail);
            break;
        case NoteFileParser::Error::None:
        case NoteFileParser::Error::NotWellFormed:
            report(nativePath, Problem::Damaged, parsed.detail);
            break;
        }
        return std::nullopt;
    }

    // A note moved or renamed on disk keeps a stale "Path"; the record names
    // the file actually read.
    NoteItem item = std::move(*parsed.item);
    // Early notes stored full paths; the rest of the program expects relative ones.
    RebuildPathRepair::MakeRelative(item, m_docsPath);
    if (!item.Path.isEmpty()) {
        // A record naming the stored path it was read from leads to the file
        // just read: no second resolving of that path.
        const QString read = NoteFileParser::normalizeStoredPath(path);
        QString storedTarget;
        const bool same = (item.Path == read && read.startsWith(kStoredPathSeparator))
            || (resolveStoredPath(m_docsPath, item.Path, &storedTarget, nullptr)
                && QDir::cleanPath(storedTarget) == QDir::cleanPath(nativePath) && QFileInfo::exists(storedTarget));
        const QString actual = storedPathOf(nativePath);
        // Outside the documents folder there is no relative form to give.
        if (!same && actual.startsWith(kStoredPathSeparator)) {
            item.Path = actual;
        }
    }
    return item;
}

std::optional<NoteItem> NoteFileReader::emptyFile(const QString& nativePath, bool quiet)
{
    if (quiet) {
        return std::nullopt;
    }
    const QString stored = storedPathOf(nativePath);
    ChoiceRequest question;
    question.message = tr("The file you selected is empty.  You can either attempt to rebuild it from the index or "
                          "delete it.");
    question.explanation = tr("Rebuilding will give you a maximum of %1 characters of the note.").arg(kAbstractLength);
    question.buttons
        = { { Answer::Rebuild, tr("Rebuild") }, { Answer::Delete, tr("Delete") }, { Answer::Cancel, tr("Cancel") } };
    question.cancelButton = Answer::Cancel;
    question.icon = DialogIcon::Caution;
    const Answer answer = m_dialogs.choose(question);

    if (answer == Answer::Rebuild) {
        if (m_hooks.RebuildNoteItemFromIndex) {
            return m_hooks.RebuildNoteItemFromIndex(stored);
        }
        NoticeRequest notice;
        notice.message = tr("This note cannot be rebuilt from the index yet.");
        notice.explanation = tr("The file was left as it is.");
        m_dialogs.showNotice(notice);
        return std::nullopt;
    }
    if (answer == Answer::Delete) {
        if (m_hooks.deleteNote) {
            m_hooks.deleteNote(stored);
        } else {
            NoticeRequest notice;
            notice.message = tr("This note cannot be deleted from here yet.");
            notice.explanation = tr("The file was left as it is.");
            m_dialogs.showNotice(notice);
        }
    }
    return std::nullopt;
}

void NoteFileReader::report(const QString& nativePath, Problem problem, const QString& reason)
{
    if (!silent()) {
        const Place place = liesInside(m_docsPath, nativePath) ? Place::Home : Place::Elsewhere;
        m_dialogs.showNotice(problemNotice(nativePath, problem, place, reason));
    }
}

NoticeRequest NoteFileReader::problemNotice(const QString& nativePath, Problem problem, const QString& reason)
{
    return problemNotice(nativePath, problem, Place::Home, reason);
}

NoticeRequest
NoteFileReader::problemNotice(const QString& nativePath, Problem problem, Place place, const QString& reason)
{
    const QString shownPath = QDir::toNativeSeparators(GetAbPath(nativePath));
    if (place == Place::Elsewhere
        && (problem == Problem::Empty || problem == Problem::CutOff || problem == Problem::Damaged)) {
        // A file of the user's own that holds no note: nothing to rebuild, and
        // certainly nothing to delete.
        NoticeRequest notice;
        notice.icon = DialogIcon::Caution;
        notice.message
            = tr("\"%1\" is not a Quillmar note, so it was not opened.").arg(QFileInfo(nativePath).fileName());
        switch (problem) {
        case Problem::Empty:
            notice.explanation = tr("The file %1 is empty.  Quillmar has not changed it.").arg(shownPath);
            break;
        case Problem::CutOff:
            notice.explanation = tr("The file %1 ends before a note would: if it is a note, it was cut short.  "
                                    "Quillmar has not changed it.")
                                     .arg(shownPath);
            break;
        default:
            notice.explanation = tr("Quillmar opens only its own note files; the XML reader says of %1: %2.  "
                                    "Quillmar has not changed the file.")
                                     .arg(shownPath, bare(reason));
            break;
        }
        return notice;
    }
    NoticeRequest notice;
    notice.message = tr("There was a problem reading the note file: %1").arg(shownPath);
    notice.icon = DialogIcon::Stop;
    const QString salvage = tr("If rebuilding your index (File > Index > Rebuild... > Index File) doesn't bring the "
                               "note back, open the file in a text editor to salvage its text, then delete it.");
    switch (problem) {
    case Problem::Unreadable:
        // Nothing says the note is damaged: it is not the file to delete.
        notice.explanation = tr("The system says: %1.  Quillmar has not changed the file; once you may read it "
                                "(check its permissions and its owner), open it again.")
                                 .arg(bare(reason));
        break;
    case Problem::Empty:
        notice.explanation
            = tr("The file is empty.  If rebuilding your index (File > Index > Rebuild... > Index "
                 "File) doesn't bring the note back, the file holds nothing to keep and can be deleted.");
        break;
    case Problem::CutOff:
        notice.explanation = tr("The file ends before its note does: it was cut short.  %1").arg(salvage);
        break;
    case Problem::Damaged:
        notice.explanation
            = tr("The file is not a readable note; the XML reader says: %1.  %2").arg(bare(reason), salvage);
        break;
    case Problem::Link:
        notice.explanation = tr("The file is a link.  Quillmar reads the notes of its documents folder only from files "
                                "of their own, never through a link, and has not read or changed it.");
        break;
    case Problem::NotAFile:
        notice.explanation = tr("It is not a file of its own: it is a folder, a named pipe or a device.  Quillmar has "
                                "not read or changed it.");
        break;
    case Problem::TooLarge:
        // Nothing was read, so nothing says what the file holds: it is not offered for deletion.
        notice.explanation = tr("The file is too large to be a note: it holds %1 MB, and no note comes near %2 MB.  "
                                "Quillmar has not read or changed it.")
                                 .arg(megabytes(reason.toLongLong()), megabytes(NoteFileParser::kLargestNoteFile));
        break;
    }
    return notice;
}
