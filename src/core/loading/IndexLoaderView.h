#pragma once

#include "core/loading/LateIndexPreparation.h"

#include <QString>

#include <functional>
#include <memory>

class IndexObject;

// What the index loader asks of the splash and main windows. The main window
// implements it; tests record the calls. Every call comes on the GUI thread.
class IndexLoaderView
{
public:
    virtual ~IndexLoaderView() = default;

    // While true: saving, deleting, status changes and unlocking are refused,
    // the preview is read-only and the status slider is disabled.
    virtual void setIndexLoading(bool loading) = 0;
    // The splash window's text and bar.
    virtual void setSplashProgress(const QString& text, int value, int maximum) = 0;
    // The index the browser and every command use from now on.
    virtual void installIndex(std::shared_ptr<IndexObject> index) = 0;
    // Fills the category, title and details tables from the installed index.
    virtual void populateInitialState() = 0;
    virtual void closeSplash() = 0;
    virtual void showMainWindow() = 0;
    // The load bar of the main window's bottom bar.
    virtual void showLoadBar(int maximum) = 0;
    virtual void setLoadBarValue(int value) = 0;
    virtual void hideLoadBar() = 0;
    // What the progress text says of the time a long load has left
    // (LoadEstimate); empty when there is nothing to say.
    virtual void setLoadEstimate(const QString& text) { Q_UNUSED(text); }
    // Notes came after the window showed: the lists are filled again,
    // keeping the user's selection, sort and scroll places.
    virtual void refillKeepingPlace() = 0;
    // What the late notes' worker may make ready for that refill; none by default.
    virtual std::unique_ptr<LateIndexPreparation> prepareRefill() { return nullptr; }
    // The unlock prompt, the silent update check and the document handed over
    // at start-up, as the settings ask; an index object exists by then. done
    // runs once they are over, which may be later: the prompt waits for the
    // key store's answer. The load goes on (to the rebuild question) only then.
    virtual void runStartupFollowUps(std::function<void()> done) = 0;
    // While true, saves are refused with a message until a rebuild.
    virtual void setIndexNeedsRebuild(bool needed) = 0;
    virtual void openDocument(const QString& path) = 0;
};
