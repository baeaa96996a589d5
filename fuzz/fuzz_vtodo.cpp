// The iCalendar to-do reader on any bytes, and an update of what it accepts.
#include "FuzzCheck.h"
#include "core/todos/VTodoText.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const VTodoText::Read read = VTodoText::read(bytes);
    CalendarToDo toDo = read.toDo;
    toDo.uid = read.kind == VTodoText::Kind::ToDo ? toDo.uid : QStringLiteral("x");
    toDo.text = QStringLiteral("Changed; with, marks\\ and\nlines");
    toDo.modified = QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5));
    const std::optional<QByteArray> updated = VTodoText::update(bytes, toDo);
    // Only what reads as one to-do is ever rewritten, and the rewrite reads
    // back as the same to-do; else nothing is written.
    if (updated) {
        FUZZ_CHECK(read.kind == VTodoText::Kind::ToDo);
        const VTodoText::Read again = VTodoText::read(*updated);
        FUZZ_CHECK(again.kind == VTodoText::Kind::ToDo);
        FUZZ_CHECK(again.toDo.uid == read.toDo.uid);
        FUZZ_CHECK(again.toDo.text == toDo.text);
    }
    return 0;
}
