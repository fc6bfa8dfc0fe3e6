#include "TKE/Conf/MediaSettings.h"
#include "TKE/Conf/VideoPreview.h"

#include "Log/Log.h"
#include "TKE/AppConfig.h"
#include "TKE/Conf/CSMap.h"
#include "TKE/Conf/CallEnv.h"
#include "TKE/HardwareSection.h"
#include "TKE/UITask/MSSyncState.h"

namespace TKE::Conf {

namespace {
MediaSettings* g_instance = nullptr;

bool voipStarted()
{
    CallEnv& env = CallEnv::get();
    return env.voipStarted && env.voipStarted();
}
} // namespace

MediaSettings::MediaSettings()
{
    g_instance = this;
    LOG_MA1("TKE::MediaSettings[%p]::MediaSettings()", static_cast<void*>(this));
}

MediaSettings::~MediaSettings()
{
    LOG_MA1("TKE::MediaSettings[%p]::~MediaSettings()", static_cast<void*>(this));
    if (g_instance == this) g_instance = nullptr;
}

MediaSettings* MediaSettings::instance() noexcept
{
    return g_instance;
}

bool MediaSettings::updateList(std::vector<DeviceEntry>& list, std::vector<DeviceEntry> fresh, bool audio,
                               const char* kind, std::string& selected)
{
    if (audio && !fresh.empty()) fresh.insert(fresh.begin(), DeviceEntry{std::string(), "Default"});
    if (fresh == list) return false;
    list.swap(fresh);
    if (list.empty()) selected.clear();
    LOG_INF("%s devices list changed (current: [%s]):", kind, selected.c_str());
    for (const DeviceEntry& e : list) LOG_INF("[%s] => [%s]", e.id.c_str(), e.name.c_str());
    return true;
}

void MediaSettings::refreshDevices()
{
    if (!voipStarted()) return;
    VoicePort* voice = CallEnv::get().voice;
    if (!voice) return;
    bool changed = updateList(m_audioIn, voice->recordingDevices(), true, "Audio input", m_audioInId);
    changed = updateList(m_audioOut, voice->playoutDevices(), true, "Audio output", m_audioOutId) || changed;
    changed = updateList(m_videoIn, voice->videoDevices(), false, "Video input", m_videoInId) || changed;
    if (changed) notify();
}

void MediaSettings::current(HardwareSection& out) const
{
    out.audio_input_device = m_audioInId;
    out.audio_output_device = m_audioOutId;
    out.video_input_device = m_videoInId;
    out.virtual_background_effect = m_effect;
    out.noise_reduction = m_noiseReduction;
}

void MediaSettings::apply(const HardwareSection& in)
{
    selectAudioInDevice(in.audio_input_device, false);
    selectAudioOutDevice(in.audio_output_device, false);
    selectVideoInDevice(in.video_input_device, false);
    selectVirtualBackgroundEffect(in.virtual_background_effect, false);
    setNoiseReduction(in.noise_reduction);
}

void MediaSettings::updateActivity(bool callActive)
{
    if (!voipStarted()) return;
    bool needed = callActive;
    for (const MSBridge::Ptr& b : m_bridges) needed = needed || !b->passive();
    if (!needed) {
        if (m_active && !m_timer) {
            LOG_EVT("TKE::MediaSettings start deactivate timer");
            m_timer = true;
            const uint32_t generation = ++*m_timerGeneration;
            const std::weak_ptr<uint32_t> current = m_timerGeneration;
            CallEnv& env = CallEnv::get();
            if (env.postDelayed)
                env.postDelayed(kDeactivateMs, [this, current, generation] {
                    const std::shared_ptr<uint32_t> live = current.lock();
                    if (live && *live == generation) deactivate();
                });
        }
        return;
    }
    if (m_timer) {
        LOG_EVT("TKE::MediaSettings abort deactivate timer");
        m_timer = false;
        ++*m_timerGeneration;
    }
    if (!m_active) {
        LOG_INF("TKE::MediaSettings activate media settings");
        m_active = true;
        m_inVolume = m_outVolume = 0;
        m_inChanged = m_outChanged = false;
        startDevicesMonitoring();
        refreshDevices();
    }
}

void MediaSettings::deactivate()
{
    LOG_INF("TKE::MediaSettings deactivate media settings");
    m_active = false;
    stopDevicesMonitoring();
    m_timer = false;
    CallEnv& env = CallEnv::get();
    if (env.postToEngine)
        env.postToEngine([] {
            if (MediaSettings* ms = instance()) ms->updateActivity(CSMap::hasActiveCall());
        });
}

void MediaSettings::addBridge(MSBridge* bridge)
{
    m_bridges.emplace_back(bridge);
    LOG_DBG("TKE:: MSBridge[%p] added", static_cast<void*>(bridge));
    post(bridge);
    updateActivity(CSMap::hasActiveCall());
}

void MediaSettings::removeBridge(MSBridge* bridge)
{
    for (size_t i = 0; i < m_bridges.size(); ++i) {
        if (m_bridges[i].get() != bridge) continue;
        MSBridge::Ptr gone = std::move(m_bridges[i]);
        if (i + 1 != m_bridges.size()) m_bridges[i] = std::move(m_bridges.back());
        m_bridges.pop_back();
        LOG_DBG("TKE:: MSBridge[%p] removed", static_cast<void*>(bridge));
        updateActivity(CSMap::hasActiveCall());
        return;
    }
    LOG_PNC("TKE::MediaSettings fail remove UI bridge %p", static_cast<void*>(bridge));
}

void MediaSettings::select(std::vector<DeviceEntry>& list, std::string& selected, const std::string& id,
                           const char* kind, bool save)
{
    if (id == selected) {
        LOG_DBG("TKE:: keep same %s device [%s]", kind, id.c_str());
        return;
    }
    if (MSBridge::nameOf(list, id))
        LOG_INF("TKE:: select new %s device [%s]", kind, id.c_str());
    else
        LOG_WRN("TKE:: %s device [%s] not found", kind, id.c_str());
    selected = id;
    if (save) this->save();
    notify();
}

void MediaSettings::selectAudioInDevice(const std::string& id, bool save)
{
    select(m_audioIn, m_audioInId, id, "audio in", save);
}

void MediaSettings::selectAudioOutDevice(const std::string& id, bool save)
{
    select(m_audioOut, m_audioOutId, id, "audio out", save);
}

void MediaSettings::selectVideoInDevice(const std::string& id, bool save)
{
    select(m_videoIn, m_videoInId, id, "video in", save);
}

void MediaSettings::selectVirtualBackgroundEffect(const std::string& name, bool save)
{
    m_effect = name;
    if (save) this->save();
    notify();
}

void MediaSettings::setNoiseReduction(bool on)
{
    if (on == m_noiseReduction) return;
    m_noiseReduction = on;
    save();
    notify();
}

void MediaSettings::setAutomaticAdjustLevel(bool on)
{
    if (on == m_autoLevel) return;
    m_autoLevel = on;
    notify();
}

void MediaSettings::setInDeviceVolume(int32_t percent)
{
    if (percent == m_inVolume) return;
    m_inVolume = percent;
    m_inChanged = true;
    if (VoicePort* voice = CallEnv::get().voice) voice->setMicVolume(static_cast<uint32_t>(percent / 100.0 * 255.0));
    notify();
}

void MediaSettings::setOutDeviceVolume(int32_t percent)
{
    if (percent == m_outVolume) return;
    m_outVolume = percent;
    m_outChanged = true;
    if (VoicePort* voice = CallEnv::get().voice)
        voice->setSpeakerVolume(static_cast<uint32_t>(percent / 100.0 * 255.0));
    notify();
}

void MediaSettings::onSystemVolume(int32_t percent, bool isRecord)
{
    int32_t& volume = isRecord ? m_inVolume : m_outVolume;
    bool& changed = isRecord ? m_inChanged : m_outChanged;
    if (percent != volume && !changed) {
        volume = percent;
        notify();
    }
    changed = false;
}

std::string MediaSettings::effective(const std::vector<DeviceEntry>& list, const std::string& id)
{
    if (list.size() < 2) return std::string();
    if (!id.empty() && MSBridge::nameOf(list, id)) return id;
    LOG_WRN("TKE:: audio device [%s] not found", id.c_str());
    return list[1].id;
}

MediaChoice MediaSettings::choice() const
{
    MediaChoice c;
    c.recordingDevice = effectiveAudioInDevice();
    c.playoutDevice = effectiveAudioOutDevice();
    c.cameraId = m_videoInId;
    c.effect = m_effect;
    c.recordingDefault = m_audioInId.empty();
    c.playoutDefault = m_audioOutId.empty();
    c.noiseReduction = m_noiseReduction;
    c.autoLevel = m_autoLevel;
    return c;
}

MSBridge::State MediaSettings::snapshot() const
{
    MSBridge::State s;
    s.audioIn = m_audioIn;
    s.audioOut = m_audioOut;
    s.videoIn = m_videoIn;
    s.audioInId = m_audioInId;
    s.audioOutId = m_audioOutId;
    s.videoInId = m_videoInId;
    s.noiseReduction = m_noiseReduction;
    s.effect = m_effect;
    s.autoLevel = m_autoLevel;
    s.inVolume = m_inVolume;
    s.outVolume = m_outVolume;
    return s;
}

void MediaSettings::post(MSBridge* bridge) const
{
    UITask::MSSyncState::post(UITask::MSSyncState::Ptr::adopt(new UITask::MSSyncState(bridge, snapshot())));
}

void MediaSettings::notify()
{
    CSMap::forEachMediaSettingsChanged(choice());
    VideoPreview::refreshAll();
    for (const MSBridge::Ptr& b : m_bridges) post(b.get());
}

void MediaSettings::save() const
{
    if (AppConfig* config = AppConfig::instance()) config->storeHardwareSection();
}

} // namespace TKE::Conf
