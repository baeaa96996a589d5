#pragma once

// The style items of the Text menu and the style pop-ups; a size is a number
// of points beside it, never one of these.
enum class TextStyle
{
    Plain, // no bold, italic or underline, in black
    Bold,
    Italic,
    Underline,
};
