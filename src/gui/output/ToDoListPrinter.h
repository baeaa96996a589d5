#pragma once

#include "core/output/ToDoPageLayout.h"

#include <QFont>

class PrintJob;

// Draws a to-do list on a print job: lays it out with the font's measures
// on the printer and replays the layout's operations.
class ToDoListPrinter
{
public:
    // fontName empty or size 0: the printer's default font or 12 points.
    static ToDoPageLayout::Result print(PrintJob& job,
                                        const QList<ToDoPrintEntry>& entries,
                                        bool includeClosed,
                                        const QString& footer,
                                        const QString& fontName,
                                        int size);

    static QFont listFont(const QString& fontName, int size);
};
