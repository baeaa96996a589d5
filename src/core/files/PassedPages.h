#pragma once

#include <QtGlobal>

#include <functional>

// The pages of a mapped file that a reading has gone past, given back as it
// goes on: they stay in the file cache, and the process holds only the part it
// is at, not the whole file. A reading that starts again from the front (a
// second pass) is followed as well.
class PassedPages
{
public:
    // mapped: the bytes are a mapping of the file (null when they were read:
    // then nothing is given back).
    explicit PassedPages(const char* mapped)
        : m_base(mapped)
    {
    }

    // Everything before offset has been read.
    void passTo(qsizetype offset);
    // passTo as a function, for a reading that reports where it is.
    std::function<void(qsizetype)> reporter()
    {
        return [this](qsizetype offset) { passTo(offset); };
    }

private:
    // A few megabytes at a time: one call for many pages.
    static constexpr qsizetype kAtOnce = 2 << 20;
    const char* m_base;
    qsizetype m_released = 0;
};
