#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Quoted-printable (RFC 2045) for the text fields of note and index files.
//
// The encoder escapes "=", every control character (tab, CR and LF included)
// and every byte outside ASCII, so the encoded text has no hard line breaks
// and survives the line-end normalisation of an XML parser; long lines get
// soft breaks. The decoder takes soft breaks ending in CR, LF or CRLF and
// keeps everything it cannot decode as it stands, so nothing is lost.
namespace QuotedPrintable {

// RFC 2045 allows 76 characters per encoded line, the "=" of a soft break
// included.
constexpr int kMaxLine = 76;

// Whether encode escapes the byte.
constexpr bool needsEscape(unsigned char c, bool last)
{
    // A blank at the very end could be stripped by a transport.
    return c == '=' || c < 32 || c > 126 || (last && c == ' ');
}

QByteArray encode(const QByteArray& bytes);
QByteArray decode(const QByteArray& encoded);
// decode into *decoded, reusing its room: for a loop over many texts.
void decodeInto(QByteArrayView encoded, QByteArray* decoded);

// UTF-8 text in and out, as the note files store it.
QString encodeText(const QString& text);
QString decodeText(const QString& encoded);

} // namespace QuotedPrintable

// Files written before this version escaped "<" and ">" once more inside the
// quoted-printable text; this undoes that ("&lt;" first, then "&gt;").
QString DecodeQuotedMore(const QString& text);
