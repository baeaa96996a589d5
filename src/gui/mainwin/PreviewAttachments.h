#pragma once

class App;
class MainWindow;

// The preview's attachment list as the attachment commands see it: the main
// window's branches (refusals while no stored note is shown or while it is
// open in a note window) and a save after every change, so the preview never
// holds attachments that are not in the note's file.
namespace PreviewAttachments {

// Gives the window its attachment section and connects the list's double
// click, keys and reorder to it. Once, after the window's saving is made.
void connect(MainWindow& window, App& app);

// Before a drop attaches to the previewed note, its unsaved edits are saved
// or dropped as the user answers; false when the user kept them (or the
// save failed), and then nothing is attached.
bool settleEditsBeforeDrop(MainWindow& window);

} // namespace PreviewAttachments
