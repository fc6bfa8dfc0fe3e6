/*
 * Parks a request by keeping its answer function beside a timer in m_held, then answers from
 * release or from the timer, whichever comes first. Both go through answer, which takes the entry
 * off the list before replying, so a request gets one reply.
 */
#include "DevService/WebApi/HeldReplies.h"

#include <boost/asio/steady_timer.hpp>

#include <algorithm>
#include <vector>

namespace DevService::WebApi {

struct HeldReplies::Held {
    Held(boost::asio::io_context& io, std::string k, MakeReply m) : key(std::move(k)), make(std::move(m)), timer(io) {}
    std::string key;
    MakeReply make;
    Answer answer;
    boost::asio::steady_timer timer;
};

HeldReplies::~HeldReplies()
{
    for (const auto& h : m_held) h->timer.cancel();
}

void HeldReplies::hold(HttpResponse& res, const std::string& key, std::chrono::milliseconds hold, MakeReply make)
{
    if (hold.count() <= 0) return make(res);
    res.later = [this, key, hold, make = std::move(make)](Answer give) {
        auto h = std::make_shared<Held>(m_io, key, make);
        h->answer = std::move(give);
        m_held.push_back(h);
        h->timer.expires_after(hold);
        // The weak pointer covers a timer that had already fired when release answered the
        // request: the entry is gone by then, so nothing is sent twice.
        h->timer.async_wait([this, weak = std::weak_ptr<Held>(h)](const boost::system::error_code& ec) {
            auto held = weak.lock();
            if (!ec && held) this->answer(held);
        });
    };
}

void HeldReplies::answer(const std::shared_ptr<Held>& h)
{
    m_held.remove(h);
    h->timer.cancel();
    HttpResponse r;
    h->make(r);
    h->answer(std::move(r));
}

void HeldReplies::release(const std::string& key)
{
    // Collected first because answer removes entries from m_held, which would break a loop running
    // over it.
    std::vector<std::shared_ptr<Held>> due;
    for (const auto& h : m_held)
        if (h->key == key) due.push_back(h);
    for (const auto& h : due) answer(h);
}

size_t HeldReplies::count(const std::string& key) const
{
    return static_cast<size_t>(std::count_if(m_held.begin(), m_held.end(),
                                             [&](const auto& h) { return h->key == key; }));
}

} // namespace DevService::WebApi
