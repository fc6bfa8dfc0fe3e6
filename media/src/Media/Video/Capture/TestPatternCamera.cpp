#include "Media/Video/Capture/TestPatternCamera.h"

#include "Log/Log.h"
#include "Log/Logger.h"
#include "Media/Video/TestPattern.h"

#include <libyuv/convert_from.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace Media::Video::Capture {

bool copyName(const char* text, char* out, uint32_t length)
{
    if (!out) return false;
    std::strncpy(out, text, length);
    return true;
}

TestPatternCamera::Options TestPatternCamera::FromEnvironment()
{
    Options o;
    if (const char* slow = std::getenv("TK_TEST_CAMERA_SLOW_MS")) o.slowEnumerationMs = std::max(0, std::atoi(slow));
    if (const char* stall = std::getenv("TK_TEST_CAMERA_STALL")) o.stall = std::strcmp(stall, "1") == 0;
    if (const char* tint = std::getenv("TK_TEST_CAMERA_TINT");
        tint && std::strlen(tint) == 6 && std::strspn(tint, "0123456789abcdefABCDEF") == 6)
        o.tint = uint32_t(std::strtoul(tint, nullptr, 16));
    return o;
}

std::vector<VideoCaptureCapability> TestPatternCamera::Capabilities()
{
    std::vector<VideoCaptureCapability> list;
    for (VideoType type : {VideoType::kYUY2, VideoType::kI420})
        for (auto [w, h] : {std::pair{1280, 720}, {640, 360}, {320, 180}}) list.push_back({w, h, 30, type, false});
    return list;
}

TestPatternCamera::Info::Info(const Options& options) : m_capabilities(Capabilities())
{
    if (options.slowEnumerationMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(options.slowEnumerationMs));
}

int32_t TestPatternCamera::Info::GetDeviceName(uint32_t deviceNumber, char* deviceNameUTF8, uint32_t deviceNameLength,
                                               char* deviceUniqueIdUTF8, uint32_t deviceUniqueIdUTF8Length,
                                               char* productUniqueIdUTF8, uint32_t productUniqueIdUTF8Length)
{
    if (deviceNumber != 0) return -1;
    copyName(kName, deviceNameUTF8, deviceNameLength);
    copyName(kUniqueId, deviceUniqueIdUTF8, deviceUniqueIdUTF8Length);
    copyName(kProductId, productUniqueIdUTF8, productUniqueIdUTF8Length);
    return 0;
}

int32_t TestPatternCamera::Info::NumberOfCapabilities(const char* deviceUniqueIdUTF8)
{
    if (!deviceUniqueIdUTF8 || std::strcmp(deviceUniqueIdUTF8, kUniqueId) != 0) return 0;
    return int32_t(m_capabilities.size());
}

int32_t TestPatternCamera::Info::GetCapability(const char* deviceUniqueIdUTF8, uint32_t deviceCapabilityNumber,
                                               VideoCaptureCapability& capability)
{
    if (deviceCapabilityNumber >= uint32_t(NumberOfCapabilities(deviceUniqueIdUTF8))) return -1;
    capability = m_capabilities[deviceCapabilityNumber];
    return 0;
}

int32_t TestPatternCamera::Info::GetOrientation(const char*, VideoRotation& orientation)
{
    orientation = VideoRotation::kRotation0;
    return -1;
}

int32_t TestPatternCamera::Info::GetBestMatchedCapability(const char*, const VideoCaptureCapability&,
                                                          VideoCaptureCapability&)
{
    return -1;
}

TestPatternCamera::Module::Module(const Options& options) : VideoCaptureImpl(kUniqueId), m_options(options) {}

TestPatternCamera::Module::~Module()
{
    StopCapture();
}

int32_t TestPatternCamera::Module::StartCapture(const VideoCaptureCapability& capability)
{
    const auto supported = Capabilities();
    if (std::find(supported.begin(), supported.end(), capability) == supported.end()) {
        LOG_WRN("Test camera: no capability %dx%d@%d %s", capability.width, capability.height, capability.maxFPS,
                VideoTypeName(capability.videoType));
        return -1;
    }
    StopCapture();
    setSettings(capability);
    Utils::MutexLock lock(m_mutex);
    m_stop = false;
    m_thread = std::thread([this, capability] { run(capability); });
    return 0;
}

int32_t TestPatternCamera::Module::StopCapture()
{
    {
        Utils::MutexLock lock(m_mutex);
        if (!m_thread.joinable()) return 0;
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
    return 0;
}

bool TestPatternCamera::Module::CaptureStarted()
{
    Utils::MutexLock lock(m_mutex);
    return m_thread.joinable() && !m_stop;
}

void TestPatternCamera::Module::run(VideoCaptureCapability capability)
{
    Log::Logger::setThreadName("TESTCAM");
    const auto period = std::chrono::microseconds(1000000 / std::max(1, capability.maxFPS));
    const auto start = std::chrono::steady_clock::now();
    std::vector<uint8_t> bytes(size_t(CalcBufferSize(capability.videoType, capability.width, capability.height)));
    for (uint32_t n = 0;; ++n) {
        {
            Utils::MutexLock lock(m_mutex);
            if (lock.wait_until(m_wake, start + n * period, [this]() TK_REQUIRES(m_mutex) { return m_stop; })) return;
            if (m_options.stall) {
                lock.wait(m_wake, [this]() TK_REQUIRES(m_mutex) { return m_stop; });
                return;
            }
        }
        I420Buffer::Ptr picture = TestPattern::Draw(capability.width, capability.height, n, m_options.tint);
        if (capability.videoType == VideoType::kYUY2) {
            libyuv::I420ToYUY2(picture->dataY(), picture->strideY(), picture->dataU(), picture->strideU(),
                               picture->dataV(), picture->strideV(), bytes.data(), capability.width * 2,
                               capability.width, capability.height);
        } else {
            std::memcpy(bytes.data(), picture->dataY(), picture->size());
        }
        const int64_t nowUs =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
                .count();
        IncomingFrame(bytes.data(), bytes.size(), capability, nowUs);
    }
}

} // namespace Media::Video::Capture
