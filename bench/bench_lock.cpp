// Measures unlocking and locking a generated corpus's encrypted notes as the
// lock toggle does it: the index is loaded while locked, the key is derived
// once from the corpus password, then the hidden entries are opened and filed
// into the shown lists, and hidden again. Prints the key derivation, the
// unlock's re-filing beyond it, the lock's re-filing, and the notes moved.
//
//   bench_lock <corpus home folder>
#include "BenchCorpus.h"
#include "SilentDialogs.h"
#include "SilentLoaderView.h"
#include "core/app/FilePaths.h"
#include "core/index/IndexObject.h"
#include "core/loading/IndexLoader.h"
#include "core/security/NoteCipher.h"
#include "core/security/SaltFile.h"
#include "core/storage/IndexFileName.h"
#include "support/UnavailableIndexRebuild.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTextStream>
#include <QTimer>

namespace {

using NoView = SilentLoaderView;

double ms(qint64 ns)
{
    return ns / 1000000.0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    if (argc < 2) {
        out << "usage: bench_lock <corpus home folder>\n";
        return 2;
    }
    const QDir home(QString::fromLocal8Bit(argv[1]));
    NoteCipher cipher;
    cipher.setSaltFilePath(home.filePath(SaltFile::fileName()));
    NoView view;
    SilentDialogs dialogs;
    UnavailableIndexRebuild rebuild;
    IndexLoader loader(view, dialogs, rebuild);

    int exitCode = 1;
    QObject::connect(&loader, &IndexLoader::finished, [&](IndexLoader::Outcome outcome) {
        const auto index = loader.index();
        if (outcome != IndexLoader::Outcome::Loaded || !index) {
            out << "the corpus index did not load\n";
            QCoreApplication::exit(1);
            return;
        }
        const qsizetype hidden = index->eDItems().size();
        QElapsedTimer clock;
        clock.start();
        SecurityError error;
        if (!cipher.unlock(BenchCorpus::password(), &error)) {
            out << "unlock failed: " << error.message << "\n";
            QCoreApplication::exit(1);
            return;
        }
        // The key is derived when the first field is opened.
        QString plain;
        if (!index->eDItems().isEmpty()) {
            cipher.decryptField(index->eDItems().constFirst()->cName, &plain, nullptr);
        }
        const qint64 derived = clock.nsecsElapsed();
        QString message;
        const bool shown = index->ToggleCryption(IndexObject::ShowEncrypted, &message);
        const qint64 unlocked = clock.nsecsElapsed();
        const qsizetype stillHidden = index->eDItems().size();
        const bool hid = index->ToggleCryption(IndexObject::HideEncrypted, &message);
        cipher.lock();
        const qint64 locked = clock.nsecsElapsed();

        out << "notes shown:          " << index->dList().size() << "\n";
        out << "encrypted notes:      " << hidden << " (" << stillHidden << " left hidden)\n";
        out << "key derivation:       " << ms(derived) << " ms\n";
        out << "unlock re-filing:     " << ms(unlocked - derived) << " ms\n";
        out << "lock re-filing:       " << ms(locked - unlocked) << " ms\n";
        out << "hidden again:         " << index->eDItems().size() << "\n";
        exitCode = shown && hid && stillHidden == 0 && index->eDItems().size() == hidden ? 0 : 1;
        if (exitCode != 0) {
            out << "problem: " << message << "\n";
        }
        QCoreApplication::exit(exitCode);
    });
    QTimer::singleShot(0, [&] {
        const QString docs = home.filePath(QString(kDocumentsFolderName));
        loader.start({ home.filePath(indexFileName()), docs, nullptr, &cipher });
    });
    app.exec();
    loader.waitForWorkers();
    return exitCode;
}
