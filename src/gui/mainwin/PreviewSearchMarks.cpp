#include "gui/mainwin/PreviewSearchMarks.h"

#include "core/mainwin/MainWindowState.h"
#include "core/notewin_base/ShownNoteState.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowControls.h"
#include "gui/text/SpellCheckEditField.h"
#include "gui/windows/ControlEventFilter.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {

using Place = SearchHitRanges::Place;
using Range = SearchHitRanges::Range;

// Tells our extra selections from any other part's (spelling, find).
constexpr int s_hitMarkProperty = QTextFormat::UserProperty + 0x5348;

const QColor s_missingRed(255, 0, 0);

QTextCharFormat hitFormat()
{
    QTextCharFormat format;
    format.setForeground(SearchHitRanges::hitColor());
    return format;
}

void setLabelColor(QLabel* label, const QColor& color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

bool isMine(const QTextEdit::ExtraSelection& selection)
{
    return selection.format.boolProperty(s_hitMarkProperty);
}

} // namespace

PreviewSearchMarks::PreviewSearchMarks(MainWindow& window, SearchSource search, QObject* parent)
    : QObject(parent)
    , m_window(window)
    , m_controls(window.controls())
    , m_search(std::move(search))
{
    connect(m_controls.theCategoryDisplay,
            &QLineEdit::textChanged,
            this,
            &PreviewSearchMarks::theCategoryDisplay_TextChange);
    connect(m_controls.theTitleDisplay, &QLineEdit::textChanged, this, &PreviewSearchMarks::theTitleDisplay_TextChange);
    window.controlEvents().on(m_controls.theNotes, ControlEventFilter::Event::MouseDown, [this](QEvent*, QPoint) {
        return theNotes_MouseDown();
    });
}

std::optional<SearchHitRanges> PreviewSearchMarks::currentSearch() const
{
    const std::optional<QString> text = m_search ? m_search() : std::nullopt;
    if (!text) {
        return std::nullopt;
    }
    return SearchHitRanges::fromFieldText(*text);
}

void PreviewSearchMarks::noteShown()
{
    // A text put in by code leaves the caret at its end, which scrolls a long
    // title's first hits out of sight: the fields show their start.
    for (QLineEdit* field : { m_controls.theCategoryDisplay, m_controls.theTitleDisplay }) {
        field->setCursorPosition(0);
    }
    theCategoryDisplay_TextChange();
    theTitleDisplay_TextChange();
    // The text is new: marks made on the note shown before mean nothing in it.
    clearTextMarks();
    TextChangedEventForSearchText();
    HilitePreviewPaneLabels();
}

void PreviewSearchMarks::paneCleared()
{
    theCategoryDisplay_TextChange();
    theTitleDisplay_TextChange();
    clearTextMarks();
    HilitePreviewPaneLabels();
}

void PreviewSearchMarks::theCategoryDisplay_TextChange()
{
    markField(m_controls.theCategoryDisplay, Place::Category);
}

void PreviewSearchMarks::theTitleDisplay_TextChange()
{
    markField(m_controls.theTitleDisplay, Place::Title);
}

void PreviewSearchMarks::markField(QLineEdit* field, Place place)
{
    const std::optional<SearchHitRanges> search = currentSearch();
    const QList<Range> ranges = search ? search->ranges(place, field->text()) : QList<Range>();
    // The layout formats of a line edit are its own overlay of the text:
    // they colour characters without touching the text, and an input-method
    // event is the public way to set them (positions count from the cursor).
    // An event without attributes removes them.
    QList<QInputMethodEvent::Attribute> attributes;
    const QTextCharFormat format = hitFormat();
    const int cursor = field->cursorPosition();
    for (const Range& range : ranges) {
        attributes.append(
            { QInputMethodEvent::TextFormat, int(range.start) - cursor, int(range.length), QVariant(format) });
    }
    QInputMethodEvent event(QString(), attributes);
    QCoreApplication::sendEvent(field, &event);
    m_fieldMarks.insert(field, ranges);
}

void PreviewSearchMarks::TextChangedEventForSearchText()
{
    const std::optional<SearchHitRanges> search = currentSearch();
    if (!search || !m_window.state().SearchStringFoundInCurrentNote) {
        return;
    }
    SpellCheckEditField* notes = m_controls.theNotes;
    setLabelColor(m_controls.NotesLabelBlack, Qt::black);
    const QList<Range> ranges = search->ranges(Place::NoteText, notes->document()->toPlainText());

    QList<QTextEdit::ExtraSelection> selections = notes->extraSelections();
    selections.erase(std::remove_if(selections.begin(), selections.end(), isMine), selections.end());
    QTextCharFormat format = hitFormat();
    format.setProperty(s_hitMarkProperty, true);
    for (const Range& range : ranges) {
        QTextEdit::ExtraSelection selection;
        selection.cursor = QTextCursor(notes->document());
        selection.cursor.setPosition(int(range.start));
        selection.cursor.setPosition(int(range.end()), QTextCursor::KeepAnchor);
        selection.format = format;
        selections.append(selection);
    }
    notes->setExtraSelections(selections);
    if (!ranges.isEmpty()) {
        setLabelColor(m_controls.NotesLabelBlack, SearchHitRanges::hitColor());
    }
    QTextCursor caret = notes->textCursor();
    caret.setPosition(0);
    notes->setTextCursor(caret);
}

void PreviewSearchMarks::clearTextMarks()
{
    SpellCheckEditField* notes = m_controls.theNotes;
    QList<QTextEdit::ExtraSelection> selections = notes->extraSelections();
    const auto mine = std::remove_if(selections.begin(), selections.end(), isMine);
    if (mine != selections.end()) {
        selections.erase(mine, selections.end());
        notes->setExtraSelections(selections);
    }
    // The label speaks of the marks in the text: with them gone it is black.
    setLabelColor(m_controls.NotesLabelBlack, Qt::black);
}

QList<Range> PreviewSearchMarks::textMarks() const
{
    QList<Range> marks;
    for (const QTextEdit::ExtraSelection& selection : m_controls.theNotes->extraSelections()) {
        if (isMine(selection) && selection.cursor.hasSelection()) {
            marks.append({ selection.cursor.selectionStart(),
                           selection.cursor.selectionEnd() - selection.cursor.selectionStart() });
        }
    }
    return marks;
}

void PreviewSearchMarks::HilitePreviewPaneLabels()
{
    QLabel* attachments = m_controls.AttLabelBlack;
    QLabel* toDos = m_controls.ToDoLabelBlack;
    const std::optional<SearchHitRanges> search = currentSearch();
    if (!search) {
        // Outside a search the red of a missing attachment stays.
        if (attachments->palette().color(QPalette::WindowText) != s_missingRed) {
            setLabelColor(attachments, Qt::black);
        }
        setLabelColor(toDos, Qt::black);
        setLabelColor(m_controls.NotesLabelBlack, Qt::black);
        return;
    }
    setLabelColor(attachments, Qt::black);
    setLabelColor(toDos, Qt::black);
    const std::optional<NoteItem>& note = m_window.shownNote()->CurrentNoteItem;
    if (!note) {
        return;
    }
    if (search->anyHit(Place::Attachments, note->AttachmentNames)) {
        setLabelColor(attachments, SearchHitRanges::hitColor());
    }
    if (!note->ToDos.isEmpty() && search->anyHit(Place::ToDos, SearchHitRanges::toDoText(note->ToDos))) {
        setLabelColor(toDos, SearchHitRanges::hitColor());
    }
}

bool PreviewSearchMarks::theNotes_MouseDown()
{
    MainWindowState& state = m_window.state();
    if (state.SearchStringFoundInCurrentNote && currentSearch()) {
        state.SearchStringFoundInCurrentNote = false;
        // The marks are only drawn over the text, so removing them shows the
        // note as it stands, edits included: nothing to read again.
        clearTextMarks();
    }
    // The text area places the caret and selects by itself.
    return false;
}
