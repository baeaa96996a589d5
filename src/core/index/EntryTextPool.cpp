#include "core/index/EntryTextPool.h"

#include "core/index/IndexSlabs.h"

#include <QByteArray>
#include <QHash>

#include <mutex>

std::size_t EntryTextPool::Hash::operator()(QByteArrayView bytes) const
{
    return qHash(bytes, 0);
}

IndexText EntryTextPool::share(QStringView text)
{
    if (text.isEmpty()) {
        return IndexText();
    }
    // The bytes the text would hold, in a room of the thread's own.
    thread_local QByteArray room;
    const char16_t* units = text.utf16();
    qsizetype i = 0;
    while (i < text.size() && units[i] < 0x80) {
        ++i;
    }
    if (i == text.size()) {
        room.resize(text.size());
        char* out = room.data();
        for (qsizetype j = 0; j < text.size(); ++j) {
            out[j] = char(units[j]);
        }
    } else if (text.isValidUtf16()) {
        room = text.toUtf8();
    } else {
        return IndexText(text); // kept as its UTF-16 units: never pooled
    }
    return shareUtf8(room);
}

IndexText EntryTextPool::shareUtf8(QByteArrayView utf8)
{
    if (utf8.isEmpty()) {
        return IndexText();
    }
    const std::size_t hash = Hash()(utf8);
    Part& part = m_parts[(hash >> 48) % kParts];
    {
        const std::shared_lock lock(part.mutex);
        if (const auto found = part.texts.find(utf8); found != part.texts.end()) {
            return *found;
        }
    }
    const std::unique_lock lock(part.mutex);
    if (const auto found = part.texts.find(utf8); found != part.texts.end()) {
        return *found; // made by another thread meanwhile
    }
    const IndexSlabs::Scope inSlabs(true); // kept as long as the entries holding it
    IndexText made = IndexText::fromUtf8(utf8);
    if (made.heapBlock()) { // a packed date needs no pooling
        part.texts.insert(made);
    }
    return made;
}

std::size_t EntryTextPool::size() const
{
    std::size_t count = 0;
    for (const Part& part : m_parts) {
        const std::shared_lock lock(part.mutex);
        count += part.texts.size();
    }
    return count;
}
