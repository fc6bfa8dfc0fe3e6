#pragma once
// qv::VoE::Engine: the process-wide voice engine. One event loop carries all voice work: the
// primary worker "  VOE  " runs it and, when the start routine is more than the start limit
// (10 s) late, a backup worker " VOE#2 " serves the same loop until the start has finished. It
// owns the codec list, the engine's device manager and monitor, the registry of voice channels
// and the players, and the voice-quality setting. Synchronous operations post a step and wait for
// it at most the wait limit (5 s, then a log line and the default result); they are refused on the
// workers themselves. Asynchronous operations post and return. Posted steps hold the engine.
#include "VoE/Types.h"
#include "VoE/VQEConfig.h"

#include "ASIO/EventLoop.h"
#include "Log/Log.h"
#include "Media/Audio/AudioState.h"
#include "Media/Audio/Processing/AudioProcessing.h"
#include "Media/Codecs/SdpAudioFormat.h"
#include "Media/Streams/Call.h"

#include <boost/asio/steady_timer.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace qv::VoE {

class Channel;
class DeviceManager;
class DeviceMonitor;
class DevicesListener;
class FileSource;
class Player;

class Engine : public std::enable_shared_from_this<Engine> {
public:
    struct BackupThreadInterruptException : std::exception {
        const char* what() const noexcept override { return "Backup thread interrupt"; }
    };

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

    ASIO::EventLoop& loop() { return m_loop; }
    bool isStarted() const;
    // The workers run (the loop is served); false before start and after stop.
    bool isRunning() const;
    bool onWorker() const;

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
    const VQEConfig& getVQEConfigOnWorker() const { return m_vqe; }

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

    std::shared_ptr<DeviceManager> deviceManager() const { return m_deviceManager; } // workers
    std::shared_ptr<DeviceMonitor> deviceMonitor() const { return m_deviceMonitor; } // workers

    // Tests: shorter limits, a step inside the start routine, and the ids' counter.
    static void setLimitsForTests(std::chrono::milliseconds start, std::chrono::milliseconds wait);
    static std::chrono::milliseconds waitLimit();
    static void setStartHookForTests(std::function<void()> hook);

private:
    Engine();
    void start();
    void stop();
    void run(bool primary);
    void doStart();
    void doStop();
    void terminateBackupThread();
    void buildCodecList();
    void startCheckTimer();
    void onCheckTimer();
    void applyVQEToAll();
    void makeDeviceMonitor();

    ASIO::EventLoop m_loop{false};
    boost::asio::steady_timer m_checkTimer;
    std::shared_ptr<std::thread> m_primary;
    std::thread::id m_primaryId, m_backupId;
    std::condition_variable m_cond;
    mutable std::mutex m_lock;
    std::shared_ptr<std::thread> m_backup;
    std::condition_variable m_interruptCond;
    std::mutex m_interruptLock;
    bool m_backupInterrupted = false;
    std::vector<Codec> m_codecs;
    std::shared_ptr<DeviceManager> m_deviceManager;
    std::shared_ptr<DeviceMonitor> m_deviceMonitor;
    uint32_t m_idCounter = 0;
    std::map<uint32_t, Channel*> m_channels;
    VQEConfig m_vqe;
    std::map<int32_t, std::shared_ptr<Player>> m_players;
    // Read by post() without m_lock: a step that runs under m_lock may wait for a thread that posts
    // (a player's end, told from the playout thread under the mixer's lock).
    std::atomic<bool> m_threadStarted{false};
    bool m_started = false;
    bool m_startDone = false;
};

template <class R>
std::optional<R> Engine::runSync(const char* what, std::function<R()> fn)
{
    struct State {
        std::optional<R> result;
        bool done = false;
    };
    auto state = std::make_shared<State>();
    std::unique_lock<std::mutex> lock(m_lock);
    if (onWorker()) {
        LOG_FLT("[VoE] %s refused on the voice engine thread", what);
        return std::nullopt;
    }
    if (!m_started) return std::nullopt;
    auto self = shared_from_this();
    m_loop.post([self, state, fn = std::move(fn), what] {
        std::optional<R> result;
        std::lock_guard<std::mutex> guard(self->m_lock);
        try {
            result = fn();
        } catch (const std::exception& e) {
            LOG_FLT("[VoE] %s failed: %s", what, e.what());
        }
        state->result = std::move(result);
        state->done = true;
        self->m_cond.notify_all();
    });
    if (!m_cond.wait_for(lock, waitLimit(), [&] { return state->done; })) {
        LOG_FLT("[VoE] %s not done within %lld ms", what, static_cast<long long>(waitLimit().count()));
        return std::nullopt;
    }
    return std::move(state->result);
}

} // namespace qv::VoE
