#pragma once

#include "core/deletion/NoteDeletion.h"
#include "core/storage/IndexWriter.h"
#include "core/storage/NoteStore.h"
#include "support/SwitchableFileOps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// A deletion through a note store whose in-memory index is a list of paths.
// File steps fail through FaultyFileOps.
class TestNoteDeletion : public NoteDeletion
{
public:
    explicit TestNoteDeletion(NoteStore& store)
        : NoteDeletion(store)
    {
    }

    QStringList memoryIndex;

protected:
    bool removeFromMemoryIndex(const QString& path, QString* error) override
    {
        if (memoryIndex.removeAll(path) == 0) {
            *error = QStringLiteral("not in memory: ") + path;
            return false;
        }
        return true;
    }
};

// A notes home folder with a documents folder, an index file and the store
// over them. Faults go in through a FaultyFileOps plugged into files.
struct DeletionFixture
{
    DeletionFixture()
    {
        files.settle = [this] { store.indexWriter().waitForWrites(false); };
    }

    QTemporaryDir root;
    QString home = root.filePath(QStringLiteral("home"));
    QString docs = home + QStringLiteral("/Quillmar Documents");
    QString index = home + QStringLiteral("/Quillmar Index.xml");
    QString copies = home + QStringLiteral("/Temporary Items/Quillmar Recovery Files");
    SwitchableFileOps files;
    NoteStore store { files, docs, home };

    // entries: stored paths as the index file holds them.
    void writeIndex(const QStringList& entries)
    {
        QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<QuillmarIndex lastrebuild=\"200\">";
        for (const QString& entry : entries) {
            text += "\n  <Quillmo><Title>=3D</Title><Path>" + entry.toUtf8().replace("&", "&amp;")
                + "</Path><Status>0</Status></Quillmo>";
        }
        text += "\n</QuillmarIndex>\n";
        write(index, text);
    }

    // A note file at a stored path, with an empty "Attachments" folder beside it.
    void writeNote(const QString& storedPath, bool withAttachmentsFolder = true)
    {
        const QString path = docs + QString(storedPath).replace(QLatin1Char(':'), QLatin1Char('/'));
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        if (withAttachmentsFolder) {
            QVERIFY(QDir().mkpath(QFileInfo(path).path() + QStringLiteral("/Attachments")));
        }
        write(path, "<Quillmar><Quillmo><Path>" + storedPath.toUtf8() + "</Path></Quillmo></Quillmar>");
    }

    QString native(const QString& storedPath) const
    {
        return docs + QString(storedPath).replace(QLatin1Char(':'), QLatin1Char('/'));
    }

    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // The file once the background index writer has ended its writes.
    QByteArray read(const QString& path)
    {
        store.indexWriter().waitForWrites(false);
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
};
