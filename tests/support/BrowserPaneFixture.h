#pragma once

#include "core/indexfile/IndexFileWriter.h"
#include "core/index/IndexObject.h"
#include "core/mainwin/PreviewSink.h"
#include "core/notefile/NoteFileWriter.h"
#include "core/storage/IndexFileName.h"
#include "core/app/WindowThemeObject.h"
#include "gui/app/App.h"
#include "gui/mainwin/BrowserPane.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowControls.h"
#include "gui/mainwin/MainWindowLoading.h"
#include "gui/menus/MenuBar1.h"
#include "support/BrowserFixture.h"
#include "support/ScriptedDialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// A preview that records what the browser hands it and keeps the shown path
// where the real pane keeps it. Its flush answers what the test sets.
class RecordingPreview : public PreviewSink
{
public:
    explicit RecordingPreview(MainWindow& window)
        : m_window(window)
    {
    }

    QStringList shown; // paths, in order
    int cleared = 0;
    int flushes = 0;
    FlushResult flushAnswer = FlushResult::NothingToSave;

    void showNote(const NoteItem& note) override
    {
        shown.append(note.Path);
        m_window.shownNote()->CurrentFilePath = note.Path;
        m_window.controls().previewPanePath->setText(note.Path);
    }
    void clearToNoNote() override
    {
        ++cleared;
        m_window.shownNote()->CurrentFilePath.clear();
        m_window.controls().previewPanePath->setText(QString());
    }
    FlushResult flushPendingEdits(FlushMode) override
    {
        ++flushes;
        return flushAnswer;
    }

private:
    MainWindow& m_window;
};

// The fixture's dozen notes as files in a notes home folder, its index file
// and the loaded index, under an App with menu bar, themes and scripted
// dialogs, and the main window on top with a recording preview.
struct BrowserPaneFixture
{
    QTemporaryDir root;
    QString home = root.filePath(QStringLiteral("Quillmar"));
    QString docs = home + QStringLiteral("/Quillmar Documents");
    App app;
    ScriptedDialogs* dialogs = nullptr;
    IndexObject index;
    HeldStrip strip;
    std::unique_ptr<MainWindow> main;
    std::unique_ptr<RecordingPreview> preview;

    // Stored paths begin with ":" as in a real index.
    static QList<NoteItem> notes()
    {
        QList<NoteItem> notes = BrowserFixture::notes();
        for (NoteItem& note : notes) {
            note.Path = QLatin1Char(':') + note.Path;
        }
        return notes;
    }

    BrowserPaneFixture()
    {
        app.setMenuBar(std::make_unique<MenuBar1>());
        WindowThemeObject::SetDefaultThemes(app);
        app.WindowTheme = QStringLiteral("Built-in Standard");
        app.DetailsDateCol = 1;
        app.QuillmarFolderPath = home;
        app.QuillmarDocsPath = docs;
        auto scripted = std::make_unique<ScriptedDialogs>();
        dialogs = scripted.get();
        app.setDialogs(std::move(scripted));

        const QList<NoteItem> all = notes();
        for (const NoteItem& note : all) {
            write(native(note.Path), NoteFileWriter::document(note, {}));
        }
        write(QDir(home).filePath(indexFileName()), IndexFileWriter::document(all, QStringLiteral("200")));
        QStringList errors;
        index.IndexNotes(all, &errors);
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));

        main = std::make_unique<MainWindow>(app);
        preview = std::make_unique<RecordingPreview>(*main);
        main->setPreview(preview.get());
        pane()->setIndexSource([this] { return &index; });
        pane()->setStrip(&strip);
        pane()->detailsModel()->setClock([] { return BrowserFixture::kToday; });
    }

    ~BrowserPaneFixture()
    {
        if (main) {
            main->setPreview(nullptr);
        }
    }

    BrowserPane* pane() const { return main->browserPane(); }

    // The folder's note book over the fixture's index, as a load leaves it:
    // what the commands that change notes go through.
    void openBook()
    {
        main->loading().openFolder();
        main->loading().installIndex(std::shared_ptr<IndexObject>(&index, [](IndexObject*) {}));
    }

    QString native(const QString& storedPath) const
    {
        return docs + QString(storedPath).replace(QLatin1Char(':'), QLatin1Char('/'));
    }

    static void write(const QString& path, const QByteArray& bytes)
    {
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes), bytes.size());
    }

    // Every file left under a folder, recursively.
    static QStringList filesUnder(const QString& folder)
    {
        QStringList files;
        const QDir dir(folder);
        for (const QFileInfo& info : dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
            files += info.isDir() ? filesUnder(info.filePath()) : QStringList { info.filePath() };
        }
        return files;
    }
};
