#include "VoE/Engine.h"

#include "Log/Logger.h"
#include "Media/Codecs/AudioCodecFactory.h"
#include "ServiceContext.h"
#include "VoE/Channel.h"
#include "VoE/DeviceManager.h"
#include "VoE/DeviceMonitor.h"
#include "VoE/KrispAudio.h"
#include "VoE/Player.h"
#include "VoE/Tracer.h"

#include <cstdlib>

namespace qv::VoE {

namespace {

Utils::Mutex g_instanceLock;
std::shared_ptr<Engine> g_instance TK_GUARDED_BY(g_instanceLock);
std::chrono::milliseconds g_startLimit{10000};
std::chrono::milliseconds g_waitLimit{5000};
std::function<void()> g_startHook;

} // namespace

void Engine::setLimitsForTests(std::chrono::milliseconds start, std::chrono::milliseconds wait)
{
    g_startLimit = start;
    g_waitLimit = wait;
}

std::chrono::milliseconds Engine::waitLimit()
{
    return g_waitLimit;
}

void Engine::setStartHookForTests(std::function<void()> hook)
{
    g_startHook = std::move(hook);
}

Engine::Engine() : m_checkTimer(m_loop.ioContext()) {}

Engine::~Engine() = default;

void Engine::createInstance()
{
    std::shared_ptr<Engine> engine;
    {
        Utils::MutexLock guard(g_instanceLock);
        if (g_instance) return;
        engine.reset(new Engine);
        g_instance = engine;
    }
    engine->start();
}

void Engine::destroyInstance()
{
    std::shared_ptr<Engine> engine;
    {
        Utils::MutexLock guard(g_instanceLock);
        engine = std::move(g_instance);
    }
    if (engine) engine->stop();
}

Engine* Engine::instance()
{
    Utils::MutexLock guard(g_instanceLock);
    return g_instance.get();
}

std::shared_ptr<Engine> Engine::sharedInstance()
{
    Utils::MutexLock guard(g_instanceLock);
    return g_instance;
}

bool Engine::isKrispEnabled()
{
    return KrispAudio::isInitialized();
}

bool Engine::isStarted() const
{
    return m_loop.isReady();
}

bool Engine::isRunning() const
{
    return m_loop.running();
}

bool Engine::post(std::function<void()> fn)
{
    // Without the engine lock: a step that holds it may wait for a thread that posts (a player's
    // end, told from the playout thread under the mixer's lock).
    if (!m_loop.running()) return false;
    auto self = shared_from_this();
    m_loop.events().post([self, fn = std::move(fn)] { fn(); });
    return true;
}

void Engine::start()
{
    auto self = shared_from_this();
    EngineLoop::Routines routines;
    routines.start = [this] { doStart(); };
    routines.stop = [this](bool wasRunning) { doStop(wasRunning); };
    routines.beforeDrain = [this] { m_checkTimer.cancel(); };
    m_loop.start(self, std::move(routines), g_startLimit, g_waitLimit);
}

void Engine::stop()
{
    m_loop.stop();
}

void Engine::doStart()
{
    TK_DCHECK_RUN_ON(&m_loop.worker);
    LOG_EVT("Starting");
    if (std::getenv("ZN_VOE_WEBRTC_TRACE")) Tracer::setTraceLevel(0);
    Tracer::attach();
    buildCodecList();
    m_deviceManager = std::make_shared<DeviceManager>();
    makeDeviceMonitor();
    KrispAudio::initialize(ServiceContext::process().krispPath());
    if (g_startHook) g_startHook();
    startCheckTimer();
    Devices playout = m_deviceManager->playoutDevices();
    if (!playout.empty()) selectDevice(playout.front().guid, true, true, true);
    Devices recording = m_deviceManager->recordingDevices();
    if (!recording.empty()) selectDevice(recording.front().guid, true, false, true);
    LOG_EVT("Started");
}

void Engine::doStop(bool wasRunning)
{
    TK_DCHECK_RUN_ON(&m_loop.worker);
    if (wasRunning) {
        std::map<int32_t, std::shared_ptr<Player>> players;
        {
            Utils::MutexLock guard(m_loop.mutex);
            players.swap(m_players);
        }
        for (auto& entry : players) entry.second->stopOnWorker();
        players.clear();
        m_deviceManager.reset();
        m_codecs.clear();
        if (m_deviceMonitor) m_deviceMonitor->close();
        m_deviceMonitor.reset();
        KrispAudio::destroy();
        LOG_EVT("Engine instance has been destroyed");
    }
    Tracer::detach();
}

void Engine::buildCodecList()
{
    m_codecs.clear();
    for (const auto& spec : Media::Codecs::AudioCodecFactory::GetSupportedEncoders()) {
        const auto& f = spec.format;
        int32_t pt = -1;
        if (f.name == "opus")
            pt = 120;
        else if (f.name == "ISAC")
            pt = spec.info.sample_rate_hz == 16000 ? 103 : spec.info.sample_rate_hz == 32000 ? 104 : -1;
        else if (f.name == "G722")
            pt = 9;
        else if (f.name == "PCMA")
            pt = 8;
        else if (f.name == "PCMU")
            pt = 0;
        if (pt < 0) continue;
        m_codecs.push_back(Codec{pt, f.clockrate_hz, f.name, static_cast<int32_t>(f.num_channels)});
    }
}

namespace {

Media::Codecs::SdpAudioFormat findFormat(const std::vector<Media::Codecs::AudioCodecSpec>& specs, const Codec& codec)
{
    for (const auto& spec : specs)
        if (spec.format.name == codec.name && spec.format.clockrate_hz == codec.clockRate) return spec.format;
    return {};
}

} // namespace

Media::Codecs::SdpAudioFormat Engine::getEncoderFormat(const Codec& codec)
{
    return findFormat(Media::Codecs::AudioCodecFactory::GetSupportedEncoders(), codec);
}

Media::Codecs::SdpAudioFormat Engine::getDecoderFormat(const Codec& codec)
{
    return findFormat(Media::Codecs::AudioCodecFactory::GetSupportedDecoders(), codec);
}

std::shared_ptr<Channel> Engine::createChannel()
{
    Utils::MutexLock guard(m_loop.mutex);
    const uint32_t id = ++m_idCounter;
    try {
        auto channel = std::make_shared<Channel>(id, shared_from_this());
        m_channels[id] = channel.get();
        return channel;
    } catch (const std::exception& e) {
        LOG_FLT("Failed to create a channel: %s", e.what());
        return nullptr;
    }
}

void Engine::destroyChannel(uint32_t id)
{
    Utils::MutexLock guard(m_loop.mutex);
    try {
        if (!m_channels.erase(id)) LOG_FLT("Channel with ID=%u doesn't exist", id);
    } catch (const std::exception& e) {
        LOG_FLT("Failed to destroy a channel: %s", e.what());
    }
}

std::unique_ptr<Media::Streams::Call> Engine::createCall(
    Channel* channel, const RefObj::Ptr<Media::Audio::Processing::AudioProcessing>& apm,
    const RefObj::Ptr<Media::Audio::AudioState>& state)
{
    if (apm) applyVQEConfig(channel, *apm);
    Media::Streams::Call::Config config;
    config.bitrate_config = {30000, 300000, 2000000};
    config.audio_state = state;
    return Media::Streams::Call::Create(config);
}

void Engine::stopFileSource(uint32_t channelId, std::shared_ptr<FileSource> source)
{
    auto self = shared_from_this();
    post([self, channelId, source] {
        (void)source;
        Channel* channel = nullptr;
        {
            Utils::MutexLock guard(self->m_loop.mutex);
            auto it = self->m_channels.find(channelId);
            if (it != self->m_channels.end()) channel = it->second;
            if (channel) channel->stopFileSource();
        }
    });
}

void Engine::startCheckTimer()
{
    m_checkTimer.expires_after(std::chrono::seconds(1));
    auto self = shared_from_this();
    m_checkTimer.async_wait([self](const boost::system::error_code& ec) {
        if (!ec) self->onCheckTimer();
    });
}

void Engine::onCheckTimer()
{
    TK_DCHECK_RUN_ON(&m_loop.worker);
    Utils::MutexLock guard(m_loop.mutex);
    if (!m_loop.running()) return;
    for (auto& [id, channel] : m_channels) {
        try {
            channel->onTick();
        } catch (const std::exception& e) {
            LOG_FLT("Channel's(id=%u) timer event failure: %s", id, e.what());
        }
    }
    for (auto it = m_players.begin(); it != m_players.end();) {
        try {
            if (!it->second->isPlayingOnWorker()) {
                LOG_EVT("Player(%d,%p) is ended", it->first, static_cast<void*>(it->second.get()));
                it = m_players.erase(it);
                continue;
            }
        } catch (const std::exception& e) {
            LOG_FLT("Failed to check player(%d,%p): %s", it->first, static_cast<void*>(it->second.get()), e.what());
        }
        ++it;
    }
    if (m_deviceMonitor) m_deviceMonitor->tick();
    startCheckTimer();
}

VQEConfig Engine::getVQEConfig()
{
    auto r = runSync<VQEConfig>("getVQEConfig", [this] { return m_vqe; });
    return r ? *r : VQEConfig();
}

void Engine::setVQEConfig(const VQEConfig& request)
{
    runSync<bool>("setVQEConfig", [this, request] {
        VQEConfig next = request;
        next.applyEnv();
        if (next != request)
            LOG_EVT("Had to change VQE config: %s -> %s", request.toString().c_str(), next.toString().c_str());
        if (next == m_vqe) return true;
        LOG_EVT("Updated VQE config: %s -> %s", m_vqe.toString().c_str(), next.toString().c_str());
        m_vqe = next;
        m_loop.mutex.assertHeld(); // runSync's steps hold the engine lock
        applyVQEToAll();
        return true;
    });
}

void Engine::applyVQEToAll()
{
    TK_DCHECK_RUN_ON(&m_loop.worker);
    for (auto& [id, channel] : m_channels) {
        try {
            if (auto apm = channel->audioProcessing()) applyVQEConfig(channel, *apm);
        } catch (const std::exception& e) {
            LOG_FLT("Channel's(id=%u) VQE configuring error: %s", id, e.what());
        }
    }
}

void Engine::applyVQEConfig(Channel* channel, Media::Audio::Processing::AudioProcessing& apm)
{
    using namespace Media::Audio::Processing;
    const VQEConfig v = m_vqe;
    LOG_EVT("Applying VQE config: %s", v.toString().c_str());
    // The channel's own echo control stands in for the module's canceller, which stays off.
    auto config = apm.config();
    config.echoCanceller.enabled = false;
    apm.applyConfig(config);
    if (channel) channel->enableEchoControl(v.ec_enabled);

    const bool kit = isKrispEnabled();
    auto* ns = apm.noiseSuppression();
    if (v.ns_enabled && v.ns_level == 4 && kit) {
        LOG_EVT("Disabling WebRTC NS");
        if (ns->enable(false) != 0) LOG_FLT("Failed to disable WebRTC NS");
        LOG_EVT("Enabling Krisp NS");
        if (channel) channel->enableKrisp(true);
    } else if (v.ns_enabled) {
        // Without the kit, level 4 is the library's level 2.
        const int32_t level = v.ns_level == 4 ? 2 : v.ns_level;
        if (channel && kit) {
            LOG_EVT("Disabling Krisp NS");
            channel->enableKrisp(false);
        }
        if (ns->setLevel(static_cast<NoiseSuppression::Level>(toNSLevel(level))) != 0)
            LOG_FLT("Failed to set WebRTC NS level");
        LOG_EVT("Enabling WebRTC NS");
        if (ns->enable(true) != 0) LOG_FLT("Failed to enable WebRTC NS");
    } else {
        if (channel && kit) {
            LOG_EVT("Disabling Krisp NS");
            channel->enableKrisp(false);
        }
        LOG_EVT("Disabling WebRTC NS");
        if (ns->enable(false) != 0) LOG_FLT("Failed to disable WebRTC NS");
    }

    config = apm.config();
    config.gainController2.enabled = v.agc_enabled;
    config.gainController2.adaptiveDigital.enabled = v.agc_enabled;
    config.levelEstimation.enabled = v.agc_enabled;
    apm.applyConfig(config);
    auto* agc = apm.gainControl();
    if (agc->setMode(static_cast<GainControl::Mode>(toAGCMode(v.agc_mode))) != 0) LOG_FLT("Failed to set AGC mode");
    if (agc->enable(v.agc_enabled) != 0) LOG_FLT("Failed to enable/disable AGC");
}

} // namespace qv::VoE
