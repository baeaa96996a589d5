#pragma once

#include <QByteArray>
#include <QTest>

// Calendar files the to-do reader takes as one to-do, but whose update
// libical would write in a form that reads as another to-do or as none: a
// table column "bytes" of them, one row each.
namespace UnrewritableToDos {

inline QByteArray oneToDo(const QByteArray& lines)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Example Corp//Planner 4.1//EN\r\nBEGIN:VTODO\r\n" + lines
        + "END:VTODO\r\nEND:VCALENDAR\r\n";
}

inline void addRows()
{
    QTest::addColumn<QByteArray>("bytes");
    // The update wrote the UID back without its CR: another to-do to the calendar.
    QTest::newRow("bare CR in the UID") << oneToDo("UID:milk-3\r7\r\nDTSTAMP:20240105T070000Z\r\nSUMMARY:Buy milk\r\n");
    // Done on the last day there is: the completion written is a null time, which the reader refuses.
    QTest::newRow("done, bare-date LAST-MODIFIED")
        << oneToDo("UID:stamps-1\r\nSUMMARY:Stamp the letters\r\nLAST-MODIFIED:99991231\r\nSTATUS:COMPLETED\r\n");
    // Read as given, written back as a VALUE=DATE the reader refuses.
    QTest::newRow("month 23") << oneToDo("UID:seeds-1\r\nCREATED:20242305\r\nSUMMARY:Order seeds\r\n");
}

} // namespace UnrewritableToDos
