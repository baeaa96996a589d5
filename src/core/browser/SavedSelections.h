#pragma once

#include "core/browser/SavedTableState.h"

#include <QList>

#include <optional>

// The selection kept for each position of the status slider, for one run
// (nothing is written to disk). Slots 0 to 3 belong to Open, Closed, Other
// and All and are the only ones a restore reads. The store has no slots until
// the first save, then eight, and never shrinks.
//
// A save in the plain notes view goes to the slider's slot; until the first
// save made at All, each such save is also put into slot 3, so that All shows
// the last selection made anywhere. Saves made in the to-do view go to slot 5
// and saves made during a search to slot 6, each also copied into slot 7:
// they never overwrite the Closed and Other slots, which a restore reads.
class SavedSelections
{
public:
    static constexpr int SlotCount = 8;
    static constexpr int AllSlot = 3;
    static constexpr int ToDoViewSlot = 5;
    static constexpr int SearchSlot = 6;
    static constexpr int CopySlot = 7;

    // The browsing mode a save is made in.
    enum class View
    {
        Notes,
        ToDos,
        Search,
    };

    // The slots one save goes to, in order. A plain save at All clears
    // isAllAutoSet, as the save itself then does.
    static QList<int> slotsFor(View view, int status, bool* isAllAutoSet);

    void save(const SavedTableState& state, View view, int status);

    // Number of slots: 0 before the first save, SlotCount after it.
    int size() const { return int(m_slots.size()); }
    bool hasSlot(int slot) const { return slot >= 0 && slot < size(); }
    // The state in a slot; none for a missing or an empty slot.
    std::optional<SavedTableState> at(int slot) const;

    bool isAllAutoSet() const { return m_isAllAutoSet; }

private:
    QList<std::optional<SavedTableState>> m_slots;
    bool m_isAllAutoSet = true;
};
