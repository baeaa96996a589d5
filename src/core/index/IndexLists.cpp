/*
 * Answers the browser's unfiltered lists by scanning one stretch of the index's sorted entries.
 * GetIndexRange() finds the stretch from the indexing arrays, and GetIndexList() walks it once,
 * passing names through DistinctNames into the result and, for details, collecting the entries as
 * well. Ranges include both ends, and a negative first position means that nothing matched.
 */
#include "core/index/IndexLists.h"

#include "core/index/DistinctNames.h"
#include "core/index/IndexObject.h"

#include <algorithm>

namespace {

enum class Kind
{
    Details,
    Category,
    Title,
    CatAndTitle,
    Unknown,
};

Kind kindOf(const QString& kind)
{
    if (kind.compare(QLatin1String("details"), Qt::CaseInsensitive) == 0) {
        return Kind::Details;
    }
    if (kind.compare(QLatin1String("category"), Qt::CaseInsensitive) == 0) {
        return Kind::Category;
    }
    if (kind.compare(QLatin1String("title"), Qt::CaseInsensitive) == 0) {
        return Kind::Title;
    }
    if (kind.compare(QLatin1String("cat&title"), Qt::CaseInsensitive) == 0) {
        return Kind::CatAndTitle;
    }
    return Kind::Unknown;
}

void sortNames(QStringList* names)
{
    std::stable_sort(names->begin(), names->end(), [](const QString& a, const QString& b) {
        const int folded = QString::compare(a, b, Qt::CaseInsensitive);
        // Names equal but for case are ordered by exact comparison, so "Apple" comes before
        // "apple" whatever order they arrived in.
        return folded != 0 ? folded < 0 : QString::compare(a, b, Qt::CaseSensitive) < 0;
    });
}

} // namespace

bool IndexLists::isAll(const QString& name)
{
    return name.isEmpty() || name.compare(QLatin1String("All"), Qt::CaseInsensitive) == 0;
}

std::pair<int, int>
IndexLists::GetIndexRange(const IndexObject& index, int status, const QString& category, const QString& title)
{
    const IndexingArrays& arrays = index.arrays();
    const std::pair<int, int> block = arrays.statusRange(status);
    if (block.first < 0) {
        return { -1, -1 };
    }
    int first = block.first;
    // Only the start moves. With a status block at 10 to 49 and the category starting at 20, the
    // result is {20, 49}, so a caller that wants just that category must stop where it ends. The
    // title is ignored when the category is "All" or empty.
    if (!isAll(category)) {
        first
            = (isAll(title) ? arrays.categoryRange(status, category) : arrays.keyRange(status, category, title)).first;
    }
    if (first < 0) {
        return { -1, -1 };
    }
    return { first, block.second };
}

IndexQryResult
IndexLists::GetIndexList(const IndexObject& index, const QString& kindText, int status, bool showEncrypted, bool sort)
{
    IndexQryResult result;
    const Kind kind = kindOf(kindText);
    if (kind == Kind::Unknown) {
        return result;
    }
    // The loop below includes its last position, so GetCount() serves here as the last position,
    // not as a number of entries.
    const std::pair<int, int> range
        = status == 3 ? std::pair<int, int> { 0, index.GetCount() } : GetIndexRange(index, status, {}, {});
    if (range.first < 0) {
        return result;
    }
    const QList<dObjectPtr>& entries = index.dList();
    DistinctNames categories(&result.cNames);
    DistinctNames titles(&result.tNames);
    // Details and cat&title want both name lists; the two single kinds each switch off the other.
    const bool wantCategories = kind != Kind::Title;
    const bool wantTitles = kind != Kind::Category;
    if (kind == Kind::Details) {
        // An upper bound, as encrypted entries may be left out: positions 10 to 14 reserve 5.
        result.dItemList.reserve(range.second - range.first + 1);
    }
    // Entries and their texts lie scattered in memory: the loop asks for the
    // entries some steps ahead, and then for the texts it reads.
    constexpr int kAhead = 16;
    for (int i = range.first; i <= range.second; ++i) {
        // At step 0 this asks for entry 16 while the block below reads entry 8 to reach its texts;
        // entry 8 was itself asked for eight steps earlier once the loop is under way. The bounds
        // checks keep both lookups inside the range, and the results do not depend on the
        // prefetching.
        if (i + kAhead <= range.second) {
            __builtin_prefetch(entries.at(i + kAhead).get());
        }
        if (i + kAhead / 2 <= range.second) {
            const dObject& later = *entries.at(i + kAhead / 2);
            __builtin_prefetch(later.Encrypted.constData());
            __builtin_prefetch(wantCategories ? later.cName.constData() : later.tName.constData());
            if (wantCategories && wantTitles) {
                __builtin_prefetch(later.tName.constData());
            }
        }
        const dObjectPtr& entry = entries.at(i);
        // Skipping before the names are added also keeps out a category or title that only
        // encrypted entries carry.
        if (!showEncrypted && entry->Encrypted.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
            continue;
        }
        if (wantCategories) {
            categories.add(entry->cName);
        }
        if (wantTitles) {
            titles.add(entry->tName);
        }
        if (kind == Kind::Details) {
            result.dItemList.append(entry);
        }
    }
    // Sorting waits until the last name is in. For details and cat&title the sort flag has no
    // effect, and the lists stay as the scan filled them.
    if (sort && kind == Kind::Category) {
        sortNames(&result.cNames);
    } else if (sort && kind == Kind::Title) {
        sortNames(&result.tNames);
    }
    return result;
}
