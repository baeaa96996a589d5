#pragma once

#include "core/index/dObject.h"

#include <memory>

// An index entry standing for one to-do of a note in Work/Plans, as the
// to-do view's query gives it; the note's file is named after the text.
inline ToDoEntryPtr toDoEntry(const QString& text, const QString& due, bool done = false, const QString& priority = {})
{
    auto e = std::make_shared<ToDoEntry>();
    e->toDoDisplayName = text;
    e->toDoDueDate = due;
    e->toDoStatus = done;
    e->toDoPriority = priority;
    e->cName = QStringLiteral("Work");
    e->tName = QStringLiteral("Plans");
    e->Path = QStringLiteral("Work:Plans:") + text + QStringLiteral(".Quillmo");
    e->Encrypted = QStringLiteral("false");
    return e;
}
