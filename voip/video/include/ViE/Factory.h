#pragma once
// qv::ViE::Factory: the process-wide choice of capture engine and what belongs to it. Engine 0
// ("mf") lists the machine's back end (V4L2 or the synthetic camera) as MFDeviceInfo, engine 1
// ("dshow") lists it through DeviceInfoProxy, engine 2 (the default) is the mixed list of both.
// ZN_VIE_CAPTURE_ENGINE forces "mf" or "dshow" (exact text); a forced engine offers no fallback.
// The "mf" path starts through the loader (MFHelper) when its libraries load and its start-up finds a
// camera back end (the synthetic camera, or a video4linux node; a test may say otherwise); shutdown
// stops it and destroys the loader. All operations static, without locks: the engine's event loop runs them.

#include "Media/Video/Capture/VideoCaptureModule.h"
#include "ViE/DeviceInfo.h"
#include "ViE/ExternalCaptureModule.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace qv::ViE {

class Factory {
public:
    static constexpr int32_t kMediaFoundation = 0;
    static constexpr int32_t kDirectShow = 1;
    static constexpr int32_t kMixed = 2;

    static void initialize();
    static void shutdown();
    static int32_t currentEngine();
    static void setCurrentEngine(int32_t engine);
    static std::optional<int32_t> fallbackEngine();
    static bool isForced();
    static bool mediaFoundationStarted();

    // Always a list; a back end that reaches no camera gives one without devices.
    static std::unique_ptr<DeviceInfo> createDeviceInfo();
    // 0 the "mf" list, 2 the mixed list, any other kind the "dshow" list.
    static std::unique_ptr<DeviceInfo> createDeviceInfo(int32_t kind);
    static RefObj::Ptr<Media::Video::Capture::VideoCaptureModule> createCaptureModule(bool directShow,
                                                                                      const std::string& uniqueId);
    // A module the program pushes pictures into (external capture).
    static RefObj::Ptr<ExternalCaptureModule> createExternalCaptureModule();

    // Tests: whether the "mf" start-up finds a camera back end (empty: the machine's back end says),
    // and a return to the first state (the loader destroyed).
    static void setMediaFoundationProbe(std::function<bool()> probe);
    static void resetForTests();
};

} // namespace qv::ViE
