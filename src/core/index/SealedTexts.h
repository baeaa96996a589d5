#pragma once

#include <QStringList>

// The stored (encrypted) texts of an encrypted note's entry, kept while the
// entry is shown in the clear. Hiding the entry puts them back, so locking
// needs no key and gives back exactly what the note file holds.
struct SealedTexts
{
    QString cName;
    QString tName;
    QString DisplayName;
    QString toDoDisplayName;
    QString Keyword;
    QStringList toDoStrings;
    QString SearchString; // the search record's text, without its length prefix
};
