#pragma once

#include <QString>

// The index file's name inside the notes home folder. Its one declaration:
// everything that opens, writes or checks the index file goes through it.
inline QString indexFileName()
{
    return QStringLiteral("Quillmar Index.xml");
}
