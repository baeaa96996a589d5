#pragma once

#include "core/model/NoteDeletion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// A notes home folder with a documents folder and an index file, and a
// deletion whose recovery copies go to a folder of the test's own and whose
// in-memory index is a list of paths. Any step can be told to fail.
class TestNoteDeletion : public NoteDeletion
{
public:
    TestNoteDeletion(const QString& docsPath, const QString& indexPath, const QString& copiesPath)
        : NoteDeletion(docsPath, indexPath)
        , m_copiesPath(copiesPath)
    {
    }

    QStringList memoryIndex;
    QString failStep; // "copy note", "copy index", "remove note", "truncate", "write index"

protected:
    bool keepRecoveryCopy(const QString& filePath, bool isIndex, QString* copyPath, QString* error) override
    {
        if (failStep == (isIndex ? QLatin1String("copy index") : QLatin1String("copy note"))) {
            *error = QStringLiteral("no copy");
            return false;
        }
        QDir().mkpath(m_copiesPath);
        *copyPath = QDir(m_copiesPath).filePath(QString::number(++m_copies) + QFileInfo(filePath).fileName());
        return QFile::copy(filePath, *copyPath);
    }
    bool restoreRecoveryCopy(const QString& copyPath, const QString& originalPath, QString*) override
    {
        QFile::remove(originalPath);
        return QFile::copy(copyPath, originalPath);
    }
    void endRecovery(const QStringList& copyPaths, bool keep) override
    {
        for (const QString& copy : keep ? QStringList() : copyPaths) {
            QFile::remove(copy);
        }
    }
    bool removeFromMemoryIndex(const QString& path, QString* error) override
    {
        if (memoryIndex.removeAll(path) == 0) {
            *error = QStringLiteral("not in memory: ") + path;
            return false;
        }
        return true;
    }
    bool removeNoteFile(const QString& nativePath, QString* error) override
    {
        return failStep == QLatin1String("remove note") ? fail(error) : NoteDeletion::removeNoteFile(nativePath, error);
    }
    bool truncateNoteFile(const QString& nativePath, QString* error) override
    {
        return failStep == QLatin1String("truncate") ? fail(error) : NoteDeletion::truncateNoteFile(nativePath, error);
    }
    bool writeIndexFile(const QByteArray& bytes, QString* error) override
    {
        return failStep == QLatin1String("write index") ? fail(error) : NoteDeletion::writeIndexFile(bytes, error);
    }

private:
    bool fail(QString* error)
    {
        *error = QStringLiteral("injected failure: ") + failStep;
        return false;
    }

    QString m_copiesPath;
    int m_copies = 0;
};

struct DeletionFixture
{
    QTemporaryDir root;
    QString home = root.filePath(QStringLiteral("home"));
    QString docs = home + QStringLiteral("/Quillmar Documents");
    QString index = home + QStringLiteral("/Quillmar Index.xml");
    QString copies = home + QStringLiteral("/Temporary Items/Quillmar Recovery Files");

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

    static QByteArray read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
};
