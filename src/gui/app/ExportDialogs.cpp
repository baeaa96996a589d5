/*
 * Runs the export window's own modal loop and reports acceptance.
 */
#include "gui/app/ExportDialogs.h"

#include <QDialog>

bool ModalExportDialogs::showExportWindow(QDialog& window)
{
    return window.exec() == QDialog::Accepted;
}
