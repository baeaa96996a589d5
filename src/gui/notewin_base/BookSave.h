#pragma once

#include "core/notebook/NoteSave.h"

class NoteBook;

// A window's save through the note book as the user sees it run: the beep of
// a save that must wait for the index's rebuild (the book says why), and the
// wait pointer while the note is written.
NoteSaveOutcome saveThroughBook(NoteBook& book, const NoteFields& fields, int mode, const SaveContext& context);
