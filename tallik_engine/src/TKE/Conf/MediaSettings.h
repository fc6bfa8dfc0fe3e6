#pragma once
// TKE::Conf::MediaSettings: the process-wide media choices (microphone, speaker, camera, effect,
// noise reduction, automatic level, volumes) with the current device lists of the three kinds
// (audio lists begin with "Default", the empty id, when the system has any device), the effective
// device rule, the hardware section, and the snapshots to every registered bridge. Watches the
// devices while a call is active or a bridge that is not passive is registered, and lets go 2 s
// after the need ended. Owned by the application; engine thread only.
#include "TKE/AppHooks.h"
#include "TKE/Conf/MSBridge.h"
#include "TKE/Conf/MediaChoice.h"
#include "TKE/Conf/VoicePort.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace TKE::Conf {

class MediaSettings : public Hooks::MediaSettings {
public:
    static constexpr uint32_t kDeactivateMs = 2000;

    MediaSettings();
    ~MediaSettings() override;

    static MediaSettings* instance() noexcept;

    // Hooks::MediaSettings.
    void refreshDevices() override;
    void current(HardwareSection& out) const override;
    void apply(const HardwareSection& in) override;

    void updateActivity(bool callActive);
    void addBridge(MSBridge* bridge);
    void removeBridge(MSBridge* bridge);
    void selectAudioInDevice(const std::string& id, bool save);
    void selectAudioOutDevice(const std::string& id, bool save);
    void selectVideoInDevice(const std::string& id, bool save);
    void selectVirtualBackgroundEffect(const std::string& name, bool save);
    void setNoiseReduction(bool on);
    void setAutomaticAdjustLevel(bool on);
    void setInDeviceVolume(int32_t percent);
    void setOutDeviceVolume(int32_t percent);
    void onSystemVolume(int32_t percent, bool isRecord);

    std::string effectiveAudioInDevice() const { return effective(m_audioIn, m_audioInId); }
    std::string effectiveAudioOutDevice() const { return effective(m_audioOut, m_audioOutId); }
    std::string effectiveAudioInDevice(const std::string& id) const { return effective(m_audioIn, id); }
    std::string effectiveAudioOutDevice(const std::string& id) const { return effective(m_audioOut, id); }
    // What a call leg uses.
    MediaChoice choice() const;
    MSBridge::State snapshot() const;
    bool active() const noexcept { return m_active; }
    const std::vector<DeviceEntry>& audioInDevices() const noexcept { return m_audioIn; }

protected:
    virtual void startDevicesMonitoring() {}
    virtual void stopDevicesMonitoring() {}

private:
    static std::string effective(const std::vector<DeviceEntry>& list, const std::string& id);
    // True when the list changed.
    static bool updateList(std::vector<DeviceEntry>& list, std::vector<DeviceEntry> fresh, bool audio, const char* kind,
                           std::string& selected);
    void select(std::vector<DeviceEntry>& list, std::string& selected, const std::string& id, const char* kind,
                bool save);
    void notify();
    void post(MSBridge* bridge) const;
    void deactivate();
    void save() const;

    std::vector<DeviceEntry> m_videoIn, m_audioIn, m_audioOut;
    std::string m_audioInId, m_audioOutId, m_videoInId, m_effect;
    bool m_noiseReduction = true;
    bool m_autoLevel = true;
    int32_t m_inVolume = 0, m_outVolume = 0;
    bool m_inChanged = false, m_outChanged = false;
    std::vector<MSBridge::Ptr> m_bridges;
    bool m_timer = false;
    // Bumped to stop a running timer; a timer that outlives the settings finds it gone.
    std::shared_ptr<uint32_t> m_timerGeneration = std::make_shared<uint32_t>(0);
    bool m_active = false;
};

} // namespace TKE::Conf
