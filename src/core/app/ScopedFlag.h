#pragma once

// Sets a change guard for one scope. The browser's guards are plain flags, not
// counters: the end of any guarded scope clears the flag, even where an outer
// scope had set it too, because the change handlers rely on exactly that.
// Clearing in the destructor keeps an early return from leaving it set.
class ScopedFlag
{
public:
    explicit ScopedFlag(bool& flag)
        : m_flag(flag)
    {
        m_flag = true;
    }
    ~ScopedFlag() { m_flag = false; }

    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

private:
    bool& m_flag;
};
