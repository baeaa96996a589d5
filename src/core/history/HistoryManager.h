#pragma once

#include "core/history/HistoryObject.h"

#include <QList>

#include <functional>
#include <memory>

// The main window's navigation history, in memory for one run: the back
// stack (oldest first, its last entry the next step back), the forward stack
// (its last entry the next step forward), the current entry and the list the
// history menus show (oldest first, one entry per path, letter case ignored).
class HistoryManager
{
public:
    using Entry = std::shared_ptr<HistoryObject>;
    // Seconds for an entry's recording time.
    using Clock = std::function<double()>;

    // What isSame compares an entry with.
    enum class Which
    {
        BackTop = 1,
        FwdTop = 2,
        Current = 3,
    };
    // The stack an arrow lists.
    enum class Stack
    {
        Back = 1,
        Fwd = 2,
    };

    explicit HistoryManager(Clock clock = {});

    QList<Entry> BackStack;
    QList<Entry> FwdStack;
    Entry Holder;
    QList<Entry> HistoryMenuStack;

    // Records a visit to the back stack. historyMax: the history's length
    // limit as set (a negative one counts as 0); the back stack keeps at most
    // that many entries and the menu list one more. False when the visit was
    // dropped (no note path, or its path already on the back stack): nothing
    // changed and the arrows need no redraw.
    bool AddToStack(HistoryObject entry, int historyMax, bool clearForward = true);
    // Steps back (forward): the current entry goes onto the other stack and
    // the top of this one becomes current. Null, changing nothing, when the
    // stack is empty.
    Entry GoBack();
    Entry GoFwd();
    // Whether the nine fields a visit is told by (texts compared with letter
    // case) equal those of the entry that which names; false when there is none.
    bool isSame(const HistoryObject& entry, Which which) const;
    // Empties both stacks and the menu list; the current entry stays.
    void ClearHistory();

    // The listed entry with this path (letter case ignored); null when none.
    Entry listedEntry(const QString& path) const;

    // Removes from a stack the entries whose note the index no longer knows;
    // the arrows' lists are built from what is left.
    void prune(Stack stack, const std::function<bool(const QString&)>& known);
    // Goes to the entry at a position of a stack as that many single steps
    // would: it becomes current, the entries before it in visiting order end
    // on the back stack and those after it on the forward stack. Null, with
    // nothing changed, for a position the stack does not have.
    Entry jump(Stack stack, int position);

    const QList<Entry>& stack(Stack which) const { return which == Stack::Back ? BackStack : FwdStack; }

private:
    Entry step(QList<Entry>& from, QList<Entry>& to);

    Clock m_clock;
};
