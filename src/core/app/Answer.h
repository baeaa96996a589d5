#pragma once

// The buttons a question can offer, by what they do. Callers act on these,
// never on a caption, so a translated label cannot change what a button does.
enum class Answer
{
    Cancel,
    Ok,
    Yes,
    No,
    Continue,
    Ignore,
    Delete,
    Save,
    DontSave,
    SaveAsNew,
    UpdateExisting,
    Rebuild,
    ShowNote,
    Run,
    RemoveFromList,
    RemoveAndTrash,
    StopAndQuit,
    ContinueRebuilding,
    CreateNew,
    Select,
    Retry,
    UseDefaults,
    TryAgain,
    CloseWithoutSaving,
    ChooseFolder,
};
