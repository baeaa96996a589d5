#pragma once

#include "core/mainwin/PreviewSink.h"

// What writes the preview's note: the main window's saving (MainWindowSaving);
// tests hand in their own. Until one is set the pane has nothing to save.
class PreviewSaving
{
public:
    virtual ~PreviewSaving() = default;

    // Saves, takes in or drops the pane's edits as the mode says.
    virtual PreviewSink::FlushResult savePreview(PreviewSink::FlushMode mode) = 0;
    // Writes the shown note over its file with the status now selected; true
    // when it was written.
    virtual bool saveShownStatus() = 0;
};
