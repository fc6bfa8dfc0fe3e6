#pragma once
// TKD::TkdMediaSettings: the media-settings model over one native media-settings bridge: the
// device lists and selections of microphone, speaker and camera, the two volumes, and listeners
// told when the bridge reports a change. Made with create() (registers in the context's instance
// list); destroy() gives the bridge back; destroyAllInstances ends every one of the context.
// After destroy it answers the defaults. The last virtual-background effect seen on is kept per
// window. Thread: its UI thread.
#include "TKD/TkdOrderedSet.h"
#include "tkd_api.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace TKD {

class UiContext;

struct TkdMediaDeviceInfo {
    QString id;
    QString name;
    bool operator==(const TkdMediaDeviceInfo&) const = default;
    // No device: empty id and name.
    static TkdMediaDeviceInfo dummy() { return {}; }
};

enum class TkdMediaDeviceType { audioInput, audioOutput, videoInput };

class TkdMediaSettingsListenerMixin {
public:
    virtual ~TkdMediaSettingsListenerMixin() = default;
    virtual void onMSStateChanged() = 0;
};

class TkdMediaSettings {
public:
    static std::shared_ptr<TkdMediaSettings> create(UiContext& ctx);
    static void destroyAllInstances(UiContext& ctx);
    TkdMediaSettings(UiContext& ctx, tkd_msb* handle) : m_ctx(ctx), m_handle(handle) {}

    tkd_msb* handle() const { return m_handle; }
    void addListener(TkdMediaSettingsListenerMixin* l) { m_listeners.add(l); }
    void delListener(TkdMediaSettingsListenerMixin* l) { m_listeners.remove(l); }

    void refreshDevices();
    uint32_t devicesCount(TkdMediaDeviceType type);
    uint32_t audioInDevicesCount() { return devicesCount(TkdMediaDeviceType::audioInput); }
    uint32_t audioOutDevicesCount() { return devicesCount(TkdMediaDeviceType::audioOutput); }
    uint32_t videoInDevicesCount() { return devicesCount(TkdMediaDeviceType::videoInput); }
    std::vector<TkdMediaDeviceInfo> devicesList(TkdMediaDeviceType type);
    TkdMediaDeviceInfo currentDevice(TkdMediaDeviceType type);
    TkdMediaDeviceInfo currentAudioInDevice() { return currentDevice(TkdMediaDeviceType::audioInput); }
    TkdMediaDeviceInfo currentAudioOutDevice() { return currentDevice(TkdMediaDeviceType::audioOutput); }
    TkdMediaDeviceInfo currentVideoInDevice() { return currentDevice(TkdMediaDeviceType::videoInput); }
    void selectDevice(TkdMediaDeviceType type, const QString& id);
    void selectAudioInDevice(const QString& id) { selectDevice(TkdMediaDeviceType::audioInput, id); }
    void selectAudioOutDevice(const QString& id) { selectDevice(TkdMediaDeviceType::audioOutput, id); }
    void selectVideoInDevice(const QString& id) { selectDevice(TkdMediaDeviceType::videoInput, id); }
    int32_t inDeviceVolume();
    int32_t outDeviceVolume();
    void setInDeviceVolume(int32_t percent);
    void setOutDeviceVolume(int32_t percent);
    bool noiseReduction();
    void setNoiseReduction(bool on);
    bool isAutomaticAdjustLevelOn();
    void setAutomaticAdjustLevel(bool on);
    QString currentVirtualBackgroundEffect();
    void selectVirtualBackgroundEffect(const QString& name);
    // An effect other than "none" is on, and is remembered as the one to turn on again.
    bool isVirtualBackgroundOn();
    // On selects the last effect seen on ("blur" before any), off selects "none".
    void turnVirtualBackground(bool on);
    void destroy();

    int getRefId() const;
    void setRefId(int id);

    static void __onStateChanged(UiContext& ctx, int32_t index);

private:
    UiContext& m_ctx;
    tkd_msb* m_handle;
    TkdOrderedSet<TkdMediaSettingsListenerMixin*> m_listeners;
};

} // namespace TKD
