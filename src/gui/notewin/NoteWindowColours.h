#pragma once

class NoteWindow;
struct WindowThemeObject;

// A note window in a colour theme: its background, its note text and its
// to-do text take the theme's colours, and its attachment and to-do lists
// repaint, their rows being drawn from the theme at each paint.
namespace NoteWindowColours {

void apply(NoteWindow& window, const WindowThemeObject& theme);

} // namespace NoteWindowColours
