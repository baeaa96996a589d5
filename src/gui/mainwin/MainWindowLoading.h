#pragma once

#include "core/loading/IndexLoaderView.h"
#include "core/model/NoteItem.h"
#include "core/rebuild/RebuildView.h"

#include <QObject>

#include <functional>
#include <memory>

class App;
class IndexLoader;
class IndexObject;
class IndexUpkeep;
class MainWindow;
class NoteBook;
class NoteStore;
class RebuildResaver;

// The main window's hold on the notes folder and its index: the
// application's note store, the index in use (thisIndex), its loading at start-up and its
// rebuild. It is what the loader and the rebuild see of the window.
class MainWindowLoading : public QObject, public IndexLoaderView, public RebuildView
{
    Q_OBJECT

public:
    MainWindowLoading(MainWindow& window, App& app);
    ~MainWindowLoading() override;

    // Opens the store on the notes folder the preferences name and starts
    // loading its index. False when a load runs already.
    bool startLoad();

    // Moves to the notes home folder homePath (ending with "/"), with no load
    // or rebuild running: the old folder's index writes finish and its store
    // goes, the settings name the new folder, its store finishes what a crash
    // interrupted there, and a rebuild fills an empty index from its notes
    // (a folder on a disk that takes no changes has its index file read).
    // beforeRebuild runs just before the rebuild starts. False, with nothing
    // changed, when a load or rebuild runs.
    bool switchFolder(const QString& homePath, const std::function<void()>& beforeRebuild);

    IndexObject* thisIndex() const;
    // The notes folder's store, once the load has opened it.
    NoteStore* store() const;
    IndexUpkeep* upkeep() const { return m_upkeep.get(); }
    // The one door to the notes folder's notes; null until the store is open.
    NoteBook* noteBook() const { return m_noteBook.get(); }
    // The notes folder's index upkeep and note book over the application's
    // store, made without loading the index (startLoad makes them first).
    void openFolder();
    IndexLoader* loader() const { return m_loader.get(); }
    bool isLoading() const;
    bool isRebuilding() const;
    bool indexNeedsRebuild() const { return m_needsRebuild; }

    // Stops a running load and joins its workers; what was loaded stays.
    void stopLoad();
    // Asks a running rebuild to stop; rebuildFinished follows once it has.
    void stopRebuild();

    // A shown record marked SaveImmediate: the note book writes it over its
    // note's file as soon as no load or rebuild runs (and the index takes
    // saves), unless the file has been given content meanwhile.
    // noteWrittenBack tells each one.
    void writeBackWhenAllowed(const NoteItem& rebuilt);

    // IndexLoaderView
    void setIndexLoading(bool loading) override;
    void setSplashProgress(const QString& text, int value, int maximum) override;
    void installIndex(std::shared_ptr<IndexObject> index) override;
    void populateInitialState() override { PopulateInitialState(); }
    void closeSplash() override;
    void showMainWindow() override;
    void showLoadBar(int maximum) override;
    void setLoadBarValue(int value) override;
    void hideLoadBar() override;
    // Shown in the bottom bar in the lists' summary's place, beside the load bar.
    void setLoadEstimate(const QString& text) override;
    const QString& loadEstimate() const { return m_loadEstimate; }
    void refillKeepingPlace() override;
    std::unique_ptr<LateIndexPreparation> prepareRefill() override;
    void runStartupFollowUps(std::function<void()> done) override;
    void setIndexNeedsRebuild(bool needed) override { m_needsRebuild = needed; }
    void openDocument(const QString& path) override;

    // RebuildView
    void showRebuildProgress(std::shared_ptr<CancelToken> token) override;
    void UpdateProgressBar(const QString& message, const QString& subMessage, int value, int maximum) override;
    void PopulateInitialState() override;

Q_SIGNALS:
    // The whole index changed (loaded or rebuilt): the browser fills its lists again.
    void populateRequested();
    // The notes folder's note book was made (at a load, at a folder switch).
    void noteBookOpened(NoteBook* book);
    void rebuildFinished();
    // The note at storedPath, rebuilt from the index, now stands in its file
    // as written (read as from any note file).
    void noteWrittenBack(const QString& storedPath, const NoteItem& written);

private:
    void makeUpkeep(NoteStore& store);
    void writePendingBacks();

    MainWindow& m_window;
    App& m_app;
    // The rebuild's note writer, for the upkeep's store; it outlives the upkeep.
    std::unique_ptr<RebuildResaver> m_resaver;
    std::unique_ptr<IndexUpkeep> m_upkeep;
    std::unique_ptr<NoteBook> m_noteBook; // on m_upkeep
    std::unique_ptr<IndexLoader> m_loader;
    bool m_needsRebuild = false;
    QString m_loadEstimate;
};
