/*
 * Picks the slots for a save and writes the same state into each. save hands slotsFor its own
 * flag, so picking the slot for All also ends the automatic filling of slot 3.
 */
#include "core/browser/SavedSelections.h"

QList<int> SavedSelections::slotsFor(View view, int status, bool* isAllAutoSet)
{
    if (view != View::Notes) {
        return { view == View::ToDos ? ToDoViewSlot : SearchSlot, CopySlot };
    }
    if (status < 0 || status > AllSlot) {
        return {};
    }
    // With the flag still set, status 1 gives slots 1 and 3; status 3 clears it first, so slot 3
    // is listed once.
    QList<int> targets { status };
    if (status == AllSlot) {
        *isAllAutoSet = false;
    }
    if (*isAllAutoSet) {
        targets.append(AllSlot);
    }
    return targets;
}

void SavedSelections::save(const SavedTableState& state, View view, int status)
{
    if (m_slots.isEmpty()) {
        m_slots.resize(SlotCount);
    }
    for (int slot : slotsFor(view, status, &m_isAllAutoSet)) {
        m_slots[slot] = state;
    }
}

std::optional<SavedTableState> SavedSelections::at(int slot) const
{
    return hasSlot(slot) ? m_slots.at(slot) : std::nullopt;
}
