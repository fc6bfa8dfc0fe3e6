// PhoneCalls: the ringing calls of a party whose sessions all ended.
#include "DevService/Chat/Module.h"
#include "DevService/Chat/PhoneCalls.h"

namespace DevService::Chat {

void PhoneCalls::setGoneWait(std::chrono::milliseconds wait)
{
    m.onIo([&] { m_goneWait = wait; });
}

void PhoneCalls::onSessionEnded(uint64_t user)
{
    if (user == 0 || m.m_sessions.count(user) != 0) return;
    bool ringing = false;
    for (const auto& [id, call] : load(user)) ringing = ringing || (call.linked && call.status == Ringing);
    if (!ringing) return;
    auto timer = std::make_unique<boost::asio::steady_timer>(m.m_server.io(), m_goneWait);
    timer->async_wait([this, user, alive = m_alive](const boost::system::error_code& ec) {
        if (ec || !*alive) return;
        m_goneTimers.erase(user);
        if (m.m_sessions.count(user) == 0) partyGone(user);
    });
    m_goneTimers[user] = std::move(timer);
}

void PhoneCalls::partyGone(uint64_t user)
{
    for (const auto& [id, listed] : load(user)) {
        // An earlier end in this loop may have closed it already.
        auto call = find(id);
        if (!call || !call->linked || call->status != Ringing) continue;
        if (call->direction == 1)
            ringTimedOut(call->id); // nobody is there to answer
        else
            hangUp(*call, nowSeconds()); // the caller gave up
    }
}

} // namespace DevService::Chat
