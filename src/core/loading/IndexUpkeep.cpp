#include "core/loading/IndexUpkeep.h"

#include "core/app/DialogSeam.h"
#include "core/app/PathResolver.h"
#include "core/index/IndexObject.h"
#include "core/indexfile/IndexEntryEdits.h"
#include "core/loading/HeapRelease.h"
#include "core/loading/ParsedEntryBuilder.h"
#include "core/notefile/NoteFileReader.h"
#include "core/rebuild/RebuildView.h"
#include "core/storage/NoteStore.h"
#include "core/text/DisplayNameText.h"

#include <QFileInfo>

IndexUpkeep::IndexUpkeep(NoteStore& store, DialogSeam& dialogs, RebuildView& view, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_dialogs(dialogs)
    , m_view(view)
{
}

IndexUpkeep::~IndexUpkeep()
{
    if (m_rebuild) {
        m_store.setWatchingNoteChanges(false);
    }
}

void IndexUpkeep::LoadIndexGlobal(std::shared_ptr<IndexObject> index)
{
    m_index = std::move(index);
}

bool IndexUpkeep::refusesRebuild()
{
    QString refused;
    if (!m_store.refusesWriting(&refused)) {
        return false;
    }
    NoticeRequest notice;
    notice.message = tr("The index cannot be rebuilt.");
    notice.explanation = refused;
    m_dialogs.showNotice(notice);
    return true;
}

bool IndexUpkeep::RebuildIndexFile(bool forceResave)
{
    if (m_rebuild || refusesRebuild()) {
        return false;
    }
    IndexRebuild::Settings settings = m_settings ? m_settings() : IndexRebuild::Settings();
    settings.ForceNoteResave = forceResave;
    IndexRebuild::Hooks hooks = m_hooks;
    hooks.releaseIndexInUse = [this] { return releaseIndexInUse(); };
    hooks.restoreIndexInUse = [this](const QString& indexPath) { return restoreIndexInUse(indexPath); };
    hooks.giveBackFreeMemory = &HeapRelease::giveBackNow;
    m_rebuild = std::make_unique<IndexRebuild>(settings, hooks, m_store, m_dialogs, m_view, m_cipher);
    connect(m_rebuild.get(), &IndexRebuild::indexReady, this, &IndexUpkeep::takeRebuiltIndex);
    connect(m_rebuild.get(), &IndexRebuild::finished, this, &IndexUpkeep::rebuildDone);
    m_store.takeNoteChanges();
    m_store.setWatchingNoteChanges(true);
    Q_EMIT rebuildStarted();
    m_rebuild->start();
    return true;
}

bool IndexUpkeep::RebuildIndexFile(bool resaveNotes, QString* error)
{
    if (m_store.refusesWriting(error)) {
        return false;
    }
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

bool IndexUpkeep::releaseIndexInUse()
{
    // An empty index costs nothing beside the new one. Only an index whose
    // every edit is in its file can be loaded back as it was: one whose edits
    // could not be written stays in use.
    if (!m_index || (m_index->GetCount() < 0 && m_index->eDItems().isEmpty()) || !m_store.waitForIndexWrites()) {
        return false;
    }
    // The window's rows of it go first.
    m_index = emptyIndex();
    m_view.PopulateInitialState();
    HeapRelease::giveBackNow();
    return true;
}

bool IndexUpkeep::restoreIndexInUse(const QString& indexPath)
{
    m_index = emptyIndex();
    // What the run read and built goes back before the old index is read in.
    HeapRelease::giveBackNow();
    const bool loaded = ParsedEntryBuilder::fillAsLoaded(*m_index, indexPath, m_store.docsPath(), m_cipher);
    m_view.PopulateInitialState();
    return loaded;
}

std::shared_ptr<IndexObject> IndexUpkeep::emptyIndex() const
{
    auto index = std::make_shared<IndexObject>(m_cipher);
    index->Initialize();
    return index;
}

void IndexUpkeep::takeRebuiltIndex()
{
    if (std::unique_ptr<IndexObject> rebuilt = m_rebuild->takeIndex()) {
        // The old index went before the reading (releaseIndexInUse), or goes now.
        m_index = std::move(rebuilt);
        enterChangedNotes();
        m_view.PopulateInitialState();
        Q_EMIT indexReplaced();
    }
}

void IndexUpkeep::rebuildDone(bool replaced)
{
    if (m_rebuild) {
        // Saves made after the swap, or during a rebuild that left the old
        // index, with the notes that rebuild wrote again.
        const quint64 ticket = enterChangedNotes();
        if (ticket != 0) {
            m_view.PopulateInitialState();
        }
        // The notes a rebuild that left the old index wrote again are in the
        // index now, and in its file once that edit is written.
        QString unrecorded;
        if (!m_store.endResaveRun(&unrecorded, ticket)) {
            NoticeRequest notice;
            notice.message = unrecorded;
            notice.icon = DialogIcon::Caution;
            m_dialogs.showNotice(notice);
        }
        m_store.setWatchingNoteChanges(false);
        // The rebuild is still on the stack that emitted this signal. Once it
        // is gone, with what it read, what the heap holds free goes back.
        IndexRebuild* const ended = m_rebuild.release();
        connect(ended, &QObject::destroyed, this, [] { HeapRelease::giveBackSoon(); });
        ended->deleteLater();
        Q_EMIT rebuildFinished(replaced);
    }
    if (!m_openAfterRebuild.isEmpty()) {
        const QStringList paths = std::exchange(m_openAfterRebuild, {});
        Q_EMIT documentsToOpen(paths);
    }
}

quint64 IndexUpkeep::enterChangedNotes()
{
    const QStringList changed = m_store.takeNoteChanges();
    if (changed.isEmpty() || !m_index) {
        return 0;
    }
    // Saves during a rebuild leave the index alone, so the file read now is
    // the note's one truth; a path with no file is a note that went.
    NoteFileReader reader(m_store.docsPath(), m_dialogs);
    IndexEntryEdits edits;
    for (const QString& path : changed) {
        m_index->RemoveNote(path, nullptr);
        edits.removeEntry(path);
        QString native;
        if (!resolveStoredPath(m_store.docsPath(), path, &native, nullptr) || !QFileInfo(native).isFile()) {
            continue;
        }
        std::optional<NoteItem> note = reader.MakeNoteItemFromXML(path, true);
        if (!note) {
            continue;
        }
        note->DisplayName = DisplayNameText::flattened(note->DisplayName);
        QString hidden;
        m_index->IndexNote(*note, &hidden);
        edits.removeWrittenEntries(note->Path);
        edits.appendEntry(*note);
    }
    return m_store.queueIndexEdit(edits);
}
