#pragma once

#include "core/security/SecurityError.h"

#include <QCoreApplication>
#include <QString>

class NoteCipher;

// The search text of a note: "[n]" followed by the words, where n counts the
// characters (code points) of the plain abstract of the note text. In an
// encrypted note the "[n]" prefix stays plain and only the words are sealed,
// so n is always the plain abstract's length.
class EncryptedSearchText
{
    Q_DECLARE_TR_FUNCTIONS(EncryptedSearchText)

public:
    static QString prefix(const QString& plainAbstract);

    // Splits a stored search text into the count between "[" and "]" and the
    // words after it. False when it does not begin with "[" and a number.
    static bool split(const QString& searchText, QString* count, QString* body);

    // Plain search text to stored form: the prefix kept, the words sealed.
    static bool seal(const QString& plainSearchText, const NoteCipher& cipher, QString* result, SecurityError* error);
    // Stored form back to plain. A text without a valid prefix is refused as
    // damaged instead of losing its words.
    static bool open(const QString& storedSearchText, const NoteCipher& cipher, QString* result, SecurityError* error);
};
