/*
 * Extends a rich-text editor with redirected pastes, its own Tab and Return handling and an
 * asynchronous search for misspelt words. FindNextMisspelling() records what should follow, and
 * askForNext() sends the text with a revision. A fitting answer selects the word, scrolls to it
 * and may update the spelling window; if the field has changed, the question is put again. Gaining
 * the focus makes the field the spelling target, and its destruction withdraws it. SpellingSupport
 * may be absent, so its instance is tested before use.
 */
#include "gui/text/SpellCheckEditField.h"

#include "gui/text/SpellingDialog.h"
#include "gui/text/SpellingSupport.h"
#include "platform/spelling/SpellService.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

SpellCheckEditField::SpellCheckEditField(QWidget* parent)
    : QTextEdit(parent)
{
    setAcceptRichText(true);
    setTabChangesFocus(false);
    // Formatting changes raise this signal too, so restyling alone also makes a pending answer
    // outdated.
    connect(document(), &QTextDocument::contentsChanged, this, [this] { ++m_revision; });
}

SpellCheckEditField::~SpellCheckEditField()
{
    if (SpellingSupport* spelling = SpellingSupport::instance()) {
        spelling->clearTarget(this);
    }
}

void SpellCheckEditField::insertFromMimeData(const QMimeData* source)
{
    if (pasteAction) {
        pasteAction(source);
    } else {
        QTextEdit::insertFromMimeData(source);
    }
}

bool SpellCheckEditField::movesFocus(const QKeyEvent& key, bool* forward)
{
    // Tab types a tab, as in an editor; with Ctrl it leaves the text, as it
    // does in every desktop text area.
    const bool tab = key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab;
    if (!tab || !(key.modifiers() & Qt::ControlModifier)) {
        return false;
    }
    // Ctrl+Tab gives true. Ctrl+Shift+Tab gives false, whether it arrives as Backtab or as Tab
    // with Shift.
    if (forward) {
        *forward = key.key() == Qt::Key_Tab && !(key.modifiers() & Qt::ShiftModifier);
    }
    return true;
}

bool SpellCheckEditField::event(QEvent* event)
{
    // Accepting the ShortcutOverride keeps a shortcut on the same keys from taking them, so the
    // KeyPress still arrives here. The focus moves on the KeyPress alone, or one stroke would move
    // it twice.
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        bool forward = true;
        if (movesFocus(*static_cast<QKeyEvent*>(event), &forward)) {
            event->accept();
            if (event->type() == QEvent::KeyPress) {
                // Past the text editor's own refusal to move on while editable.
                QAbstractScrollArea::focusNextPrevChild(forward);
            }
            return true;
        }
    }
    return QTextEdit::event(event);
}

void SpellCheckEditField::keyPressEvent(QKeyEvent* event)
{
    // Return starts the next line in the format typed so far. The editor's
    // own Return gives a line begun on an empty one the document's default
    // font instead ("Sans Serif 12" under a "Helvetica" note); Shift+Return's
    // line break keeps the format by itself.
    const bool newLine = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && !event->modifiers().testFlag(Qt::ShiftModifier);
    if (newLine && !isReadOnly()) {
        // Taken before the selection is removed, so the new line gets the format in force when
        // Return was pressed.
        const QTextCharFormat format = currentCharFormat();
        QTextCursor cursor = textCursor();
        // Replacing a selection by a line break stays one undo step.
        cursor.beginEditBlock();
        cursor.removeSelectedText();
        cursor.insertBlock(cursor.blockFormat(), format);
        cursor.endEditBlock();
        setTextCursor(cursor);
        ensureCursorVisible();
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void SpellCheckEditField::focusInEvent(QFocusEvent* event)
{
    if (SpellingSupport* spelling = SpellingSupport::instance()) {
        spelling->setTarget(this);
    }
    QTextEdit::focusInEvent(event);
}

bool SpellCheckEditField::_SpellingCheckSpelling_Action()
{
    FindNextMisspelling();
    return true;
}

bool SpellCheckEditField::_SpellingSpelling_Action()
{
    SpellingSpelling();
    return true;
}

void SpellCheckEditField::SpellingSpelling()
{
    FindNextMisspelling(AfterSearch::UpdateAndShowPanel);
}

// A call during a running search replaces it: m_after is overwritten, and the new serial number
// makes the older answer drop out.
void SpellCheckEditField::FindNextMisspelling(AfterSearch then)
{
    if (!SpellingSupport::instance()) {
        return;
    }
    m_after = then;
    m_searching = true;
    askForNext();
}

// Runs for a new search and again from its own answer handler when the field has changed. It
// leaves m_after alone, so a repeated question keeps its follow-up.
void SpellCheckEditField::askForNext()
{
    SpellingSupport* spelling = SpellingSupport::instance();
    if (!spelling) {
        return;
    }
    const QTextCursor asked = textCursor();
    SpellRequest request;
    request.text = document()->toPlainText();
    // Starting at the selection's end steps past the word found last; without a selection this is
    // the cursor position.
    request.start = asked.selectionEnd();
    request.ignored = QSet<QString>(m_ignored.cbegin(), m_ignored.cend());
    request.revision = m_revision;
    const quint64 serial = ++m_searchSerial;
    // Both ends are kept, so even the same selection made in the other direction counts as moved.
    const int anchor = asked.anchor();
    const int position = asked.position();
    spelling->service().findNext(request, this, [this, serial, anchor, position](const SpellAnswer& answer) {
        if (serial != m_searchSerial || !m_searching) {
            return; // a newer search took over
        }
        const QTextCursor now = textCursor();
        if (answer.revision != m_revision || now.anchor() != anchor || now.position() != position) {
            // m_searching stays true here, because the search goes on with a fresh copy of the
            // text and a new serial number.
            askForNext(); // the text or the selection moved on meanwhile
            return;
        }
        m_searching = false;
        if (!answer.error.isEmpty()) {
            if (SpellingSupport* spelling = SpellingSupport::instance()) {
                spelling->showMessage(answer.error);
            }
            m_after = AfterSearch::Nothing;
            Q_EMIT searchFinished(false);
            return;
        }
        // A negative start means that nothing was found. The selection then stays, and the panel,
        // if asked for, shows whatever is selected.
        const bool found = answer.found.start >= 0;
        if (found) {
            QTextCursor select = textCursor();
            select.setPosition(answer.found.start);
            // A start of 10 and a length of 4 select 10 to 14, so the next search begins at 14.
            select.setPosition(answer.found.start + answer.found.length, QTextCursor::KeepAnchor);
            setTextCursor(select);
            scrollLineToTop(answer.found.start);
        }
        // Reset before the signal goes out, so a search started from a searchFinished slot keeps
        // its own follow-up.
        const AfterSearch after = m_after;
        m_after = AfterSearch::Nothing;
        if (after != AfterSearch::Nothing) {
            UpdatePanel(textCursor().selectedText());
        }
        if (after == AfterSearch::UpdateAndShowPanel) {
            ShowPanel();
        }
        Q_EMIT searchFinished(found);
    });
}

void SpellCheckEditField::scrollLineToTop(int position)
{
    const QTextBlock block = document()->findBlock(position);
    if (!block.isValid()) {
        return;
    }
    // Lays the text out as far as the scroll bar needs to know its range.
    document()->documentLayout()->documentSize();
    qreal top = document()->documentLayout()->blockBoundingRect(block).top();
    if (const QTextLayout* layout = block.layout()) {
        // The layout counts from the start of its block, hence the subtraction. In a long
        // paragraph this finds the wrapped line that holds the word, not just the paragraph's top.
        const QTextLine line = layout->lineForTextPosition(position - block.position());
        if (line.isValid()) {
            top += line.y();
        }
    }
    // A block top of 200 and a line at 32 give 232. The scroll bar limits the value to its range,
    // so a word near the end may stay below the top.
    verticalScrollBar()->setValue(qRound(top));
}

void SpellCheckEditField::ShowPanel()
{
    if (SpellingSupport* spelling = SpellingSupport::instance()) {
        // The target is set before the window appears, so that its buttons act on this field.
        spelling->dialog().setTarget(this);
        spelling->dialog().showPanel();
    }
}

void SpellCheckEditField::UpdatePanel(const QString& word)
{
    if (SpellingSupport* spelling = SpellingSupport::instance()) {
        spelling->dialog().UpdatePanel(word);
    }
}

void SpellCheckEditField::Ignore(const QString& word)
{
    // An empty selection adds nothing, and a word is listed once; the comparison heeds letter
    // case.
    if (!word.isEmpty() && !m_ignored.contains(word)) {
        m_ignored.append(word);
    }
}
