#pragma once

#include "core/output/ToDoPageLayout.h"

#include <QPainter>

class QPrinter;

// One print on a printer the printer dialog has set up: the painter works in
// 1/72 inch from the top left of the page's printable area, so the margins
// 36 and 26 and the layout's other lengths hold as they stand. The job goes
// to the printer (or its file) when the job ends.
class PrintJob
{
public:
    explicit PrintJob(QPrinter& printer, int marginLeft = 36, int marginTop = 26);
    ~PrintJob();
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    // False when the printer could not start (a file that cannot be written).
    bool isActive() const { return m_painter.isActive(); }
    QPrinter& printer() const { return m_printer; }
    QPainter& painter() { return m_painter; }
    const ToDoPageLayout::Page& page() const { return m_page; }
    // The pages the dialog chose; from 0 to 0 means all.
    ToDoPageLayout::Range range() const;
    void newSheet();

private:
    QPrinter& m_printer;
    ToDoPageLayout::Page m_page;
    QPainter m_painter;
};
