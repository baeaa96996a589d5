/*
 * Offers a menu command to the registered parts in order, through one loop that the enabled check
 * and the run share, so both choose a part by the same rules.
 */
#include "gui/mainwin/MainWindowCommandPart.h"

void MainWindowCommandParts::append(MainWindowCommandPart& part, Refusal refusal)
{
    m_parts.push_back({ &part, refusal });
}

template <typename Ask> bool MainWindowCommandParts::ask(MenuCommand command, Ask ask) const
{
    for (const Entry& entry : m_parts) {
        if (!entry.part->handles(command)) {
            continue;
        }
        if (ask(*entry.part)) {
            return true;
        }
        // Reached when a part owns the command but declined it; PassesOn continues with the next
        // part.
        if (entry.refusal == Refusal::Final) {
            return false;
        }
    }
    return false;
}

bool MainWindowCommandParts::answers(MenuCommand command) const
{
    return ask(command, [command](const MainWindowCommandPart& part) { return part.answers(command); });
}

bool MainWindowCommandParts::run(MenuCommand command) const
{
    return ask(command, [command](MainWindowCommandPart& part) { return part.run(command); });
}
