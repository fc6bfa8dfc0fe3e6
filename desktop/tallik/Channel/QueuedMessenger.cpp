/*
 * Delivers messages between two linked sides as posted tasks. Queued tasks share ownership of a
 * Side, so it can outlive its messenger, and its alive flag tells them whether to run. Sides refer
 * to each other weakly, so a pair forms no ownership cycle.
 */
#include "Channel/QueuedMessenger.h"

namespace Channel {

QueuedMessenger::QueuedMessenger(Poster poster) : m_side(std::make_shared<Side>())
{
    m_side->poster = std::move(poster);
}

QueuedMessenger::~QueuedMessenger()
{
    std::lock_guard<std::mutex> g(m_side->lock);
    m_side->alive = false;
    m_side->receivers.clear();
}

// The locks are taken in turn, never together, so opposite connects cannot deadlock.
void QueuedMessenger::connect(QueuedMessenger& a, QueuedMessenger& b)
{
    {
        std::lock_guard<std::mutex> g(a.m_side->lock);
        a.m_side->peer = b.m_side;
    }
    std::lock_guard<std::mutex> g(b.m_side->lock);
    b.m_side->peer = a.m_side;
}

void QueuedMessenger::Side::run(const std::shared_ptr<Side>& side, Task task)
{
    Poster poster;
    {
        std::lock_guard<std::mutex> g(side->lock);
        if (!side->alive) return;
        // Copied so that the poster is called without the lock held.
        poster = side->poster;
    }
    poster([side, task = std::move(task)] {
        {
            std::lock_guard<std::mutex> g(side->lock);
            // The side may have ended while the task was queued.
            if (!side->alive) return;
        }
        task();
    });
}

void QueuedMessenger::post(const std::string& channel, Message message, ReplySink reply)
{
    std::shared_ptr<Side> peer;
    {
        std::lock_guard<std::mutex> g(m_side->lock);
        peer = m_side->peer.lock();
    }
    if (!peer) return;
    std::weak_ptr<Side> self = m_side;
    // The raw peer pointer stays valid because the task queued by run() holds the shared_ptr.
    Side::run(peer, [peer = peer.get(), self, channel, message = std::move(message), reply = std::move(reply)] {
        Receiver receiver;
        {
            std::lock_guard<std::mutex> g(peer->lock);
            auto it = peer->receivers.find(channel);
            // A copy, called unlocked, lets the receiver call setReceiver() itself.
            if (it != peer->receivers.end()) receiver = it->second;
        }
        Message answer = receiver ? receiver(message) : Message();
        if (!reply) return;
        if (auto back = self.lock())
            Side::run(back, [reply, answer = std::move(answer)]() mutable { reply(std::move(answer)); });
    });
}

void QueuedMessenger::setReceiver(const std::string& channel, Receiver receiver)
{
    std::lock_guard<std::mutex> g(m_side->lock);
    if (receiver)
        m_side->receivers[channel] = std::move(receiver);
    else
        m_side->receivers.erase(channel);
}

} // namespace Channel
