#pragma once
// Tallik::Settings::MediaDevices: what the audio and video settings need of the media devices:
// the device lists, the current device of each kind, choosing one, and the two volumes.
// TkdMediaDevices serves it over the native media-settings model.
#include "TKD/TkdMediaSettings.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace Tallik::Settings {

class MediaDevices {
public:
    using Type = TKD::TkdMediaDeviceType;
    using Device = TKD::TkdMediaDeviceInfo;
    virtual ~MediaDevices() = default;

    virtual void refresh() = 0;
    virtual std::vector<Device> devices(Type type) = 0;
    virtual Device current(Type type) = 0;
    virtual void select(Type type, const QString& id) = 0;
    virtual int inVolume() = 0;
    virtual int outVolume() = 0;
    virtual void setInVolume(int percent) = 0;
    virtual void setOutVolume(int percent) = 0;
    // Called when the devices or the selection changed.
    std::function<void()> onChanged;

    // The window's default: the native model (replaceable, for tests).
    static std::function<std::unique_ptr<MediaDevices>(TKD::UiContext&)>& factory(TKD::UiContext& ctx);
    static std::unique_ptr<MediaDevices> make(TKD::UiContext& ctx);
};

class TkdMediaDevices : public MediaDevices, public TKD::TkdMediaSettingsListenerMixin {
public:
    explicit TkdMediaDevices(TKD::UiContext& ctx);
    ~TkdMediaDevices() override;

    void refresh() override { m_ms->refreshDevices(); }
    std::vector<Device> devices(Type type) override { return m_ms->devicesList(type); }
    Device current(Type type) override { return m_ms->currentDevice(type); }
    void select(Type type, const QString& id) override { m_ms->selectDevice(type, id); }
    int inVolume() override { return m_ms->inDeviceVolume(); }
    int outVolume() override { return m_ms->outDeviceVolume(); }
    void setInVolume(int percent) override { m_ms->setInDeviceVolume(percent); }
    void setOutVolume(int percent) override { m_ms->setOutDeviceVolume(percent); }
    void onMSStateChanged() override
    {
        if (onChanged) onChanged();
    }

private:
    std::shared_ptr<TKD::TkdMediaSettings> m_ms;
};

} // namespace Tallik::Settings
