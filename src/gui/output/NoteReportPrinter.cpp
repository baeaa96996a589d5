/*
 * Lays the report text out in a QTextDocument and paints its pages onto the job's sheets.
 * compose() prepares a document, and one Pages object paints it and keeps the page count across
 * every document of a print. The numbers of the chosen range therefore count through the whole
 * print, not per note.
 */
#include "gui/output/NoteReportPrinter.h"

#include "core/text/StyleRunString.h"
#include "gui/output/PrintJob.h"

#include <QAbstractTextDocumentLayout>
#include <QPrinter>
#include <QTextDocument>

namespace {

class Pages
{
public:
    explicit Pages(PrintJob& job)
        : m_job(job)
        , m_range(job.range())
    {
    }

    bool rangeDone() const { return m_pageNumber > m_range.last; }

    // Draws the document's pages that fall in the range; false once the range is done.
    bool draw(QTextDocument& document)
    {
        const ToDoPageLayout::Page& page = m_job.page();
        const qreal height = page.height;
        for (int p = 0; p < document.pageCount(); ++p) {
            if (rangeDone()) {
                return false;
            }
            // Pages before the range are counted but not painted: with first = 3, pages 1 and 2
            // just advance m_pageNumber.
            if (m_pageNumber >= m_range.first) {
                // The printer already starts on a fresh sheet, so asking for one before the first
                // painted page would leave a blank sheet in front.
                if (m_sheets > 0) {
                    m_job.newSheet();
                }
                QPainter& painter = m_job.painter();
                painter.save();
                // Page p starts at p * height in the document. With height 700, marginTop 26 and p
                // = 2 the shift is -1374, which brings document position 1400 to 26 on the sheet.
                painter.translate(page.marginLeft, page.marginTop - p * height);
                document.drawContents(&painter, QRectF(0, p * height, page.width, height));
                painter.restore();
                ++m_sheets;
            }
            ++m_pageNumber;
        }
        // Also false right after the range's last page, so print() composes no further note.
        return !rangeDone();
    }

    int sheets() const { return m_sheets; }

private:
    PrintJob& m_job;
    ToDoPageLayout::Range m_range;
    int m_pageNumber = 1;
    int m_sheets = 0;
};

void compose(QTextDocument& document,
             PrintJob& job,
             const PrintReport::Report& report,
             const PrintReport::Options& options)
{
    // The layout measures fonts with the printer's metrics, so line breaks fit what is painted.
    document.documentLayout()->setPaintDevice(&job.printer());
    // Qt's default document margin would add to the job's own margins.
    document.setDocumentMargin(0);
    QFont font;
    if (!options.font.isEmpty()) {
        font.setFamily(options.font);
    }
    font.setPointSize(options.size > 0 ? options.size : 12);
    document.setDefaultFont(font);
    StyleRunString::SetStyleString(document, report.text, report.styleRuns);
    // The page height is what splits the text into the pages that pageCount() reports.
    document.setPageSize(QSizeF(job.page().width, job.page().height));
}

} // namespace

NoteReportPrinter::Outcome NoteReportPrinter::print(PrintJob& job,
                                                    const QList<NoteItem>& notes,
                                                    bool breakForMulti,
                                                    const PrintReport::Options& options)
{
    Outcome outcome;
    Pages pages(job);
    if (breakForMulti) {
        for (const NoteItem& note : notes) {
            if (pages.rangeDone()) {
                break;
            }
            QTextDocument document;
            compose(document, job, PrintReport::BuildPrintFieldNew({ note }, options), options);
            ++outcome.notesComposed;
            if (!pages.draw(document)) {
                break;
            }
        }
    } else if (!notes.isEmpty()) {
        QTextDocument document;
        compose(document, job, PrintReport::BuildPrintFieldNew(notes, options), options);
        outcome.notesComposed = int(notes.size());
        pages.draw(document);
    }
    outcome.sheets = pages.sheets();
    return outcome;
}
