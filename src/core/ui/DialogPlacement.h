#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

// Where a small dialog goes when it opens over the main window. It is centred
// only when several screens are attached and the main window is visible; with
// one screen the window system's own placement stands (empty result).
// Halves are whole-number divisions that drop the remainder.
std::optional<QPoint> centredTopLeft(int screenCount, bool anchorVisible, const QRect& anchor, const QSize& own);
