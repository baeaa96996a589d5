#pragma once

#include "core/output/PrintReport.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <functional>

class CancelToken;
class FileOps;
class NoteCipher;

// The work of one export once its dialogs have been answered, for a worker
// thread: reads each note and writes either one comma-separated or
// tab-delimited file (built whole, then written once atomically, so a cancel
// or a failure leaves the previous file as it was), where an encrypted note's
// protected fields stay encrypted, or one RTF file per note, where an
// encrypted note goes out plain only while the notes are unlocked. RTF files into a
// folder never replace anything: each takes the first free name of its
// series, and a name taken meanwhile moves it one step along.
class ExportRun
{
    Q_DECLARE_TR_FUNCTIONS(ExportRun)

public:
    enum class Kind
    {
        Csv,
        Tab,
        Rtf,
    };

    struct Request
    {
        Kind kind = Kind::Csv;
        QStringList paths; // stored paths, in the details table's order
        QStringList fields; // the chosen field names (text kinds)
        QString docsPath;
        QString homePath; // what linked attachments are found from
        // The chosen file (text kinds, and RTF of one note); for RTF of several
        // notes the folder the files go into.
        QString target;
        bool intoFolder = false;
        PrintReport::Options report; // the RTF files' report
        // The text kinds read and format this many notes at once, in parallel;
        // cancel and the progress are looked at between batches.
        int batch = kTextBatch;
    };

    struct Outcome
    {
        int written = 0; // notes written: rows of the file, or RTF files
        int locked = 0; // encrypted notes left out of RTF files while locked
        int unreadable = 0; // notes left out that could not be read
        bool canceled = false;
        QString error; // a write failed: names the file and why
        QStringList files; // the files written
    };

    // Before the n-th note of m (from 1) is read; for the text kinds, before
    // each batch, with its first note.
    using Progress = std::function<void(int n, int m)>;

    static Outcome run(const Request& request,
                       FileOps& ops,
                       const NoteCipher& cipher,
                       const CancelToken& token,
                       const Progress& progress);

    static constexpr int kTextBatch = 64;
    // How many times a folder's name series is tried when the names keep being taken.
    static constexpr int kMaxNameTries = 1000;

private:
    static void writeText(const Request& request,
                          FileOps& ops,
                          const NoteCipher& cipher,
                          const CancelToken& token,
                          const Progress& progress,
                          Outcome& outcome);
    static void writeRtf(const Request& request,
                         FileOps& ops,
                         const NoteCipher& cipher,
                         const CancelToken& token,
                         const Progress& progress,
                         Outcome& outcome);
};
