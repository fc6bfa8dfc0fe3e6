#pragma once
// Tallik::Settings::VideoSettings: the Video section: "Camera" with the cameras of the media
// devices (the current one's name, "Default" when it has none; choosing one selects it by id),
// then the virtual-background selector.
#include "Tallik/Settings/MediaDevices.h"

#include <QWidget>

namespace Tallik::Settings {

class VideoSettings : public QWidget {
public:
    explicit VideoSettings(TKD::UiContext& ctx, QWidget* parent = nullptr);
    ~VideoSettings() override;
    MediaDevices& devices() { return *m_devices; }
    void rebuild();

private:
    TKD::UiContext& m_ctx;
    std::unique_ptr<MediaDevices> m_devices;
    QWidget* m_source = nullptr; // the camera choice, rebuilt on device changes
};

} // namespace Tallik::Settings
