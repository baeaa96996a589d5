#pragma once

#include "core/index/IndexObject.h"
#include "core/rebuild/RebuildNoteFiles.h"

#include <QStringList>

#include <algorithm>
#include <memory>

// Whether a loaded index agrees with the note files: the index a rebuild
// would make of the documents folder, compared entry by entry on the fields
// the index keeps for a note (not on serial numbers, which every run gives
// anew, nor on file order).
namespace IndexAgreement {

inline QString entryLine(const dObject& d, const ssObject& s, bool shown)
{
    return QStringList { d.Path,
                         QString::number(d.Status),
                         d.cName,
                         d.tName,
                         d.DisplayName,
                         d.Encrypted,
                         d.CreationDateNum,
                         d.ModDateNum,
                         QString::number(int(d.Flag)),
                         d.Keyword,
                         d.toDoState,
                         QString::number(int(d.hasAttachments)),
                         d.toDoStrings().join(QLatin1Char(',')),
                         s.SearchString,
                         s.attNames,
                         shown ? QStringLiteral("shown") : QStringLiteral("hidden") }
        .join(QStringLiteral(" | "));
}

// One line per entry, shown and hidden, in sorted order; a note entered twice
// gives two lines.
inline QStringList entryLines(const IndexObject& index)
{
    QStringList lines;
    for (qsizetype i = 0; i < index.dList().size(); ++i) {
        lines.append(entryLine(*index.dList().at(i), *index.sList().at(i), true));
    }
    for (qsizetype i = 0; i < index.eDItems().size() && i < index.eSItems().size(); ++i) {
        lines.append(entryLine(*index.eDItems().at(i), *index.eSItems().at(i), false));
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The index a rebuild makes of the documents folder: the rebuild's own scan
// and read of every note file, indexed as the rebuild indexes them. Nothing is
// written (the scan only drops the temporary files of interrupted writes).
inline std::unique_ptr<IndexObject> rebuildOf(const QString& docsPath, const IndexCipher* cipher)
{
    const RebuildNoteFiles::Scan scan = RebuildNoteFiles::scan(docsPath);
    QList<NoteItem> notes;
    for (const QString& file : scan.noteFiles) {
        RebuildNoteFiles::Read read = RebuildNoteFiles::read(file, docsPath, nullptr);
        if (read.note) {
            notes.append(*read.note);
        }
    }
    auto index = std::make_unique<IndexObject>(cipher);
    index->Initialize();
    QStringList errors;
    index->IndexNotes(notes, &errors);
    return index;
}

// "index only: <entry>" and "rebuild only: <entry>" for each line that the
// other side lacks; empty when they agree.
inline QStringList differences(const QStringList& loaded, const QStringList& rebuilt)
{
    QStringList left = rebuilt;
    QStringList problems;
    for (const QString& line : loaded) {
        if (!left.removeOne(line)) {
            problems.append(QStringLiteral("index only: ") + line);
        }
    }
    for (const QString& line : std::as_const(left)) {
        problems.append(QStringLiteral("rebuild only: ") + line);
    }
    return problems;
}

} // namespace IndexAgreement
