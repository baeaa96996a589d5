#pragma once

#include "core/index/IndexText.h"
#include "core/index/IndexTextList.h"

#include <QByteArray>
#include <QSharedData>
#include <QString>
#include <QStringList>

// A text held in one byte a character when every character fits in one (a
// sealed field is plain ASCII), in two otherwise: half the room of a QString
// for the stored forms an entry keeps aside. It gives back exactly the text
// it was made of, a null text as null and an empty one as empty.
class CompactText
{
public:
    CompactText() = default;
    CompactText(const QString& text); // NOLINT: stands where a QString stood

    QString toString() const;
    operator QString() const { return toString(); } // NOLINT: read where a QString was read
    bool isEmpty() const { return m_bytes.isEmpty(); }
    // The bytes held, for a test of their form.
    const QByteArray& bytes() const { return m_bytes; }

private:
    QByteArray m_bytes; // null for a null text
    bool m_wide = false; // UTF-16 units, not Latin-1 characters
};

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
