// Compiled by the thread-annotation check: each breach below must fail the clang build.
#include "Utils/Mutex.h"
#include "Utils/ThreadChecker.h"

class Counter {
public:
    int unlockedRead() const { return m_count; }
    void helperWithoutItsLock() { bumpLocked(); }
    void ownerFromAnyThread() { ++m_ownerOnly; }
    // Holds the scoped lock across the call, as bumpLocked requires of its callers.
    void lockedRight()
    {
        Utils::MutexLock lock(m_mutex);
        bumpLocked();
    }
    void ownerRight()
    {
        // Tells the analysis that this code runs on m_owner's thread, which access to m_ownerOnly
        // requires.
        TK_DCHECK_RUN_ON(&m_owner);
        ++m_ownerOnly;
    }

private:
    // Takes no lock itself; the caller must already hold m_mutex.
    void bumpLocked() TK_REQUIRES(m_mutex) { ++m_count; }

    mutable Utils::Mutex m_mutex;
    int m_count TK_GUARDED_BY(m_mutex) = 0;
    Utils::ThreadChecker m_owner;
    int m_ownerOnly TK_GUARDED_BY(m_owner) = 0;
};

int main()
{
    Counter c;
    c.lockedRight();
    c.ownerRight();
    c.helperWithoutItsLock();
    c.ownerFromAnyThread();
    return c.unlockedRead();
}
