#pragma once
// qv::ViE::Engine: the process-wide video engine: one event loop that all video work runs on
// (qv::EngineLoop), the primary worker "  VIE  " and, while the primary's start-up task is more than the start limit
// (10 s) late, a backup worker " VIE#2 " on the same loop; the one-second channel timer; the device
// manager and monitor; the channel and render-frame registries. Tasks and workers hold strong
// references, so the engine outlives shutdown() until they are done; shutdown() runs what is queued
// and leaves waits that are still armed (a live channel's renderer timer) unrun. Synchronous device
// calls wait at most 10 s for the loop (then answer empty with a log line) and are refused on the
// workers.

#include "EngineLoop.h"
#include "Media/Video/VideoFrame.h"
#include "Utils/Result.h"
#include "ViE/Device.h"
#include "ViE/Error.h"
#include "ViE/RenderFrameRegistry.h"
#include "ViE/Types.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace ASIO {
class EventLoop;
}

namespace Media::Streams {
class Call;
}
namespace Media::Video {
class VideoBitrateAllocatorFactory;
class VideoDecoderFactory;
class VideoEncoderFactory;
}

namespace qv::ViE {

class Channel;
class DeviceManager;
class DeviceMonitor;
class DeviceMonitorListener;

// What the engine needs of a video channel: its statistics step, once a second.
class ChannelTicker {
public:
    virtual ~ChannelTicker() = default;
    virtual void onStatsTimer() = 0;
};

class Engine : public std::enable_shared_from_this<Engine> {
public:
    using BackupThreadInterruptException = EngineLoop::BackupThreadInterruptException;

    static void startup(const std::vector<std::string>& excludedDevices);
    static void shutdown();
    static Engine* instance();
    // Whether a camera of this name is left out of the device lists: the names given to startup,
    // compared exactly (case and blanks count). Any thread, no lock.
    static bool isExcludedDevice(const std::string& name);

    virtual ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    boost::asio::io_context& eventLoop() { return m_loop.ioContext(); }
    bool ready();

    // Device operations: a synchronous task on the loop, empty when the engine is not ready, the
    // task is not done within the limit, or the caller is an engine worker.
    std::vector<Device> devices();
    std::vector<DevCapability> capabilities(const Device& device);
    void addDevicesListener(DeviceMonitorListener* listener);
    void removeDevicesListener(DeviceMonitorListener* listener);
    // The current snapshot (any thread: the reference is read and replaced under a lock of its own).
    std::shared_ptr<DeviceManager> deviceManager();
    // On the loop: a new snapshot of the cameras, through the confirmed engine when there is one.
    void onDevicesChanged();
    // The capture engine and pixel format with which capture last delivered frames.
    void setConfirmedCaptureSettings(int32_t engine, uint32_t pixelFormat); // any thread: posts
    bool hasConfirmedCaptureSettings() const;                               // workers
    void onCaptureEngineFailback(int32_t source, int32_t destination, bool success);

    // Channels, numbered from 1 (never reused); the timer ticks them in number order.
    // createChannel makes a call's video channel on the service loop given; empty on failure.
    std::shared_ptr<Channel> createChannel(ASIO::EventLoop& serviceLoop);
    uint32_t registerChannel(ChannelTicker* channel);
    void destroyChannel(uint32_t number);
    // A media-layer call for a channel, its bitrate limits from the three 720p layers.
    // A bitrate override that does not parse is its Error::BadBitrate*.
    Utils::Result<std::unique_ptr<Media::Streams::Call>, Error> createCall();

    // The built-in factories that send streams make their encoders and share their rate with, and
    // that receive streams make their decoders with, made by the start-up task; lent (the engine
    // keeps them). Null before the start-up task. Workers.
    Media::Video::VideoEncoderFactory* videoEncoderFactory() const { return m_videoEncoderFactory.get(); }
    Media::Video::VideoDecoderFactory* videoDecoderFactory() const { return m_videoDecoderFactory.get(); }
    Media::Video::VideoBitrateAllocatorFactory* bitrateAllocatorFactory() const
    {
        return m_bitrateAllocatorFactory.get();
    }

    Media::Video::VideoFrame* allocRenderFrame(int32_t width, int32_t height)
    {
        return m_renderFrames.allocRenderFrame(width, height);
    }
    void releaseRenderFrame(Media::Video::VideoFrame* frame) { m_renderFrames.releaseRenderFrame(frame); }

    // Tests: shorter limits than the 10 s of the product.
    static void setLimitsForTests(std::chrono::milliseconds start, std::chrono::milliseconds sync);
    // Tests: no statistics ticks of the engine's own (for engines started from now on); the test
    // ticks the channels itself.
    static void setStatsTicksForTests(bool on);

private:
    Engine();
    void start();
    void stop();
    void init();
    void deinit(bool wasRunning);
    void startTimer();
    void onTimer(const boost::system::error_code& ec);
    bool onWorker() const { return m_loop.onWorker(); }
    template <class R>
    std::optional<R> runSync(std::function<R()> task);
    // The bodies of the synchronous device calls and of the posted confirmation, on a worker.
    std::vector<Device> doGetDevices();
    std::vector<DevCapability> doGetCapabilities(const Device& device);
    void doAddDevicesListener(DeviceMonitorListener* listener);
    void doRemoveDevicesListener(DeviceMonitorListener* listener);
    void doSetConfirmedCaptureSettings(int32_t engine, uint32_t pixelFormat);

    // The engine lock is the loop's (m_loop.mutex).
    EngineLoop m_loop{{"[ViE]", "  VIE  ", " VIE#2 "}};
    boost::asio::steady_timer m_timer;
    bool m_timerArmed = false;
    uint32_t m_channelCounter TK_GUARDED_BY(m_loop.mutex) = 0;
    std::map<uint32_t, ChannelTicker*> m_channels TK_GUARDED_BY(m_loop.mutex);
    Utils::Mutex m_managerMutex; // the device manager reference only
    std::shared_ptr<DeviceManager> m_deviceManager TK_GUARDED_BY(m_managerMutex);
    int32_t m_confirmedEngine TK_GUARDED_BY(m_loop.worker) = -1;
    uint32_t m_confirmedFormat TK_GUARDED_BY(m_loop.worker) = PF_NONE;
    std::shared_ptr<DeviceMonitor> m_deviceMonitor TK_GUARDED_BY(m_loop.worker);
    RenderFrameRegistry m_renderFrames;
    std::unique_ptr<Media::Video::VideoEncoderFactory> m_videoEncoderFactory;
    std::unique_ptr<Media::Video::VideoDecoderFactory> m_videoDecoderFactory;
    std::unique_ptr<Media::Video::VideoBitrateAllocatorFactory> m_bitrateAllocatorFactory;
};

} // namespace qv::ViE
