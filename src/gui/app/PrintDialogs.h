#pragma once

class QDialog;
class QPrinter;

// The print command's two modal steps behind a seam: the print options and
// the printer dialog. The application shows them; tests script them (tick
// options, print to a PDF file, choose a range).
class PrintDialogs
{
public:
    virtual ~PrintDialogs() = default;

    // Runs the print options dialog; true for "Continue...", false for
    // "Cancel" or the close box.
    virtual bool showOptions(QDialog& options) = 0;
    // Shows the printer dialog on printer, which it may set up (printer,
    // file, page range); false when cancelled.
    virtual bool showPrinter(QPrinter& printer) = 0;
};
