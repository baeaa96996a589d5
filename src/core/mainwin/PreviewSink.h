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

    // What a flush does with pending edits.
    enum class FlushMode
    {
        AskFirst, // before the shown note is replaced or left: the user chooses Save, Don't Save or Cancel
        SaveNow, // the Save button and File > Save: writes the edits, no question
        TakeIntoNote, // before a status change: asks, and "Save" only puts the edits into the current note
    };

    virtual ~PreviewSink() = default;

    // Shows a note that has been read (and opened, when encrypted).
    virtual void showNote(const NoteItem& note) = 0;
    // Back to the empty, read-only pane of no note.
    virtual void clearToNoNote() = 0;
    // Saves or drops pending edits as the mode says. Returns at once with the outcome.
    virtual FlushResult flushPendingEdits(FlushMode mode) = 0;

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
    FlushResult flushPendingEdits(FlushMode) override { return FlushResult::NothingToSave; }
};
