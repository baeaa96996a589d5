#include "core/preview/PreviewSectionLayout.h"

#include <algorithm>

namespace {

const QString s_initialize = QStringLiteral("Initialize");
const QString s_attDisclosure = QStringLiteral("AttDisclosure");
const QString s_notesDisclosure = QStringLiteral("NotesDisclosure");
const QString s_toDoDisclosure = QStringLiteral("ToDoDisclosure");
const QString s_knobAttNotes = QStringLiteral("KnobCanvasAttNotes");
const QString s_knobNotesToDo = QStringLiteral("KnobCanvasNotesToDo");
const QString s_knobToDoElements = QStringLiteral("KnobCanvasToDoElements");

// Offsets of the controls on their section canvases.
constexpr int s_triangleLeft = 3;
constexpr int s_labelLeft = 17;
constexpr int s_labelWidth = 100;
constexpr int s_toDoLabelDrop = -1;
constexpr int s_toDoRowTop = 19; // SortPopup and ToDoView
constexpr int s_sortPopupWidth = 154;
constexpr int s_toDoViewLeft = 169;
constexpr int s_toDoViewWidth = 125;
constexpr int s_toDoListTop = 51;
constexpr int s_sortPopupGap = s_toDoViewLeft - s_triangleLeft - s_sortPopupWidth;
constexpr int s_minSortPopupWidth = 90;

// Knob limits.
constexpr int s_minAttachmentsStep = 40; // a proposed border must lie further below AttCanvas's Top
constexpr int s_minNotesRoom = 100; // below the Notes triangle while Notes is open
constexpr int s_minToDosHeight = 200; // To-Dos height that lets Attachments grow over folded Notes
constexpr int s_foldedToDosGap = 4; // below the folded To-Dos header, above the bottom bar
constexpr int s_minNotesHeight = 10; // an upward Notes/To-Dos step needs more
constexpr int s_minToDoDetailsRoom = 50; // between the to-do knob and the bottom bar
constexpr int s_initialGap = 1; // between a section and a knob on the first layout
constexpr int s_toDoKnobStart = 133; // the to-do knob's place in an opened section of room enough
constexpr int s_toDoDetailsRoom = 83; // the details field's height there
constexpr int s_minToDoListHeight = 30; // two rows of the list, when the section has little room

int atLeastZero(int value)
{
    return std::max(0, value);
}

// A section's header row at the given top: its triangle, then its label.
QRect disclosureAt(int top)
{
    return QRect(s_triangleLeft, top, PreviewSectionLayout::TriangleSize, PreviewSectionLayout::TriangleSize);
}

QRect labelAt(int top)
{
    return QRect(s_labelLeft, top, s_labelWidth, PreviewSectionLayout::HeaderHeight);
}

// What a section of that top and height shows under its header row, across the pane.
QRect underHeader(int top, int height, int width)
{
    const int header = PreviewSectionLayout::HeaderHeight;
    return QRect(0, top + header, width, atLeastZero(height - header));
}

} // namespace

void PreviewSectionLayout::HandlePreviewPaneControls(
    const QString& name, bool flag, int position, const Sections& sections, const Frame& frame)
{
    m_width = frame.columnWidth;
    m_toDoViewWidth = std::max(s_toDoViewWidth, frame.toDoViewWidth);
    if (name == s_initialize) {
        initialize(sections, frame);
    } else if (name == s_knobAttNotes) {
        attNotesKnobStep(position, sections, frame);
    } else if (name == s_knobNotesToDo) {
        notesToDoKnobStep(position, sections, frame);
    } else if (name == s_knobToDoElements) {
        // The knob's own drag handler has bounded the pointer already.
        m_toDoKnobOffset = position - m_todoTop;
    }
    commonPass(name, flag, sections, frame);
}

void PreviewSectionLayout::initialize(const Sections& sections, const Frame& frame)
{
    m_attTop = frame.statusLabelBottom + 5;
    m_knobAttHeight = KnobHeight;
    m_knobAttTop = m_attTop + m_attHeight + s_initialGap;
    m_knobAttVisible = sections.attachments;
    m_todoHeight = TriangleSize + s_initialGap;
    m_todoTop = frame.bottomBarTop - m_todoHeight;
    m_knobNotesHeight = KnobHeight;
    m_knobNotesTop = m_todoTop - (KnobHeight + s_initialGap);
    m_knobNotesVisible = sections.toDos;
    m_notesTop = m_knobAttTop + KnobHeight + s_initialGap;
    m_notesHeight = atLeastZero(m_knobNotesTop - (m_notesTop + s_initialGap));
}

void PreviewSectionLayout::attNotesKnobStep(int position, const Sections& sections, const Frame& frame)
{
    const int remembered = m_attNotesDivLoc;
    const bool upward = position < remembered;
    const bool attachmentsAllow = position > m_attTop + s_minAttachmentsStep;
    // Measured on the layout before the move.
    bool lowerAllows = false;
    if (sections.notes) {
        lowerAllows = m_notesTop + TriangleSize + s_minNotesRoom <= m_todoTop || upward;
    } else {
        lowerAllows = (sections.toDos && m_todoHeight >= s_minToDosHeight) || upward
            || (!sections.toDos && m_todoTop + TriangleSize + s_foldedToDosGap < frame.bottomBarTop);
    }
    if (attachmentsAllow && lowerAllows) {
        m_attNotesDivLoc = position;
    }
}

void PreviewSectionLayout::notesToDoKnobStep(int position, const Sections& sections, const Frame& frame)
{
    const int remembered = m_notesToDoDivLoc;
    const bool upperAllows = (sections.notes && m_notesHeight > s_minNotesHeight) || position > remembered;
    const bool lowerAllows
        = (sections.toDos && m_todoTop + m_toDoKnobOffset <= frame.bottomBarTop - s_minToDoDetailsRoom)
        || position < remembered;
    if (upperAllows && lowerAllows) {
        m_notesToDoDivLoc = position;
    }
}

void PreviewSectionLayout::commonPass(const QString& name, bool flag, const Sections& sections, const Frame& frame)
{
    // 1. The Attachments/Notes knob.
    if (!sections.attachments) {
        m_knobAttVisible = false;
        m_knobAttTop = m_attTop + TriangleSize;
    } else {
        const bool toDosJustOpened = name == s_toDoDisclosure && flag;
        if (m_attNotesDivLoc == 0 || (toDosJustOpened && m_todoTop - m_attNotesDivLoc < FirstAttachmentsHeight)) {
            m_attNotesDivLoc = m_attTop + FirstAttachmentsHeight;
        }
        if (frame.autoFitAttachments) {
            // The header, one row per attachment and one empty row.
            m_attNotesDivLoc = m_attTop + TriangleSize + frame.attRowHeight * (frame.attRowCount + 1);
        }
        m_knobAttTop = m_attNotesDivLoc;
        m_knobAttVisible = true;
    }

    // 2. The Notes/To-Dos knob.
    if (!sections.notes) {
        m_knobNotesVisible = false;
        m_notesTop = m_knobAttTop + m_knobAttHeight;
        m_knobNotesTop = m_notesTop + TriangleSize;
    } else if (!sections.toDos) {
        // The folded To-Dos header lies on the bottom bar.
        m_knobNotesVisible = false;
        m_knobNotesTop = frame.bottomBarTop - (m_knobNotesHeight + TriangleSize);
    } else if (name == s_toDoDisclosure) {
        // Halves, unless that leaves To-Dos too short for its list and
        // details (a small window): then Notes gives up what it can spare.
        const int wanted = s_toDoKnobStart + KnobHeight + s_toDoDetailsRoom;
        const int half = m_notesTop + m_notesHeight / 2;
        const int highest = m_notesTop + HeaderHeight + s_minNotesRoom;
        m_knobNotesTop = std::max(std::min(half, frame.bottomBarTop - m_knobNotesHeight - wanted), highest);
        m_knobNotesTop = std::min(m_knobNotesTop, half);
        m_notesToDoDivLoc = m_knobNotesTop;
        m_knobNotesVisible = true;
    } else if (name == s_notesDisclosure) {
        m_knobNotesTop = m_todoTop + m_todoHeight / 2;
        m_notesToDoDivLoc = m_knobNotesTop;
        m_knobNotesVisible = true;
    } else if (name == s_knobNotesToDo) {
        m_knobNotesTop = m_notesToDoDivLoc;
        m_knobNotesVisible = true;
    }

    // 3. Stack the sections.
    m_attHeight = atLeastZero(m_knobAttTop - m_attTop);
    m_notesTop = m_knobAttTop + m_knobAttHeight;
    m_notesHeight = atLeastZero(m_knobNotesTop - m_notesTop);
    m_todoTop = m_knobNotesTop + m_knobNotesHeight;
    if (sections.toDos) {
        m_todoHeight = atLeastZero(frame.bottomBarTop - m_todoTop);
        if (name == s_toDoDisclosure && flag) {
            // Opened in a short section, the list gives up rows so that the
            // details of the chosen to-do show whole above the bottom bar.
            m_toDoKnobOffset = std::max(std::min(s_toDoKnobStart, m_todoHeight - KnobHeight - s_toDoDetailsRoom),
                                        s_toDoListTop + s_minToDoListHeight);
        }
        m_toDoListHeight = atLeastZero(m_toDoKnobOffset - s_toDoListTop);
        m_toDoDisplayOffset = m_toDoKnobOffset + KnobHeight;
        m_toDoDisplayHeight = atLeastZero(m_todoHeight - m_toDoDisplayOffset);
    } else {
        m_todoHeight = TriangleSize;
    }

    // 4. Visibility follows the triangles.
    m_sections = sections;
}

QRect PreviewSectionLayout::AttCanvas() const
{
    return QRect(0, m_attTop, m_width, m_attHeight);
}

QRect PreviewSectionLayout::NotesCanvas() const
{
    return QRect(0, m_notesTop, m_width, m_notesHeight);
}

QRect PreviewSectionLayout::TodoCanvas() const
{
    return QRect(0, m_todoTop, m_width, m_todoHeight);
}

QRect PreviewSectionLayout::KnobCanvasAttNotes() const
{
    return QRect(0, m_knobAttTop, m_width, m_knobAttHeight);
}

QRect PreviewSectionLayout::KnobCanvasNotesToDo() const
{
    return QRect(0, m_knobNotesTop, m_width, m_knobNotesHeight);
}

QRect PreviewSectionLayout::KnobCanvasToDoElements() const
{
    return QRect(0, m_todoTop + m_toDoKnobOffset, m_width, KnobHeight);
}

QRect PreviewSectionLayout::AttDisclosure() const
{
    return disclosureAt(m_attTop);
}

QRect PreviewSectionLayout::AttLabelBlack() const
{
    return labelAt(m_attTop);
}

QRect PreviewSectionLayout::AttListBox() const
{
    return underHeader(m_attTop, m_attHeight, m_width);
}

QRect PreviewSectionLayout::NotesDisclosure() const
{
    return disclosureAt(m_notesTop);
}

QRect PreviewSectionLayout::NotesLabelBlack() const
{
    return labelAt(m_notesTop);
}

QRect PreviewSectionLayout::theNotes() const
{
    return underHeader(m_notesTop, m_notesHeight, m_width);
}

QRect PreviewSectionLayout::ToDoDisclosure() const
{
    return disclosureAt(m_todoTop);
}

QRect PreviewSectionLayout::ToDoLabelBlack() const
{
    return labelAt(m_todoTop + s_toDoLabelDrop);
}

int PreviewSectionLayout::toDoViewLeft() const
{
    const int fitting = std::min(s_toDoViewLeft, m_width - m_toDoViewWidth);
    return std::max(s_triangleLeft + s_minSortPopupWidth + s_sortPopupGap, fitting);
}

QRect PreviewSectionLayout::SortPopup() const
{
    const int width = std::min(s_sortPopupWidth, toDoViewLeft() - s_sortPopupGap - s_triangleLeft);
    return QRect(s_triangleLeft, m_todoTop + s_toDoRowTop, width, HeaderHeight);
}

QRect PreviewSectionLayout::ToDoView() const
{
    return QRect(toDoViewLeft(), m_todoTop + s_toDoRowTop, m_toDoViewWidth, HeaderHeight);
}

QRect PreviewSectionLayout::ToDoListBox() const
{
    return QRect(0, m_todoTop + s_toDoListTop, m_width, m_toDoListHeight);
}

QRect PreviewSectionLayout::ToDoDisplayField() const
{
    return QRect(0, m_todoTop + m_toDoDisplayOffset, m_width, m_toDoDisplayHeight);
}
