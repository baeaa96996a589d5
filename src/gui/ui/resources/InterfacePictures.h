#pragma once

#include "gui/ui/resources/PictureNames.h"

#include <QPixmap>
#include <QStringList>

// The interface pictures by name. Each is drawn once, on first use, at the
// device pixel ratio of the screens, and cached for the rest of the run:
// every call returns the very same object, so callers may compare addresses.
// Masked pictures carry their mask as alpha; a mask picture holds the outline
// in black on white. Use from the GUI thread only.
class InterfacePictures
{
public:
    // A null pixmap for a name the catalogue does not hold.
    static const QPixmap& picture(const QString& name);

    // Every name, in the catalogue's order.
    static QStringList names();
    // The logical size of a picture; invalid for an unknown name.
    static QSize sizeOf(const QString& name);
    // The mask picture that gave a masked picture its alpha; empty for others.
    static QString maskOf(const QString& name);
    // The masked picture whose outline a mask picture holds; empty for others.
    static QString outlineOf(const QString& name);

#define QUILLMAR_PICTURE_ACCESSOR(name) static const QPixmap& name();
    QUILLMAR_INTERFACE_PICTURES(QUILLMAR_PICTURE_ACCESSOR)
#undef QUILLMAR_PICTURE_ACCESSOR
};
