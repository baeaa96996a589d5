/*
 * Fills a window's field set from a single note, once whole and once field by field, so the two
 * agree at the start.
 */
#pragma once

#include "core/model/NoteItem.h"
#include "core/notewin_base/NoteFields.h"

// A window's fields as it shows note, nothing edited yet.
inline NoteFields shownNoteFields(NoteFields::Window window, const NoteItem& note)
{
    NoteFields fields;
    fields.window = window;
    fields.path = note.Path;
    fields.current = note;
    fields.text = note.Note;
    fields.styleString = note.StyleString;
    fields.status = note.Status;
    fields.flagged = note.Flag;
    fields.encrypted = note.Encryption;
    fields.category = note.Category;
    fields.title = note.Title;
    fields.keyword = note.Keyword;
    // The creation date goes in just as the note holds it, with no reformatting.
    fields.createdText = note.CreationDateNum;
    return fields;
}
