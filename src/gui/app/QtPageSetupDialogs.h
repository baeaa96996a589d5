#pragma once

#include "gui/app/PageSetupDialogs.h"

#include <QPageLayout>

#include <optional>

// The page-setup dialog the application shows: QPageSetupDialog over the
// default printer, with no parent window.
class QtPageSetupDialogs final : public PageSetupDialogs
{
public:
    std::optional<QString> showPageSetup(const QString& description) override;

    // The description of a layout: page size, orientation, margins and their
    // units, as "size=A4;orientation=portrait;margins=10,10,10,10;units=mm".
    // A size without a name is written in points ("size=custom:595x842").
    static QString describe(const QPageLayout& layout);
    // The layout a description names; none for a text that is not one.
    static std::optional<QPageLayout> layoutFrom(const QString& description);
};
