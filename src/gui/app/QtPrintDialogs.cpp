/*
 * Runs both modal steps of printing and reports acceptance.
 */
#include "gui/app/QtPrintDialogs.h"

#include <QDialog>
#include <QPrintDialog>
#include <QPrinter>

bool QtPrintDialogs::showOptions(QDialog& options)
{
    return options.exec() == QDialog::Accepted;
}

bool QtPrintDialogs::showPrinter(QPrinter& printer)
{
    QPrintDialog dialog(&printer, nullptr);
    // Lets the user limit the pages; the choice lands in printer.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    return dialog.exec() == QDialog::Accepted;
}
