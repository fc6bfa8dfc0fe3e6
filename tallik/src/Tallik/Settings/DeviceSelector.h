#pragma once
// Tallik::Settings::DeviceSelector: the popup beside a call's microphone or camera button: "Select
// a Microphone" and "Select a Speaker" (or "Select a Video source") with the devices of the media
// devices, the current one ticked (the first listed when the current one is gone), then "Noise
// reduction by" for microphones (with a call: "Leave computer audio" or "Start audio" by the call's
// audio, and "Audio settings ..."), or "Virtual background" and "Video settings ..." for cameras; a
// choice acts and closes the popup. showAudioSettings and showVideoSettings open the two dialogs.
#include "TKD/TkdCallSessionImpl.h"
#include "Tallik/Settings/MediaDevices.h"

#include <QWidget>

#include <memory>

class QVBoxLayout;

namespace Tallik::Widgets {
class DialogWidget;
}

namespace Tallik::Settings {

class DeviceSelector : public QWidget {
public:
    using Call = std::shared_ptr<TKD::TkdCallSessionImpl>;
    static constexpr int kRadius = 8;
    // call: the call whose button opened the popup, or none.
    DeviceSelector(TKD::UiContext& ctx, MediaDevices& devices, MediaDevices::Type type, QWidget* parent = nullptr,
                   const Call& call = nullptr);
    // Refreshes the lists and shows the popup above anchor (left edge 10 right of it, bottom 10
    // above it).
    static void open(TKD::UiContext& ctx, QWidget* anchor, MediaDevices::Type type, MediaDevices& devices,
                     const Call& call = nullptr);
    // As above, the popup keeping devices for its life.
    static void open(TKD::UiContext& ctx, QWidget* anchor, MediaDevices::Type type,
                     std::shared_ptr<MediaDevices> devices, const Call& call = nullptr);
    // The id ticked among devices for the current id.
    static QString tickedId(const std::vector<MediaDevices::Device>& devices, const QString& currentId);
    // "Audio settings": 600 wide, 500 to 650 high, scrolling.
    static void showAudioSettings(TKD::UiContext& ctx);
    // "Video settings": 650 wide, 500 to 720 high; the dialog shown.
    static Widgets::DialogWidget* showVideoSettings(TKD::UiContext& ctx);

private:
    void buildDevicesList(QVBoxLayout* column, MediaDevices::Type type);
    // A clickable text, ticked or not; its action runs, then the popup closes.
    void addItem(QVBoxLayout* column, const QString& text, bool ticked, std::function<void()> action, const char* name,
                 const QString& icon = {});

    static void place(TKD::UiContext& ctx, QWidget* anchor, DeviceSelector* popup);

    TKD::UiContext& m_ctx;
    MediaDevices& m_devices;
    std::shared_ptr<MediaDevices> m_kept;
};

} // namespace Tallik::Settings
