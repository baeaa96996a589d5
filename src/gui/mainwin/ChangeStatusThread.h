#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

class CancelProgress;
class MainWindow;
class MainWindowBulk;

// Gives the notes of pathList the status item names ("Open", "Closed" or
// "Other"; any other word keeps each status) and takes their flags off,
// through the bulk runner, under a progress window with Cancel that leaves
// the main window usable. The browser is refreshed at the end, a cancelled
// run included, so the rows show what the files now hold.
class ChangeStatusThread : public QObject
{
    Q_OBJECT

public:
    ChangeStatusThread(MainWindowBulk& bulk, MainWindow& window);
    ~ChangeStatusThread() override;

    QStringList pathList;
    QString item;

    // Starts the job; false when none could start.
    bool Run();

    static QString progressMessage(const QString& word);

private:
    MainWindowBulk& m_bulk;
    MainWindow& m_window;
    QPointer<CancelProgress> m_progress;
};
