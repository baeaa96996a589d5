#include "core/browser/ToDoViewSort.h"

#include "core/browser/ToDoDropTarget.h"
#include "core/browser/hdObject.h"
#include "core/index/dObject.h"
#include "core/todos/ToDoDue.h"
#include "core/todos/ToDoPriority.h"

#include <algorithm>
#include <vector>

namespace {

struct Keyed
{
    quint64 number; // the digits of keyOf's key as one number, or the folded text's head
    quint64 next; // the folded text's next four units
    quint32 from; // where the whole folded text starts in the packed texts
    quint32 length;
    int position;
};

// keyOf's key read as a number. Every part but the text has a fixed length
// (status and priority one digit, due eight), so numbers order as the keys do.
quint64 numericKey(ToDoSortOrder order, const dObject& entry, quint64 due)
{
    static constexpr quint64 s_priorityDigit[] = { 9, 3, 2, 1 }; // by rank: none, low, medium, high
    const quint64 status = entry.toDoStatus ? 1 : 0;
    const quint64 priority = s_priorityDigit[ToDoPriority::rankOf(entry.toDoPriority)];
    switch (order) {
    case ToDoSortOrder::StatusPriorityDue:
        return status * 1'000'000'000 + priority * 100'000'000 + due;
    case ToDoSortOrder::StatusDuePriority:
        return status * 1'000'000'000 + due * 10 + priority;
    case ToDoSortOrder::StatusOnly:
        return status;
    case ToDoSortOrder::DateOnly:
        return due;
    case ToDoSortOrder::PriorityOnly:
        return priority;
    case ToDoSortOrder::TextOnly:
        break;
    }
    return 0;
}

// Four UTF-16 units from at as one number, so that most texts compare
// without reaching their characters; a shorter text comes first as it would.
quint64 headOf(QStringView text, qsizetype at)
{
    quint64 head = 0;
    for (qsizetype i = at; i < at + 4; ++i) {
        head = (head << 16) | (i < text.size() ? text.at(i).unicode() : 0);
    }
    return head;
}

// Appends text case-folded, as QString::toCaseFolded folds it: plain ASCII
// is folded here without a string of its own, anything else by Qt.
void appendFolded(QString& packed, const QString& text)
{
    const qsizetype at = packed.size();
    packed.resize(at + text.size());
    char16_t* out = reinterpret_cast<char16_t*>(packed.data()) + at;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c >= 0x80) {
            packed.resize(at);
            packed.append(text.toCaseFolded());
            return;
        }
        out[i] = c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
    }
}

// How many rows ahead the reading of entries is asked for.
constexpr qsizetype kAhead = 8;

void prefetch(const void* address)
{
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(address);
#else
    Q_UNUSED(address);
#endif
}

} // namespace

QString ToDoViewSort::dueDigits(const QString& dueKey)
{
    const std::optional<QDate> day = dueKey == ToDoDue::noDueKey() ? std::nullopt : ToDoDropTarget::dateOfKey(dueKey);
    return day ? day->toString(QStringLiteral("yyyyMMdd")) : QStringLiteral("00000000");
}

QString ToDoViewSort::keyOf(const dObject& entry, const QString& dueKey, ToDoSortOrder order)
{
    return ToDoSortOrders::key(order,
                               entry.toDoStatus ? QStringLiteral("1") : QStringLiteral("0"),
                               ToDoPriority::listSortDigit(ToDoPriority::bulletsOf(entry.toDoPriority)),
                               dueDigits(dueKey),
                               entry.toDoDisplayName);
}

void ToDoViewSort::sort(QList<hdObject>& groups, ToDoSortOrder order)
{
    const bool ascending = ToDoSortOrders::direction(order) == Qt::AscendingOrder;
    const bool byText = order == ToDoSortOrder::TextOnly;
    std::vector<Keyed> keyed;
    QString packed;
    for (hdObject& group : groups) {
        const qsizetype count = group.dItems.size();
        if (count < 2) {
            continue;
        }
        // The group shares one due day: its part is read once.
        const quint64 due = dueDigits(group.dueKey).toULongLong();
        keyed.clear();
        keyed.reserve(count);
        packed.resize(0);
        for (qsizetype i = 0; i < count; ++i) {
            // The rows' entries lie scattered over the heap, and reading them
            // is most of a re-sort: the entries a few rows on, and the texts
            // of the nearer ones, are asked for while this one is read.
            if (i + 2 * kAhead < count) {
                prefetch(group.dItems.at(i + 2 * kAhead).get());
            }
            if (i + kAhead < count) {
                const dObject& ahead = *group.dItems.at(i + kAhead);
                prefetch(byText ? static_cast<const void*>(ahead.toDoDisplayName.constData())
                                : static_cast<const void*>(ahead.toDoPriority.constData()));
            }
            const dObject& entry = *group.dItems.at(i);
            if (byText) {
                // The group's folded texts side by side in one string: a
                // comparison past the heads reads neighbouring memory, not
                // one allocation per row.
                const qsizetype from = packed.size();
                appendFolded(packed, entry.toDoDisplayName);
                const QStringView folded = QStringView(packed).sliced(from);
                keyed.push_back(
                    { headOf(folded, 0), headOf(folded, 4), quint32(from), quint32(folded.size()), int(i) });
            } else {
                keyed.push_back({ numericKey(order, entry, due), 0, 0, 0, int(i) });
            }
        }
        // Equal keys keep their order in either direction.
        std::sort(keyed.begin(), keyed.end(), [&](const Keyed& a, const Keyed& b) {
            const Keyed& first = ascending ? a : b;
            const Keyed& second = ascending ? b : a;
            if (first.number != second.number) {
                return first.number < second.number;
            }
            if (byText) {
                if (first.next != second.next) {
                    return first.next < second.next;
                }
                const int c = QStringView(packed)
                                  .sliced(first.from, first.length)
                                  .compare(QStringView(packed).sliced(second.from, second.length));
                if (c != 0) {
                    return c < 0;
                }
            }
            return a.position < b.position;
        });
        QList<dObjectPtr> sorted;
        sorted.reserve(count);
        for (const Keyed& one : keyed) {
            sorted.append(std::move(group.dItems[one.position]));
        }
        group.dItems = std::move(sorted);
    }
}
