#include "SSE/ScreenSharingEngine.h"

#include "ASIO/EventLoop.h"
#include "Log/Log.h"
#include "SSE/Engine.h"

#include <atomic>
#include <future>
#include <sstream>

namespace qv {

namespace {

std::string text(const ScreenSharingEngine::Endpoint& e)
{
    std::ostringstream out;
    out << e;
    return out.str();
}

} // namespace

void ScreenSharingEngine::Agent::onDrawInfoReceived(const DrawInfo& info)
{
    LOG_DBG("SSE: Draw info received for %ix%i, owner: %u, distance: %u", info.x, info.y, info.owner, info.distance);
}

ScreenSharingEngine::ScreenSharingEngine(std::shared_ptr<SBCInfo> sbc) : ScreenSharingEngine(std::move(sbc), {}) {}

ScreenSharingEngine::ScreenSharingEngine(std::shared_ptr<SBCInfo> sbc, const SSE::EngineSetup& setup)
    : m_engine(RefObj::Ptr<SSE::Engine>::adopt(new SSE::Engine(std::move(sbc), setup)))
{
    LOG_EVT("SSE: ScreenSharingEngine::ScreenSharingEngine()");
}

ScreenSharingEngine::~ScreenSharingEngine()
{
    LOG_EVT("SSE: ScreenSharingEngine::~ScreenSharingEngine()");
    setAgent(nullptr, 0);
    stopEngine();
    // The engine's timers and session belong to its loop: the last reference goes there.
    RefObj::Ptr<SSE::Engine> engine = std::move(m_engine);
    m_engine = nullptr;
    SSE::Engine* e = engine.get();
    e->loop().post([engine]() mutable { engine = nullptr; });
}

void ScreenSharingEngine::onLoop(std::function<void()> fn, bool wait)
{
    ASIO::EventLoop& loop = m_engine->loop();
    if (loop.ioContext().get_executor().running_in_this_thread()) {
        fn();
        return;
    }
    if (!wait) {
        loop.post([engine = m_engine, fn = std::move(fn)] { fn(); });
        return;
    }
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> ran = done->get_future();
    loop.post([engine = m_engine, fn = std::move(fn), done] {
        fn();
        done->set_value();
    });
    if (ran.wait_for(std::chrono::seconds(5)) != std::future_status::ready)
        LOG_FLT("SSE: the engine's loop did not run a call in time");
}

void ScreenSharingEngine::setAgent(Agent* agent, uint64_t conferenceId)
{
    LOG_EVT("SSE: setAgent(%p, %u)", static_cast<void*>(agent), static_cast<uint32_t>(conferenceId));
    if (m_agent) m_agent->m_facade = nullptr;
    m_agent = agent;
    SSE::Engine* e = m_engine.get();
    onLoop([e, agent, conferenceId] { e->setAgent(agent, conferenceId); }, true);
    // What the old agent was still told ran before this returns.
    e->syncThreads();
    if (agent) agent->m_facade = this;
}

bool ScreenSharingEngine::OnStart(uint32_t sessionId, const Endpoint& rxEndpoint, const Endpoint& intAddr,
                                  const std::string& crtFp, const std::string& crtCname)
{
    LOG_EVT("%s", ("SSE: OnStart uSessionID: " + std::to_string(sessionId) + ", rxEndpoint: " + text(rxEndpoint) +
                   ", intAddr: " + text(intAddr) + ", crt fp: " + crtFp + ", crt cname: " + crtCname)
                      .c_str());
    SSE::Engine* e = m_engine.get();
    onLoop(
        [e, sessionId, rx = rxEndpoint, in = intAddr, crtFp, crtCname] {
            e->setServer(rx.address().to_string(), rx.port(), in.address().to_string(), in.port(), crtFp, crtCname);
            e->setNodeId(sessionId);
            e->start();
        },
        false);
    return true;
}

void ScreenSharingEngine::onEndpointChanged(const Endpoint& rxEndpoint, const Endpoint& intAddr,
                                            const std::string& crtFp, const std::string& crtCname)
{
    LOG_EVT("%s", ("SSE: onEndpointChanged rxEndpoint: " + text(rxEndpoint) + ", intAddr: " + text(intAddr) +
                   ", crt fp: " + crtFp + ", crt cname: " + crtCname)
                      .c_str());
    SSE::Engine* e = m_engine.get();
    onLoop(
        [e, rx = rxEndpoint, in = intAddr, crtFp, crtCname] {
            e->setServer(rx.address().to_string(), rx.port(), in.address().to_string(), in.port(), crtFp, crtCname);
        },
        false);
}

void ScreenSharingEngine::onBroadcasterChanged(uint32_t broadcasterSessionId, uint64_t subConferenceId)
{
    LOG_EVT("SSE: onBroadcasterChanged to %u (subconference %lu)", broadcasterSessionId,
            static_cast<unsigned long>(subConferenceId));
    SSE::Engine* e = m_engine.get();
    onLoop([e, broadcasterSessionId, subConferenceId] { e->setBroadcaster(broadcasterSessionId, subConferenceId); },
           false);
}

void ScreenSharingEngine::stop()
{
    LOG_EVT("SSE: stop ...");
    stopEngine();
}

void ScreenSharingEngine::stopEngine()
{
    SSE::Engine* e = m_engine.get();
    onLoop([e] { e->stop(); }, true);
    e->syncThreads();
}

void ScreenSharingEngine::setCursorPositions(const std::vector<Cursor>& cursors)
{
    SSE::Engine* e = m_engine.get();
    onLoop([e, cursors] { e->setCursor(cursors); }, false);
}

bool ScreenSharingEngine::setStreamProperty(uint32_t propertyId, const uint8_t* data, uint32_t size)
{
    SSE::Engine* e = m_engine.get();
    auto taken = std::make_shared<std::atomic<bool>>(false);
    onLoop([e, propertyId, value = std::vector<uint8_t>(data, data + size),
            taken] { *taken = e->setProperty(propertyId, value.data(), static_cast<uint32_t>(value.size())); },
           true);
    return *taken;
}

} // namespace qv
