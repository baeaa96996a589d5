#pragma once

#include <QByteArray>

#include <functional>

// The room that in-place updates of the index file leave: runs of blanks
// where entries were taken out (IndexFilePatch). It is measured, and
// squeezed out when a whole rewrite of the file comes anyway, only where it
// certainly lies between entries: a long run of spaces after a tag and before
// an entry or the root's end tag, in a file without comments, CDATA or
// processing instructions after its root's start.
class IndexFileSlack
{
public:
    // The bytes of such runs. passed hears how far each reading of bytes,
    // front to back, has come (PassedPages).
    static qint64 measure(const QByteArray& bytes, const std::function<void(qsizetype)>& passed = {});
    // The bytes without them; every entry is as it was.
    static QByteArray squeezed(const QByteArray& bytes);
};
