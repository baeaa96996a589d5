#pragma once

#include <QImage>
#include <QSet>

// How many colours a picture holds: one means nothing was drawn on it.
inline int imageColours(const QImage& image)
{
    QSet<QRgb> seen;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            seen.insert(image.pixel(x, y));
        }
    }
    return int(seen.size());
}
