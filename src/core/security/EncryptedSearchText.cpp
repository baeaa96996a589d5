/*
 * Builds, splits and converts search texts of the form "[n]words". Sealing and opening share one
 * path that differs only in the direction: split off the count, pass the words through the cipher,
 * put the same count back in front. The result is written only once the cipher has succeeded.
 */
#include "core/security/EncryptedSearchText.h"

#include "core/security/NoteCipher.h"
#include "core/text/CodePoints.h"

QString EncryptedSearchText::prefix(const QString& plainAbstract)
{
    // Counted in code points, not QString units: an abstract of one emoji outside the basic plane
    // gives "[1]", though the string holds two units.
    return QLatin1Char('[') + QString::number(CodePoints::length(plainAbstract)) + QLatin1Char(']');
}

bool EncryptedSearchText::split(const QString& searchText, QString* count, QString* body)
{
    if (!searchText.startsWith(QLatin1Char('['))) {
        return false;
    }
    const qsizetype close = searchText.indexOf(QLatin1Char(']'));
    // Refuses both a missing "]" (-1) and the empty "[]" (1); in "[4]ab" close is 2, the count "4"
    // and the body "ab".
    if (close < 2) {
        return false;
    }
    const QString digits = searchText.mid(1, close - 1);
    // Compared by range because QChar::isDigit would also take the digits of other scripts.
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return false;
        }
    }
    *count = digits;
    *body = searchText.mid(close + 1);
    return true;
}

namespace {

bool damaged(SecurityError* error)
{
    return setSecurityError(
        error, SecurityFailure::Corrupt, EncryptedSearchText::tr("The search text has no \"[n]\" prefix."));
}

// Keeps the "[n]" prefix and passes the words through the cipher.
bool applyToWords(
    const QString& searchText, int direction, const NoteCipher& cipher, QString* result, SecurityError* error)
{
    QString count;
    QString body;
    if (!EncryptedSearchText::split(searchText, &count, &body)) {
        return damaged(error);
    }
    QString words;
    if (!cipher.Encryption(body, direction, &words, error)) {
        return false;
    }
    *result = QLatin1Char('[') + count + QLatin1Char(']') + words;
    return true;
}

} // namespace

bool EncryptedSearchText::seal(const QString& plainSearchText,
                               const NoteCipher& cipher,
                               QString* result,
                               SecurityError* error)
{
    return applyToWords(plainSearchText, NoteCipher::Seal, cipher, result, error);
}

bool EncryptedSearchText::open(const QString& storedSearchText,
                               const NoteCipher& cipher,
                               QString* result,
                               SecurityError* error)
{
    return applyToWords(storedSearchText, NoteCipher::Open, cipher, result, error);
}
