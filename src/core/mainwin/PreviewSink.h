#pragma once

class NoteItem;

// What the browser, the search, opening files and closing ask of the preview
// pane. Going through this keeps the browser and the preview from knowing
// each other.
class PreviewSink
{
public:
    enum class FlushResult
    {
        NothingToSave,
        Saved,
        Discarded, // the user chose not to save
        Cancelled, // the user kept the edits: the caller stops
        Failed, // the save failed, the edits are kept: the caller stops
    };

    virtual ~PreviewSink() = default;

    // Shows a note that has been read (and opened, when encrypted).
    virtual void showNote(const NoteItem& note) = 0;
    // Back to the empty, read-only pane of no note.
    virtual void clearToNoNote() = 0;
    // Saves or drops pending edits, asking the user, before the shown note is
    // replaced or left. Returns at once with the outcome.
    virtual FlushResult flushPendingEdits() = 0;

    // Whether the caller may go on replacing or leaving the shown note.
    static bool mayProceed(FlushResult result)
    {
        return result == FlushResult::NothingToSave || result == FlushResult::Saved || result == FlushResult::Discarded;
    }
};

// The pane before it can show anything: nothing is shown and nothing is pending.
class NoPreview final : public PreviewSink
{
public:
    void showNote(const NoteItem&) override { }
    void clearToNoNote() override { }
    FlushResult flushPendingEdits() override { return FlushResult::NothingToSave; }
};
