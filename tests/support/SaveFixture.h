#pragma once

#include "core/index/IndexObject.h"
#include "core/notewin_base/NoteSaver.h"
#include "core/security/NoteCipher.h"
#include "core/storage/IndexWriter.h"
#include "core/storage/NoteStore.h"
#include "support/FaultyFileOps.h"
#include "support/SwitchableFileOps.h"
#include "support/ScriptedDialogs.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// What a save runs against: a temporary notes home with its documents folder
// and note store, scripted dialogs, an in-memory index, a test cipher
// (unlocked, or none at all) and the note saver over them, its clock fixed.
// Faults go in through a FaultyFileOps plugged into files, never through the
// saver.
struct SaveFixture
{
    enum class Cipher
    {
        Unlocked, // the saver can seal and open encrypted notes
        None, // the saver gets no cipher, as while none is set up
    };
    enum class Index
    {
        Plain,
        WithCipher, // the index opens encrypted entries with the fixture's cipher
    };

    static QDateTime fixedNow() { return QDateTime(QDate(2026, 5, 4), QTime(10, 20, 30)); }

    explicit SaveFixture(Cipher withCipher = Cipher::Unlocked, Index indexKind = Index::Plain)
        : cipherGiven(withCipher == Cipher::Unlocked)
        , index(indexKind == Index::WithCipher ? &cipher : nullptr)
    {
        if (!root.isValid() || !QDir().mkpath(docs)) {
            qFatal("SaveFixture: no temporary notes home");
        }
        cipher.setNewSaltLimits({ 1, 8 });
        cipher.setSaltFilePath(root.filePath(QStringLiteral("salt")));
        if (cipherGiven) {
            unlock();
        }
        saver.setClock(&SaveFixture::fixedNow);
        files.settle = [this] { settleIndexWrites(); };
    }

    QTemporaryDir root;
    QString home = root.filePath(QStringLiteral("home"));
    QString docs = home + QStringLiteral("/Quillmar Documents");
    SwitchableFileOps files;
    NoteStore store { files, docs, home };
    ScriptedDialogs dialogs;
    NoteCipher cipher;
    bool cipherGiven;
    IndexObject index;
    NoteSaver saver { store, dialogs, cipherInUse(), &index };

    // The cipher the saver was given; null for Cipher::None.
    const NoteCipher* cipherInUse() const { return cipherGiven ? &cipher : nullptr; }

    void unlock()
    {
        SecurityError error;
        if (!cipher.unlock(QStringLiteral("save fixture password"), &error)) {
            qFatal("SaveFixture: the test cipher did not unlock: %s", qPrintable(error.message));
        }
    }

    QString native(const QString& stored) const
    {
        return docs + QString(stored).replace(QLatin1Char(':'), QLatin1Char('/'));
    }
    QString indexPath() const { return store.indexFilePath(); }

    // Faults for ops: every note file's write fails at its rename (nothing of
    // it reaches the documents folder), or the index file's does.
    void failNoteWrites(FaultyFileOps& ops) const
    {
        ops.failIf = [folder = docs + QLatin1Char('/')](FaultyFileOps::Op op, const QString& path) {
            return op == FaultyFileOps::Op::Rename && path.startsWith(folder)
                && (path.endsWith(QLatin1String(".Quillmo")) || path.endsWith(QLatin1String(".brevix")));
        };
    }
    void failIndexWrites(FaultyFileOps& ops) const
    {
        ops.failIf = [index = indexPath()](FaultyFileOps::Op op, const QString& path) {
            return op == FaultyFileOps::Op::Rename && path == index;
        };
    }

    // Until the store's background index writer has ended its writes (a
    // failed one is not tried again).
    void settleIndexWrites() { store.indexWriter().waitForWrites(false); }
    // The whole file, or "<missing>", once the index writes have ended.
    QByteArray read(const QString& path)
    {
        settleIndexWrites();
        return readFile(path);
    }
    static QByteArray readFile(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // How often the index file lists the stored path.
    int indexEntriesFor(const QString& storedPath)
    {
        return QString::fromUtf8(read(indexPath()))
            .count(QStringLiteral("<Path>") + storedPath + QStringLiteral("</Path>"));
    }

    // Files in the documents folder, hidden ones (temporaries) included.
    int documentFileCount() const { return fileCount(docs, QDir::Files | QDir::Hidden); }
    // Note files in the documents folder.
    int noteFileCount() const
    {
        int count = 0;
        QDirIterator it(docs, { QStringLiteral("*.Quillmo") }, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            ++count;
        }
        return count;
    }
    // Recovery copies waiting in the notes home.
    int recoveryFileCount() const { return fileCount(home + QStringLiteral("/Temporary Items"), QDir::Files); }

private:
    static int fileCount(const QString& folder, QDir::Filters filters)
    {
        int count = 0;
        QDirIterator it(folder, filters, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            ++count;
        }
        return count;
    }
};
