#pragma once

#include "core/app/DialogSeam.h"

#include <QObject>

#include <functional>

class CalendarExchange;

// Says what the exchange's deletion jobs could not delete from the calendars
// (after a note or its to-dos went): they run on their own, after the command
// that started them has ended, so nothing else would tell the user.
class CalendarRemovalReport : public QObject
{
    Q_OBJECT

public:
    // dialogs: asked when a notice is shown, so a seam installed later is used.
    CalendarRemovalReport(CalendarExchange& exchange, std::function<DialogSeam&()> dialogs, QObject* parent = nullptr);

private:
    void removalFinished(const QStringList& removed, const QString& error);

    std::function<DialogSeam&()> m_dialogs;
};
