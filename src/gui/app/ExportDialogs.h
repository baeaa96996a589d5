#pragma once

class QDialog;

// The export window's modal run behind a seam: the application shows it,
// tests script it (choose a type, move fields, press Export or Cancel).
class ExportDialogs
{
public:
    virtual ~ExportDialogs() = default;

    // Runs the export window; true when it closed through Export.
    virtual bool showExportWindow(QDialog& window) = 0;
};

// The application's: the window's own modal loop.
class ModalExportDialogs final : public ExportDialogs
{
public:
    bool showExportWindow(QDialog& window) override;
};
