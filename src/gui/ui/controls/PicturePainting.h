#pragma once

#include <QPainter>
#include <QPixmap>

// The drawn controls paint from pictures that a theme may lack; a missing
// picture draws nothing.
inline void drawPicture(QPainter& p, const QPoint& at, const QPixmap& picture)
{
    if (!picture.isNull()) {
        p.drawPixmap(at, picture);
    }
}

inline void drawStretched(QPainter& p, const QRect& target, const QPixmap& picture)
{
    if (!picture.isNull() && target.width() > 0 && target.height() > 0) {
        p.drawPixmap(target, picture);
    }
}
