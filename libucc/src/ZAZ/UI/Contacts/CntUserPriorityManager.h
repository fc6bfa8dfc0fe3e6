#pragma once
// ZAZ::UI::CntUserPriorityManager: how much the signed-in user deals with each other user, scored
// from the calls (5 each) and the private-chat messages (2 each, at most one per two hours) of the
// last two weeks, so the regulars contact source can put the most frequent contacts first. Shortly
// after a change the registered sources are told, on their UI threads, to recompute their keys.
// Thread: recording, registration and the timer on the client's network loop; priority() on any
// thread (the lock guards the scores); dump() on the debug console's thread.
#include "RefObj.h"
#include "ZAZ/UI/Session/LoopClock.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace ASIO {
class EventLoop;
}

namespace ZAZ::UI {

class MyRegularsContactsSource;

class CntUserPriorityManager : public RefObj {
public:
    using Ptr = RefObj::Ptr<CntUserPriorityManager>;

    static constexpr int64_t kMaxAge = 1209600;      // 14 days
    static constexpr int64_t kMessageSpacing = 7200; // two hours
    static constexpr uint64_t kCallWeight = 5;
    static constexpr uint64_t kMessageWeight = 2;

    struct Delays {
        uint32_t firstMs = 5000;
        uint32_t laterMs = 750;
    };

    // The system clock of the loop.
    explicit CntUserPriorityManager(ASIO::EventLoop& loop);
    // The refresh waits and the wall-clock time go through clock.
    CntUserPriorityManager(ASIO::EventLoop& loop, LoopClock::Ptr clock, Delays delays);
    ~CntUserPriorityManager() override;

    // Posts the recording of a call to the loop.
    void addCall(uint64_t uid, uint32_t time);
    // Records a message now, on the calling (network) thread.
    void addActivity(uint64_t uid, uint32_t time);
    // The user's score; 0 for an unknown user. Any thread.
    uint64_t priority(uint64_t uid) const;
    // Inserts the source on the loop before returning: at once on the loop thread or with the loop
    // stopped, else through a posted job the caller waits for.
    void registerSource(MyRegularsContactsSource* source);
    // Posts the removal; the job holds a reference of the source until then.
    void unregisterSource(MyRegularsContactsSource* source);
    void stopTimer();

    // One line per user, ascending: "Entry %llu priority %llu, calls: %u, messages: %u\r\n".
    void dump(std::string& out) const;
    size_t size() const;

private:
    struct Entry {
        uint64_t priority = 0;
        std::vector<uint32_t> calls;
        std::vector<uint32_t> messages;
    };

    bool tooOld(uint32_t time) const;
    void recordCall(uint64_t uid, uint32_t time);
    void scheduleRefresh();
    void onTimer();

    std::map<uint64_t, Entry> m_entries;
    mutable std::mutex m_lock;
    std::set<MyRegularsContactsSource*> m_sources;
    ASIO::EventLoop& m_loop;
    LoopClock::Ptr m_clock;
    LoopClock::Wait::Ptr m_wait;
    Delays m_delays;
    bool m_pending = false;
    bool m_started = false;
};

} // namespace ZAZ::UI
