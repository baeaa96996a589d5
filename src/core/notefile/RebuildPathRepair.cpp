/*
 * Converts full paths to stored relative ones, in a record or in a file on disk. MakeRelative
 * changes only the record it is given and uses belowFolder to cut the documents folder off the
 * note's own path. UpdatePath ignores the old path's form: it works out the right path from where
 * the file lies, compares, and edits the XML tree in place. The file is written back through the
 * store only when some field really changed.
 */
#include "core/notefile/RebuildPathRepair.h"

#include "core/files/HomeFile.h"
#include "core/app/FilePaths.h"
#include "core/notefile/NoteFileParser.h"
#include "core/model/NoteItem.h"
#include "core/storage/NoteStore.h"
#include "core/text/ApostropheMarker.h"

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QObject>

namespace {

// The messages of this file, under its class's translation context.
struct Messages
{
    Q_DECLARE_TR_FUNCTIONS(RebuildPathRepair)
};

// Cuts docsPath (in either path form) off the front of path; empty when path
// does not lie under it.
QString belowFolder(const QString& path, const QString& docsPath)
{
    const QString native = QDir::cleanPath(docsPath);
    // Second spelling of the folder, without a leading separator: "/home/a/Docs" becomes
    // "home:a:Docs".
    QString colonForm = native;
    colonForm.replace(QLatin1Char('/'), kStoredPathSeparator);
    if (colonForm.startsWith(kStoredPathSeparator)) {
        colonForm.remove(0, 1);
    }
    for (const QString& folder : { native, colonForm }) {
        if (folder.isEmpty()) {
            continue;
        }
        // The match may start further in, and whatever precedes it is dropped too: for
        // "/home/a/Docs", the path "Disk:home:a:Docs:Work:N" gives ":Work:N".
        const qsizetype at = path.indexOf(folder, 0, Qt::CaseInsensitive);
        if (at < 0) {
            continue;
        }
        QString rest = path.mid(at + folder.size());
        if (!rest.isEmpty() && rest.at(0) != QLatin1Char('/') && rest.at(0) != kStoredPathSeparator) {
            continue; // "Quillmar Documents 2" is another folder
        }
        rest.replace(QLatin1Char('/'), kStoredPathSeparator);
        // The folder itself gives a lone separator, because an empty result already means "not
        // under this folder".
        return rest.isEmpty() ? QString(kStoredPathSeparator) : rest;
    }
    return {};
}

QString readFailure(const QString& filePath)
{
    return Messages::tr("There was a problem reading the note file:%1").arg(QDir::toNativeSeparators(filePath));
}

} // namespace

RebuildPathRepair::RebuildPathRepair(NoteStore& store)
    : m_store(store)
{
}

NoteItem& RebuildPathRepair::MakeRelative(NoteItem& note, const QString& docsPath)
{
    if (!note.Path.isEmpty() && !note.Path.startsWith(kStoredPathSeparator)) {
        const QString relative = belowFolder(note.Path, docsPath);
        if (!relative.isEmpty()) {
            note.Path = relative;
        }
    }
    for (qsizetype i = 0; i < note.AttachmentPaths.size(); ++i) {
        const QString kind = note.AttachmentPathKinds.value(i);
        if (kind == QLatin1String("1") || kind == QLatin1String("2")) {
            continue;
        }
        note.AttachmentPaths[i] = GetRelativeFrom(kDocumentsFolderName, note.AttachmentPaths.at(i), true);
    }
    return note;
}

bool RebuildPathRepair::UpdatePath(const QString& filePath, const QString& docsPath, QString* error)
{
    // QFileInfo reports size 0 for a missing file as well, so that case also ends here without a
    // message.
    if (QFileInfo(filePath).size() == 0) {
        return false;
    }
    QByteArray bytes;
    if (!HomeFile::read(filePath, &bytes, HomeFile::Links::Refuse, NoteFileParser::kLargestNoteFile, nullptr)) {
        if (error) {
            *error = readFailure(filePath);
        }
        return false;
    }
    // The parser refuses DTDs and entities, so the document read below holds
    // nothing that could be expanded.
    QDomDocument document;
    if (!NoteFileParser::parseNoteFile(bytes).item || !document.setContent(bytes)) {
        if (error) {
            *error = readFailure(filePath);
        }
        return false;
    }
    const QString newPath = GetRelPath(docsPath, filePath);
    bool changed = false;
    const QDomElement root = document.documentElement();
    for (QDomElement note = root.firstChildElement(); !note.isNull(); note = note.nextSiblingElement()) {
        for (QDomElement field = note.firstChildElement(); !field.isNull(); field = field.nextSiblingElement()) {
            if (field.tagName().compare(QLatin1String("Path"), Qt::CaseInsensitive) != 0) {
                continue;
            }
            // Compared with the apostrophe marker undone, since the new path is plain until it is
            // written.
            const QString oldPath = ApostropheMarker::plain(field.text());
            // Paths that differ only in letter case count as equal and cause no rewrite.
            if (oldPath.compare(newPath, Qt::CaseInsensitive) != 0) {
                // An element's text can be spread over several nodes; all must go, or the new path
                // would be appended to remains of the old one.
                while (field.hasChildNodes()) {
                    field.removeChild(field.firstChild());
                }
                field.appendChild(document.createTextNode(ApostropheMarker::marked(newPath)));
                changed = true;
            }
            // Leaves the inner loop only: the first path field of an entry settles it, and the
            // outer loop goes on to the next entry.
            break;
        }
    }
    if (!changed) {
        return false;
    }
    QString why;
    if (!m_store.writeFile(filePath, document.toByteArray(), &why)) {
        if (error) {
            *error = readFailure(filePath) + QLatin1Char(' ') + why;
        }
        return false;
    }
    return true;
}
