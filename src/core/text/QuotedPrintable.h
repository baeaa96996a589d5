#pragma once

#include <QByteArray>
#include <QString>

// Quoted-printable (RFC 2045) for the text fields of note and index files.
//
// The encoder escapes "=", every control character (tab, CR and LF included)
// and every byte outside ASCII, so the encoded text has no hard line breaks
// and survives the line-end normalisation of an XML parser; long lines get
// soft breaks. The decoder takes soft breaks ending in CR, LF or CRLF and
// keeps everything it cannot decode as it stands, so nothing is lost.
namespace QuotedPrintable {

QByteArray encode(const QByteArray& bytes);
QByteArray decode(const QByteArray& encoded);

// UTF-8 text in and out, as the note files store it.
QString encodeText(const QString& text);
QString decodeText(const QString& encoded);

} // namespace QuotedPrintable

// Files written before this version escaped "<" and ">" once more inside the
// quoted-printable text; this undoes that ("&lt;" first, then "&gt;").
QString DecodeQuotedMore(const QString& text);
