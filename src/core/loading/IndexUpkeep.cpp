#include "core/loading/IndexUpkeep.h"

#include "core/index/IndexObject.h"
#include "core/rebuild/RebuildView.h"

IndexUpkeep::IndexUpkeep(NoteStore& store, DialogSeam& dialogs, RebuildView& view, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_dialogs(dialogs)
    , m_view(view)
{
}

IndexUpkeep::~IndexUpkeep() = default;

void IndexUpkeep::LoadIndexGlobal(std::shared_ptr<IndexObject> index)
{
    m_index = std::move(index);
}

bool IndexUpkeep::RebuildIndexFile(bool forceResave)
{
    if (m_rebuild) {
        return false;
    }
    IndexRebuild::Settings settings = m_settings ? m_settings() : IndexRebuild::Settings();
    settings.ForceNoteResave = forceResave;
    m_rebuild = std::make_unique<IndexRebuild>(settings, m_hooks, m_store, m_dialogs, m_view, m_cipher);
    connect(m_rebuild.get(), &IndexRebuild::indexReady, this, &IndexUpkeep::takeRebuiltIndex);
    connect(m_rebuild.get(), &IndexRebuild::finished, this, &IndexUpkeep::rebuildDone);
    m_rebuild->start();
    return true;
}

bool IndexUpkeep::RebuildIndexFile(bool resaveNotes, QString* error)
{
    if (RebuildIndexFile(resaveNotes)) {
        return true;
    }
    if (error) {
        *error = tr("The index is being rebuilt already.");
    }
    return false;
}

void IndexUpkeep::openAfterRebuild(const QStringList& paths)
{
    m_openAfterRebuild += paths;
    if (!m_rebuild) {
        rebuildDone(false);
    }
}

void IndexUpkeep::takeRebuiltIndex()
{
    if (std::unique_ptr<IndexObject> rebuilt = m_rebuild->takeIndex()) {
        // The old index goes only now that the new one is written.
        m_index = std::move(rebuilt);
        m_view.PopulateInitialState();
        Q_EMIT indexReplaced();
    }
}

void IndexUpkeep::rebuildDone(bool replaced)
{
    if (m_rebuild) {
        // The rebuild is still on the stack that emitted this signal.
        m_rebuild.release()->deleteLater();
        Q_EMIT rebuildFinished(replaced);
    }
    if (!m_openAfterRebuild.isEmpty()) {
        const QStringList paths = std::exchange(m_openAfterRebuild, {});
        Q_EMIT documentsToOpen(paths);
    }
}
