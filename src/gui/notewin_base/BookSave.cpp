/*
 * Beeps ahead of a save that has to wait, then keeps a WaitPointer in scope until book.save has
 * returned.
 */
#include "gui/notewin_base/BookSave.h"

#include "core/notebook/NoteBook.h"
#include "gui/app/WaitPointer.h"

#include <QApplication>

NoteSaveOutcome saveThroughBook(NoteBook& book, const NoteFields& fields, int mode, const SaveContext& context)
{
    if (book.savesWaitForRebuild()) {
        QApplication::beep();
    }
    const WaitPointer wait;
    return book.save(fields, mode, context);
}
