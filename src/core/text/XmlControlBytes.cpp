/*
 * Filters a byte array, building a new one only when a first search finds something to drop.
 */
#include "core/text/XmlControlBytes.h"

#include <algorithm>

namespace XmlControlBytes {

QByteArray removed(const QByteArray& bytes)
{
    const auto unwanted = [](char c) {
        // Where char is signed, UTF-8 bytes from 128 up would be negative and count as below 32.
        const auto u = static_cast<unsigned char>(c);
        return u < 32 && u != '\t' && u != '\n' && u != '\r';
    };
    const auto first = std::find_if(bytes.cbegin(), bytes.cend(), unwanted);
    if (first == bytes.cend()) {
        return bytes; // the usual case
    }
    QByteArray out(bytes.size(), Qt::Uninitialized);
    const auto end = std::remove_copy_if(bytes.cbegin(), bytes.cend(), out.begin(), unwanted);
    out.truncate(end - out.begin());
    return out;
}

} // namespace XmlControlBytes
