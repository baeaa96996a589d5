#pragma once

#include "gui/menus/MenuCommand.h"

#include <vector>

// A part of the main window that owns some of the menu commands.
class MainWindowCommandPart
{
public:
    virtual ~MainWindowCommandPart() = default;

    // The commands that are this part's, whatever the window's state.
    virtual bool handles(MenuCommand command) const = 0;
    // Whether the command can act now: its item is enabled while it can.
    virtual bool answers(MenuCommand command) const = 0;
    // True when the command was carried out.
    virtual bool run(MenuCommand command) = 0;
};

// The main window's parts in the order they are asked: the first that handles
// a command answers it and runs it. A part whose refusal passes on lets the
// parts after it have the command it declined.
class MainWindowCommandParts
{
public:
    enum class Refusal
    {
        Final,
        PassesOn,
    };

    void append(MainWindowCommandPart& part, Refusal refusal = Refusal::Final);
    // No part is asked any more: the window is being taken apart.
    void clear() { m_parts.clear(); }

    bool answers(MenuCommand command) const;
    bool run(MenuCommand command) const;

private:
    struct Entry
    {
        MainWindowCommandPart* part;
        Refusal refusal;
    };

    template <typename Ask> bool ask(MenuCommand command, Ask ask) const;

    std::vector<Entry> m_parts;
};
