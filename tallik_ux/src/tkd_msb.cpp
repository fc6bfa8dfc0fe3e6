// Exports of the media settings of a window and of the audio-device test. Getters read the
// bridge's snapshot; commands post to the engine thread, where the process-wide media settings
// run. An index out of range or a null handle is logged and answered with the zero record.
#include "tkd_api.h"

#include "Log/Log.h"
#include "TKD/Call/UxMSBridge.h"
#include "TKD/ExportGuard.h"
#include "TKD/Handle.h"
#include "TKD/Text.h"
#include "TKE/AudioPreview.h"
#include "TKE/Conf/CallEnv.h"
#include "TKE/Conf/MediaSettings.h"

#include <string>
#include <vector>

using TKD::guarded;
using TKD::Call::UxMSBridge;
using TKE::Conf::CallEnv;
using TKE::Conf::DeviceEntry;
using TKE::Conf::MediaSettings;

namespace {

// Used by the exports that read or end one bridge. The commands further down never call it,
// because they act on the shared settings and not on a bridge.
UxMSBridge& bridge(tkd_msb* h)
{
    return TKD::objectOf<UxMSBridge>(h, "media-settings bridge");
}

TKE::AudioPreview& preview(tkd_apc* h)
{
    return TKD::objectOf<TKE::AudioPreview>(h, "audio preview");
}

// Runs op on the media settings on the engine thread.
template <class Op>
void toSettings(Op op)
{
    CallEnv& env = CallEnv::get();
    // postToEngine can be unset, and calling it then would fail, so the command is dropped
    // instead, without a log line.
    if (!env.postToEngine) return;
    // op is copied into the task, so it must own what it uses: capture values, not references to
    // the export's locals. The settings are looked up only when the task runs, and if they are
    // gone by then nothing happens.
    env.postToEngine([op] {
        if (MediaSettings* ms = MediaSettings::instance()) op(*ms);
    });
}

tkd_msb_DeviceInfo device(const std::vector<DeviceEntry>& list, uint32_t index, const char* kind)
{
    // Valid indexes end one below the size. For a list of two, index 2 is logged as "device 2 of
    // 2" and answered with an empty record, and an empty list refuses index 0 as well. kind serves
    // only the log line.
    if (index >= list.size()) {
        LOG_PNC("TKD:: %s device %u of %u asked for", kind, index, static_cast<unsigned>(list.size()));
        return tkd_msb_DeviceInfo{};
    }
    return tkd_msb_DeviceInfo{TKD::view(list[index].id), TKD::view(list[index].name)};
}

// Looks the name up by id in the given list. When the id isn't there, the answer is an empty
// record, so a current device that has left the list still has an id but no name.
tkd_EString nameOf(const std::vector<DeviceEntry>& list, const std::string& id)
{
    const std::string* name = TKE::Conf::MSBridge::nameOf(list, id);
    return name ? TKD::view(*name) : tkd_EString{};
}

} // namespace

tkd_msb* tkd_msb_create(tkd_queue* queue, const tkd_msb_UxLink* link, int32_t flag) noexcept
{
    return TKD::handleOf<tkd_msb>(guarded<void*>(__func__, [&]() -> void* {
        auto* q = TKD::objectOrNull<TKE::UIQueue>(queue);
        // Checked before the bridge is made, so a null queue leaves nothing to clean up.
        if (!q) throw std::invalid_argument("null UI queue");
        // A null link is replaced by an all-zero one, so the bridge's constructor always gets a
        // link record.
        auto* b = new UxMSBridge(q, link ? *link : tkd_msb_UxLink{}, flag != 0);
        // A second reference, owned by the task. tkd_msb_destroy can run before the engine thread
        // reaches addBridge, and the bridge has to be alive until then. If toSettings drops the
        // task, the caller still gets its handle, but the bridge is never added to the settings.
        TKE::Conf::MSBridge::Ptr held(b);
        toSettings([held](MediaSettings& ms) { ms.addBridge(held.get()); });
        return b;
    }));
}

void tkd_msb_destroy(tkd_msb* h) noexcept
{
    guarded<void>(__func__, [&] {
        UxMSBridge& b = bridge(h);
        // kill() comes first, on the calling thread, because the removal below happens only later
        // on the engine thread and the settings may still know the bridge until then.
        b.kill();
        // Taken while the handle's reference still counts, so the bridge outlives the release()
        // below until removeBridge has run. Moving release() above this line could free the bridge
        // before held gets hold of it.
        TKE::Conf::MSBridge::Ptr held(&b);
        toSettings([held](MediaSettings& ms) { ms.removeBridge(held.get()); });
        b.release();
    });
}

int32_t tkd_msb_getRefId(tkd_msb* h) noexcept
{
    return guarded<int32_t>(__func__, [&] { return bridge(h).refId(); });
}

void tkd_msb_setRefId(tkd_msb* h, int32_t refId) noexcept
{
    guarded<void>(__func__, [&] { bridge(h).setRefId(refId); });
}

uint32_t tkd_msb_audioInDevicesCount(tkd_msb* h) noexcept
{
    // Counts, device records and current values are read from the bridge's state in separate
    // calls. A caller that walks a list should expect it to change between the count and a later
    // read; device() covers an index that has become too large.
    return guarded<uint32_t>(__func__, [&] { return static_cast<uint32_t>(bridge(h).state().audioIn.size()); });
}

uint32_t tkd_msb_audioOutDevicesCount(tkd_msb* h) noexcept
{
    return guarded<uint32_t>(__func__, [&] { return static_cast<uint32_t>(bridge(h).state().audioOut.size()); });
}

uint32_t tkd_msb_videoInDevicesCount(tkd_msb* h) noexcept
{
    return guarded<uint32_t>(__func__, [&] { return static_cast<uint32_t>(bridge(h).state().videoIn.size()); });
}

tkd_msb_DeviceInfo tkd_msb_audioInDevice(tkd_msb* h, uint32_t index) noexcept
{
    return guarded<tkd_msb_DeviceInfo>(__func__,
                                       [&] { return device(bridge(h).state().audioIn, index, "audio input"); });
}

tkd_msb_DeviceInfo tkd_msb_audioOutDevice(tkd_msb* h, uint32_t index) noexcept
{
    return guarded<tkd_msb_DeviceInfo>(__func__,
                                       [&] { return device(bridge(h).state().audioOut, index, "audio output"); });
}

tkd_msb_DeviceInfo tkd_msb_videoInDevice(tkd_msb* h, uint32_t index) noexcept
{
    return guarded<tkd_msb_DeviceInfo>(__func__,
                                       [&] { return device(bridge(h).state().videoIn, index, "video input"); });
}

tkd_EString tkd_msb_currentAudioInDeviceId(tkd_msb* h) noexcept
{
    return guarded<tkd_EString>(__func__, [&] { return TKD::view(bridge(h).state().audioInId); });
}

tkd_EString tkd_msb_currentAudioInDeviceName(tkd_msb* h) noexcept
{
    // The list and the id come from the same state() of one bridge, so the name is looked up in
    // the list that goes with the id.
    return guarded<tkd_EString>(__func__, [&] {
        const auto& s = bridge(h).state();
        return nameOf(s.audioIn, s.audioInId);
    });
}

tkd_EString tkd_msb_currentAudioOutDeviceId(tkd_msb* h) noexcept
{
    return guarded<tkd_EString>(__func__, [&] { return TKD::view(bridge(h).state().audioOutId); });
}

tkd_EString tkd_msb_currentAudioOutDeviceName(tkd_msb* h) noexcept
{
    return guarded<tkd_EString>(__func__, [&] {
        const auto& s = bridge(h).state();
        return nameOf(s.audioOut, s.audioOutId);
    });
}

tkd_EString tkd_msb_currentVideoInDeviceId(tkd_msb* h) noexcept
{
    return guarded<tkd_EString>(__func__, [&] { return TKD::view(bridge(h).state().videoInId); });
}

tkd_EString tkd_msb_currentVideoInDeviceName(tkd_msb* h) noexcept
{
    return guarded<tkd_EString>(__func__, [&] {
        const auto& s = bridge(h).state();
        return nameOf(s.videoIn, s.videoInId);
    });
}

tkd_EString tkd_msb_currentVirtualBackgroundEffect(tkd_msb* h) noexcept
{
    return guarded<tkd_EString>(__func__, [&] { return TKD::view(bridge(h).state().effect); });
}

int32_t tkd_msb_noiseReduction(tkd_msb* h) noexcept
{
    return guarded<int32_t>(__func__, [&] { return bridge(h).state().noiseReduction ? 1 : 0; });
}

int32_t tkd_msb_isAutomaticAdjustLevelOn(tkd_msb* h) noexcept
{
    return guarded<int32_t>(__func__, [&] { return bridge(h).state().autoLevel ? 1 : 0; });
}

int32_t tkd_msb_inDeviceVolume(tkd_msb* h) noexcept
{
    return guarded<int32_t>(__func__, [&] { return bridge(h).state().inVolume; });
}

int32_t tkd_msb_outDeviceVolume(tkd_msb* h) noexcept
{
    return guarded<int32_t>(__func__, [&] { return bridge(h).state().outVolume; });
}

// The handle is unnamed and unused here and in the commands that follow, so even a null one works.
// The change is made to the process-wide settings and is not limited to the window whose handle
// was passed.
void tkd_msb_refresh(tkd_msb*) noexcept
{
    guarded<void>(__func__, [&] { toSettings([](MediaSettings& ms) { ms.refreshDevices(); }); });
}

void tkd_msb_selectAudioInDevice(tkd_msb*, tkd_string* id) noexcept
{
    guarded<void>(__func__, [&] {
        // The id is read on the calling thread, and the task carries its own std::string. The
        // caller's string handle is not touched once this call has returned.
        const std::string text = TKD::textOf(id);
        toSettings([text](MediaSettings& ms) { ms.selectAudioInDevice(text, true); });
    });
}

void tkd_msb_selectAudioOutDevice(tkd_msb*, tkd_string* id) noexcept
{
    guarded<void>(__func__, [&] {
        const std::string text = TKD::textOf(id);
        toSettings([text](MediaSettings& ms) { ms.selectAudioOutDevice(text, true); });
    });
}

void tkd_msb_selectVideoInDevice(tkd_msb*, tkd_string* id) noexcept
{
    guarded<void>(__func__, [&] {
        const std::string text = TKD::textOf(id);
        toSettings([text](MediaSettings& ms) { ms.selectVideoInDevice(text, true); });
    });
}

void tkd_msb_selectVirtualBackgroundEffect(tkd_msb*, tkd_string* name) noexcept
{
    guarded<void>(__func__, [&] {
        const std::string text = TKD::textOf(name);
        toSettings([text](MediaSettings& ms) { ms.selectVirtualBackgroundEffect(text, true); });
    });
}

// The number crosses to the engine thread as it is and becomes a bool there, so any nonzero value,
// such as -1, switches the setting on.
void tkd_msb_setAutomaticAdjustLevel(tkd_msb*, int32_t on) noexcept
{
    guarded<void>(__func__, [&] { toSettings([on](MediaSettings& ms) { ms.setAutomaticAdjustLevel(on != 0); }); });
}

void tkd_msb_setNoiseReduction(tkd_msb*, int32_t on) noexcept
{
    guarded<void>(__func__, [&] { toSettings([on](MediaSettings& ms) { ms.setNoiseReduction(on != 0); }); });
}

// The volume is handed on unchanged; this layer sets no limits, so the range is a matter for the
// settings object.
void tkd_msb_setInDeviceVolume(tkd_msb*, int32_t volume) noexcept
{
    guarded<void>(__func__, [&] { toSettings([volume](MediaSettings& ms) { ms.setInDeviceVolume(volume); }); });
}

void tkd_msb_setOutDeviceVolume(tkd_msb*, int32_t volume) noexcept
{
    guarded<void>(__func__, [&] { toSettings([volume](MediaSettings& ms) { ms.setOutDeviceVolume(volume); }); });
}

// --- Audio-device test

tkd_apc* tkd_apc_create(void) noexcept
{
    return TKD::handleOf<tkd_apc>(guarded<void*>(__func__, []() -> void* {
        auto* p = new TKE::AudioPreview();
        // The preview is already started when the caller gets its handle. Its exports call it
        // directly on the calling thread and don't go through toSettings, so choosing a device for
        // the test doesn't send a command to the media settings.
        p->start();
        return p;
    }));
}

void tkd_apc_destroy(tkd_apc* h) noexcept
{
    guarded<void>(__func__, [&] {
        TKE::AudioPreview& p = preview(h);
        // Stopped before it is released, since release() may free the object and p must not be
        // touched after it.
        p.stop();
        p.release();
    });
}

uint32_t tkd_apc_micLevel(tkd_apc* h) noexcept
{
    return guarded<uint32_t>(__func__, [&] { return preview(h).micLevel(); });
}

uint32_t tkd_apc_speakerLevel(tkd_apc* h) noexcept
{
    return guarded<uint32_t>(__func__, [&] { return preview(h).speakerLevel(); });
}

void tkd_apc_setInDevice(tkd_apc* h, tkd_string* id) noexcept
{
    guarded<void>(__func__, [&] { preview(h).setInDevice(TKD::textOf(id)); });
}

void tkd_apc_setOutDevice(tkd_apc* h, tkd_string* id) noexcept
{
    guarded<void>(__func__, [&] { preview(h).setOutDevice(TKD::textOf(id)); });
}

// Separate from tkd_apc_setOutDevice: the device id goes to the test alone, and no setOutDevice
// call is made here.
void tkd_apc_testOutDevice(tkd_apc* h, tkd_string* id) noexcept
{
    guarded<void>(__func__, [&] { preview(h).testOutDevice(TKD::textOf(id)); });
}
