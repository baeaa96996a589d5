#pragma once

#include <QColor>
#include <QRectF>
#include <QSizeF>

class QPainter;

// The program's own interface artwork, drawn in logical pixels so that it is
// crisp at any device pixel ratio. Each family of one shape in several states
// is one drawing with parameters; colours that should follow the colour theme
// are parameters with neutral defaults.
namespace PictureArt {

enum class Glyph
{
    Flag,
    LockClosed,
    LockOpen,
    Checklist,
    ChecklistDone,
    ArrowLeft,
    ArrowRight,
    Paperclip,
    Stamp,
    Style,
    Printer,
    Disk,
    NewPage,
    Font,
    Bullets,
    Palette,
    Spelling,
    Home,
    Magnifier,
    Power,
    Window,
    Clock,
    Folder,
    Envelope,
    Copy,
    Pencil,
    Grid,
    Plus,
    Minus,
    Person,
};

enum class ButtonState
{
    Up,
    Down,
    Disabled,
};

enum class SearchEnd
{
    Left,
    LeftWithMenu,
    Right,
    RightWithClear,
};

enum class SyncState
{
    Linked,
    Broken,
    Off,
};

enum class CapSide
{
    Left,
    Right,
};

// A glyph alone, fitted into `box`.
void glyph(QPainter& p, Glyph g, const QRectF& box, const QColor& ink, const QColor& accent);

// A small raised button face with a glyph: the top strip's toggles and arrows,
// the address book's canvas buttons.
void buttonFace(
    QPainter& p, const QSizeF& size, Glyph g, ButtonState state, const QColor& face = QColor(236, 238, 242));

// A toolbar or page icon: the glyph on a soft rounded tile.
void toolIcon(QPainter& p, const QSizeF& size, Glyph g, const QColor& tile = QColor(225, 233, 246));

// A glyph without a tile, in the given colour.
void bareIcon(QPainter& p, const QSizeF& size, Glyph g, const QColor& ink);

// Rounded search field ends and the stretched middle band.
void searchFieldEnd(QPainter& p, const QSizeF& size, SearchEnd end);
void searchFieldMiddle(QPainter& p, const QSizeF& size);

// The status slider.
void sliderTrack(QPainter& p, const QSizeF& size, const QColor& fill = QColor(150, 160, 176));
void sliderThumb(QPainter& p, const QSizeF& size, bool enabled, const QColor& accent = QColor(61, 123, 217));

// The bottom bar's buttons: two caps and a face between them.
void bottomBarCap(QPainter& p, const QSizeF& size, CapSide side, bool down);
void bottomBarFace(QPainter& p, const QSizeF& size, Glyph g, ButtonState state);

// A vertical gradient backdrop.
void backdrop(QPainter& p, const QSizeF& size, const QColor& top, const QColor& bottom);

// The keyword box's round drop-down button.
void dropDownThumb(QPainter& p, const QSizeF& size);
// The tiny up-and-down arrows beside to-do fields.
void dropDownArrows(QPainter& p, const QSizeF& size, const QColor& ink = QColor(60, 64, 72));
// A filled triangle pointing up or down.
void triangle(QPainter& p, const QSizeF& size, bool up, const QColor& ink = QColor(70, 74, 82));
// A warning light.
void signalDot(QPainter& p, const QSizeF& size, const QColor& color);
// The yellow caution sign of the password prompts.
void cautionSign(QPainter& p, const QSizeF& size);
// The splitter grip.
void knob(QPainter& p, const QSizeF& size, const QColor& ink = QColor(120, 126, 136));
// The calendar link of a to-do.
void syncArrows(QPainter& p, const QSizeF& size, SyncState state);
// The splash and about picture.
void splash(QPainter& p, const QSizeF& size);

} // namespace PictureArt
