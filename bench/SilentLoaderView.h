#pragma once

#include "core/loading/IndexLoaderView.h"

#include <memory>

// A loader's view for benchmarks that time the load alone: no window to show,
// nothing to report. It keeps the index installed, as the window does (the
// loader only looks at it once the load has ended).
class SilentLoaderView : public IndexLoaderView
{
public:
    std::shared_ptr<IndexObject> installed;

    void setIndexLoading(bool) override { }
    void setSplashProgress(const QString&, int, int) override { }
    void installIndex(std::shared_ptr<IndexObject> index) override { installed = std::move(index); }
    void populateInitialState() override { }
    void closeSplash() override { }
    void showMainWindow() override { }
    void showLoadBar(int) override { }
    void setLoadBarValue(int) override { }
    void hideLoadBar() override { }
    void refillKeepingPlace() override { }
    void runStartupFollowUps(std::function<void()> done) override { done(); }
    void setIndexNeedsRebuild(bool) override { }
    void openDocument(const QString&) override { }
};
