#pragma once
// Tallik::Settings::VideoSettings: the Video section: the live preview of the chosen camera (the
// window's native preview, refreshed every 30 ms, its texture fitted into the preview area with
// rounded corners), "Video source" with the cameras of the media devices (the current one's
// name, the first camera's when it has none; choosing one selects it by id), then the
// virtual-background selector. The page form keeps the controls at most contentWidth wide. Its
// media settings are its own, without the audio test.
// Going away, it turns the window's active call's camera off and on, so the call takes up the
// camera chosen here: the main window's from the user session, another window's from the seam
// its screens set (setWindowCall).
#include "Tallik/Settings/MediaDevices.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <QSize>
#include <QWidget>

#include <cstdint>
#include <optional>

namespace TKD {
class TkdCallSessionImpl;
class TkdVideoPreview;
}

namespace Tallik::Widgets {
class ComboBox;
}

namespace Tallik::Settings {

class VideoSettings : public QWidget {
public:
    static constexpr int kRefreshMs = 30;
    using WindowCall = std::function<std::shared_ptr<TKD::TkdCallSessionImpl>()>;
    // The active call of a window other than the main one, as that window's screens know it.
    static void setWindowCall(TKD::UiContext& ctx, WindowCall call);
    // The dialog form.
    explicit VideoSettings(TKD::UiContext& ctx, QWidget* parent = nullptr);
    // The page form.
    VideoSettings(TKD::UiContext& ctx, int contentWidth, QWidget* parent = nullptr);
    ~VideoSettings() override;
    MediaDevices& devices() { return *m_devices; }
    void rebuild();
    // The preview area for the space available: all of its width, and the smaller of the height
    // less 268 and 9/16 of the width.
    static QSize previewSize(int width, int height);
    // The camera name the combo box shows: the current camera's, else the first camera's, else empty.
    static QString shownCamera(const QString& current, const std::vector<MediaDevices::Device>& cameras);
    TKD::TkdVideoPreview* preview() const { return m_preview.get(); }
    QWidget* previewArea() const { return m_previewArea; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void rebuildPreview();
    int availableHeight() const;

    TKD::UiContext& m_ctx;
    std::optional<int> m_contentWidth;
    std::unique_ptr<MediaDevices> m_devices;
    std::unique_ptr<TKD::TkdVideoPreview> m_preview;
    uint64_t m_timer = 0;
    QWidget* m_previewArea = nullptr; // holds the video, sized by previewSize
    QPointer<QWidget> m_video;
    // What m_video shows: the preview's texture and frame in the area's size.
    std::optional<std::tuple<int64_t, int, int, QSize>> m_videoKey;
    QWidget* m_source = nullptr;            // the camera choice
    Widgets::ComboBox* m_sourceBox = nullptr; // made once; a device change sets its text
};

} // namespace Tallik::Settings
