#pragma once

class QWidget;

// A window made of a plain widget (the Address Book, "Current Note Info") is
// a "filler" to a screen reader, as any panel is; announced here, it is a
// window with its title as its name, as the dialogs and main windows are.
namespace WindowRole {

void announceAsWindow(QWidget* window);

} // namespace WindowRole
