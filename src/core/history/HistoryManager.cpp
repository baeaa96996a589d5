/*
 * Moves visits between a back stack, a current entry and a forward stack, like a browser's arrows.
 * AddToStack makes a new visit current and pushes the old one back, step carries single moves
 * either way, and jump does several at once. The menu list is kept apart from this: moving does
 * not reorder it, and it shares its entries with the stacks through shared pointers.
 */
#include "core/history/HistoryManager.h"

#include <QDateTime>

#include <algorithm>

namespace {

bool samePath(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

bool holdsPath(const QList<HistoryManager::Entry>& entries, const QString& path)
{
    return std::any_of(entries.begin(), entries.end(), [&](const auto& e) { return samePath(e->Path, path); });
}

} // namespace

HistoryManager::HistoryManager(Clock clock)
    : m_clock(std::move(clock))
{
    // Calling an empty std::function throws, so AddToStack relies on a clock being set here.
    if (!m_clock) {
        m_clock = [] { return double(QDateTime::currentSecsSinceEpoch()); };
    }
}

bool HistoryManager::AddToStack(HistoryObject visit, int historyMax, bool clearForward)
{
    const qsizetype limit = std::max(0, historyMax);
    visit.Created = m_clock();
    if (visit.Path.isEmpty() || holdsPath(BackStack, visit.Path)) {
        return false;
    }
    auto entry = std::make_shared<HistoryObject>(std::move(visit));
    // A path already listed keeps its older entry and place, even though the visit becomes a new
    // current entry.
    if (!holdsPath(HistoryMenuStack, entry->Path)) {
        // Tested before the append, so the list settles one above the limit.
        if (limit < HistoryMenuStack.size()) {
            HistoryMenuStack.removeFirst();
        }
        HistoryMenuStack.append(entry);
    }
    // Repeating the current visit leaves both stacks alone, the forward one included, whatever
    // clearForward says.
    if (isSame(*entry, Which::Current)) {
        return true;
    }
    if (!Holder) {
        Holder = entry;
    } else {
        BackStack.append(Holder);
        Holder = entry;
        // With a limit of 2, a back stack of A, B, the current C and a visit to D, C is appended,
        // A falls out, and B, C remain.
        if (limit < BackStack.size()) {
            BackStack.removeFirst();
        }
    }
    if (clearForward) {
        FwdStack.clear();
    }
    return true;
}

HistoryManager::Entry HistoryManager::step(QList<Entry>& from, QList<Entry>& to)
{
    if (from.isEmpty()) {
        return nullptr;
    }
    // There is no current entry before the first recorded visit, and a null one must not reach a
    // stack, where its path would be read.
    if (Holder) {
        to.append(Holder);
    }
    Holder = from.takeLast();
    return Holder;
}

HistoryManager::Entry HistoryManager::GoBack()
{
    return step(BackStack, FwdStack);
}

HistoryManager::Entry HistoryManager::GoFwd()
{
    return step(FwdStack, BackStack);
}

bool HistoryManager::isSame(const HistoryObject& entry, Which which) const
{
    const HistoryObject* other = nullptr;
    switch (which) {
    case Which::BackTop:
        other = BackStack.isEmpty() ? nullptr : BackStack.last().get();
        break;
    case Which::FwdTop:
        other = FwdStack.isEmpty() ? nullptr : FwdStack.last().get();
        break;
    case Which::Current:
        other = Holder.get();
        break;
    }
    if (!other) {
        return false;
    }
    // Created is left out: a repeated visit has a later time and would otherwise never be the
    // same.
    return entry.Category == other->Category && entry.Title == other->Title && entry.DisplayName == other->DisplayName
        && entry.Path == other->Path && entry.SearchString == other->SearchString && entry.Status == other->Status
        && entry.isFlagged == other->isFlagged && entry.isToDo == other->isToDo
        && entry.isUnlocked == other->isUnlocked;
}

// As the current entry stays, the next different visit puts it on the emptied back stack.
void HistoryManager::ClearHistory()
{
    BackStack.clear();
    FwdStack.clear();
    HistoryMenuStack.clear();
}

HistoryManager::Entry HistoryManager::listedEntry(const QString& path) const
{
    for (const Entry& entry : HistoryMenuStack) {
        if (samePath(entry->Path, path)) {
            return entry;
        }
    }
    return nullptr;
}

void HistoryManager::prune(Stack which, const std::function<bool(const QString&)>& known)
{
    QList<Entry>& entries = which == Stack::Back ? BackStack : FwdStack;
    // Only the chosen stack is filtered; the current entry and the menu list may still hold the
    // path.
    entries.removeIf([&](const Entry& entry) { return !known(entry->Path); });
}

HistoryManager::Entry HistoryManager::jump(Stack which, int position)
{
    const QList<Entry>& listed = stack(which);
    if (position < 0 || position >= listed.size()) {
        return nullptr;
    }
    // A copy, since listed refers to a stack that is replaced below.
    const Entry chosen = listed.at(position);
    // Lays all visits out in visiting order and cuts them at the chosen one. Back A, B, current C
    // and forward E, D give A, B, C, D, E; choosing B leaves back A and forward E, D, C, so that C
    // is the next step forward.
    QList<Entry> visits = BackStack;
    if (Holder) {
        visits.append(Holder);
    }
    std::copy(FwdStack.rbegin(), FwdStack.rend(), std::back_inserter(visits));
    // Shared pointers compare by identity, so this finds the chosen entry itself and not one with
    // equal fields.
    const qsizetype at = visits.indexOf(chosen);
    BackStack = visits.first(at);
    FwdStack = visits.mid(at + 1);
    std::reverse(FwdStack.begin(), FwdStack.end());
    Holder = chosen;
    return chosen;
}
