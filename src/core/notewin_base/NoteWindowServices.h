#pragma once

#include <QString>

class DialogSeam;

// Small services the windows that show a note share.
namespace NoteWindowServices {

// The longest display name, in characters.
constexpr int GetFileNameLen()
{
    return 75;
}

// The stored-path and list separator.
QString GetAppDiv();

// The display form of a sortable date ("Today", "Yesterday" or the short date).
QString GetDateName(const QString& sortableDate);

// Asked when a changed note window closes while the index loads, where no
// save is possible: -1 "Cancel Close", 1 "Close Without Saving", 0 otherwise.
int IndexLoadingDialog(DialogSeam& dialogs);

} // namespace NoteWindowServices
