#pragma once

#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

// The texts the main window keeps for the next note window to open with,
// read field by field: a field is the text between separators, counted from
// 1; a missing field, or one that begins with no number, counts as 0.
namespace NoteWindowStartState {

// The number field `field` (from 1) of text begins with.
int fieldNumber(const QString& text, QChar separator, int field);

// The remembered size "width|height"; none for an empty text. The size is
// held within the window's minimum and the screen, so a damaged text can
// neither shrink the window to nothing nor make it larger than the screen.
std::optional<QSize> rememberedSize(const QString& text, const QSize& minimum, const QSize& screen);

// "toolbar,header", each 1 shown, -1 hidden, 0 switched over, anything else left.
struct ToolbarHeader
{
    int toolbar = 1;
    int header = 1;
};
ToolbarHeader toolbarHeaderState(const QString& text);

// The toolbar's visibility after a state: 0 switches it, 1 shows, -1 hides,
// any other value leaves it.
bool toolbarShownAfter(int state, bool shownNow);
// Whether a state expands the header: 0 switches it over, -1 folds it, any
// other value expands it.
bool headerExpandedAfter(int state, bool expandedNow);

// Where the next window of the cascade goes: 20 pixels right of and below
// the last one, started again 20 pixels inside the available area when its
// top-left corner would leave it (only that corner is tested).
QPoint cascadeFrom(const QPoint& lastTopLeft, const QRect& available);

} // namespace NoteWindowStartState
