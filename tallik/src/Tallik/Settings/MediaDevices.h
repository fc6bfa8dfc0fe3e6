#pragma once
// Tallik::Settings::MediaDevices: what the audio and video settings need of the media devices:
// the device lists, the current device of each kind, choosing one, the two volumes, noise
// reduction and the automatic level, and the audio test (level meters, the test sound).
// TkdMediaDevices serves it over the native media-settings model and audio preview.
#include "TKD/TkdAudioPreview.h"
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
    virtual bool noiseReduction() { return false; }
    virtual void setNoiseReduction(bool) {}
    virtual bool autoLevel() { return false; }
    virtual void setAutoLevel(bool) {}
    // The audio test: levels 0 to 1, its devices by id, the test sound on a speaker.
    virtual double micLevel() { return 0; }
    virtual double speakerLevel() { return 0; }
    virtual void previewIn(const QString&) {}
    virtual void previewOut(const QString&) {}
    virtual void testOut(const QString&) {}
    // The virtual-background effect: "none", "blur" or a picture's path.
    virtual QString currentEffect() { return {}; }
    virtual void selectEffect(const QString&) {}
    virtual bool virtualBackgroundOn() { return false; }
    // On: the last effect used ("blur" before any); off: "none".
    virtual void turnVirtualBackground(bool) {}
    // Called when the devices or the selection changed.
    std::function<void()> onChanged;

    // The window's default: the native model (replaceable, for tests).
    static std::function<std::unique_ptr<MediaDevices>(TKD::UiContext&)>& factory(TKD::UiContext& ctx);
    static std::unique_ptr<MediaDevices> make(TKD::UiContext& ctx);
    // Over a screen's own media settings, which stay the screen's: never destroyed from here.
    static std::unique_ptr<MediaDevices> over(TKD::UiContext& ctx, std::shared_ptr<TKD::TkdMediaSettings> ms);
    // Its own media settings, destroyed with it, without the audio test (the factory's when set).
    static std::unique_ptr<MediaDevices> settingsOnly(TKD::UiContext& ctx);
};

class TkdMediaDevices : public MediaDevices, public TKD::TkdMediaSettingsListenerMixin {
public:
    explicit TkdMediaDevices(TKD::UiContext& ctx);
    // Over settings owned elsewhere, without the audio test.
    TkdMediaDevices(TKD::UiContext& ctx, std::shared_ptr<TKD::TkdMediaSettings> ms, bool owned = false);
    ~TkdMediaDevices() override;

    void refresh() override { m_ms->refreshDevices(); }
    std::vector<Device> devices(Type type) override { return m_ms->devicesList(type); }
    Device current(Type type) override { return m_ms->currentDevice(type); }
    void select(Type type, const QString& id) override { m_ms->selectDevice(type, id); }
    int inVolume() override { return m_ms->inDeviceVolume(); }
    int outVolume() override { return m_ms->outDeviceVolume(); }
    void setInVolume(int percent) override { m_ms->setInDeviceVolume(percent); }
    void setOutVolume(int percent) override { m_ms->setOutDeviceVolume(percent); }
    bool noiseReduction() override { return m_ms->noiseReduction(); }
    void setNoiseReduction(bool on) override { m_ms->setNoiseReduction(on); }
    bool autoLevel() override { return m_ms->isAutomaticAdjustLevelOn(); }
    void setAutoLevel(bool on) override { m_ms->setAutomaticAdjustLevel(on); }
    double micLevel() override { return m_preview ? m_preview->micLevel() : 0; }
    double speakerLevel() override { return m_preview ? m_preview->speakerLevel() : 0; }
    void previewIn(const QString& id) override
    {
        if (m_preview) m_preview->setInDevice(id);
    }
    void previewOut(const QString& id) override
    {
        if (m_preview) m_preview->setOutDevice(id);
    }
    void testOut(const QString& id) override
    {
        if (m_preview) m_preview->testOutDevice(id);
    }
    QString currentEffect() override { return m_ms->currentVirtualBackgroundEffect(); }
    void selectEffect(const QString& name) override { m_ms->selectVirtualBackgroundEffect(name); }
    bool virtualBackgroundOn() override { return m_ms->isVirtualBackgroundOn(); }
    void turnVirtualBackground(bool on) override { m_ms->turnVirtualBackground(on); }
    void onMSStateChanged() override
    {
        if (onChanged) onChanged();
    }

private:
    std::shared_ptr<TKD::TkdMediaSettings> m_ms;
    bool m_owned = true;
    std::unique_ptr<TKD::TkdAudioPreview> m_preview; // none while the core has no audio test
};

} // namespace Tallik::Settings
