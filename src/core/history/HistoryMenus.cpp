/*
 * Turns recorded visits into menu entries of two kinds, told apart by tag: those of the whole
 * history carry a note's path, those of an arrow's list a position in its stack. Both kinds share
 * one name order and one item layout. arrowMenu writes the position as text and stackPosition
 * reads it back, so the number holds only while the stack stays as it was when the list was built.
 */
#include "core/history/HistoryMenus.h"

#include <algorithm>
#include <numeric>

const QString HistoryMenus::EntryTag = QStringLiteral("history");
const QString HistoryMenus::StackTag = QStringLiteral("history-stack");

namespace {

using Entry = HistoryManager::Entry;

// Names that differ only in letter case are ordered by a second, case-sensitive comparison, so
// "Apple" comes before "apple" whatever order they arrive in.
bool nameBefore(const QString& a, const QString& b)
{
    const int folded = QString::compare(a, b, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : QString::compare(a, b, Qt::CaseSensitive) < 0;
}

SearchMenuEntry entryItem(const HistoryObject& entry, const QString& tag, const QString& name)
{
    return { entry.DisplayName, name, tag, true, false, {} };
}

} // namespace

bool HistoryMenus::isAlphabetical(const QString& sortOrder)
{
    return QString::compare(sortOrder, QStringLiteral("a"), Qt::CaseInsensitive) == 0;
}

std::vector<SearchMenuEntry>
HistoryMenus::BuildHistoryMenu(const HistoryManager& history, const QString& sortOrder, const Known& known)
{
    // Newest first: the list is in recording order, so reversed before a
    // stable sort, entries of the same second stay newest first.
    QList<Entry> entries(history.HistoryMenuStack.rbegin(), history.HistoryMenuStack.rend());
    if (isAlphabetical(sortOrder)) {
        std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
            return nameBefore(a->DisplayName, b->DisplayName);
        });
    } else {
        std::stable_sort(
            entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a->Created > b->Created; });
    }
    std::vector<SearchMenuEntry> items;
    for (const Entry& entry : entries) {
        // An unknown note is only skipped; the history is const here and keeps its entry, while
        // arrowMenu removes it from the stack.
        if (known(entry->Path)) {
            items.push_back(entryItem(*entry, EntryTag, entry->Path));
        }
    }
    return items;
}

std::vector<SearchMenuEntry>
HistoryMenus::historySubmenu(const HistoryManager& history, const QString& sortOrder, const Known& known)
{
    std::vector<SearchMenuEntry> items = BuildHistoryMenu(history, sortOrder, known);
    if (items.empty()) {
        items.push_back(SearchMenuEntry::placeholder(tr("No History")));
    }
    return items;
}

std::vector<SearchMenuEntry> HistoryMenus::arrowMenu(HistoryManager* history,
                                                     HistoryManager::Stack stack,
                                                     const QString& sortOrder,
                                                     const Known& known)
{
    std::vector<SearchMenuEntry> items;
    if (history) {
        // Pruning has to precede the numbering: when the first of three entries goes, the one at
        // position 2 moves to 1.
        history->prune(stack, known);
        const QList<Entry>& entries = history->stack(stack);
        // Positions are sorted rather than entries, so each item still names its place in the
        // stack however the list is ordered.
        QList<int> order(entries.size());
        std::iota(order.begin(), order.end(), 0);
        const bool back = stack == HistoryManager::Stack::Back;
        if (!back) {
            std::reverse(order.begin(), order.end());
        }
        if (isAlphabetical(sortOrder)) {
            std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
                // Forward swaps the operands to get Z to A. Negating the result instead would call
                // equal names "before" each other, which stable_sort does not allow.
                const QString& first = entries.at(back ? a : b)->DisplayName;
                const QString& second = entries.at(back ? b : a)->DisplayName;
                return nameBefore(first, second);
            });
        }
        for (int position : order) {
            items.push_back(entryItem(*entries.at(position), StackTag, QString::number(position)));
        }
    }
    if (items.empty()) {
        items.push_back(SearchMenuEntry::placeholder(tr("No History")));
    }
    return items;
}

int HistoryMenus::stackPosition(const SearchMenuEntry& entry)
{
    if (entry.Tag != StackTag || !entry.enabled) {
        return -1;
    }
    bool ok = false;
    // toInt gives 0 on failure too, and 0 is a real position, so ok has to tell them apart.
    const int position = entry.Name.toInt(&ok);
    return ok ? position : -1;
}
