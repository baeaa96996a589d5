#pragma once

#include <QCoreApplication>
#include <QString>

struct MainWindowState;

// Switching the details table between its note view and its to-do view: the
// window state it changes, and what the window does next. The searching, the
// strip and the table are the window's.
class ToDoViewSwitch
{
    Q_DECLARE_TR_FUNCTIONS(ToDoViewSwitch)

public:
    enum class Mode
    {
        Toggle,
        On, // also refreshes a view that is on: the code is read again, collapsed groups forgotten
        Off,
        Again, // the view stays as it is and is shown again
    };

    // What the window reads before the switch.
    struct Moment
    {
        int status = 0; // the strip's status slider: 0 Open, 1 Closed, 2 Other, 3 All
        bool inSearchMode = false;
        bool optionHeld = false; // Alt on this desktop
        bool shiftHeld = false;
    };

    // What the window does after the switch.
    struct Next
    {
        enum class Step
        {
            Show, // search again with the view's code and show its rows
            Leave, // back to the note view
            None, // the view was off and stays off: nothing changes
        };
        Step step = Step::None;
        // Leave: the status the slider goes back to.
        int returnStatus = 0;
    };

    static Next apply(MainWindowState& state, Mode mode, const Moment& moment);

    // "1" the open to-dos, "2" the done to-dos of notes with every to-do
    // done, "3" every to-do.
    static QString codeFor(bool optionHeld, bool shiftHeld);

    static QString loadingMessage();
};
