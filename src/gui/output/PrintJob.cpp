/*
 * Sets the printer to point units, derives the usable page from its printable area and keeps a
 * painter open on it for the job's lifetime.
 */
#include "gui/output/PrintJob.h"

#include <QPrinter>

PrintJob::PrintJob(QPrinter& printer, int marginLeft, int marginTop)
    : m_printer(printer)
{
    // One device unit per point: fonts sized in points and the layout's
    // lengths then agree without scaling.
    m_printer.setResolution(72);
    const QRectF area = m_printer.pageLayout().paintRect(QPageLayout::Point);
    m_page.marginLeft = marginLeft;
    m_page.marginTop = marginTop;
    // The left margin comes off both sides, the top margin once: an area of 540 x 720 with margins
    // 36 and 26 gives 468 x 694.
    m_page.width = int(area.width()) - 2 * marginLeft;
    m_page.height = int(area.height()) - marginTop;
    m_page.sheetHeight = int(area.height());
    m_painter.begin(&m_printer);
}

PrintJob::~PrintJob()
{
    if (m_painter.isActive()) {
        m_painter.end();
    }
}

ToDoPageLayout::Range PrintJob::range() const
{
    ToDoPageLayout::Range range;
    if (m_printer.printRange() == QPrinter::PageRange && m_printer.fromPage() > 0) {
        range.first = m_printer.fromPage();
        // A reversed choice shrinks to one page: from 5 to 3 becomes 5 to 5.
        range.last = std::max(m_printer.fromPage(), m_printer.toPage());
    }
    return range;
}

void PrintJob::newSheet()
{
    m_printer.newPage();
}
