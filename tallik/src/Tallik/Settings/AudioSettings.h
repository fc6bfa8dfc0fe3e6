#pragma once
// Tallik::Settings::AudioSettings: the Audio section: "Recording devices" and "Playback devices"
// (the current device's name, "Default" when it has none; choosing one selects it by id, in the
// audio test too), "Automatically adjust level", the input and output volume sliders with the
// audio test's levels as their meters (volumes refreshed every 50 ms except for three ticks after
// the user moved one, meters on every tick), "Noise reduction" with its vendor box ("Learn more"
// opens the page of the setting TK_NOISE_REDUCTION_URL) and the test sound's play button. Built
// once; a change of the devices or the settings refreshes the controls in place, so a slider the
// user drags (each step of which the model reports back) keeps its drag and the check box its
// pointer.
#include "Tallik/Settings/MediaDevices.h"
#include "Tallik/Widgets/Controls/ComboBoxItem.h"

#include <QWidget>

#include <memory>

namespace TKD {
class UiContext;
}
namespace Tallik::Widgets {
class CheckBox;
class ComboBox;
class Slider2;
class TallikSwitch;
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
    // The device names and the switches from the model.
    void refresh();

private:
    void build();

    TKD::UiContext& m_ctx;
    std::unique_ptr<MediaDevices> m_devices;
    Widgets::ComboBox* m_inDevices = nullptr;
    Widgets::ComboBox* m_outDevices = nullptr;
    Widgets::CheckBox* m_autoLevel = nullptr;
    Widgets::TallikSwitch* m_noise = nullptr;
    Widgets::Slider2* m_in = nullptr;
    Widgets::Slider2* m_out = nullptr;
    int m_sliderHold = 0;
    uint64_t m_timer = 0;
};

} // namespace Tallik::Settings
