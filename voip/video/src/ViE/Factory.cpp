/*
 * Chooses the capture back end and builds the device lists and capture modules that go with it.
 * One process-wide State links the functions: initialize settles the engine and tries to start
 * Media Foundation, the create functions read the outcome, and shutdown stops what was started.
 * Lists made before initialize treat Media Foundation as not started. The state has no lock, so
 * changes to it must not overlap with other calls.
 */
#include "ViE/Factory.h"

#include "Log/Log.h"
#include "Media/Video/Capture/VideoCaptureFactory.h"
#include "ViE/DeviceInfoProxy.h"
#include "ViE/MFCaptureModule.h"
#include "ViE/MFDeviceInfo.h"
#include "ViE/MFHelper.h"
#include "ViE/MixDeviceInfo.h"
#include "VoIPException.h"

#include <cstdlib>
#include <cstring>

namespace qv::ViE {

namespace {

// currentEngine is the preference, while mediaFoundationStarted records whether the back end
// really runs; the two can disagree, for example after setCurrentEngine. forced is set only from
// the environment variable and blocks fallbackEngine.
struct State {
    int32_t currentEngine = Factory::kMixed;
    bool forced = false;
    bool initialised = false;
    bool mediaFoundationStarted = false;
};

State& state()
{
    static State s;
    return s;
}

} // namespace

// Repeated calls do nothing until shutdown clears the initialised flag. An engine set through
// setCurrentEngine beforehand is respected unless the environment variable names another.
void Factory::initialize()
{
    State& s = state();
    if (s.initialised) return;
    if (const char* value = std::getenv("ZN_VIE_CAPTURE_ENGINE")) {
        if (std::strcmp(value, "dshow") == 0) {
            LOG_EVT("Forcing capture engine to DirectShow");
            s.currentEngine = kDirectShow;
            s.forced = true;
            s.initialised = true;
            // Returns before MFHelper is created, so forcing DirectShow never loads or starts
            // Media Foundation.
            return;
        }
        if (std::strcmp(value, "mf") == 0) {
            LOG_EVT("Forcing capture engine to MediaFoundation");
            s.currentEngine = kMediaFoundation;
            s.forced = true;
        } else {
            // The comparison is exact, so "MF" in capitals lands here too: the engine stays as it
            // was and is not marked as forced.
            LOG_WRN("Unknown engine in ZN_VIE_CAPTURE_ENGINE: [%s]", value);
        }
    }
    // Only the Media Foundation and mixed engines need the back end started; with DirectShow
    // preselected there is nothing more to do.
    if (s.currentEngine != kMediaFoundation && s.currentEngine != kMixed) {
        s.initialised = true;
        return;
    }
    if (s.mediaFoundationStarted) {
        s.initialised = true;
        return;
    }
    MFHelper::create();
    const MFHelper* helper = MFHelper::instance();
    if (helper->isLoaded()) {
        // No apartment to enter on this platform: the back end is started straight away.
        LOG_EVT("Media Foundation is supported");
        const int32_t result = helper->startup(MFHelper::kVersion, MFHelper::kStartupLite);
        // Negative results are failures; zero and positive codes both count as started.
        if (result >= 0) {
            s.mediaFoundationStarted = true;
            s.initialised = true;
            return;
        }
        LOG_FLT("[mf] MFStartup failed: %s", errorText(result).c_str());
    } else {
        LOG_EVT("Media Foundation isn't supported, returning to DirectShow");
    }
    // Also when "mf" was forced: the forced flag stays, so no fallback returns to it.
    s.currentEngine = kDirectShow;
    s.initialised = true;
}

// Stops the back end before destroying the helper, since the stop call goes through the helper.
// The engine choice and the forced flag survive, so a later initialize begins from them and not
// from the mixed default.
void Factory::shutdown()
{
    State& s = state();
    if (!s.initialised) return;
    if (s.mediaFoundationStarted) {
        if (const MFHelper* helper = MFHelper::instance()) helper->shutdown();
        s.mediaFoundationStarted = false;
    }
    MFHelper::destroy();
    s.initialised = false;
}

int32_t Factory::currentEngine()
{
    return state().currentEngine;
}

void Factory::setCurrentEngine(int32_t engine)
{
    state().currentEngine = engine;
}

bool Factory::isForced()
{
    return state().forced;
}

bool Factory::mediaFoundationStarted()
{
    return state().mediaFoundationStarted;
}

// Gives the engine to try when the current one fails: Media Foundation leads to DirectShow, while
// DirectShow and mixed both lead to Media Foundation. A forced engine has no fallback.
std::optional<int32_t> Factory::fallbackEngine()
{
    if (state().forced) return std::nullopt;
    return state().currentEngine == kMediaFoundation ? kDirectShow : kMediaFoundation;
}

std::unique_ptr<DeviceInfo> Factory::createDeviceInfo()
{
    const State& s = state();
    switch (s.currentEngine) {
    case kMediaFoundation:
        if (s.mediaFoundationStarted) return MFDeviceInfo::create();
        // Media Foundation is selected but not running, so a mixed list is built with that back
        // end switched off.
        return MixDeviceInfo::create(false);
    case kDirectShow: return createDeviceInfo(kDirectShow);
    default: return MixDeviceInfo::create(s.mediaFoundationStarted);
    }
}

// Builds the list for the given kind regardless of the current engine. Unlike the overload above,
// it does not check that Media Foundation was started before asking for its list; any unrecognised
// kind gets the DirectShow one.
std::unique_ptr<DeviceInfo> Factory::createDeviceInfo(int32_t kind)
{
    if (kind == kMediaFoundation) return MFDeviceInfo::create();
    if (kind == kMixed) return MixDeviceInfo::create(state().mediaFoundationStarted);
    return DeviceInfoProxy::create(Media::Video::Capture::VideoCaptureFactory::CreateDeviceInfo());
}

RefObj::Ptr<Media::Video::Capture::VideoCaptureModule> Factory::createCaptureModule(bool directShow,
                                                                                   const std::string& uniqueId)
{
    // The synthetic camera captures through the media layer on both paths.
    if (directShow || MFDeviceInfo::listsSyntheticCamera())
        return Media::Video::Capture::VideoCaptureFactory::Create(uniqueId.c_str());
    // A VoIPException becomes a null pointer, so callers test the result; other exception types
    // still pass through.
    try {
        return MFCaptureModule::create(uniqueId);
    } catch (const VoIPException&) {
        return nullptr;
    }
}

RefObj::Ptr<ExternalCaptureModule> Factory::createExternalCaptureModule()
{
    return RefObj::Ptr<ExternalCaptureModule>::adopt(new ExternalCaptureModule());
}

void Factory::setMediaFoundationProbe(std::function<bool()> probe)
{
    MFHelper::setBackEndProbe(std::move(probe));
}

void Factory::resetForTests()
{
    if (MFHelper::instance()) MFHelper::destroy();
    state() = State{};
}

} // namespace qv::ViE
