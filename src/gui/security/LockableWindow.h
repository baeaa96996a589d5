#pragma once

// A window that takes part in locking the encrypted notes. Before the key is
// wiped, the main window asks each window that is one of these, rearmost
// first; note windows join by implementing it.
class LockableWindow
{
public:
    virtual ~LockableWindow() = default;

    // Gets ready for the lock: pending edits of an encrypted note saved or
    // dropped. unattended: nobody may be asked (the idle lock); edits are
    // saved as the Save command saves them. False stops the lock.
    virtual bool prepareForLock(bool unattended) = 0;
};
