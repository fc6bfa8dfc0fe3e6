#pragma once
// Media::Video::Capture::TestPatternCamera: the synthetic camera for tests and headless runs, one
// device "Test Pattern Camera" that captures TestPattern pictures (moving bars, a frame counter) in
// YUY2 or I420 at 1280x720, 640x360 and 320x180, 30 frames a second, on its own thread. Options:
// a slow enumeration (the device list takes that long to build) and a stall (capture starts, no
// frame ever comes), a tint (the picture one colour above its counter). FromEnvironment reads
// TK_TEST_CAMERA_SLOW_MS, TK_TEST_CAMERA_STALL=1 and TK_TEST_CAMERA_TINT=RRGGBB (six hex digits).

#include "Media/Video/Capture/DeviceInfo.h"
#include "Media/Video/Capture/VideoCaptureImpl.h"

#include "Utils/Mutex.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace Media::Video::Capture {

class TestPatternCamera {
public:
    static constexpr const char* kName = "Test Pattern Camera";
    static constexpr const char* kUniqueId = "test-pattern-camera";
    static constexpr const char* kProductId = "tk-test-pattern";

    struct Options {
        int slowEnumerationMs = 0;
        bool stall = false;
        std::optional<uint32_t> tint;
    };
    static Options FromEnvironment();
    static std::vector<VideoCaptureCapability> Capabilities();

    class Info final : public DeviceInfo {
    public:
        explicit Info(const Options& options); // waits slowEnumerationMs
        uint32_t NumberOfDevices() override { return 1; }
        int32_t GetDeviceName(uint32_t deviceNumber, char* deviceNameUTF8, uint32_t deviceNameLength,
                              char* deviceUniqueIdUTF8, uint32_t deviceUniqueIdUTF8Length, char* productUniqueIdUTF8,
                              uint32_t productUniqueIdUTF8Length) override;
        int32_t NumberOfCapabilities(const char* deviceUniqueIdUTF8) override;
        int32_t GetCapability(const char* deviceUniqueIdUTF8, uint32_t deviceCapabilityNumber,
                              VideoCaptureCapability& capability) override;
        int32_t GetOrientation(const char* deviceUniqueIdUTF8, VideoRotation& orientation) override;
        int32_t GetBestMatchedCapability(const char* deviceUniqueIdUTF8, const VideoCaptureCapability& requested,
                                         VideoCaptureCapability& resulting) override;

    private:
        std::vector<VideoCaptureCapability> m_capabilities;
    };

    class Module final : public VideoCaptureImpl {
    public:
        explicit Module(const Options& options);
        ~Module() override;
        int32_t StartCapture(const VideoCaptureCapability& capability) override;
        int32_t StopCapture() override;
        bool CaptureStarted() override;

    private:
        void run(VideoCaptureCapability capability);

        Options m_options;
        Utils::Mutex m_mutex;
        std::condition_variable m_wake;
        bool m_stop TK_GUARDED_BY(m_mutex) = false;
        std::thread m_thread;
    };
};

// Copies text into a caller's buffer of length bytes (no terminator written); false when the buffer is null.
bool copyName(const char* text, char* out, uint32_t length);

} // namespace Media::Video::Capture
