#pragma once

#include "core/model/NoteItem.h"
#include "core/preview/PreviewHeaderIcons.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Everything the preview pane shows, decided before any control is touched,
// so the pane is filled in one pass or not at all and two notes' fields never
// mix. Member names are the controls they go to.
//
// The widget applies a record with its change guard set, so that no
// assignment counts as an edit: every text and label below, the radio of
// `status` (none checked for -1), the icons (hidden when not visible), the
// note text through StyleRunString::SetStyleString (its undo stack emptied
// afterwards), the attachment rows, the label's text and, when given, its
// colour; then AttDisclosure's Value when `attachmentsOpen` is given, which
// lays the sections out. Only after that does `note` become the current note
// and the dirty state clear. A failure from the builder applies noNote()
// the same way before anything is said to the user.
struct PreviewDisplayRecord
{
    QString theCategoryDisplay;
    QString theTitleDisplay;
    QString theCreatedDisplay; // "Today at 14:07", the short date, or the stored text
    QString theDateCreated; // hidden: the sortable date exactly as stored
    QString displayDate; // displayDateWhite and displayDateBlack
    QString storedPath; // the shown note's, for the hidden path label
    QString theKeyword; // hidden
    int status = -1; // the radio to select: 0 theStatus0, 1 theStatus1, 2 theStatus2; -1 none
    PreviewHeaderIcons::Placement icons;

    QString noteText; // theNotes, CR line ends
    QString styleString; // the note's style runs for StyleRunString::SetStyleString

    QList<QStringList> attachmentRows; // AttListBox, cells by AttachmentColumns
    QString attachmentLabel; // AttLabelBlack
    // Red while an attachment is missing, else black; none in search mode,
    // where the search marking colours the label.
    std::optional<QColor> attachmentLabelColor;
    // ToDoLabelBlack: "No To-Dos", "1 Open To-Do", "3 Open To-Dos", or
    // "To-Dos" when every to-do is done (and for no note).
    QString toDoLabel = QStringLiteral("To-Dos");
    // The Value AttDisclosure takes; none leaves the section as it is.
    std::optional<bool> attachmentsOpen;

    // The opened record that becomes CurrentNoteItem (its to-dos included);
    // none for the no-note and new-note states.
    std::optional<NoteItem> note;
    // The record was rebuilt from its index entry: write it back once shown.
    bool saveImmediate = false;

    bool showsNote() const { return note.has_value(); }

    bool operator==(const PreviewDisplayRecord&) const = default;
};
