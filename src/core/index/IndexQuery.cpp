#include "core/index/IndexQuery.h"

#include "core/index/BytePairMask.h"
#include "core/index/DistinctNames.h"
#include "core/index/FoldedText.h"
#include "core/index/IndexLists.h"
#include "core/index/IndexObject.h"
#include "core/index/ParallelBlocks.h"
#include "core/ui/controls/SearchString.h"

#include <QStringMatcher>
#include <QThreadPool>

#include <algorithm>
#include <utility>

namespace {

// Below this many positions a scan stays on the calling thread.
constexpr qsizetype kParallelScan = 2048;

// The terms and scope of one query, prepared once for every entry.
class TermFilter
{
public:
    TermFilter(const QString& searchText, const QString& defaultScope)
    {
        QStringList terms = SearchString::GetParsedSearchString(searchText);
        m_scope = defaultScope.toLower();
        if (!terms.isEmpty() && terms.last().startsWith(QLatin1String("kind:"), Qt::CaseInsensitive)) {
            m_scope = SearchString::scopeOf(terms.takeLast());
            if (m_scope == QLatin1String("encrypted")) {
                m_scope = QStringLiteral("true_encrypted");
            }
        }
        if (m_scope == QLatin1String("keyword")) {
            const QString joined = terms.join(QLatin1Char(' '));
            if (!joined.trimmed().isEmpty()) {
                m_matchers.append(QStringMatcher(joined, Qt::CaseInsensitive));
            }
            return;
        }
        // An empty term (two blanks in a row) narrows nothing.
        for (const QString& term : std::as_const(terms)) {
            if (!term.isEmpty()) {
                m_matchers.append(QStringMatcher(term, Qt::CaseInsensitive));
                m_folded.append(FoldedText::Needle(term));
                m_pairs.append(BytePairMask::of(FoldedText::fold(term)));
                m_shortPairs.append(m_pairs.last().shortForm());
                // No field holds NUL, so such a term is found nowhere.
                m_neverFound = m_neverFound || term.contains(QChar(0));
            }
        }
        m_anyField = m_scope.isEmpty() || m_scope == QLatin1String("all");
        m_field = ssObject::textField(m_scope);
        m_knownScope = m_anyField || m_scope == QLatin1String("true_encrypted")
            || (m_scope != QLatin1String("encrypted") && SearchString::scopeNames().contains(m_scope));
    }

    bool searches() const { return !m_matchers.isEmpty(); }

    // Whether a scoped search reads the entry (its names, keyword, mark or
    // to-dos) rather than only the record's folded texts.
    bool readsEntry() const { return searches() && !m_anyField; }

    // The record and its entry: each is read only where the scope asks.
    bool matches(const dObject& entry, const ssObject& record) const
    {
        if (m_scope == QLatin1String("keyword")) {
            return holds(m_matchers.first(), entry.Keyword);
        }
        if (m_field && m_knownScope) {
            return holdsAll(m_field(entry, record));
        }
        if (!m_knownScope) {
            return false;
        }
        if (m_anyField) {
            // The record's fields, folded once when it was indexed.
            if (m_neverFound) {
                return false;
            }
            // No term holds NUL, so one found in the joined fields lies
            // within one field: the search text or one of the others.
            // A text is read only where its byte pairs allow the term.
            const SearchText& text = record.SearchString;
            for (qsizetype i = 0; i < m_folded.size(); ++i) {
                const FoldedText::Needle& term = m_folded.at(i);
                if (!(text.pairs().mayHold(m_pairs.at(i)) && term.foundIn(text.folded()))
                    && !(BytePairMask::mayHold(record.foldedPairs, m_shortPairs.at(i))
                         && term.foundIn(record.foldedText.blockBytes()))) {
                    return false;
                }
            }
            return true;
        }
        const QString scoped = record.GetVal(m_scope);
        for (const QStringMatcher& term : m_matchers) {
            if (!holds(term, scoped)) {
                return false;
            }
        }
        return true;
    }

private:
    static bool holds(const QStringMatcher& term, const QString& text) { return term.indexIn(text) >= 0; }
    // A record's own text, read into a room of the thread's own (the scan
    // may run on several threads), with no QString a record.
    static bool holds(const QStringMatcher& term, const IndexText& text)
    {
        thread_local QString room;
        text.readInto(&room);
        return holds(term, room);
    }
    bool holdsAll(const IndexText& text) const
    {
        thread_local QString room;
        text.readInto(&room);
        for (const QStringMatcher& term : m_matchers) {
            if (!holds(term, room)) {
                return false;
            }
        }
        return true;
    }

    QList<QStringMatcher> m_matchers;
    QList<FoldedText::Needle> m_folded;
    QList<BytePairMask> m_pairs; // of each folded term
    QList<quint64> m_shortPairs; // their short forms, for the other fields
    bool m_neverFound = false;
    QString m_scope;
    bool m_anyField = true;
    bool m_knownScope = true;
    ssObject::TextField m_field = nullptr; // the one field the scope names
};

// The positions a query reads, as runs of consecutive positions in order:
// at 100,000 notes a list of every position would be a fresh mapping of
// 400 KB to fill on each keystroke's search.
class Candidates
{
public:
    // The run first..last, both included; none when first is negative.
    void add(std::pair<int, int> run)
    {
        if (run.first >= 0 && run.second >= run.first) {
            m_runs.append(run);
            m_count += run.second - run.first + 1;
        }
    }

    qsizetype size() const { return m_count; }

    // visit(first, end) for the positions at offsets from..to-1 of the whole,
    // run by run in order, end excluded.
    template <typename Visit> void forEachRun(qsizetype from, qsizetype to, const Visit& visit) const
    {
        qsizetype start = 0;
        for (const auto& [first, last] : m_runs) {
            const qsizetype length = last - first + 1;
            const qsizetype low = std::max(from, start);
            const qsizetype high = std::min(to, start + length);
            if (low < high) {
                visit(int(first + (low - start)), int(first + (high - start)));
            }
            start += length;
            if (start >= to) {
                break;
            }
        }
    }

private:
    QList<std::pair<int, int>> m_runs;
    qsizetype m_count = 0;
};

// The positions of one status that the category and title select.
void addPositionsOf(
    Candidates* candidates, const IndexObject& index, int status, const QString& category, const QString& title)
{
    const IndexingArrays& arrays = index.arrays();
    if (!IndexLists::isAll(category)) {
        candidates->add(IndexLists::isAll(title) ? arrays.categoryRange(status, category)
                                                 : arrays.keyRange(status, category, title));
    } else if (!IndexLists::isAll(title)) {
        for (const QString& familyCategory : index.GetFamily(NameFamilies::CategoriesOfTitle, title)) {
            candidates->add(arrays.keyRange(status, familyCategory, title));
        }
    } else {
        candidates->add(arrays.statusRange(status));
    }
}

// The candidates that keep accepts, in order: contiguous blocks scanned by
// the calling thread and the pool's threads, each into its own list, joined
// at the end. Records lie scattered in memory, so each thread asks for the
// records some steps ahead, and then for their search texts' byte pairs,
// before it reaches them; and for their entries, when keep reads those.
template <typename Keep>
QList<int> parallelFilter(const Candidates& candidates,
                          const QList<ssObject*>& records,
                          const QList<dObjectPtr>* entries,
                          const Keep& keep)
{
    constexpr int kAhead = 32;
    const int blocks = std::max(1, QThreadPool::globalInstance()->maxThreadCount()) * 4;
    QList<QList<int>> parts(blocks);
    const qsizetype count = candidates.size();
    ParallelBlocks::run(blocks, [&](int block) {
        QList<int>& part = parts[block];
        candidates.forEachRun(count * block / blocks, count * (block + 1) / blocks, [&](int first, int end) {
            for (int i = first; i < end; ++i) {
                if (i + kAhead < end) {
                    __builtin_prefetch(records.at(i + kAhead));
                    if (entries) {
                        __builtin_prefetch(entries->at(i + kAhead).get());
                    }
                }
                if (i + kAhead / 2 < end) {
                    const BytePairMask* pairs = &records.at(i + kAhead / 2)->SearchString.pairs();
                    __builtin_prefetch(pairs);
                    __builtin_prefetch(reinterpret_cast<const char*>(pairs) + sizeof(BytePairMask) - 1);
                }
                if (keep(i)) {
                    part.append(i);
                }
            }
        });
    });
    QList<int> kept;
    for (const QList<int>& part : std::as_const(parts)) {
        kept.append(part);
    }
    return kept;
}

} // namespace

IndexQryResult IndexQuery::QryIndex(const IndexObject& index, const Request& request)
{
    const TermFilter terms(request.searchText, request.defaultScope);
    const bool anyToDo = request.toDoCode == QLatin1String("3");
    const QList<ssObject*>& records = index.sList();
    const QList<dObjectPtr>& entries = index.dList();
    const bool byToDo = !request.toDoCode.isEmpty();
    const auto keep = [&](int i) {
        if (request.flaggedOnly && !records.at(i)->Flag) {
            return false;
        }
        // The to-do state is the entry's: read from the entries' own array,
        // without waiting for the record first.
        if (byToDo) {
            const IndexText& state = entries.at(i)->toDoState;
            if (anyToDo ? state.isEmpty() : state.compare(request.toDoCode, Qt::CaseInsensitive) != 0) {
                return false;
            }
        }
        return !terms.searches() || terms.matches(*entries.at(i), *records.at(i));
    };

    const QList<int> statuses = request.status == 3 ? QList<int> { 0, 1, 2 } : QList<int> { request.status };
    Candidates candidates;
    for (int status : statuses) {
        addPositionsOf(&candidates, index, status, request.category, request.title);
    }
    // Filtering keeps the order of the candidates.
    QList<int> kept;
    if (candidates.size() >= kParallelScan && terms.searches()) {
        kept = parallelFilter(candidates, records, byToDo || terms.readsEntry() ? &entries : nullptr, keep);
    } else {
        // A filter by flag or to-do state alone reads every candidate's
        // record or entry: those are asked for ahead, as the scan asks.
        constexpr int kAhead = 16;
        const bool recordsAhead = request.flaggedOnly && !terms.searches();
        const bool entriesAhead = byToDo && !terms.searches();
        candidates.forEachRun(0, candidates.size(), [&](int first, int end) {
            for (int i = first; i < end; ++i) {
                if (i + kAhead < end) {
                    if (recordsAhead) {
                        __builtin_prefetch(&records.at(i + kAhead)->Flag);
                    }
                    if (entriesAhead) {
                        __builtin_prefetch(entries.at(i + kAhead).get());
                    }
                }
                if (keep(i)) {
                    kept.append(i);
                }
            }
        });
    }

    IndexQryResult result;
    DistinctNames categories(&result.cNames);
    DistinctNames titles(&result.tNames);
    result.dItemList.reserve(kept.size());
    // As in the scan: the entries, then their names, asked for ahead.
    constexpr qsizetype kAhead = 16;
    const qsizetype count = kept.size();
    for (qsizetype k = 0; k < count; ++k) {
        if (k + kAhead < count) {
            __builtin_prefetch(entries.at(kept.at(k + kAhead)).get());
        }
        if (k + kAhead / 2 < count) {
            const dObject& later = *entries.at(kept.at(k + kAhead / 2));
            __builtin_prefetch(later.cName.constData());
            __builtin_prefetch(later.tName.constData());
        }
        const dObjectPtr& entry = entries.at(kept.at(k));
        result.dItemList.append(entry);
        categories.add(entry->cName);
        titles.add(entry->tName);
    }
    if (!request.toDoCode.isEmpty()) {
        result.dItemList = IndexObject::BuildToDoArray(result.dItemList, request.toDoCode);
    }
    return result;
}
