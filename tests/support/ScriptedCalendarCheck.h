#pragma once

#include "core/notewin_base/ToDoCalendarCheck.h"

#include <QHash>
#include <QStringList>

// A calendar that answers by link as the test says; links it was not told
// about are Same. Records every link it was asked about.
class ScriptedCalendarCheck : public ToDoCalendarCheck
{
public:
    QHash<QString, Answer> answers;
    QStringList asked;

    Answer check(const ToDoObject& toDo) override
    {
        asked.append(toDo.iCalUID);
        return answers.value(toDo.iCalUID, Answer { Outcome::Same, {} });
    }
};
