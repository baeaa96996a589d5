#include "gui/output/ToDoListPrinter.h"

#include "gui/output/PrintJob.h"

#include <QFontMetricsF>
#include <QPrinter>

QFont ToDoListPrinter::listFont(const QString& fontName, int size)
{
    QFont font;
    if (!fontName.isEmpty()) {
        font.setFamily(fontName);
    }
    // Negative sizes fall back as well, since QFont refuses a point size of 0 or less.
    font.setPointSize(size > 0 ? size : 12);
    return font;
}

ToDoPageLayout::Result ToDoListPrinter::print(PrintJob& job,
                                              const QList<ToDoPrintEntry>& entries,
                                              bool includeClosed,
                                              const QString& footer,
                                              const QString& fontName,
                                              int size)
{
    const QFont font = listFont(fontName, size);
    // Given the printer, the metrics come out in its resolution instead of the screen's.
    const QFontMetricsF metricsOnPage(font, &job.printer());
    ToDoPageLayout::Metrics metrics;
    metrics.textSize = font.pointSize();
    metrics.textHeight = metricsOnPage.height();
    // The lambda refers to metricsOnPage on the stack, so it may be called only while this
    // function runs.
    metrics.stringWidth = [&metricsOnPage](const QString& text) { return metricsOnPage.horizontalAdvance(text); };
    const ToDoPageLayout::Result layout
        = ToDoPageLayout::layOut(entries, includeClosed, footer, metrics, job.page(), job.range());

    QPainter& p = job.painter();
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    for (const ToDoPageLayout::Op& op : layout.ops) {
        switch (op.kind) {
        case ToDoPageLayout::Op::NewSheet:
            job.newSheet();
            break;
        case ToDoPageLayout::Op::Rect:
            p.drawRect(QRect(op.x, op.y, op.width, op.height));
            break;
        case ToDoPageLayout::Op::Line:
            p.drawLine(op.x, op.y, op.x2, op.y2);
            break;
        case ToDoPageLayout::Op::Text: {
            QFont drawn = font;
            drawn.setBold(op.bold);
            // An operation with a size of its own is drawn in regular weight, whatever its bold
            // flag says.
            if (op.textSize > 0) {
                drawn.setPointSize(op.textSize);
                drawn.setBold(false);
            }
            p.setFont(drawn);
            const QFontMetricsF m(drawn, &job.printer());
            if (op.width <= 0) {
                p.drawText(QPointF(op.x, op.y), op.text);
            } else if (op.condensed) {
                p.drawText(QPointF(op.x, op.y), m.elidedText(op.text, Qt::ElideRight, op.width));
            } else {
                // Text drawn at a point has its baseline at y, but text in a box starts at the
                // box's top, so the box begins one ascent higher: y 100 with ascent 12 gives top
                // 88.
                const QRectF box(op.x, op.y - m.ascent(), op.width, job.page().sheetHeight);
                p.drawText(box, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, op.text);
            }
            break;
        }
        }
    }
    return layout;
}
