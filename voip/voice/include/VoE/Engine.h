#pragma once
// qv::VoE::Engine: the process-wide voice engine. One event loop carries all voice work
// (qv::EngineLoop): the primary worker "  VOE  " runs it and, when the start routine is more than
// the start limit (10 s) late, a backup worker " VOE#2 " serves the same loop until the start has
// finished. It
// owns the codec list, the engine's device manager and monitor, the registry of voice channels
// and the players, and the voice-quality setting. Synchronous operations post a step and wait for
// it at most the wait limit (5 s, then a log line and the default result); they are refused on the
// workers themselves. Asynchronous operations post and return. Posted steps hold the engine.
#include "VoE/Types.h"
#include "VoE/VQEConfig.h"

#include "EngineLoop.h"
#include "Log/Log.h"
#include "Media/Audio/AudioState.h"
#include "Media/Audio/Processing/AudioProcessing.h"
#include "Media/Codecs/SdpAudioFormat.h"
#include "Media/Streams/Call.h"

#include <boost/asio/steady_timer.hpp>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace qv::VoE {

class Channel;
class DeviceManager;
class DeviceMonitor;
class DevicesListener;
class FileSource;
class Player;

class Engine : public std::enable_shared_from_this<Engine> {
public:
    using BackupThreadInterruptException = EngineLoop::BackupThreadInterruptException;

    static void createInstance();
    static void destroyInstance();
    static Engine* instance();
    static std::shared_ptr<Engine> sharedInstance();
    static bool isAvailable() { return true; }
    // The noise-suppression kit is initialised (never on a machine without the kit).
    static bool isKrispEnabled();

    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    ASIO::EventLoop& loop() { return m_loop.events(); }
    bool isStarted() const;
    // The workers run (the loop is served); false before start and after stop.
    bool isRunning() const;
    bool onWorker() const { return m_loop.onWorker(); }
    // The workers as a thread capability (TK_DCHECK_RUN_ON(&engine->worker())).
    const EngineLoop::Worker& worker() const { return m_loop.worker; }

    // Channels and calls.
    std::shared_ptr<Channel> createChannel();
    void destroyChannel(uint32_t id);
    std::unique_ptr<Media::Streams::Call> createCall(Channel* channel,
                                                     const RefObj::Ptr<Media::Audio::Processing::AudioProcessing>& apm,
                                                     const RefObj::Ptr<Media::Audio::AudioState>& state);
    void stopFileSource(uint32_t channelId, std::shared_ptr<FileSource> source);

    // Codecs (read without the lock; they change only at start and stop).
    std::vector<Codec> getCodecs() const { return m_codecs; }
    static Media::Codecs::SdpAudioFormat getEncoderFormat(const Codec& codec);
    static Media::Codecs::SdpAudioFormat getDecoderFormat(const Codec& codec);

    // Voice quality.
    VQEConfig getVQEConfig();
    void setVQEConfig(const VQEConfig& config);
    void applyVQEConfig(Channel* channel, Media::Audio::Processing::AudioProcessing& apm);
    const VQEConfig& getVQEConfigOnWorker() const
    {
        TK_DCHECK_RUN_ON(&m_loop.worker);
        return m_vqe;
    }

    // Devices and volumes.
    Device getDefaultPlayoutDevice();
    Device getDefaultRecordingDevice();
    Device getPlayoutDevice();
    Device getRecordingDevice();
    Devices getPlayoutDevices();
    Devices getRecordingDevices();
    void setPlayoutDevice(const std::string& guid, bool applyToChannels, bool isDefault);
    void setRecordingDevice(const std::string& guid, bool applyToChannels, bool isDefault);
    uint32_t getMicVolume();
    uint32_t getSpeakerVolume();
    void setMicVolume(uint32_t volume);
    void setSpeakerVolume(uint32_t volume);
    void addDevicesListener(DevicesListener* listener);
    void removeDevicesListener(DevicesListener* listener);
    void onDevicesChanged();
    // On the worker: the manager selects the guid, then the channels and the monitor hear of it.
    void selectDevice(const std::string& guid, bool applyToChannels, bool playout, bool isDefault);

    // Players: an id (shared with the channels' ids), 0 on failure.
    int32_t createPlayer(const std::string& device, const std::string& path, bool loop, float volumeScaling);
    void destroyPlayer(int32_t id);

    // Queues fn on the loop holding the engine; false when nothing serves the loop.
    bool post(std::function<void()> fn);
    // Runs fn on a worker and waits at most the wait limit; nullopt when the engine is not
    // started, the caller is a worker, the step threw or the wait ran out.
    template <class R>
    std::optional<R> runSync(const char* what, std::function<R()> fn);

    std::shared_ptr<DeviceManager> deviceManager() const
    {
        TK_DCHECK_RUN_ON(&m_loop.worker);
        return m_deviceManager;
    }
    std::shared_ptr<DeviceMonitor> deviceMonitor() const
    {
        TK_DCHECK_RUN_ON(&m_loop.worker);
        return m_deviceMonitor;
    }

    // Tests: shorter limits, a step inside the start routine, and the ids' counter.
    static void setLimitsForTests(std::chrono::milliseconds start, std::chrono::milliseconds wait);
    static std::chrono::milliseconds waitLimit();
    static void setStartHookForTests(std::function<void()> hook);

private:
    Engine();
    void start();
    void stop();
    void doStart();
    void doStop(bool wasRunning);
    void buildCodecList();
    void startCheckTimer();
    void onCheckTimer();
    void applyVQEToAll() TK_REQUIRES(m_loop.mutex);
    void makeDeviceMonitor();

    // The engine lock is the loop's (m_loop.mutex).
    EngineLoop m_loop{{"[VoE]", "  VOE  ", " VOE#2 "}};
    boost::asio::steady_timer m_checkTimer;
    std::vector<Codec> m_codecs;
    std::shared_ptr<DeviceManager> m_deviceManager;
    std::shared_ptr<DeviceMonitor> m_deviceMonitor;
    uint32_t m_idCounter TK_GUARDED_BY(m_loop.mutex) = 0;
    std::map<uint32_t, Channel*> m_channels TK_GUARDED_BY(m_loop.mutex);
    VQEConfig m_vqe;
    std::map<int32_t, std::shared_ptr<Player>> m_players TK_GUARDED_BY(m_loop.mutex);
};

template <class R>
std::optional<R> Engine::runSync(const char* what, std::function<R()> fn)
{
    struct State {
        std::optional<R> result;
        bool done = false;
    };
    auto state = std::make_shared<State>();
    Utils::MutexLock lock(m_loop.mutex);
    if (onWorker()) {
        LOG_FLT("[VoE] %s refused on the voice engine thread", what);
        return std::nullopt;
    }
    if (!m_loop.ready()) return std::nullopt;
    auto self = shared_from_this();
    m_loop.events().post([self, state, fn = std::move(fn), what] {
        std::optional<R> result;
        Utils::MutexLock guard(self->m_loop.mutex);
        try {
            result = fn();
        } catch (const std::exception& e) {
            LOG_FLT("[VoE] %s failed: %s", what, e.what());
        }
        state->result = std::move(result);
        state->done = true;
        self->m_loop.done.notify_all();
    });
    if (!lock.wait_for(m_loop.done, waitLimit(), [&] { return state->done; })) {
        LOG_FLT("[VoE] %s not done within %lld ms", what, static_cast<long long>(waitLimit().count()));
        return std::nullopt;
    }
    return std::move(state->result);
}

} // namespace qv::VoE
