/*
 * Carries notices from the calling thread to the engine's loop and keeps the map from session to
 * signalling channel there. notify() posts, doNotify() creates a channel or passes the notice to
 * the existing one, and onWSChannelClosed() takes the channel out of the map. The map has no lock,
 * so code that touches it must stay on the engine thread. Stopping keeps the loop running until
 * the map is empty.
 */
#include "SIPEngine.h"

#include "Log/Log.h"
#include "VoIPChannel.h"
#include "VoIPSession.h"
#include "WSChannel.h"

#include "Utils/Mutex.h"
#include "Utils/functions.h"

#include <exception>

namespace qv {

namespace {

struct Instance {
    Utils::Mutex lock;
    std::shared_ptr<SIPEngine> engine TK_GUARDED_BY(lock);
};

// The static is built at first use, by one thread even if several arrive together.
Instance& instanceSlot()
{
    static Instance slot;
    return slot;
}

} // namespace

std::shared_ptr<SIPEngine> SIPEngine::instance()
{
    Instance& slot = instanceSlot();
    Utils::MutexLock guard(slot.lock);
    if (!slot.engine) slot.engine = std::make_shared<SIPEngine>();
    return slot.engine;
}

void SIPEngine::resetInstance()
{
    // Declared outside the locked block: if this is the last reference, the engine's destructor
    // runs after the lock is released.
    std::shared_ptr<SIPEngine> old;
    {
        Instance& slot = instanceSlot();
        Utils::MutexLock guard(slot.lock);
        old.swap(slot.engine);
    }
}

SIPEngine::SIPEngine() : ASIO::Processor("WSSIP")
{
    LOG_MA1("SIPEngine::SIPEngine()");
}

SIPEngine::~SIPEngine()
{
    LOG_MA1("SIPEngine::~SIPEngine()");
}

bool SIPEngine::notify(const Notice& notice)
{
    // The posted task owns a reference, so the engine outlives it. This needs an engine held by a
    // shared_ptr, as instance() makes it; otherwise shared_from_this() throws.
    auto self = shared_from_this();
    LOG_DBG("SIPEngine::notify [%i]", notice.type());
    post([self, notice] { self->doNotify(notice); });
    return true;
}

std::shared_ptr<VoIPChannel> SIPEngine::channelOf(VoIPSession* session) const
{
    auto it = m_channels.find(session);
    return it == m_channels.end() ? nullptr : it->second;
}

void SIPEngine::doNotify(const Notice& notice)
{
    LOG_DBG("SIPEngine::doNotify [%i]", notice.type());
    try {
        VoIPSession* key = notice.session().get();
        auto channel = channelOf(key);
        switch (notice.type()) {
        case Notice::Start: {
            if (channel) {
                notice.reply(2);
                LOG_FLT("Call wasn't approved: one more audio call already exists");
                return;
            }
            auto created = m_factory ? m_factory(notice) : WSChannel::create(notice);
            // The channel enters the map only after start() returns. If the factory or start()
            // throws, the session stays without a channel and the catch block replies 5.
            created->start(notice);
            m_channels[key] = created;
            notice.reply(1);
            created->setCallState(CallState::SettingUp);
            return;
        }
        // These types are dropped without a reply.
        case 3:
        case 10:
        case 13: return;
        case Notice::Dtmf:
            if (!channel) return notice.reply(3);
            if (const auto digits = notice.getAttr("dtmf"); !digits) {
                LOG_FLT("Failed to process notice[%i]: %s", notice.type(), digits.message().c_str());
                notice.reply(10);
            } else {
                channel->sendDTMF(*digits);
            }
            return;
        case Notice::Terminate:
            if (!channel) return notice.reply(3);
            notice.reply(1);
            channel->hangUp();
            return;
        case Notice::Update:
        case Notice::Message:
            if (!channel) return notice.reply(3);
            channel->doNotify(notice);
            return;
        default: LOG_PNC("SIPEngine::doNotify() - unknow notice %i", notice.type()); return;
        }
    } catch (const std::exception& e) {
        LOG_FLT("Failed to process notice[%i]: %s", notice.type(), e.what());
        notice.reply(notice.type() == Notice::Start ? 5 : 10);
    }
}

void SIPEngine::onWSChannelClosed(VoIPSession* session, VoIPChannel* channel)
{
    auto it = m_channels.find(session);
    if (it == m_channels.end()) {
        LOG_PNC("SIPEngine::onWSChannelClosed(0x%p, 0x%p) - WS channel not found", static_cast<void*>(session),
                static_cast<void*>(channel));
        return;
    }
    // A late report from a replaced channel must not remove the session's current one.
    if (it->second.get() != channel) {
        LOG_PNC("SIPEngine::onWSChannelClosed(0x%p, 0x%p) - current WS channel for this session is 0x%p",
                static_cast<void*>(session), static_cast<void*>(channel), static_cast<void*>(it->second.get()));
        return;
    }
    // The map may hold the last reference, so this copy keeps the channel alive through
    // setClosed() and the erase.
    auto keep = it->second;
    keep->setClosed();
    m_channels.erase(it);
}

void SIPEngine::onStart()
{
    Utils::setThreadPriority(pthread_self(), 3);
    if (onStarted) onStarted();
}

void SIPEngine::onStop()
{
    LOG_DBG("Close all remain WSChannels ...");
    for (auto& [session, channel] : m_channels) {
        auto c = channel;
        // Posted, not called here, because a close that leads straight to onWSChannelClosed()
        // would erase from the map during this loop.
        post([c] { c->close(); });
    }
    LOG_DBG("Wait until all WSChannels closed ...");
    // The map shrinks only in onWSChannelClosed(), so each channel must report its closing before
    // onStopped runs.
    while (!m_channels.empty()) {
        LOG_DBG("IOS RUN ...");
        // A handler that throws is logged and the drain goes on: the service waits for onStopped.
        runOne(true);
    }
    LOG_DBG("All channels is closed");
    if (onStopped) onStopped();
}

} // namespace qv
