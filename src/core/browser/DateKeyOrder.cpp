#include "core/browser/DateKeyOrder.h"

#include "core/browser/DetailsCells.h"

#include <algorithm>

namespace DateKeyOrder {

bool pack(const QString& text, qint64* packed)
{
    static constexpr char kShape[] = "0000-00-00 00:00:00";
    if (text.size() != int(sizeof(kShape)) - 1) {
        return false;
    }
    qint64 value = 0;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (kShape[i] == '0') {
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
                return false;
            }
            value = value * 10 + (c.unicode() - '0');
        } else if (c != QLatin1Char(kShape[i])) {
            return false;
        }
    }
    *packed = value;
    return true;
}

bool packedKeys(const QList<dObjectPtr>& entries, int detailsDateCol, std::vector<qint64>* keys)
{
    // Entries lie scattered in memory, so the loop asks for them some steps
    // ahead; their dates are packed inside them.
    constexpr qsizetype kAhead = 16;
    const qsizetype count = entries.size();
    keys->clear();
    keys->reserve(std::size_t(count));
    for (qsizetype i = 0; i < count; ++i) {
        if (i + kAhead < count) {
            __builtin_prefetch(entries.at(i + kAhead).get());
        }
        qint64 packed = 0;
        if (!pack(DetailsCells::sortableDate(*entries.at(i), detailsDateCol), &packed)) {
            return false;
        }
        keys->push_back(packed);
    }
    return true;
}

void sort(const std::vector<qint64>& keys, int direction, std::vector<int>* order)
{
    // Each row carries its key and its place in the order before, so the
    // comparisons read one array front to back; the place breaks ties as a
    // stable sort keeps them.
    struct Keyed
    {
        qint64 key;
        int before;
        int entry;
    };
    std::vector<Keyed> rows;
    rows.reserve(order->size());
    for (std::size_t row = 0; row < order->size(); ++row) {
        const int entry = (*order)[row];
        rows.push_back({ keys[std::size_t(entry)], int(row), entry });
    }
    std::sort(rows.begin(), rows.end(), [direction](const Keyed& a, const Keyed& b) {
        if (a.key != b.key) {
            return direction == -1 ? b.key < a.key : a.key < b.key;
        }
        return a.before < b.before;
    });
    for (std::size_t row = 0; row < rows.size(); ++row) {
        (*order)[row] = rows[row].entry;
    }
}

} // namespace DateKeyOrder
