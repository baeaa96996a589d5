#pragma once

#include <QList>
#include <QSize>
#include <QString>

#include <functional>

class QPainter;

// One picture of the catalogue: its name, its size in logical pixels and how
// it is drawn. A masked picture names its mask picture; a mask picture names
// the picture whose outline it holds.
struct PictureEntry
{
    QString name;
    QSize size;
    std::function<void(QPainter&, const QSizeF&)> draw; // empty for a mask picture
    QString mask;
    QString outlineOf;
};

// Every picture, in the catalogue's order.
const QList<PictureEntry>& pictureCatalogue();
