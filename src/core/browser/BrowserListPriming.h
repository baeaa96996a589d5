#pragma once

#include "core/browser/BrowserListCache.h"
#include "core/loading/LateIndexPreparation.h"

// The browser's kept lists for the index the late notes fill, made on the
// filing's worker, so that the refill once they are in finds its lists, names
// and date order made and only checks them against the index.
class BrowserListPriming : public LateIndexPreparation
{
public:
    // What the refill will ask for: the strip's status and lock, the shown
    // date and the direction a details fill sorts it in.
    struct Request
    {
        int status = 0;
        bool showEncrypted = false;
        int detailsDateCol = 1;
        int direction = -1;
    };

    // target: the GUI's cache, which must outlive this object's adopt().
    BrowserListPriming(BrowserListCache& target, Request request);

    void prepare(const IndexObject& copy) override;
    void adopt() override;

private:
    BrowserListCache& m_target;
    Request m_request;
    BrowserListCache m_primed;
};
