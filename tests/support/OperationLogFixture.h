/*
 * Builds a throwaway notes home on disk and gives tests the means to fill it, to forge log records
 * and to read back what an operation or a recovery left. Notes made here go to disk as note files
 * and as index entries. Afterwards the index and the folder tree are each reduced to a sorted list
 * of stored paths, so the two can be compared directly. Setting up and reading back use QFile
 * rather than the switchable file operations, so a fault plugged in there does not touch them.
 */
#pragma once

#include "core/indexfile/IndexFileReader.h"
#include "core/indexfile/IndexFileWriter.h"
#include "core/model/NoteItem.h"
#include "core/notefile/NoteFileParser.h"
#include "core/notefile/NoteFileWriter.h"
#include "core/storage/NoteStore.h"
#include "core/storage/OperationLog.h"
#include "support/SwitchableFileOps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

// A documents folder with a notes home, note files and an index file, for
// the operation log and start-up recovery tests.
struct OperationLogFixture
{
    // Comes first because home and docs are initialised from it in declaration order; the whole
    // tree is removed with the fixture.
    QTemporaryDir dir;
    // The system's; a test fails the disk by plugging FaultyFileOps in.
    SwitchableFileOps files;
    QString home = dir.filePath(QStringLiteral("Home"));
    // Inside the home, as the application keeps it: the log acts only there.
    QString docs = QDir(home).filePath(QStringLiteral("Quillmar Documents"));

    OperationLogFixture()
    {
        QDir().mkpath(home);
        QDir().mkpath(docs);
    }

    // Category "Work" and title "Plans" give the path ":Work:Plans:Plans.Quillmo": the title names
    // both the folder and the file. The dates are fixed, so notes differ only by the arguments.
    static NoteItem note(const QString& category, const QString& title, const QString& body)
    {
        NoteItem item;
        item.Status = 1;
        item.Category = category;
        item.Title = title;
        item.DisplayName = title;
        item.Path = QStringLiteral(":%1:%2:%2.Quillmo").arg(category, title);
        item.FileName = title;
        item.CreationDateNum = QStringLiteral("2024-05-01 10:00:00");
        item.ModDateNum = QStringLiteral("2024-05-02 11:30:00");
        // The body's length in UTF-16 units goes before it: "hello" becomes "[5]hello".
        item.SearchString = QStringLiteral("[%1]%2").arg(body.size()).arg(body);
        item.eMethod = QStringLiteral("1");
        return item;
    }

    // One record of a log as a run writes it; written: the bytes a Write
    // step's size and checksum describe.
    static QByteArray record(OperationLog::Record::Type type,
                             const QString& operation,
                             OperationLog::Kind kind = OperationLog::Kind::Update,
                             int step = -1,
                             OperationLog::Action action = OperationLog::Action::Guard,
                             const QString& path = {},
                             const QString& other = {},
                             const QByteArray& written = {})
    {
        OperationLog::Record r;
        r.type = type;
        r.operation = operation;
        r.kind = kind;
        r.step = step;
        r.action = action;
        r.path = path;
        r.other = other;
        // With no bytes given, size and checksum keep the record's own defaults.
        if (!written.isEmpty()) {
            r.size = written.size();
            r.crc = OperationLog::crc32(written);
        }
        return OperationLog::encode(r);
    }

    static QByteArray bytesOf(const NoteItem& item)
    {
        NoteFileWriter::Options options;
        // The same moment as ModDateNum in note(), so the clock plays no part in the options.
        options.writtenAt = QDateTime(QDate(2024, 5, 2), QTime(11, 30));
        return NoteFileWriter::document(item, options);
    }

    // The leading colon becomes the separator after docs: ":Work:Plans:Plans.Quillmo" ends in
    // "/Work/Plans/Plans.Quillmo".
    QString native(const QString& storedPath) const
    {
        QString path = storedPath;
        path.replace(QLatin1Char(':'), QLatin1Char('/'));
        return docs + path;
    }

    // Makes the missing parent folders and replaces the content of a file already there.
    void put(const QString& nativePath, const QByteArray& bytes) const
    {
        QDir().mkpath(QFileInfo(nativePath).absolutePath());
        QFile file(nativePath);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }

    // A missing file and an empty one both come back as empty bytes.
    QByteArray read(const QString& nativePath) const
    {
        QFile file(nativePath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QString indexPath() const { return QDir(home).filePath(QStringLiteral("Quillmar Index.xml")); }

    void writeIndex(const QList<NoteItem>& notes) const
    {
        put(indexPath(), IndexFileWriter::document(notes, QStringLiteral("200")));
    }

    QStringList indexedPaths() const
    {
        IndexFileReader::Contents contents;
        QString error;
        // A failed read becomes a single entry holding the reason, so a comparison with expected
        // paths fails and shows why.
        if (!IndexFileReader::readFile(indexPath(), &contents, &error)) {
            return { QStringLiteral("unreadable: ") + error };
        }
        QStringList paths;
        for (const NoteItem& item : contents.notes) {
            paths.append(item.Path);
        }
        paths.sort();
        return paths;
    }

    // The stored paths of every note file in the documents folder that reads as a note.
    QStringList noteFiles() const
    {
        QStringList paths;
        QDir base(docs);
        // A std::function, since the lambda has to call itself by name for subfolders.
        const std::function<void(const QString&)> walk = [&](const QString& folder) {
            for (const QFileInfo& info :
                 QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name)) {
                // Folders are tested first, so one whose own name ends in ".Quillmo" is walked,
                // not parsed.
                if (info.isDir()) {
                    walk(info.filePath());
                } else if (info.suffix() == QLatin1String("Quillmo")
                           && NoteFileParser::parseNoteFile(read(info.filePath())).item) {
                    // The reverse of native(): the path relative to docs, with colons for slashes
                    // and one in front.
                    paths.append(QLatin1Char(':')
                                 + base.relativeFilePath(info.filePath()).replace(QLatin1Char('/'), QLatin1Char(':')));
                }
            }
        };
        walk(docs);
        paths.sort();
        return paths;
    }
};
