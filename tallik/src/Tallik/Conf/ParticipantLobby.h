#pragma once
// Tallik::Conf::ParticipantLobby: the conference window's screen while its call waits in a
// meeting's participant lobby: the welcome line, the camera preview (or the user's avatar), the
// microphone, camera and leave buttons, "Ask to join" and then the wait for the host. The choices
// of microphone and camera are stored as the lobby settings and applied to the next lobby call.
// The preview is refreshed every 40 ms while the camera is on. GUI thread.
#include "TKD/TkdAvatarInfo.h"
#include "TKD/TkdCallSessionImpl.h"
#include "TKD/TkdMediaSettings.h"
#include "TKD/Scheduler.h"
#include "TKD/TkdVideoPreview.h"

#include <QSize>
#include <QWidget>

#include <memory>
#include <optional>

namespace TKD {
class UiContext;
}
class QLabel;
class QVBoxLayout;
namespace Tallik::Widgets {
class FadeText;
}

namespace Tallik::Conf {

class ParticipantLobby : public QWidget, public TKD::TkdCallSessionListenerMixin {
public:
    using CallPtr = std::shared_ptr<TKD::TkdCallSessionImpl>;
    static constexpr int kPreviewPollMs = 40;

    ParticipantLobby(TKD::UiContext& ctx, CallPtr call, QWidget* parent = nullptr);
    ~ParticipantLobby() override;
    // Stops the preview and listening before the screen is deleted later; idempotent.
    void retire();
    // The lobby of another call: it leaves the old call and attaches the new one; the background
    // picker, the camera preview and the media settings stay.
    void setCall(CallPtr call);
    const CallPtr& call() const { return m_call; }

    // The preview box of a lobby of w x h.
    static QSize previewSize(double w, double h);
    // The picture of the preview's picker toggle.
    static QString toggleIcon(bool picker);

    TKD::TkdVideoPreview* preview() const { return m_preview.get(); }
    bool isPreviewPolling() const { return m_previewTimer != 0; }
    bool isBackgroundPickerShown() const { return m_picker; }
    void tongleVbWidget();

    void onSessionStateChanged() override;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    // Listens to the call and applies the stored lobby settings to it.
    void attachCall();
    void rebuild();
    // What each part of the screen is made from: a part whose key is as before stays, with a
    // press, a hover or the background picker's scroll in it. A new size of the preview box
    // resizes the box and the controls in place; while the camera shows, a new picture, video size
    // or picker state keeps the box and its toggle too (the picture is fitted anew).
    struct PreviewKey {
        QSize box;
        int64_t textureId = 0;
        uint32_t videoWidth = 0, videoHeight = 0;
        bool picker = false;
        QString name;
        TKD::TkdAvatarInfo avatar;
        bool operator==(const PreviewKey&) const = default;
        // Equal but for the picker's state (the toggle's icon).
        bool sameButPicker(const PreviewKey& o) const
        {
            PreviewKey k = *this;
            k.picker = o.picker;
            return k == o;
        }
    };
    // The controls: the picker or the buttons, each button made from the flags it shows.
    struct ControlsKey {
        int boxWidth = 0;
        bool picker = false;
        uint32_t muteFlags = 0;  // microphone and audio
        uint32_t videoFlags = 0; // camera
        bool operator==(const ControlsKey&) const = default;
    };
    static ControlsKey controlsKeyOf(int boxWidth, bool picker, uint32_t flags);
    QWidget* previewBox(const PreviewKey& key);
    // The camera picture of a preview box of key's size, under the box's picker toggle.
    void placeVideo(QWidget* box, const PreviewKey& key);
    QWidget* controls(const ControlsKey& key);
    void updateControls(const ControlsKey& key);
    QWidget* footer();
    void stopPreview();

    TKD::UiContext& m_ctx;
    CallPtr m_call;
    std::shared_ptr<TKD::TkdMediaSettings> m_ms;
    std::unique_ptr<TKD::TkdVideoPreview> m_preview;
    TKD::Scheduler::Id m_previewTimer = 0;
    bool m_picker = false;
    QWidget* m_body = nullptr;
    QVBoxLayout* m_column = nullptr; // hint, preview box, controls
    QLabel* m_hint = nullptr;
    QWidget* m_previewBox = nullptr;
    QWidget* m_controls = nullptr;
    QWidget* m_mute = nullptr; // in m_controls while it holds the buttons
    QWidget* m_video = nullptr;
    QWidget* m_footer = nullptr;
    Widgets::FadeText* m_welcome = nullptr;
    std::optional<PreviewKey> m_previewKey;
    std::optional<ControlsKey> m_controlsKey;
    std::optional<bool> m_footerPending;
    bool m_retired = false;
};

} // namespace Tallik::Conf
