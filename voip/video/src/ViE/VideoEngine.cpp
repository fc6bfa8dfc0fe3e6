/*
 * Collects the video settings asked of a facade and hands them on in one step. Setters change only
 * a pending copy and mark it dirty; applySettings records that copy as applied and passes it to
 * the session's dispatcher or, in capture-only mode, to a local capture. Each facade also
 * registers under its session in a global map, through which the static lookups reach the newest
 * one. One global lock covers that map, the agent links and the applied settings, and agent
 * callbacks run while it is held.
 */
#include "ViE/VideoEngine.h"

#include "Log/Log.h"
#include "ViE/Channel.h"
#include "ViE/Engine.h"
#include "ViE/LocalCapture.h"
#include "ViE/PresentersRelay.h"
#include "ViE/VideoDispatch.h"
#include "Utils/Mutex.h"

#include <cstdio>
#include <string>
#include <vector>

namespace qv {

namespace {

// The facades by session, the newest last (it serves the session); the lock guards every agent
// link and the applied settings.
Utils::Mutex g_facadesLock;

} // namespace

struct VideoEngine::State {
    std::shared_ptr<VoIPSession> session;
    Utils::Mutex dispatcherLock; // the dispatcher reference only (lockFrame comes from any thread)
    std::shared_ptr<ViE::VideoDispatch> dispatcher TK_GUARDED_BY(dispatcherLock);
    Agent* agent TK_GUARDED_BY(g_facadesLock) = nullptr;
    // No lock covers pending, dirty and captureOnly, so calls that change them must not overlap
    // with others that use them.
    Settings pending;
    Settings applied TK_GUARDED_BY(g_facadesLock);
    // Tells settings that were really applied from the defaults in applied; appliedSettings fails
    // until it is set.
    bool appliedOnce TK_GUARDED_BY(g_facadesLock) = false;
    bool dirty = false;
    bool captureOnly = false;
    std::shared_ptr<ViE::LocalCapture> local; // capture only, from the first apply
};

namespace {

// The reference is usable only while the lock is held. Keys are raw pointers, but each listed
// state shares ownership of its session, so an address cannot be reused while its entry exists.
// Facades without a session share the null key.
std::map<const VoIPSession*, std::vector<VideoEngine::State*>>& facades() TK_REQUIRES(g_facadesLock)
{
    static std::map<const VoIPSession*, std::vector<VideoEngine::State*>> map;
    return map;
}

VideoEngine::State* current(const VoIPSession* session) TK_REQUIRES(g_facadesLock)
{
    auto it = facades().find(session);
    // back() needs a non-empty list; the destructor keeps this true by erasing a key together with
    // its last facade.
    return it == facades().end() ? nullptr : it->second.back();
}

std::string deviceText(const ViE::Device& d)
{
    return d.name().empty() ? "NONE" : d.name();
}

std::string pointerText(const void* p)
{
    char text[32];
    std::snprintf(text, sizeof text, "%p", p);
    return text;
}

// The label brings the first opening bracket: " - self mirroring: [" with 0 and 1 gives " - self
// mirroring: [0] => [1]".
void logChange(const char* label, const std::string& current, const std::string& pending)
{
    LOG_EVT("%s%s] => [%s]", label, current.c_str(), pending.c_str());
}

void logFlag(const char* label, bool current, bool pending)
{
    if (current != pending) logChange(label, current ? "1" : "0", pending ? "1" : "0");
}

// The lines of the apply log, in their order: one per field that differs.
void logDifferences(const VideoEngine::Settings& c, const VideoEngine::Settings& p)
{
    if (c.captureDevice != p.captureDevice)
        logChange(" - capture device: [", deviceText(c.captureDevice), deviceText(p.captureDevice));
    if (c.captureCapability != p.captureCapability)
        logChange(" - capture capability: [", c.captureCapability.toString(), p.captureCapability.toString());
    if (c.viewLayout != p.viewLayout)
        logChange(" - view layout: [", ViE::viewLayoutName(c.viewLayout), ViE::viewLayoutName(p.viewLayout));
    if (c.viewLayoutFlags != p.viewLayoutFlags)
        LOG_EVT(" - view layout flags: [0x%x] => [0x%x]", c.viewLayoutFlags, p.viewLayoutFlags);
    if (c.renderFormat != p.renderFormat)
        logChange(" - render format: [", ViE::pixelFormatName(c.renderFormat), ViE::pixelFormatName(p.renderFormat));
    if (c.receiveStreams != p.receiveStreams)
        logChange(" - number of receive streams: [", std::to_string(c.receiveStreams),
                  std::to_string(p.receiveStreams));
    logFlag(" - discard primary stream: [", c.discardPrimary, p.discardPrimary);
    // Looks at the pending side alone, because a refresh is a one-time request and not a state to
    // compare.
    if (p.forceRefresh) LOG_EVT(" - force refresh: 1");
    if (c.minTileSize != p.minTileSize)
        logChange(" - min tile size: [", ViE::sizeToString(c.minTileSize), ViE::sizeToString(p.minTileSize));
    if (c.maxTileSize != p.maxTileSize)
        logChange(" - max tile size: [", ViE::sizeToString(c.maxTileSize), ViE::sizeToString(p.maxTileSize));
    if (c.externalCapability != p.externalCapability)
        logChange(" - external capability: [", c.externalCapability.toString(), p.externalCapability.toString());
    logFlag(" - external capture: [", c.externalCapture, p.externalCapture);
    logFlag(" - spectator mode: [", c.spectatorMode, p.spectatorMode);
    logFlag(" - self view stream: [", c.selfViewStream, p.selfViewStream);
    logFlag(" - self mirroring: [", c.selfMirroring, p.selfMirroring);
    if (c.captureCallback.get() != p.captureCallback.get())
        logChange(" - capture callback: [", pointerText(c.captureCallback.get()), pointerText(p.captureCallback.get()));
    logFlag(" - capture overuse: [", c.captureOveruse, p.captureOveruse);
    logFlag(" - render overuse: [", c.renderOveruse, p.renderOveruse);
    logFlag(" - capture overuse handling: [", c.captureOveruseHandling, p.captureOveruseHandling);
    logFlag(" - render overuse handling: [", c.renderOveruseHandling, p.renderOveruseHandling);
    logFlag(" - conference mode changed: [", c.conferenceMode, p.conferenceMode);
    if (c.sourcesQuality != p.sourcesQuality) LOG_EVT(" - sources quality changed");
}

} // namespace

VideoEngine::Agent::~Agent()
{
    Utils::MutexLock lock(g_facadesLock);
    // Clears the facade's pointer only if it still names this agent, so an agent attached there
    // since is left alone.
    if (m_link && m_link->agent == this) m_link->agent = nullptr;
    m_link = nullptr;
}

VideoEngine::VideoEngine(std::shared_ptr<VoIPSession> session) : m_state(std::make_unique<State>())
{
    m_state->session = std::move(session);
    if (m_state->session) {
        auto dispatcher = ViE::VideoDispatch::of(m_state->session);
        Utils::MutexLock lock(m_state->dispatcherLock);
        m_state->dispatcher = std::move(dispatcher);
    }
    Utils::MutexLock lock(g_facadesLock);
    // From here on this facade serves the session, even over an older one that has applied
    // settings: appliedSettings returns false until this one applies its own.
    facades()[m_state->session.get()].push_back(m_state.get());
}

VideoEngine::~VideoEngine()
{
    // Outside the facades' lock: a frame being delivered takes it.
    if (m_state->local) m_state->local->detach();
    Utils::MutexLock lock(g_facadesLock);
    if (m_state->agent) m_state->agent->m_link = nullptr;
    m_state->agent = nullptr;
    auto it = facades().find(m_state->session.get());
    if (it == facades().end()) return;
    // Facades may go in any order, and the rest keep theirs. With A then B listed, destroying B
    // makes A current again, while destroying A leaves B current.
    std::erase(it->second, m_state.get());
    if (it->second.empty()) facades().erase(it);
}

// Null just detaches. Moving agent X from facade A to B clears the link of B's old agent, then A's
// pointer to X, and last points X at B, so both directions agree when the lock is released.
void VideoEngine::setAgent(Agent* agent)
{
    Utils::MutexLock lock(g_facadesLock);
    if (m_state->agent) m_state->agent->m_link = nullptr;
    m_state->agent = agent;
    if (agent) {
        // An agent belongs to one facade at a time.
        if (agent->m_link && agent->m_link != m_state.get() && agent->m_link->agent == agent)
            agent->m_link->agent = nullptr;
        agent->m_link = m_state.get();
    }
}

VideoEngine::Agent* VideoEngine::agent() const
{
    Utils::MutexLock lock(g_facadesLock);
    return m_state->agent;
}

// Nothing here switches the mode off again, and a repeated call keeps the existing capture.
void VideoEngine::setCaptureOnly()
{
    if (m_state->captureOnly) return;
    State* state = m_state.get();
    // The capture ends (detach) before the state goes: the sinks may use it.
    state->local = std::make_shared<ViE::LocalCapture>(
        [state](const std::shared_ptr<ViE::Frame>& frame) {
            // The lock keeps the agent attached while it handles the frame; with no agent the
            // frame is dropped.
            Utils::MutexLock lock(g_facadesLock);
            if (state->agent) state->agent->onFramesReady({{ViE::kNoSourceType, frame}});
        },
        [state](const ViE::Device& device, const ViE::DevCapability& capability) {
            Utils::MutexLock lock(g_facadesLock);
            if (state->agent) state->agent->onStartCaptureDeviceFailure(device, capability, false);
        });
    // Set after local exists: capturing, lockFrame and applyCaptureOnly use local without a null
    // check once this is true.
    state->captureOnly = true;
}

bool VideoEngine::captureOnly() const
{
    return m_state->captureOnly;
}

bool VideoEngine::capturing() const
{
    return m_state->captureOnly && m_state->local->running();
}

bool VideoEngine::acceptsSession(uint32_t sessionId) const
{
    Utils::MutexLock lock(g_facadesLock);
    // Without an agent to ask, every session id is accepted.
    return !m_state->agent || m_state->agent->isSessionAllowed(sessionId);
}

void VideoEngine::setCaptureDevice(const ViE::Device& device, const ViE::DevCapability& capability)
{
    m_state->pending.captureDevice = device;
    m_state->pending.captureCapability = capability;
    // Marked even when the values are the same, so choosing the same device again still leads to a
    // new apply.
    m_state->dirty = true;
}

void VideoEngine::setCaptureCallback(ViE::CaptureCallback::Ptr callback)
{
    m_state->pending.captureCallback = std::move(callback);
    m_state->dirty = true;
}

Utils::Result<void, ViE::Error> VideoEngine::setViewLayout(uint32_t layout, uint32_t receiveStreams,
                                                           bool discardPrimary, bool forceRefresh)
{
    // Accepts 1 to 25; 0 or 26 fails before anything pending is touched.
    if (receiveStreams < 1 || receiveStreams > 25) return Utils::Failure(ViE::Error::StreamCountOutOfRange);
    Settings& p = m_state->pending;
    // An unchanged layout without a refresh skips the copy, so a refresh requested earlier and not
    // yet applied stays pending.
    if (layout != p.viewLayout || receiveStreams != p.receiveStreams || discardPrimary != p.discardPrimary ||
        forceRefresh) {
        p.viewLayout = layout;
        p.receiveStreams = receiveStreams;
        p.discardPrimary = discardPrimary;
        p.forceRefresh = forceRefresh;
    }
    // Outside the comparison: each accepted call turns conference mode on and makes the next
    // applySettings run, even with the same layout.
    p.conferenceMode = true;
    m_state->dirty = true;
    return {};
}

Utils::Result<void, ViE::Error> VideoEngine::setTileSizes(const ViE::VideoSize& minimum, const ViE::VideoSize& maximum)
{
    // Heights alone decide: a maximum height of 180 against a minimum of 240 fails, equal heights
    // pass.
    if (maximum.height < minimum.height) return Utils::Failure(ViE::Error::TileSizesOrder);
    Settings& p = m_state->pending;
    if (minimum != p.minTileSize || maximum != p.maxTileSize) {
        p.minTileSize = minimum;
        p.maxTileSize = maximum;
        m_state->dirty = true;
    }
    return {};
}

void VideoEngine::setRenderFormat(uint32_t format)
{
    // An unchanged value leaves dirty as it was, so it causes no apply by itself.
    if (format == m_state->pending.renderFormat) return;
    m_state->pending.renderFormat = format;
    m_state->dirty = true;
}

void VideoEngine::setRenderOveruseHandling(bool on)
{
    if (on == m_state->pending.renderOveruseHandling) return;
    m_state->pending.renderOveruseHandling = on;
    m_state->dirty = true;
}

uint32_t VideoEngine::viewLayout() const
{
    return m_state->pending.viewLayout;
}

// Refers to the live pending copy: later setter calls show through it, and it ends with the
// facade.
const VideoEngine::Settings& VideoEngine::pendingSettings() const
{
    return m_state->pending;
}

bool VideoEngine::dirty() const
{
    return m_state->dirty;
}

void VideoEngine::applySettings()
{
    if (!m_state->dirty) return;
    // The comparison serves the log only, so it is skipped when that level is off.
    if (Log::enabled(Log::EVT)) {
        // The current values are the dispatcher's: an earlier facade of the session may have set them.
        auto d = m_state->captureOnly ? nullptr : dispatcher();
        Settings current;
        if (d) {
            current = d->videoSettings();
        } else {
            Utils::MutexLock lock(g_facadesLock);
            current = m_state->applied;
        }
        LOG_EVT("Updating video settings:");
        logDifferences(current, m_state->pending);
    }
    m_state->dirty = false;
    {
        Utils::MutexLock lock(g_facadesLock);
        // No setter here stages videoNegotiated, so the applied copy keeps its own value when the
        // rest is overwritten.
        const bool own = m_state->applied.videoNegotiated;
        m_state->applied = m_state->pending;
        m_state->applied.videoNegotiated = own;
        m_state->appliedOnce = true;
    }
    // The facades' lock is released by now, as the local capture's callbacks take it too. Without
    // a dispatcher the settings remain in applied, where appliedSettings can read them.
    if (m_state->captureOnly) {
        applyCaptureOnly();
    } else if (auto d = dispatcher()) {
        // The session's dispatcher keeps them for the call and applies them to its video channel.
        d->setVideoSettings(m_state->pending);
    }
    // Cleared after the hand-over, so one request is passed on once and the next apply does not
    // repeat it.
    m_state->pending.forceRefresh = false;
}

void VideoEngine::applyCaptureOnly()
{
    const Settings& p = m_state->pending;
    // Only the device, its capability and the callback matter in this mode; the other settings are
    // not passed on.
    m_state->local->apply(p.captureDevice, p.captureCapability, p.captureCallback);
}

std::shared_ptr<ViE::VideoDispatch> VideoEngine::dispatcher() const
{
    // A facade made before its session's dispatcher finds it at the first use after.
    Utils::MutexLock lock(m_state->dispatcherLock);
    // The lookup repeats while it finds nothing; once found, the dispatcher is kept. Callers get
    // their own reference and use it outside the lock.
    if (!m_state->dispatcher && m_state->session)
        m_state->dispatcher = ViE::VideoDispatch::of(m_state->session);
    return m_state->dispatcher;
}

std::shared_ptr<ViE::Frame> VideoEngine::lockFrame(uint32_t sourceType)
{
    if (m_state->captureOnly) return sourceType == ViE::kNoSourceType ? m_state->local->lockFrame() : nullptr;
    auto d = dispatcher();
    // The cast gives null for a missing engine or one of another type, so the caller gets no frame
    // until there is a video channel.
    auto channel = d ? std::dynamic_pointer_cast<ViE::Channel>(d->getEngine(8)) : nullptr;
    return channel ? channel->lockRenderFrame(sourceType) : nullptr;
}

void VideoEngine::releaseFrame(const std::shared_ptr<ViE::Frame>& frame)
{
    // Capture only: the lent picture is a counted reference of its own.
    if (m_state->captureOnly) return;
    auto d = dispatcher();
    if (auto channel = d ? std::dynamic_pointer_cast<ViE::Channel>(d->getEngine(8)) : nullptr)
        channel->releaseRenderFrame(frame);
}

std::vector<ViE::Device> VideoEngine::devices()
{
    ViE::Engine* engine = ViE::Engine::instance();
    // Without an engine the result is an empty list, which callers cannot tell from having no
    // devices.
    return engine ? engine->devices() : std::vector<ViE::Device>{};
}

std::vector<ViE::DevCapability> VideoEngine::capabilities(const ViE::Device& device)
{
    ViE::Engine* engine = ViE::Engine::instance();
    return engine ? engine->capabilities(device) : std::vector<ViE::DevCapability>{};
}

bool VideoEngine::appliedSettings(const VoIPSession* session, Settings& out)
{
    Utils::MutexLock lock(g_facadesLock);
    const State* state = current(session);
    // On false, out is left untouched.
    if (!state || !state->appliedOnce) return false;
    out = state->applied;
    return true;
}

void VideoEngine::withAgent(const VoIPSession* session, const std::function<void(Agent&)>& fn)
{
    Utils::MutexLock lock(g_facadesLock);
    const State* state = current(session);
    // Only the newest facade counts: if it has no agent, fn is not called even when an older
    // facade has one. fn runs under the global lock, which keeps the agent attached but holds up
    // the other facades, so it should be short.
    if (state && state->agent) fn(*state->agent);
}

} // namespace qv
