#pragma once

#include "core/rebuild/IndexRebuild.h"
#include "core/rebuild/IndexRebuildHook.h"

#include <QObject>

#include <functional>
#include <memory>

class IndexObject;

// The main window's hold on the in-memory index: the index in use
// (thisIndex), the loader's hand-over (LoadIndexGlobal) and the rebuild
// (RebuildIndexFile). The index in use goes while a rebuild reads the notes,
// so that two are never in memory together; a rebuilt index takes its place
// once its file was written, and after a cancelled or failed rebuild the old
// one is loaded again from its file, which the rebuild left as it was.
// Notes saved or deleted while a rebuild runs (the rebuild may have read them
// before) are entered again once it has ended, in whichever index is then in
// use.
class IndexUpkeep : public QObject, public IndexRebuildHook
{
    Q_OBJECT

public:
    IndexUpkeep(NoteStore& store, DialogSeam& dialogs, RebuildView& view, QObject* parent = nullptr);
    ~IndexUpkeep() override;

    IndexObject* thisIndex() const { return m_index.get(); }
    // The same object, shared with the loader while it still fills it.
    std::shared_ptr<IndexObject> sharedIndex() const { return m_index; }
    // Installs the index the loader built (null is stored as null).
    void LoadIndexGlobal(std::shared_ptr<IndexObject> index);

    // Where and how a rebuild works; asked at the start of each run.
    void setRebuildSettings(std::function<IndexRebuild::Settings()> settings) { m_settings = std::move(settings); }
    void setRebuildHooks(IndexRebuild::Hooks hooks) { m_hooks = std::move(hooks); }
    void setCipher(const IndexCipher* cipher) { m_cipher = cipher; }

    // Starts a rebuild and returns at once; forceResave re-saves every note.
    // False when a rebuild is already running, or refused (refusesRebuild).
    bool RebuildIndexFile(bool forceResave);
    // True, after telling the user, when the notes folder takes no writes:
    // a rebuild there could not file its index, so none begins.
    bool refusesRebuild();
    // The loader's "Yes" to its rebuild question.
    bool RebuildIndexFile(bool resaveNotes, QString* error) override;
    // Kept until the rebuild ends, then handed on by documentsToOpen.
    void openAfterRebuild(const QStringList& paths) override;
    bool isIndexRebuilding() const { return m_rebuild != nullptr; }
    // The running rebuild, or null.
    IndexRebuild* rebuild() const { return m_rebuild.get(); }

Q_SIGNALS:
    // A rebuild begins; rebuildFinished follows, perhaps before this returns.
    void rebuildStarted();
    // thisIndex now holds a rebuilt index.
    void indexReplaced();
    void rebuildFinished(bool replaced);
    // Documents handed over while the index was rebuilt, to open now.
    void documentsToOpen(const QStringList& paths);

private:
    // The rebuild's hooks: the index in use goes before the reading, and is
    // loaded again from its file when the run leaves no new one.
    bool releaseIndexInUse();
    bool restoreIndexInUse(const QString& indexPath);
    std::shared_ptr<IndexObject> emptyIndex() const;
    void takeRebuiltIndex();
    void rebuildDone(bool replaced);
    // Enters the notes written, moved or deleted while the rebuild ran, which
    // it may have read before they changed, in the index in use and its file.
    // The ticket of the index file's edit; 0 when there were none.
    quint64 enterChangedNotes();

    NoteStore& m_store;
    DialogSeam& m_dialogs;
    RebuildView& m_view;
    const IndexCipher* m_cipher = nullptr;
    std::shared_ptr<IndexObject> m_index;
    std::unique_ptr<IndexRebuild> m_rebuild;
    std::function<IndexRebuild::Settings()> m_settings;
    IndexRebuild::Hooks m_hooks;
    QStringList m_openAfterRebuild;
};
