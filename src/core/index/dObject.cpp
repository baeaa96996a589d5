/*
 * Copies an entry by its row mark, so a row keeps its to-do's fields.
 */
#include "core/index/dObject.h"

dObjectPtr dObject::Copy() const
{
    if (const ToDoEntry* row = asToDoEntry()) {
        return row->Copy();
    }
    return std::make_shared<dObject>(*this);
}
