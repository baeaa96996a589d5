/*
 * Builds a private set of lists from an index copy in prepare(), then moves it to the target in
 * adopt(), so prepare() comes first.
 */
#include "core/browser/BrowserListPriming.h"

BrowserListPriming::BrowserListPriming(BrowserListCache& target, Request request)
    : m_target(target)
    , m_request(request)
{
}

void BrowserListPriming::prepare(const IndexObject& copy)
{
    m_primed.prime(copy, m_request.status, m_request.showEncrypted, m_request.detailsDateCol, m_request.direction);
}

void BrowserListPriming::adopt()
{
    m_target.adopt(std::move(m_primed));
}
