#pragma once

#include "gui/mainwin/PreviewSaving.h"

#include <functional>

// The preview's saving as a test scripts it; an unset answer saves nothing.
class FakePreviewSaving : public PreviewSaving
{
public:
    std::function<PreviewSink::FlushResult(PreviewSink::FlushMode)> flush;
    std::function<bool()> saveStatus;

    PreviewSink::FlushResult savePreview(PreviewSink::FlushMode mode) override
    {
        return flush ? flush(mode) : PreviewSink::FlushResult::NothingToSave;
    }
    bool saveShownStatus() override { return saveStatus && saveStatus(); }
};
