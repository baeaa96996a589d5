/*
 * Runs a search in a text edit, one match per call of find. The start position m_startLoc carries
 * the search from one find to the next, while the grey background and read-only state last until
 * end is called. A find field, once attached, drives both methods through its signals.
 */
#include "gui/notewin/FindInNote.h"

#include "core/notewin/InNoteSearch.h"
#include "gui/ui/controls/SearchFieldContainer.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>

QColor FindInNote::searchColor()
{
    return QColor(222, 222, 222);
}

// The text edit is kept by reference and must outlive this object.
FindInNote::FindInNote(QTextEdit& notes, QObject* parent)
    : QObject(parent)
    , m_notes(notes)
    , m_beep([] { QApplication::beep(); })
{
}

// The function must be callable, since find calls it at a miss without checking.
void FindInNote::setBeeper(std::function<void()> beeper)
{
    m_beep = std::move(beeper);
}

// Clearing the field may reach end by both signals; a second call does no harm.
void FindInNote::attach(SearchFieldContainer& field)
{
    m_field = &field;
    connect(&field, &SearchFieldContainer::SearchFieldHitReturn, this, &FindInNote::find);
    connect(&field, &SearchFieldContainer::SearchFieldCleared, this, &FindInNote::end);
    connect(&field, &SearchFieldContainer::SearchFieldTextChanged, this, [this](const QString& text) {
        if (text.isEmpty()) {
            end();
        }
    });
}

void FindInNote::setSearchLook(bool searching)
{
    QPalette palette = m_notes.palette();
    palette.setColor(QPalette::Base, searching ? searchColor() : QColor(Qt::white));
    m_notes.setPalette(palette);
    m_notes.viewport()->update();
}

void FindInNote::find(const QString& text)
{
    setSearchLook(true);
    // Zero means a first find or one after a miss; both start at character 1. Positions are
    // counted from 1 here but from 0 in the cursor.
    if (m_startLoc == 0) {
        m_startLoc = 1;
        m_searching = true;
        m_notes.setReadOnly(true);
    }
    // The document's plain text has one position per UTF-16 unit, as its cursors do.
    const InNoteSearch::Step step = InNoteSearch::next(m_notes.document()->toPlainText(), text, m_startLoc);
    if (!step.found) {
        m_beep();
        // The text stays grey and read-only after a miss; just the position is reset, and end is
        // still needed to resume editing.
        m_startLoc = 0;
        return;
    }
    // Two lines above the match go on top, which puts the match on the third visible line.
    scrollToLineAbove(step.matchStart, 2);
    m_notes.setFocus();
    QTextCursor cursor(m_notes.document());
    cursor.setPosition(step.matchStart);
    // Keeping the anchor at the match's start makes the move a selection.
    cursor.setPosition(step.matchStart + step.matchLength, QTextCursor::KeepAnchor);
    // Selecting without scrolling keeps the line chosen above on top.
    const int top = m_notes.verticalScrollBar()->value();
    m_notes.setTextCursor(cursor);
    m_notes.verticalScrollBar()->setValue(top);
    m_startLoc = step.nextStartLoc;
}

// Can be called with no search running: the look is set to white and a selection is still
// collapsed.
void FindInNote::end()
{
    m_startLoc = 0;
    m_searching = false;
    QTextCursor cursor = m_notes.textCursor();
    cursor.setPosition(cursor.selectionStart());
    m_notes.setTextCursor(cursor);
    setSearchLook(false);
    m_notes.setReadOnly(false);
}

void FindInNote::scrollToLineAbove(int position, int linesAbove)
{
    QTextDocument* document = m_notes.document();
    QTextBlock block = document->findBlock(position);
    if (!block.isValid() || !block.layout()) {
        return;
    }
    // The line holding position, then back line by line across blocks.
    QTextLayout* layout = block.layout();
    // The layout counts positions from its own block's start, so the block's position is taken
    // off.
    int line = layout->lineForTextPosition(position - block.position()).lineNumber();
    for (int step = 0; step < linesAbove; ++step) {
        if (line > 0) {
            --line;
            continue;
        }
        const QTextBlock previous = block.previous();
        if (!previous.isValid() || !previous.layout()) {
            // Near the start there are fewer lines above, and the first one is used.
            break;
        }
        block = previous;
        line = qMax(block.layout()->lineCount() - 1, 0);
    }
    const QRectF blockRect = document->documentLayout()->blockBoundingRect(block);
    const QTextLine textLine = block.layout()->lineAt(line);
    // A line's y counts from the top of its block, so the block's own top is added.
    const qreal top = blockRect.top() + (textLine.isValid() ? textLine.y() : 0);
    // The first line shows with the document's margin above it, at the very top.
    const bool firstLine = !block.previous().isValid() && line == 0;
    // The scroll bar holds the value within its range, so a match near the end can stand lower
    // than the third line.
    m_notes.verticalScrollBar()->setValue(firstLine ? 0 : qRound(top));
}
