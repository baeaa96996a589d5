#pragma once

#include <QString>

#include <optional>

// The page-setup dialog behind a seam: the application shows Qt's own, tests
// script the answers. A page setup travels as a description text, so a window
// can keep one and start its next dialog from it.
class PageSetupDialogs
{
public:
    virtual ~PageSetupDialogs() = default;

    // Shows the dialog starting from description (empty: the printer's
    // defaults). The confirmed setup's description; none when cancelled.
    virtual std::optional<QString> showPageSetup(const QString& description) = 0;
};
