#include "ViE/Engine.h"

#include "Log/Log.h"
#include "Log/Logger.h"
#include "Media/Streams/Call.h"
#include "Media/Video/Capture/VideoCaptureFactory.h"
#include "Media/Video/VideoBitrateAllocatorFactory.h"
#include "Media/Video/VideoDecoderFactory.h"
#include "Media/Video/VideoEncoderFactory.h"
#include "MediaEngineFactory.h"
#include "ViE/Channel.h"
#include "ViE/DeviceManager.h"
#include "ViE/DeviceMonitor.h"
#include "ViE/ExcludedDevices.h"
#include "ViE/Factory.h"
#include "ViE/Profile.h"

#include <boost/asio/post.hpp>

namespace qv::ViE {

namespace {

std::shared_ptr<Engine> g_owner;
Engine* g_instance = nullptr;
std::chrono::milliseconds g_startLimit{10000};
std::chrono::milliseconds g_syncLimit{10000};
std::atomic<bool> g_ticks{true};

} // namespace

void Engine::setLimitsForTests(std::chrono::milliseconds start, std::chrono::milliseconds sync)
{
    g_startLimit = start;
    g_syncLimit = sync;
}

void Engine::setStatsTicksForTests(bool on)
{
    g_ticks = on;
}

Engine::Engine() : m_timer(m_loop.ioContext()) {}

Engine::~Engine() = default;

void Engine::startup(const std::vector<std::string>& excludedDevices)
{
    if (g_instance) return;
    std::shared_ptr<Engine> engine(new Engine);
    g_owner = engine;
    g_instance = engine.get();
    MediaEngineFactory::setVideoChannels([](ASIO::EventLoop& loop) -> MediaEngine::Ptr {
        Engine* running = Engine::instance();
        return running ? running->createChannel(loop) : nullptr;
    });
    ExcludedDevices::set(excludedDevices);
    engine->start();
}

void Engine::shutdown()
{
    if (!g_instance) return;
    g_instance->stop();
    g_instance = nullptr;
    g_owner.reset();
    MediaEngineFactory::setVideoChannels(nullptr);
}

Engine* Engine::instance()
{
    return g_instance;
}

bool Engine::isExcludedDevice(const std::string& name)
{
    return ExcludedDevices::contains(name);
}

void Engine::start()
{
    EngineLoop::Routines routines;
    routines.start = [this] { init(); };
    routines.stop = [this](bool wasRunning) { deinit(wasRunning); };
    routines.beforeDrain = [this] {
        if (m_timerArmed) m_timer.cancel();
    };
    m_loop.start(shared_from_this(), std::move(routines), g_startLimit, g_syncLimit);
}

void Engine::stop()
{
    m_loop.stop();
}

void Engine::init()
{
    TK_DCHECK_RUN_ON(&m_loop.worker);
    m_videoEncoderFactory = Media::Video::VideoEncoderFactory::CreateBuiltinVideoEncoderFactory();
    m_videoDecoderFactory = Media::Video::VideoDecoderFactory::CreateBuiltinVideoDecoderFactory();
    m_bitrateAllocatorFactory = Media::Video::VideoBitrateAllocatorFactory::CreateBuiltinVideoBitrateAllocatorFactory();
    LOG_EVT("Starting");
    m_confirmedEngine = -1;
    m_confirmedFormat = PF_NONE;
    startTimer();
    Factory::initialize();
    {
        auto manager = std::make_shared<DeviceManager>();
        Utils::MutexLock lock(m_managerMutex);
        m_deviceManager = std::move(manager);
    }
    std::weak_ptr<Engine> weak = weak_from_this();
    m_deviceMonitor = std::make_shared<DeviceMonitor>(
        m_loop.ioContext(),
        [weak] {
            if (auto e = weak.lock()) e->onDevicesChanged();
        },
        Media::Video::Capture::VideoCaptureFactory::CreateDeviceMonitor());
}

void Engine::deinit(bool wasRunning)
{
    TK_DCHECK_RUN_ON(&m_loop.worker);
    if (!wasRunning) return;
    Factory::shutdown();
    if (m_deviceMonitor) m_deviceMonitor->close();
    m_deviceMonitor.reset(); // its destructor joins the monitor's thread
}

void Engine::startTimer()
{
    if (!g_ticks) return;
    m_timer.expires_after(std::chrono::seconds(1));
    m_timerArmed = true;
    auto self = shared_from_this();
    m_timer.async_wait([self](const boost::system::error_code& ec) { self->onTimer(ec); });
}

void Engine::onTimer(const boost::system::error_code& ec)
{
    TK_DCHECK_RUN_ON(&m_loop.worker);
    m_timerArmed = false;
    if (ec || !m_loop.running()) return;
    Utils::MutexLock lock(m_loop.mutex);
    for (auto& [number, channel] : m_channels) {
        try {
            channel->onStatsTimer();
        } catch (const std::exception& e) {
            LOG_FLT("Channel's(id=%u) timer event failure: %s", number, e.what());
        }
    }
    startTimer();
}

bool Engine::ready()
{
    return m_loop.isReady();
}

template <class R>
std::optional<R> Engine::runSync(std::function<R()> task)
{
    struct Holder {
        std::optional<R> result;
        bool done = false;
    };
    auto holder = std::make_shared<Holder>();
    Utils::MutexLock lock(m_loop.mutex);
    if (onWorker()) {
        LOG_FLT("[ViE] Synchronous call refused on an engine worker");
        return std::nullopt;
    }
    if (!m_loop.ready()) return std::nullopt;
    auto self = shared_from_this();
    boost::asio::post(m_loop.ioContext(), [self, holder, task = std::move(task)] {
        std::optional<R> result;
        try {
            result = task();
        } catch (const std::exception& e) {
            LOG_FLT("%s", e.what());
        }
        Utils::MutexLock lock(self->m_loop.mutex);
        holder->result = std::move(result);
        holder->done = true;
        self->m_loop.done.notify_all();
    });
    if (!lock.wait_for(m_loop.done, g_syncLimit, [&] { return holder->done; })) {
        LOG_WRN("[ViE] Synchronous call not done in %lld ms, answered empty", (long long)g_syncLimit.count());
        return std::nullopt;
    }
    return std::move(holder->result);
}

std::vector<Device> Engine::devices()
{
    auto r = runSync<std::vector<Device>>([this] { return doGetDevices(); });
    return r ? *r : std::vector<Device>{};
}

std::vector<Device> Engine::doGetDevices()
{
    try {
        return deviceManager()->devices();
    } catch (const std::exception& e) {
        LOG_FLT("Failed to get devices: %s", e.what());
        return {};
    }
}

std::vector<DevCapability> Engine::capabilities(const Device& device)
{
    if (!device.isComplete()) return {};
    auto r = runSync<std::vector<DevCapability>>([this, device] { return doGetCapabilities(device); });
    return r ? *r : std::vector<DevCapability>{};
}

std::vector<DevCapability> Engine::doGetCapabilities(const Device& device)
{
    try {
        return deviceManager()->capabilities(device);
    } catch (const std::exception& e) {
        LOG_FLT("Failed to get device(%s) capabilities: %s", device.name().c_str(), e.what());
        return {};
    }
}

std::shared_ptr<DeviceManager> Engine::deviceManager()
{
    Utils::MutexLock lock(m_managerMutex);
    return m_deviceManager;
}

void Engine::onDevicesChanged()
{
    TK_DCHECK_RUN_ON(&m_loop.worker);
    if (hasConfirmedCaptureSettings()) Factory::setCurrentEngine(m_confirmedEngine);
    auto manager = std::make_shared<DeviceManager>();
    Utils::MutexLock lock(m_managerMutex);
    m_deviceManager = std::move(manager);
}

void Engine::addDevicesListener(DeviceMonitorListener* listener)
{
    runSync<bool>([this, listener] {
        doAddDevicesListener(listener);
        return true;
    });
}

void Engine::doAddDevicesListener(DeviceMonitorListener* listener)
{
    TK_DCHECK_RUN_ON(&m_loop.worker);
    if (m_deviceMonitor) m_deviceMonitor->addListener(listener);
}

void Engine::removeDevicesListener(DeviceMonitorListener* listener)
{
    runSync<bool>([this, listener] {
        doRemoveDevicesListener(listener);
        return true;
    });
}

void Engine::doRemoveDevicesListener(DeviceMonitorListener* listener)
{
    TK_DCHECK_RUN_ON(&m_loop.worker);
    if (m_deviceMonitor) m_deviceMonitor->removeListener(listener);
}

void Engine::setConfirmedCaptureSettings(int32_t engine, uint32_t pixelFormat)
{
    if (!ready()) return;
    auto self = shared_from_this();
    boost::asio::post(m_loop.ioContext(),
                      [self, engine, pixelFormat] { self->doSetConfirmedCaptureSettings(engine, pixelFormat); });
}

void Engine::doSetConfirmedCaptureSettings(int32_t engine, uint32_t pixelFormat)
{
    TK_DCHECK_RUN_ON(&m_loop.worker);
    if (engine == m_confirmedEngine && pixelFormat == m_confirmedFormat) return;
    LOG_EVT("Updating confimed capture settings: (%d,%s) => (%d,%s)", m_confirmedEngine,
            pixelFormatName(m_confirmedFormat), engine, pixelFormatName(pixelFormat));
    m_confirmedEngine = engine;
    m_confirmedFormat = pixelFormat;
}

bool Engine::hasConfirmedCaptureSettings() const
{
    TK_DCHECK_RUN_ON(&m_loop.worker);
    return m_confirmedEngine >= 0 && m_confirmedFormat != PF_NONE;
}

void Engine::onCaptureEngineFailback(int32_t source, int32_t destination, bool success)
{
    LOG_EVT("Capture engine failback: src=%d, dst=%d, success=%d", source, destination, success ? 1 : 0);
}

uint32_t Engine::registerChannel(ChannelTicker* channel)
{
    Utils::MutexLock lock(m_loop.mutex);
    const uint32_t number = ++m_channelCounter;
    m_channels[number] = channel;
    return number;
}

std::shared_ptr<Channel> Engine::createChannel(ASIO::EventLoop& serviceLoop)
{
    Utils::MutexLock lock(m_loop.mutex);
    std::shared_ptr<Channel> channel;
    try {
        // The allocation comes before the number is taken: a failed one uses no number.
        channel = std::shared_ptr<Channel>(new Channel(++m_channelCounter, serviceLoop));
        m_channels.emplace(channel->id(), channel.get());
    } catch (const std::exception& e) {
        LOG_FLT("Failed to create a channel: %s", e.what());
    }
    return channel;
}

void Engine::destroyChannel(uint32_t number)
{
    Utils::MutexLock lock(m_loop.mutex);
    try {
        if (m_channels.erase(number) == 0) LOG_FLT("Channel with ID=%u doesn't exist", number);
    } catch (const std::exception& e) {
        LOG_FLT("Failed to destroy a channel: %s", e.what());
    }
}

Utils::Result<std::unique_ptr<Media::Streams::Call>, Error> Engine::createCall()
{
    const auto kbps = Profile::conferenceMaxBitrateKbps();
    if (!kbps) return Utils::Failure(kbps.error());
    const double sum = kbps.value();
    Media::Streams::Call::Config config;
    config.bitrate_config.min_bitrate_bps = int32_t(sum * 1.1 * 1000);
    config.bitrate_config.start_bitrate_bps = int32_t(sum * 1.2 * 1000);
    config.bitrate_config.max_bitrate_bps = int32_t(sum * 1.2 * 1000);
    return Media::Streams::Call::Create(config);
}

} // namespace qv::ViE
