/*
 * Breaks a to-do list into pages and records the drawing as a list of operations. layOut walks the
 * entries with y measured from the top of the page body, tests whether each one fits, and sends
 * text, boxes, ticks and page breaks to a Layout, which knows the page number and the requested
 * range. Pages outside the range are still measured, only not drawn, so the page divisions are the
 * same for any range. take must come last, as it moves the result out.
 */
#include "core/output/ToDoPageLayout.h"

#include <algorithm>

namespace {

constexpr double LineGap = 5;
constexpr double GroupGap = 12;
constexpr double TopOffset = 3;
constexpr double FitFactor = 2.5;

class Layout
{
public:
    Layout(const ToDoPageLayout::Metrics& m, const ToDoPageLayout::Page& p, const ToDoPageLayout::Range& r)
        : m_metrics(m)
        , m_page(p)
        , m_range(r)
    {
    }

    bool skipped() const { return m_pageNumber < m_range.first || m_pageNumber > m_range.last; }

    void footer(const QString& text)
    {
        // A skipped page's footer would fall on the current sheet at the
        // place of that sheet's own, with the same text: it is left out.
        if (skipped()) {
            return;
        }
        ToDoPageLayout::Op op;
        op.kind = ToDoPageLayout::Op::Text;
        op.x = m_page.marginLeft;
        op.y = m_page.sheetHeight - m_metrics.baseTextSize / 2;
        op.text = text;
        op.textSize = ToDoPageLayout::FooterTextSize;
        m_result.ops.append(op);
    }

    void text(int x, double baseline, const QString& text, int width, bool bold, bool condensed)
    {
        ToDoPageLayout::Op op;
        op.kind = ToDoPageLayout::Op::Text;
        op.x = x;
        op.y = int(baseline);
        op.text = text;
        op.width = width;
        op.bold = bold;
        op.condensed = condensed;
        m_result.ops.append(op);
    }

    void rect(int x, int y, int width, int height)
    {
        ToDoPageLayout::Op op;
        op.kind = ToDoPageLayout::Op::Rect;
        op.x = x;
        op.y = y;
        op.width = width;
        op.height = height;
        m_result.ops.append(op);
    }

    void line(int x1, int y1, int x2, int y2)
    {
        ToDoPageLayout::Op op;
        op.kind = ToDoPageLayout::Op::Line;
        op.x = x1;
        op.y = y1;
        op.x2 = x2;
        op.y2 = y2;
        m_result.ops.append(op);
    }

    void pageBreak()
    {
        // A new sheet is started only on leaving a printed page that is not the last of the range.
        // For pages 2 to 3, the break after 1 adds nothing, the one after 2 adds a sheet and the
        // one after 3 adds none.
        if (!skipped() && m_pageNumber != m_range.last) {
            ToDoPageLayout::Op op;
            op.kind = ToDoPageLayout::Op::NewSheet;
            m_result.ops.append(op);
            ++m_result.sheets;
        }
        ++m_pageNumber;
    }

    ToDoPageLayout::Result take()
    {
        m_result.pagesLaidOut = m_pageNumber;
        return std::move(m_result);
    }

private:
    // References, not copies: the three constructor arguments must outlive this object.
    const ToDoPageLayout::Metrics& m_metrics;
    const ToDoPageLayout::Page& m_page;
    const ToDoPageLayout::Range& m_range;
    int m_pageNumber = 1;
    ToDoPageLayout::Result m_result;
};

} // namespace

ToDoPageLayout::Result ToDoPageLayout::layOut(const QList<ToDoPrintEntry>& entries,
                                              bool includeClosed,
                                              const QString& footer,
                                              const Metrics& metrics,
                                              const Page& page)
{
    return layOut(entries, includeClosed, footer, metrics, page, Range());
}

const QString& ToDoPageLayout::continuedSuffix()
{
    static const QString suffix = QStringLiteral(" (continued)");
    return suffix;
}

ToDoPageLayout::Result ToDoPageLayout::layOut(const QList<ToDoPrintEntry>& entries,
                                              bool includeClosed,
                                              const QString& footer,
                                              const Metrics& metrics,
                                              const Page& page,
                                              const Range& range)
{
    Layout out(metrics, page, range);
    const double th = metrics.textHeight;
    const int s = metrics.textSize;
    const int width = std::max(1, page.width);
    double y = 0;
    QString previousGroup;
    QString suffix;
    bool headingDue = false;
    bool newPage = false;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const ToDoPrintEntry& entry = entries.at(i);
        if (!includeClosed && entry.done) {
            continue;
        }
        const bool topOfPage = i == 0 || newPage;
        y = topOfPage ? 0 : y + th + LineGap;
        const QString groupText = entry.groupText();
        if (topOfPage) {
            previousGroup = groupText;
            headingDue = true;
        } else if (groupText != previousGroup) {
            y += GroupGap;
            previousGroup = groupText;
            headingDue = true;
        }
        const int wraps = int(metrics.stringWidth ? metrics.stringWidth(entry.line) : 0) / width;
        // With a text height of 12 and no wrap, an entry at y 634 needs 679 and fits a page height
        // of 680; at 635 it needs 680 and does not.
        const bool fits = y + TopOffset + (wraps + 1) * th + FitFactor * th < page.height;
        // An entry taller than a page on its own goes at the top of a fresh
        // page without the test, so the list always ends.
        if (!fits && !newPage) {
            out.footer(footer);
            out.pageBreak();
            // The heading repeated on the next page is marked only when the group was already
            // running; an entry that opens a group gets a plain heading.
            if (i > 0 && groupText.compare(entries.at(i - 1).groupText(), Qt::CaseInsensitive) == 0) {
                suffix = continuedSuffix();
            }
            newPage = true;
            // Stepping back makes the loop take the same entry again, now with newPage set, which
            // resets y and the group and skips the fit test.
            --i;
            continue;
        }
        const bool skip = out.skipped();
        if (headingDue) {
            if (!skip) {
                QString heading = entry.group;
                if (!entry.subGroup.isEmpty()) {
                    heading += QStringLiteral(" / ") + entry.subGroup;
                }
                out.text(
                    page.marginLeft, y + GroupGap + TopOffset + page.marginTop, heading + suffix, width, true, true);
            }
            y += th + LineGap;
            headingDue = false;
        }
        const double baseline = y + GroupGap + TopOffset + page.marginTop;
        // The box stands on the text's baseline and is as high as the text size.
        const int top = int(baseline - s);
        if (!skip) {
            out.rect(page.marginLeft, top, s, s);
            if (entry.done) {
                // The tick keeps inside its box, clear of the outline, at any size.
                const int inset = std::max(1, s / 5);
                const int left = page.marginLeft + inset;
                const int right = page.marginLeft + s - inset;
                const int bottom = top + s - inset;
                const int corner = page.marginLeft + (s * 2) / 5;
                // For a text size of 10 the tick runs from 2,5 to 4,8 and up to 8,2, measured from
                // the box's top left corner.
                out.line(left, top + s / 2, corner, bottom);
                out.line(corner, bottom, right, top + inset);
            }
            out.text(page.marginLeft + s + 5, baseline, entry.line, width, false, false);
        }
        // Only the extra lines are added here; the first line's height is added when the next
        // entry computes its y.
        y += wraps * (th + LineGap);
        suffix.clear();
        newPage = false;
    }
    // Closes the last page without a break, so no blank sheet follows it.
    out.footer(footer);
    return out.take();
}
