#pragma once

#include <QObject>

class App;
class ControlEventFilter;
class MainWindow;
class PreviewPane;

// The Open, Closed and Other buttons of the preview's header. A click writes
// the shown note with the new status at once; edits still pending are first
// taken into the note or dropped, as the user answers. Statuses set by code
// (showing a note) never write anything: only a click reaches the buttons'
// action, and only a press on a button allows it. A status that is not
// written puts its button back, so the header always shows the file's status.
class PreviewStatusButtons : public QObject
{
    Q_OBJECT

public:
    PreviewStatusButtons(PreviewPane& pane, MainWindow& window, App& app, ControlEventFilter& events);

private:
    bool theStatus_MouseDown();
    void theStatus_Action();
    void selectStatus(int status);

    PreviewPane& m_pane;
    MainWindow& m_window;
    App& m_app;
    // The status shown when the button was pressed.
    int m_statusBefore = -1;
};
