#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QPointer>

class App;
class MainWindow;
class MainWindowBulk;
class ProgressBarWindow;

// Renames a category, or one title of a category, in every note the index
// shows under it: each note is saved under its new names through the bulk
// runner, under the window-modal progress window ("Converting 3 out of 10",
// Cancel). At the end, however it ends, the progress window goes, the browser
// is filled again and the preview follows its note.
class GlobalChangeThread : public QObject
{
    Q_OBJECT

public:
    GlobalChangeThread(MainWindowBulk& bulk, MainWindow& window, App& app);
    ~GlobalChangeThread() override;

    QString oldCat;
    QString oldTitle; // or the all-titles entry's text
    QString newCat;
    QString newTitle; // unused when every title is meant

    // Starts the job; false when nothing matched (after its notice) or no job
    // could start.
    bool Run();

private:
    void showProgress(int total);
    void endProgress();

    MainWindowBulk& m_bulk;
    MainWindow& m_window;
    App& m_app;
    QPointer<ProgressBarWindow> m_progress;
    Qt::WindowModality m_modalityBefore = Qt::NonModal;
};
