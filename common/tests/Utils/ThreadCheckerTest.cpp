/*
 * Checks that a ThreadChecker ties itself to one thread and answers false on others, and that a
 * MutexLock wait lets another thread take the mutex. In the checker tests a helper thread is
 * joined before its result is read, so the join orders the accesses and plain variables suffice.
 */
#include "Utils/Mutex.h"
#include "Utils/ThreadChecker.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <condition_variable>
#include <thread>

namespace {

using Utils::ThreadChecker;

// Asking can itself bind an unowned checker to the short-lived helper thread, so this call may
// change what later checks see.
bool currentOn(const ThreadChecker& checker)
{
    bool current = true;
    std::thread([&] { current = checker.isCurrent(); }).join();
    return current;
}

TEST(ThreadChecker, TheFirstThreadToAskOwnsItUntilItIsDetached)
{
    ThreadChecker checker;
    EXPECT_TRUE(currentOn(checker)); // bound to that short-lived thread
    EXPECT_FALSE(checker.isCurrent());
    checker.detach();
    EXPECT_TRUE(checker.isCurrent());
    EXPECT_FALSE(currentOn(checker));
}

TEST(ThreadChecker, BindHereAndBindNameTheOwnerAtOnce)
{
    ThreadChecker here{ThreadChecker::BindHere{}};
    EXPECT_FALSE(currentOn(here));
    EXPECT_TRUE(here.isCurrent());

    ThreadChecker named;
    std::thread other([&] { named.bind(std::this_thread::get_id()); });
    other.join();
    EXPECT_FALSE(named.isCurrent());
}

TEST(ThreadCheckerDeathTest, ACheckOnAnotherThreadAbortsNamingTheCallerAndThePlace)
{
    ThreadChecker checker{ThreadChecker::BindHere{}};
    // The statement runs in a child process, so the abort spares the test run; the text is matched
    // as a regular expression against the child's stderr.
    EXPECT_DEATH(
        {
            std::thread([&] {
                pthread_setname_np(pthread_self(), "intruder");
                checker.check("Here.cpp:12");
            }).join();
        },
        "Here.cpp:12: called on thread \"intruder\", not on the thread it belongs to");
}

TEST(MutexLock, WaitReleasesTheMutexUntilThePredicateHolds)
{
    Utils::Mutex mutex;
    std::condition_variable cv;
    bool ready = false;
    std::thread setter([&] {
        Utils::MutexLock lock(mutex); // taken only while the waiter has let go
        ready = true;
        cv.notify_all();
    });
    {
        Utils::MutexLock lock(mutex);
        // If the setter ran first, ready is already true and the wait returns at once, so a notify
        // sent earlier is not missed.
        lock.wait(cv, [&] { return ready; });
        EXPECT_TRUE(ready);
        lock.unlock();
        const bool free = mutex.try_lock(); // unlock() really let go
        if (free) mutex.unlock();
        EXPECT_TRUE(free);
        lock.lock();
    }
    setter.join();
}

} // namespace
