/*
 * Turns catalogue entries into pixmaps on demand and keeps them. A request reaches picture(),
 * which looks in the cache, then finds the entry by name and either runs its draw function or, for
 * a mask, derives the image from the alpha of the picture it outlines. The size and mask queries
 * use the same name index but draw nothing.
 */
#include "gui/ui/resources/InterfacePictures.h"

#include "gui/ui/resources/PictureCatalogue.h"

#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QThread>

#include <map>
#include <memory>

namespace {

// The index is built on the first call and holds pointers into the catalogue's list, so that list
// must stay unchanged for the run. An unknown name gives a null pointer.
const PictureEntry* findEntry(const QString& name)
{
    static const QHash<QString, const PictureEntry*> byName = [] {
        QHash<QString, const PictureEntry*> map;
        for (const PictureEntry& entry : pictureCatalogue()) {
            map.insert(entry.name, &entry);
        }
        return map;
    }();
    return byName.value(name, nullptr);
}

qreal screenRatio()
{
    return qGuiApp ? qMax<qreal>(1.0, qGuiApp->devicePixelRatio()) : 1.0;
}

QImage render(const PictureEntry& entry, qreal ratio)
{
    // The image is sized in device pixels, while the ratio set on it lets the painter work in
    // logical ones: a 31 by 22 picture at ratio 1.5 gets 47 by 33 pixels but is still drawn as 31
    // by 22.
    QImage image(entry.size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    // A new QImage holds undefined pixels, and the untouched ones must be clear because outline()
    // reads the alpha.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    entry.draw(painter, QSizeF(entry.size));
    return image;
}

// Black where the outlined picture is opaque, white where it is clear, grey
// along soft edges: the usual convention of a mask picture.
QImage outline(const PictureEntry& entry, qreal ratio)
{
    const PictureEntry* shape = findEntry(entry.outlineOf);
    Q_ASSERT(shape && shape->size == entry.size);
    const QImage source = render(*shape, ratio).convertToFormat(QImage::Format_ARGB32);
    QImage mask(source.size(), QImage::Format_RGB32);
    mask.setDevicePixelRatio(ratio);
    for (int y = 0; y < source.height(); ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        QRgb* out = reinterpret_cast<QRgb*>(mask.scanLine(y));
        for (int x = 0; x < source.width(); ++x) {
            // Alpha 255 gives level 0 (black), alpha 0 gives 255 (white) and alpha 64 gives 191.
            const int level = 255 - qAlpha(in[x]);
            out[x] = qRgb(level, level, level);
        }
    }
    return mask;
}

} // namespace

const QPixmap& InterfacePictures::picture(const QString& name)
{
    Q_ASSERT_X(!qGuiApp || QThread::currentThread() == qGuiApp->thread(), "InterfacePictures", "GUI thread only");
    // Slots are never emptied or replaced, so references stay valid for the run.
    static std::map<QString, std::unique_ptr<QPixmap>> cache;
    static const QPixmap none;
    const auto found = cache.find(name);
    if (found != cache.end()) {
        return *found->second;
    }
    const PictureEntry* entry = findEntry(name);
    // Unknown names share one null pixmap and are not added to the cache.
    if (!entry) {
        return none;
    }
    // The ratio is read when a picture is first drawn; a later change of screen does not redraw
    // it.
    const qreal ratio = screenRatio();
    const QImage image = entry->draw ? render(*entry, ratio) : outline(*entry, ratio);
    auto pixmap = std::make_unique<QPixmap>(QPixmap::fromImage(image));
    return *cache.emplace(name, std::move(pixmap)).first->second;
}

QStringList InterfacePictures::names()
{
    QStringList list;
    for (const PictureEntry& entry : pictureCatalogue()) {
        list.append(entry.name);
    }
    return list;
}

QSize InterfacePictures::sizeOf(const QString& name)
{
    const PictureEntry* entry = findEntry(name);
    return entry ? entry->size : QSize();
}

QString InterfacePictures::maskOf(const QString& name)
{
    const PictureEntry* entry = findEntry(name);
    return entry ? entry->mask : QString();
}

QString InterfacePictures::outlineOf(const QString& name)
{
    const PictureEntry* entry = findEntry(name);
    return entry ? entry->outlineOf : QString();
}

// The accessor's own name is the lookup key, so it must match the catalogue entry letter for
// letter.
#define QUILLMAR_PICTURE_ACCESSOR(name)                                                                                \
    const QPixmap& InterfacePictures::name()                                                                           \
    {                                                                                                                  \
        return picture(QStringLiteral(#name));                                                                         \
    }
QUILLMAR_INTERFACE_PICTURES(QUILLMAR_PICTURE_ACCESSOR)
#undef QUILLMAR_PICTURE_ACCESSOR
