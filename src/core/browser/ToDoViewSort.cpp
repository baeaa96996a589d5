#include "core/browser/ToDoViewSort.h"

#include "core/browser/ToDoDropTarget.h"
#include "core/browser/hdObject.h"
#include "core/index/dObject.h"
#include "core/todos/ToDoDue.h"
#include "core/todos/ToDoPriority.h"

#include <QtConcurrent>

#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <memory>
#include <numeric>

namespace {

struct Keyed
{
    quint64 number; // the digits of keyOf's key as one number, or the folded text's head
    quint64 next; // the folded text's next eight units
    const QChar* text; // the whole folded text, in its part's packed texts
    quint32 length;
    int position;
};

// keyOf's key read as a number. Every part but the text has a fixed length
// (status and priority one digit, due eight), so numbers order as the keys do.
quint64 numericKey(ToDoSortOrder order, const ToDoEntry& entry, quint64 due)
{
    static constexpr quint64 s_priorityDigit[] = { 9, 3, 2, 1 }; // by rank: none, low, medium, high
    const quint64 status = entry.toDoStatus ? 1 : 0;
    const quint64 priority = s_priorityDigit[ToDoPriority::rankOfText(entry.toDoPriority)];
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

// The first sixteen units of a folded text as two numbers, a byte each, so
// that most texts compare without reaching their characters. Up to its first
// unit of 0xFF or more a text gives its units, then 0xFF to the end; a
// shorter text gives 0 after its end. Where two texts' heads differ, they
// order as the texts do; equal heads say nothing, and the texts are compared.
void headsOf(QStringView text, quint64* first, quint64* next)
{
    uchar bytes[16] = {};
    const qsizetype length = std::min<qsizetype>(text.size(), 16);
    const char16_t* const units = text.utf16();
    for (qsizetype i = 0; i < length; ++i) {
        if (units[i] >= 0xFF) {
            std::memset(bytes + i, 0xFF, size_t(16 - i));
            break;
        }
        bytes[i] = uchar(units[i]);
    }
    *first = qFromBigEndian<quint64>(bytes);
    *next = qFromBigEndian<quint64>(bytes + 8);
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

QString ToDoViewSort::keyOf(const ToDoEntry& entry, const QString& dueKey, ToDoSortOrder order)
{
    return ToDoSortOrders::key(order,
                               entry.toDoStatus ? QStringLiteral("1") : QStringLiteral("0"),
                               ToDoPriority::listSortDigit(ToDoPriority::bulletsOf(entry.toDoPriority)),
                               dueDigits(dueKey),
                               entry.toDoDisplayName);
}

namespace {

// Rows keyed or sorted in one piece of work: enough that handing the piece
// to a worker costs little beside it.
constexpr qsizetype kPieceRows = 8192;

// One piece of work: rows [from, to) of one group.
struct Piece
{
    qsizetype group;
    qsizetype from;
    qsizetype to;
};

} // namespace

void ToDoViewSort::sort(QList<hdObject>& groups, ToDoSortOrder order)
{
    const bool ascending = ToDoSortOrders::direction(order) == Qt::AscendingOrder;
    const bool byText = order == ToDoSortOrder::TextOnly;
    // Each group's rows in pieces; a group's keys lie at its offset in keyed.
    QList<Piece> pieces;
    QList<qsizetype> offsets(groups.size() + 1, 0);
    for (qsizetype g = 0; g < groups.size(); ++g) {
        const qsizetype count = groups.at(g).dItems.size();
        offsets[g + 1] = offsets.at(g) + (count < 2 ? 0 : count);
        for (qsizetype from = 0; count >= 2 && from < count; from += kPieceRows) {
            pieces.append({ g, from, std::min(count, from + kPieceRows) });
        }
    }
    if (pieces.isEmpty()) {
        return;
    }
    // Left unfilled here: the workers fill it, each its own rows.
    const std::unique_ptr<Keyed[]> keyedRows(new Keyed[size_t(offsets.last())]);
    Keyed* const keyed = keyedRows.get();
    // The folded texts of each piece side by side: a comparison past the
    // heads reads neighbouring memory, not one allocation per row.
    QList<QString> packedTexts(pieces.size());
    QString* const packedAt = packedTexts.data();
    hdObject* const groupAt = groups.data(); // detached once, here, before the workers read it

    // The rows' entries lie scattered over the heap, and reading them is most
    // of a re-sort: the pieces are keyed on every core at once.
    const auto keyPiece = [&](qsizetype p) {
        const Piece& piece = pieces.at(p);
        const hdObject& group = groupAt[piece.group];
        const QList<ToDoEntryPtr>& rows = group.dItems;
        // The group shares one due day: its part is read once.
        const quint64 due = byText ? 0 : dueDigits(group.dueKey).toULongLong();
        QString& packed = packedAt[p];
        Keyed* const out = keyed + offsets.at(piece.group);
        QList<qsizetype> starts;
        if (byText) {
            // Room for texts of a usual length, grown seldom.
            packed.reserve((piece.to - piece.from) * 48);
            starts.reserve(piece.to - piece.from);
        }
        for (qsizetype i = piece.from; i < piece.to; ++i) {
            // The entries a few rows on, and the texts of the nearer ones,
            // are asked for while this one is read.
            if (i + 2 * kAhead < piece.to) {
                prefetch(rows.at(i + 2 * kAhead).get());
            }
            if (i + kAhead < piece.to) {
                const ToDoEntry& ahead = *rows.at(i + kAhead);
                prefetch(byText ? static_cast<const void*>(ahead.toDoDisplayName.constData())
                                : static_cast<const void*>(ahead.toDoPriority.constData()));
            }
            const ToDoEntry& entry = *rows.at(i);
            if (byText) {
                const qsizetype from = packed.size();
                entry.toDoDisplayName.appendCaseFolded(&packed);
                const QStringView folded = QStringView(packed).sliced(from);
                out[i] = { 0, 0, nullptr, quint32(folded.size()), int(i) };
                headsOf(folded, &out[i].number, &out[i].next);
                starts.append(from);
            } else {
                out[i] = { numericKey(order, entry, due), 0, nullptr, 0, int(i) };
            }
        }
        // The packed texts grow no more: their places can be taken.
        for (qsizetype i = piece.from; byText && i < piece.to; ++i) {
            out[i].text = packed.constData() + starts.at(i - piece.from);
        }
    };
    // Equal keys keep their order in either direction.
    const auto before = [ascending, byText](const Keyed& a, const Keyed& b) {
        const Keyed& first = ascending ? a : b;
        const Keyed& second = ascending ? b : a;
        if (first.number != second.number) {
            return first.number < second.number;
        }
        if (byText) {
            if (first.next != second.next) {
                return first.next < second.next;
            }
            const int c = QStringView(first.text, first.length).compare(QStringView(second.text, second.length));
            if (c != 0) {
                return c < 0;
            }
        }
        return a.position < b.position;
    };
    const auto sortPiece = [&](qsizetype p) {
        const Piece& piece = pieces.at(p);
        Keyed* const at = keyed + offsets.at(piece.group);
        std::sort(at + piece.from, at + piece.to, before);
    };
    QList<qsizetype> all(pieces.size());
    std::iota(all.begin(), all.end(), 0);
    QtConcurrent::blockingMap(all, [&](qsizetype p) {
        keyPiece(p);
        sortPiece(p);
    });

    // A group of several pieces has them merged, pairs side by side, until
    // one run is left; no two keys compare equal, so this equals one sort.
    QList<qsizetype> split;
    for (qsizetype g = 0; g < groups.size(); ++g) {
        if (offsets.at(g + 1) - offsets.at(g) > kPieceRows) {
            split.append(g);
        }
    }
    for (qsizetype width = kPieceRows; !split.isEmpty(); width *= 2) {
        QList<Piece> merges;
        QList<qsizetype> still;
        for (const qsizetype g : std::as_const(split)) {
            const qsizetype count = offsets.at(g + 1) - offsets.at(g);
            for (qsizetype from = 0; from + width < count; from += 2 * width) {
                merges.append({ g, from, std::min(count, from + 2 * width) });
            }
            if (2 * width < count) {
                still.append(g);
            }
        }
        QtConcurrent::blockingMap(merges, [&](const Piece& merge) {
            Keyed* const at = keyed + offsets.at(merge.group);
            std::inplace_merge(at + merge.from, at + merge.from + width, at + merge.to, before);
        });
        split = still;
    }

    QList<qsizetype> sortedGroups;
    for (qsizetype g = 0; g < groups.size(); ++g) {
        if (offsets.at(g + 1) > offsets.at(g)) {
            sortedGroups.append(g);
        }
    }
    QtConcurrent::blockingMap(sortedGroups, [&](qsizetype g) {
        hdObject& group = groupAt[g];
        const Keyed* const at = keyed + offsets.at(g);
        QList<ToDoEntryPtr> sorted;
        sorted.reserve(group.dItems.size());
        for (qsizetype i = 0; i < group.dItems.size(); ++i) {
            sorted.append(std::move(group.dItems[at[i].position]));
        }
        group.dItems = std::move(sorted);
    });
}
