#pragma once

#include <QRect>
#include <QString>

// The stacked Attachments, Notes and To-Dos sections of the preview pane and
// the knobs between them, as window-coordinate rectangles. One object per
// main window: it keeps the two remembered borders (the Attachments/Notes
// knob while Attachments is open, and the last accepted Notes/To-Dos knob)
// and the geometry of the last call, which the next call starts from.
//
// HandlePreviewPaneControls is the only operation; the widget calls it with
// the name of the control that caused the layout and then applies the
// rectangles and visibility. Heights below zero are held at zero.
class PreviewSectionLayout
{
public:
    static constexpr int KnobHeight = 8;
    static constexpr int TriangleSize = 18; // a folded section is this tall
    static constexpr int HeaderHeight = 20; // triangle row above a section's list or text
    static constexpr int FirstAttachmentsHeight = 100;

    // What the layout reads of the window besides its own controls.
    struct Frame
    {
        int statusLabelBottom = 0; // StaticText3's Top + Height
        int bottomBarTop = 0; // BottomBar's Top
        int columnWidth = 0; // LeftThumbCanvas's Left
        int attRowHeight = 0; // AttListBox's row height
        int attRowCount = 0; // AttListBox's rows
        bool autoFitAttachments = false; // DefaultsAutoAttachmentField
        int toDoViewWidth = 0; // what the "Show Open Only" box needs for its caption; at least 125 is kept
    };

    // The Values of the three triangles: true is open.
    struct Sections
    {
        bool attachments = false;
        bool notes = true;
        bool toDos = false;
    };

    // name: "Initialize", a triangle's or a knob's control name, or anything
    // else (the general relayout) for the common pass alone. flag is read
    // with "ToDoDisclosure" only, position (a proposed knob Top) with the
    // knob names only.
    void HandlePreviewPaneControls(
        const QString& name, bool flag, int position, const Sections& sections, const Frame& frame);

    int att_notes_div_loc() const { return m_attNotesDivLoc; }
    int notes_todo_div_loc() const { return m_notesToDoDivLoc; }

    // Section canvases and knobs.
    QRect AttCanvas() const;
    QRect NotesCanvas() const;
    QRect TodoCanvas() const;
    QRect KnobCanvasAttNotes() const;
    QRect KnobCanvasNotesToDo() const;
    QRect KnobCanvasToDoElements() const;
    bool isKnobCanvasAttNotesVisible() const { return m_knobAttVisible; }
    bool isKnobCanvasNotesToDoVisible() const { return m_knobNotesVisible; }

    // Controls on the canvases, placed by their offsets and locks.
    QRect AttDisclosure() const;
    QRect AttLabelBlack() const;
    QRect AttListBox() const;
    QRect NotesDisclosure() const;
    QRect NotesLabelBlack() const;
    QRect theNotes() const;
    QRect ToDoDisclosure() const;
    QRect ToDoLabelBlack() const;
    QRect SortPopup() const;
    QRect ToDoView() const;
    QRect ToDoListBox() const;
    QRect ToDoDisplayField() const;

    // Visibility that follows the triangles: AttListBox, theNotes, and the
    // To-Dos controls (SortPopup, ToDoView, KnobCanvasToDoElements,
    // ToDoListBox, ToDoDisplayField).
    bool isAttListVisible() const { return m_sections.attachments; }
    bool isNotesTextVisible() const { return m_sections.notes; }
    bool areToDoControlsVisible() const { return m_sections.toDos; }

private:
    void initialize(const Sections& sections, const Frame& frame);
    void attNotesKnobStep(int position, const Sections& sections, const Frame& frame);
    void notesToDoKnobStep(int position, const Sections& sections, const Frame& frame);
    void commonPass(const QString& name, bool flag, const Sections& sections, const Frame& frame);

    // The "Show Open Only" box ends inside the pane, the sort pop-up shrinking before it.
    int toDoViewLeft() const;

    Sections m_sections;
    int m_width = 0;
    int m_toDoViewWidth = 125;

    int m_attTop = 0;
    int m_attHeight = 0;
    int m_knobAttTop = 0;
    int m_knobAttHeight = KnobHeight;
    bool m_knobAttVisible = false;
    int m_notesTop = 0;
    int m_notesHeight = 0;
    int m_knobNotesTop = 0;
    int m_knobNotesHeight = 6; // its size in the window's layout, until the first layout
    bool m_knobNotesVisible = false;
    int m_todoTop = 0;
    int m_todoHeight = 0;

    // The To-Dos children move with their canvas, so they are kept as offsets from its Top.
    int m_toDoKnobOffset = 133; // s_toDoKnobStart
    int m_toDoListHeight = 70;
    int m_toDoDisplayOffset = 147;
    int m_toDoDisplayHeight = 83;

    int m_attNotesDivLoc = 0;
    int m_notesToDoDivLoc = 0;
};
