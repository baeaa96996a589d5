/*
 * Carries out one export request, either as a single delimited text file or as RTF reports. The
 * request's kind picks the path, and both paths fill the same Outcome, whose counts, error and
 * file list tell the caller how far the work got. The text path reads notes in batches and holds
 * the finished rows in memory until one write at the end. The RTF path finishes each note before
 * it reads the next, so files already written stay when a later note fails or the run is canceled.
 */
#include "core/output/ExportRun.h"

#include "core/output/CsvWriter.h"
#include "core/output/ExportFields.h"
#include "core/output/ExportNoteReader.h"
#include "core/output/RtfFileName.h"
#include "core/output/RtfWriter.h"
#include "core/output/TabWriter.h"
#include "core/rebuild/ReleasedPoolThread.h"
#include "core/security/NoteCipher.h"
#include "core/storage/AtomicFile.h"
#include "core/storage/NewFile.h"
#include "core/ui/CancelToken.h"

#include <QDir>
#include <QtConcurrent>

namespace {

QByteArray recordOf(ExportRun::Kind kind, const QStringList& cells)
{
    return kind == ExportRun::Kind::Tab ? TabWriter::record(cells) : CsvWriter::record(cells);
}

} // namespace

ExportRun::Outcome ExportRun::run(
    const Request& request, FileOps& ops, const NoteCipher& cipher, const CancelToken& token, const Progress& progress)
{
    Outcome outcome;
    if (request.kind == Kind::Rtf) {
        writeRtf(request, ops, cipher, token, progress, outcome);
    } else {
        writeText(request, ops, cipher, token, progress, outcome);
    }
    return outcome;
}

void ExportRun::writeText(const Request& request,
                          FileOps& ops,
                          const NoteCipher& cipher,
                          const CancelToken& token,
                          const Progress& progress,
                          Outcome& outcome)
{
    // What one read hands back. The outcome travels with the bytes so that the parallel reads
    // touch no shared counter; the calling thread does the counting once the batch is complete.
    struct Row
    {
        ExportNoteReader::Outcome read = ExportNoteReader::Outcome::Unreadable;
        QByteArray bytes;
    };
    // A table is no place for an encrypted note's plain text: its protected
    // fields go out encrypted, as its file holds them, locked or not.
    const auto readRow = [&request, &cipher](const QString& path) {
        ExportNoteReader::Result read
            = ExportNoteReader::read(request.docsPath, path, cipher, ExportNoteReader::Fields::AsStored);
        Row row;
        row.read = read.outcome;
        if (read.outcome == ExportNoteReader::Outcome::Read) {
            row.bytes = recordOf(request.kind, ExportFields::cells(read.note, request.fields, request.homePath));
        }
        return row;
    };
    // The header record is the first part. The rows follow in the order of request.paths, because
    // blockingMapped returns its results in input order whichever thread finishes first.
    QList<QByteArray> parts;
    parts.reserve(request.paths.size() + 1);
    parts.append(recordOf(request.kind, ExportFields::headerCells(request.fields)));
    const int total = int(request.paths.size());
    // A batch of zero or less would keep start from advancing, so it is raised to 1. With 130
    // paths and a batch of 64, batches start at 0, 64 and 128, progress reports 1, 65 and 129, and
    // the last batch holds two notes.
    const int batch = std::max(1, request.batch);
    for (int start = 0; start < total; start += batch) {
        if (token.isCanceled()) {
            outcome.canceled = true;
            return;
        }
        if (progress) {
            progress(start + 1, total);
        }
        const QStringList part = request.paths.mid(start, batch);
        QList<Row> read;
        // A lone note is read on this thread, with no pool work to wait for.
        if (part.size() == 1) {
            read.append(readRow(part.first()));
        } else {
            // This thread waits on the pool's threads without holding a place.
            ReleasedPoolThread released;
            read = QtConcurrent::blockingMapped<QList<Row>>(part, readRow);
        }
        for (Row& row : read) {
            if (row.read == ExportNoteReader::Outcome::Read) {
                parts.append(std::move(row.bytes));
            } else {
                // Every outcome but Read is counted here, and the text kinds leave outcome.locked
                // at 0.
                ++outcome.unreadable;
            }
        }
    }
    // Catches a cancel that came during the last batch. From here on the token is not looked at
    // again.
    if (token.isCanceled()) {
        outcome.canceled = true;
        return;
    }
    if (!writeAtomically(ops, request.target, parts, &outcome.error)) {
        return;
    }
    // The header part is not a note: 131 parts mean 130 rows.
    outcome.written = int(parts.size()) - 1;
    outcome.files.append(request.target);
}

void ExportRun::writeRtf(const Request& request,
                         FileOps& ops,
                         const NoteCipher& cipher,
                         const CancelToken& token,
                         const Progress& progress,
                         Outcome& outcome)
{
    PrintReport::Options options = request.report;
    // These two settings replace whatever the request's report options hold; the font and size are
    // still the request's.
    options.toDoOption = 1;
    options.includeAttachments = true;
    const int total = int(request.paths.size());
    for (int i = 0; i < total; ++i) {
        if (token.isCanceled()) {
            outcome.canceled = true;
            return;
        }
        if (progress) {
            progress(i + 1, total);
        }
        const ExportNoteReader::Result read = ExportNoteReader::read(request.docsPath, request.paths.at(i), cipher);
        if (read.outcome == ExportNoteReader::Outcome::Locked) {
            ++outcome.locked;
            continue;
        }
        if (read.outcome == ExportNoteReader::Outcome::Unreadable) {
            ++outcome.unreadable;
            continue;
        }
        const QByteArray bytes
            = RtfWriter::write(PrintReport::BuildPrintFieldNew({ read.note }, options), options.font, options.size);
        // Locked while this note was being built: it is not written plain.
        if (read.note.Encryption && !cipher.isUnlocked()) {
            ++outcome.locked;
            continue;
        }
        // Without intoFolder each note is written to the same target, so such a request has to
        // carry a single path.
        if (!request.intoFolder) {
            if (!writeAtomically(ops, request.target, bytes, &outcome.error)) {
                return;
            }
            ++outcome.written;
            outcome.files.append(request.target);
            continue;
        }
        const QString base = RtfFileName::baseName(read.note);
        NewFileOutcome written = NewFileOutcome::NameTaken;
        QString path;
        // Finding a free name and creating the file are two steps, so another writer can take the
        // name in between. NameTaken then sends the loop back for a fresh name; any other outcome
        // ends it.
        for (int attempt = 0; written == NewFileOutcome::NameTaken && attempt < kMaxNameTries; ++attempt) {
            path = QDir(request.target).filePath(RtfFileName::freeIn(request.target, base));
            written = writeNewFile(ops, path, bytes, &outcome.error);
        }
        if (written == NewFileOutcome::NameTaken) {
            outcome.error
                = tr("Could not save \"%1\": every name of its series is taken.").arg(QDir::toNativeSeparators(path));
        }
        // A failed write ends the whole run, not just this note. The counts and files gathered so
        // far stay in outcome.
        if (written != NewFileOutcome::Written) {
            return;
        }
        ++outcome.written;
        outcome.files.append(path);
    }
}
