#pragma once

#include "gui/mainwin/MainWindowCommandPart.h"

#include <QCoreApplication>

#include <memory>

class App;
class MainWindow;
class PageExportJob;

// The linked-pages commands of the main window: File > Index > "Export to
// HTML..." (into a folder chosen now) and File > "Update Pages" (into the
// folder the preferences name, with their scope). One run at a time: both
// items are disabled while it lasts, and the quit stops and joins it.
class MainWindowPages : public MainWindowCommandPart
{
    Q_DECLARE_TR_FUNCTIONS(MainWindowPages)

public:
    MainWindowPages(MainWindow& window, App& app);
    ~MainWindowPages();

    bool handles(MenuCommand command) const override;
    bool answers(MenuCommand command) const override;
    bool run(MenuCommand command) override;

    void _IndexExporttoHTML_Action();
    void _FileUpdateiPod_Action();

    // The quit's step: a running export stops and its worker is joined.
    void stopForQuit();

    bool isRunning() const;
    // The running or last run; null before the first.
    PageExportJob* job() const { return m_job.get(); }

    // The preferences' pages folder, when it names one that exists.
    static bool pagesFolderExists(const QString& path);

private:
    bool startJob(const QString& iPodSyncStatus, const QString& folder);

    MainWindow& m_window;
    App& m_app;
    std::unique_ptr<PageExportJob> m_job;
};
