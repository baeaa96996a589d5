#include "core/notewin_base/RebuildResave.h"

#include "core/notewin_base/NoteSaver.h"

std::function<std::optional<NoteItem>(const NoteItem& note, QString* error)> resaveThroughWriter(NoteSaver& saver)
{
    return [&saver](const NoteItem& note, QString* error) -> std::optional<NoteItem> {
        saver.setIndexRebuilding(true);
        NoteSaver::Request request;
        request.sourceNote = note;
        // An encrypted note as read holds its fields sealed: the writer opens
        // them first, so that they are sealed once, not twice.
        request.sourceNote->isEncoded = note.isEncoded || note.Encryption;
        request.updateExisting = true;
        request.quiet = true;
        // A re-save is one more save of the note.
        request.previousSaveCtr = note.SaveCtr;
        std::optional<NoteItem> saved = saver.SaveNote(request);
        saver.setIndexRebuilding(false);
        if (!saved && error) {
            *error = saver.errorString();
        }
        return saved;
    };
}

RebuildResaver::RebuildResaver(NoteStore& store, DialogSeam& dialogs, const NoteCipher* cipher)
    : m_saver(std::make_unique<NoteSaver>(store, dialogs, cipher, nullptr))
{
}

RebuildResaver::~RebuildResaver() = default;

std::function<std::optional<NoteItem>(const NoteItem& note, QString* error)> RebuildResaver::hook()
{
    return resaveThroughWriter(*m_saver);
}
