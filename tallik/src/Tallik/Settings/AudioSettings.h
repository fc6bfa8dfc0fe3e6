#pragma once
// Tallik::Settings::AudioSettings: the Audio section: "Recording devices" and "Playback devices"
// (the current device's name, "Default" when it has none; choosing one selects it by id, in the
// audio test too), "Automatically adjust level", the input and output volume sliders with the
// audio test's levels as their meters (volumes refreshed every 50 ms except for three ticks after
// the user moved one, meters on every tick), "Noise reduction" with its vendor box ("Learn more"
// opens the page of the setting TK_NOISE_REDUCTION_URL) and the test sound's play button. Rebuilds
// when the devices change.
#include "Tallik/Settings/MediaDevices.h"
#include "Tallik/Widgets/Controls/ComboBoxItem.h"

#include <QWidget>

#include <memory>

namespace TKD {
class UiContext;
}
namespace Tallik::Widgets {
class Slider2;
}

namespace Tallik::Settings {

class AudioSettings : public QWidget {
public:
    static constexpr int kTickMs = 50;
    static constexpr int kSliderHold = 3;

    explicit AudioSettings(TKD::UiContext& ctx, QWidget* parent = nullptr);
    ~AudioSettings() override;

    // One item per device of type, in order, the current one selected.
    static std::vector<Widgets::ComboBoxItem> getDevices(MediaDevices& devices, MediaDevices::Type type);
    // The combo box text of a device name.
    static QString shownName(const QString& name) { return name.isEmpty() ? "Default" : name; }
    // Plays the test sound on the current speaker.
    void playTest();
    MediaDevices& devices() { return *m_devices; }
    void tick();
    void rebuild();

private:
    TKD::UiContext& m_ctx;
    std::unique_ptr<MediaDevices> m_devices;
    Widgets::Slider2* m_in = nullptr;
    Widgets::Slider2* m_out = nullptr;
    int m_sliderHold = 0;
    uint64_t m_timer = 0;
};

} // namespace Tallik::Settings
