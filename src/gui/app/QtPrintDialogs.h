#pragma once

#include "gui/app/PrintDialogs.h"

// The dialogs the application shows: the options dialog modally and Qt's
// printer dialog, which offers every printer CUPS knows and a PDF file.
class QtPrintDialogs final : public PrintDialogs
{
public:
    bool showOptions(QDialog& options) override;
    bool showPrinter(QPrinter& printer) override;
};
