/*
 * Scores add up per user under a lock, and each accepted call or message asks for a delayed
 * refresh; when the wait ends, onTimer posts a key refresh to the UI channel of each source whose
 * client is ready. m_sources, m_pending, m_started and m_wait are used without the lock, so they
 * rely on running on the loop thread. Work posted from elsewhere carries a counted reference to
 * keep the manager alive.
 */
#include "ZAZ/UI/Contacts/CntUserPriorityManager.h"

#include "ASIO/EventLoop.h"
#include "Utils/Format.h"
#include "ZAZ/UI/Contacts/MyRegularsContactsSource.h"
#include "ZAZ/UI/Session/NetClient.h"

#include <algorithm>
#include <barrier>

namespace ZAZ::UI {

CntUserPriorityManager::CntUserPriorityManager(ASIO::EventLoop& loop)
    : CntUserPriorityManager(loop, LoopClock::makeSystem(loop), Delays())
{}

CntUserPriorityManager::CntUserPriorityManager(ASIO::EventLoop& loop, LoopClock::Ptr clock, Delays delays)
    : m_loop(loop), m_clock(std::move(clock)), m_delays(delays)
{}

CntUserPriorityManager::~CntUserPriorityManager() = default;

bool CntUserPriorityManager::tooOld(uint32_t time) const
{
    // Both sides are widened to signed 64 bits, so a time ahead of the clock gives a negative age
    // and is kept. The limit itself still counts: at 2000000, a time of 790400 is kept and 790399
    // is dropped.
    return static_cast<int64_t>(m_clock->wallSeconds()) - static_cast<int64_t>(time) > kMaxAge;
}

void CntUserPriorityManager::addCall(uint64_t uid, uint32_t time)
{
    Ptr self(this);
    m_loop.post([self, uid, time] { self->recordCall(uid, time); });
}

void CntUserPriorityManager::recordCall(uint64_t uid, uint32_t time)
{
    if (tooOld(time)) return;
    {
        std::lock_guard<std::mutex> g(m_lock);
        Entry& e = m_entries[uid];
        e.priority += kCallWeight;
        e.calls.push_back(time);
    }
    scheduleRefresh();
}

void CntUserPriorityManager::addActivity(uint64_t uid, uint32_t time)
{
    if (tooOld(time)) return;
    {
        std::lock_guard<std::mutex> g(m_lock);
        Entry& e = m_entries[uid];
        // Compares in both directions because messages may arrive out of order. With one stored at
        // 10000, a message at 17200 is ignored and one at 17201 scores.
        const bool near = std::any_of(e.messages.begin(), e.messages.end(), [time](uint32_t t) {
            const int64_t d = static_cast<int64_t>(t) - static_cast<int64_t>(time);
            return d <= kMessageSpacing && d >= -kMessageSpacing;
        });
        if (near) return;
        e.messages.push_back(time);
        e.priority += kMessageWeight;
    }
    scheduleRefresh();
}

uint64_t CntUserPriorityManager::priority(uint64_t uid) const
{
    std::lock_guard<std::mutex> g(m_lock);
    auto it = m_entries.find(uid);
    return it == m_entries.end() ? 0 : it->second.priority;
}

void CntUserPriorityManager::registerSource(MyRegularsContactsSource* source)
{
    boost::asio::io_context& io = m_loop.ioContext();
    // On the loop thread, waiting for a posted job would block the thread that has to run it; on a
    // loop that isn't running, the wait might never end.
    if (io.get_executor().running_in_this_thread() || io.stopped() || !m_loop.isRunning()) {
        m_sources.insert(source);
        return;
    }
    std::barrier<> done(2);
    Ptr self(this);
    m_loop.post([self, source, &done] {
        self->m_sources.insert(source);
        (void)done.arrive();
    });
    done.arrive_and_wait();
}

void CntUserPriorityManager::unregisterSource(MyRegularsContactsSource* source)
{
    Ptr self(this);
    RefObj::Ptr<MyRegularsContactsSource> held(source);
    m_loop.post([self, held] { self->m_sources.erase(held.get()); });
}

void CntUserPriorityManager::stopTimer()
{
    if (m_wait) m_wait->cancel();
    m_wait = nullptr;
    // Without this reset scheduleRefresh would return early from then on. m_started stays set, so
    // a later refresh uses the shorter delay.
    m_pending = false;
}

void CntUserPriorityManager::scheduleRefresh()
{
    // Changes during a wait share its refresh and don't extend it. By default, a first change at 0
    // ms refreshes at 5000; changes at 6000 and 6500 both refresh at 6750.
    if (m_pending) return;
    const uint32_t ms = m_started ? m_delays.laterMs : m_delays.firstMs;
    m_started = true;
    m_pending = true;
    Ptr self(this);
    m_wait = m_clock->wait(ms, [self] { self->onTimer(); });
}

void CntUserPriorityManager::onTimer()
{
    m_pending = false;
    for (MyRegularsContactsSource* source : m_sources) {
        NetClient* client = source->client();
        if (!client || !client->hasClient(0)) continue;
        RefObj::Ptr<MyRegularsContactsSource> held(source);
        client->postToUI(source->channel(), [held] {
            // Checked on the UI thread, since the source may be detached between the post and this
            // job.
            if (held->isAttached()) held->refreshKeys();
        });
    }
}

void CntUserPriorityManager::dump(std::string& out) const
{
    std::lock_guard<std::mutex> g(m_lock);
    for (const auto& [uid, e] : m_entries)
        Utils::appendFormat(out, "Entry %llu priority %llu, calls: %u, messages: %u\r\n",
                            static_cast<unsigned long long>(uid), static_cast<unsigned long long>(e.priority),
                            static_cast<unsigned>(e.calls.size()), static_cast<unsigned>(e.messages.size()));
}

size_t CntUserPriorityManager::size() const
{
    std::lock_guard<std::mutex> g(m_lock);
    return m_entries.size();
}

} // namespace ZAZ::UI
