/*
 * Collects typed letters and digits and looks for the row they lead to. append adds a character to
 * m_buffer, and each find ends in the overload that takes a buffer and a row callback. Nothing
 * here empties the buffer; it grows until clear is called.
 */
#include "core/browser/TypeAhead.h"

bool TypeAhead::isTypeAheadKey(const QString& keyText)
{
    if (keyText.isEmpty()) {
        return false;
    }
    const char16_t code = keyText.at(0).unicode();
    return (code >= u'0' && code <= u'9') || (code >= u'A' && code <= u'Z') || (code >= u'a' && code <= u'z');
}

bool TypeAhead::append(const QString& keyText)
{
    if (!isTypeAheadKey(keyText)) {
        return false;
    }
    m_buffer.append(keyText.at(0).toLower());
    return true;
}

TypeAhead::Match TypeAhead::find(int rowCount, const std::function<QString(int)>& rowText) const
{
    return find(m_buffer, rowCount, rowText);
}

TypeAhead::Match TypeAhead::find(const QString& buffer, const QStringList& rows)
{
    return find(buffer, int(rows.size()), [&rows](int row) { return rows.at(row); });
}

TypeAhead::Match TypeAhead::find(const QString& buffer, int rowCount, const std::function<QString(int)>& rowText)
{
    Match match;
    if (rowCount <= 0) {
        match.beep = true;
        return match;
    }
    const QString typed = buffer.toLower();
    // Longest prefix first: characters that begin no row stay in the buffer
    // and are passed over silently.
    for (qsizetype n = typed.size(); n >= 0; --n) {
        const QStringView wanted = QStringView(typed).left(n);
        for (int row = 0; row < rowCount; ++row) {
            const QString text = rowText(row);
            if (QStringView(text).left(n).compare(wanted, Qt::CaseInsensitive) == 0) {
                match.row = row;
                match.prefixLength = int(n);
                return match;
            }
        }
        // The empty prefix, which begins every row, is tried only for an empty buffer. Stopping at
        // one character makes a miss beep instead of selecting row 0. With rows "Alpha" and
        // "Beta", "bx" fails at two characters, then matches row 1 at one.
        if (n == 1) {
            break;
        }
    }
    match.beep = true;
    return match;
}
