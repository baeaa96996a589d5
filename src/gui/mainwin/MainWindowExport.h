#pragma once

#include "gui/mainwin/MainWindowCommandPart.h"

#include <memory>

class App;
class ExportJob;
class MainWindow;

// File > Export of the main window: one export job at a time over the
// details table's selected notes, taken when the command runs. The item is
// disabled while no selected row names a note and while the job runs; the
// quit cancels the job and waits for it.
class MainWindowExport : public MainWindowCommandPart
{
public:
    MainWindowExport(MainWindow& window, App& app);
    ~MainWindowExport();

    bool handles(MenuCommand command) const override { return command == MenuCommand::FileExport; }
    bool answers(MenuCommand command) const override;
    bool run(MenuCommand command) override;

    void _FileExport_Action();
    bool isBusy() const;
    // The running or last job; null before the first.
    ExportJob* job() const { return m_job.get(); }

    // The quit's step: the running job stops before its next note, and the
    // quit waits until its worker has ended.
    void stopForQuit();

private:
    MainWindow& m_window;
    App& m_app;
    std::unique_ptr<ExportJob> m_job;
    bool m_starting = false; // the job's dialogs are showing
};
