#pragma once

#include "core/index/IndexText.h"
#include "core/index/IndexTextList.h"

#include <QByteArray>
#include <QSharedData>
#include <QString>
#include <QStringList>

// The stored (encrypted) texts of an encrypted note's entry, kept while the
// entry is shown in the clear. Hiding the entry puts them back, so locking
// needs no key and gives back exactly what the note file holds. A sealed
// field is ASCII: a byte a character, the entry's own blocks shared. Its
// holders are counted inside it, so that the pointer every entry has takes
// eight bytes, not a shared_ptr's sixteen, though few point anywhere.
struct SealedTexts : QSharedData
{
    IndexText cName;
    IndexText tName;
    IndexText DisplayName;
    IndexText Keyword;
    IndexTextList toDoStrings;
    IndexText SearchString; // the search record's text, without its length prefix
};

using SealedTextsPtr = QExplicitlySharedDataPointer<const SealedTexts>;
