#pragma once

class IndexObject;

// Work the GUI thread would do on the index once the late notes are in (the
// lists a refill reads, say), done by the filing's worker on its copy instead
// and taken over only when that copy is what gets installed. Whatever the
// worker made for a copy that was dropped is simply let go of.
class LateIndexPreparation
{
public:
    virtual ~LateIndexPreparation() = default;

    // On the worker, once every late note is filed into the copy; nothing
    // else reads the copy or this object meanwhile.
    virtual void prepare(const IndexObject& copy) = 0;
    // On the GUI thread, right after the copy took the installed index's place.
    virtual void adopt() = 0;
};
