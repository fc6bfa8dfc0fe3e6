#pragma once
// Tallik::Settings::AudioSettings: the Audio section: "Recording devices" and "Playback devices"
// (the current device's name, "Default" when it has none; choosing one selects it by id), and the
// input and output volume sliders, refreshed every 50 ms except for three ticks after the user
// moved one. Rebuilds when the devices change.
#include "Tallik/Settings/MediaDevices.h"
#include "Tallik/Widgets/ComboBoxItem.h"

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
