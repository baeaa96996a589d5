#pragma once

#include <QString>

#include <memory>

class CancelToken;

// What the index rebuild needs of the main window: its progress sheet and
// the refill of the browser. The main window implements it; tests record.
class RebuildView
{
public:
    virtual ~RebuildView() = default;

    // Shows the progress sheet ("Rebuilding your index...", a busy bar) whose
    // Cancel raises token.
    virtual void showRebuildProgress(std::shared_ptr<CancelToken> token) = 0;
    // One update of the sheet; a maximum of -1 hides it, 0 is a busy bar.
    virtual void UpdateProgressBar(const QString& message, const QString& subMessage, int value, int maximum) = 0;
    // Fills the category, title and details tables from the current index.
    virtual void PopulateInitialState() = 0;
};
