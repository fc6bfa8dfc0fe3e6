#pragma once
// Tallik::Conf::VideoSlot: one conference video tile: the participant's video (fitted, enlarged up
// to 1.25 times to cover the tile, a blurred backdrop where it cannot) with a name tag, or a card
// with avatar and name without video; the speaking border, the reaction, the mute control, and on
// the user's own tile (ms given) the noise-reduction and virtual-background controls. The static
// helpers are the tile geometry the gallery, the side bar, the lobby and the share views share.
// Its contents are made again only when what they show changed; its controls take another state
// or scale in place. GUI thread.
#include "TKD/TkdCallSessionImpl.h"
#include "TKD/TkdMediaSettings.h"
#include "TKD/Scheduler.h"

#include <QPointer>
#include <QRgb>
#include <QSizeF>
#include <QWidget>

#include <memory>
#include <optional>

class QVariantAnimation;

namespace TKD {
class UiContext;
}

namespace Tallik::Conf {

class ConfState;

class VideoSlot : public QWidget,
                  public TKD::TkdCallSessionListenerMixin,
                  public TKD::TkdMediaSettingsListenerMixin {
public:
    using CallPtr = std::shared_ptr<TKD::TkdCallSessionImpl>;
    static constexpr int kMargin = 3;
    static constexpr int kTagPadding = 6; // left and right inside the name tag
    static constexpr QRgb kFrame = 0xFF2C2F36;

    struct Inputs {
        double width = 0;
        double height = 0;
        int64_t textureId = 0;
        double videoWidth = 0;
        double videoHeight = 0;
        // The slot's owner; participant is the call's participant of this call id once known.
        uint32_t callId = 0;
        TKD::TkdParticipantInfo participant;
        CallPtr call;
        ConfState* state = nullptr;
        // Only on the user's own tile.
        TKD::TkdMediaSettings* ms = nullptr;
    };

    VideoSlot(TKD::UiContext& ctx, Inputs inputs, QWidget* parent = nullptr);
    ~VideoSlot() override;
    // The tile of another pass: it leaves the old call, levels and media settings for the new
    // ones and keeps its hover, its noise pulse and that pulse's poll.
    void setInputs(Inputs inputs);

    // The aspect fit of a video into a slot; the slot's size for a video without size.
    static QSizeF calcTextureSize(double w, double h, double vw, double vh);
    // A round avatar of the given diameter with the single border (a service user's ring).
    static QWidget* avatarView(TKD::UiContext& ctx, const TKD::TkdAvatarInfo& info, double diameter);
    // The size the video is drawn at in buildVideo: up to 1.25 times the fit, to cover the slot.
    static QSizeF enlargedSize(double w, double h, double tw, double th);
    // The video area of a tile: the texture at its enlarged size, centred, over a blurred backdrop
    // where it leaves the slot uncovered; overlay (may be null) on top.
    static QWidget* buildVideo(TKD::UiContext& ctx, double w, double h, int64_t textureId, double tw, double th,
                               QWidget* overlay = nullptr);
    // A tile frame of outer size w x h: 3 of margin, a dark rounded frame, child centred in it.
    static QWidget* container(QWidget* child, double w, double h);
    // Gives a frame made by container another outer size.
    static void resizeContainer(QWidget* outer, double w, double h);
    // Video lines to ask for a tile of this size: 180, 360 or 720.
    static int videoHeightFor(double w, double h);
    // The scale of the controls of an inner size.
    static double scaleFor(double a, double b);
    // The colour of the speaking border of a level; transparent for 0.
    static QRgb speakingColor(uint32_t level);
    // The participant of a slot owned by callId; none for a slot of no known owner (0).
    static TKD::TkdParticipantInfo ownerOf(const TKD::TkdCallSessionImpl& call, uint32_t callId);

    const Inputs& inputs() const { return m_in; }
    bool hasVideo() const;
    // Whether a texture of that size is a video to draw.
    static bool showsVideo(int64_t textureId, double videoWidth, double videoHeight);
    uint32_t speakingLevel() const { return m_level; }
    bool isHover() const { return m_hover; }
    bool isNoisePulsing() const;

    // TkdCallSessionListenerMixin. A tile made before its owner's participant was known takes it
    // when it comes.
    void onSessionStateChanged() override;
    void onParticipantAdded() override { resolve(); }
    void onParticipantStateChanged(uint32_t participantId, tkd_cp* participant) override;
    void onParticipantInfoChanged(uint32_t participantId, tkd_cp* participant) override;
    // TkdMediaSettingsListenerMixin.
    void onMSStateChanged() override { rebuild(); }

protected:
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent*) override;

private:
    // Takes inputs and listens to their call, levels and media settings; detach stops that.
    void take(Inputs inputs);
    void detach();
    // Takes the call's participant of the slot's owner when the tile shows another.
    void resolve();
    bool isOwn() const;
    // Whether the slot's owner's participant is what the tile shows: a tile of an unknown one
    // labels nobody "no audio".
    bool isKnown() const;
    // What the tile's contents are made from; an event that leaves it as it was keeps them, so
    // the pointer's control, its tooltip, a press on it and the video stay.
    struct Look {
        double width = 0, height = 0;
        int64_t textureId = 0;
        double videoWidth = 0, videoHeight = 0;
        TKD::TkdParticipantInfo participant;
        uint32_t localCallId = 0;
        bool hover = false, own = false, known = false;
        TKD::TkdMediaSettings* ms = nullptr;
        ConfState* state = nullptr;
        bool noiseReduction = false, virtualBackground = false, cameraOn = false;
        bool operator==(const Look&) const = default;
    };
    // The parts of a look that the frame (video or card), the name tag over the video and the
    // overlay (controls, reaction, border) are made from: each is made again only when its own
    // part changed, so a hover change leaves the video as it is, and a participant's change that
    // neither card nor tag shows (a reaction) leaves both.
    struct CardLook {
        TKD::TkdAvatarInfo avatar;
        QString first, second;
        std::optional<QString> label; // "you", "guest", "no audio"
        bool verified = false;
        bool operator==(const CardLook&) const = default;
    };
    struct FrameLook {
        double width = 0, height = 0;
        int64_t textureId = 0;
        double videoWidth = 0, videoHeight = 0;
        // Empty beside a video.
        std::optional<CardLook> card;
        bool operator==(const FrameLook&) const = default;
    };
    struct TagLook {
        QString name;
        QString label; // " (you)", " (no audio)" or empty
        bool verified = false;
        bool mute = false; // the mute control follows the name
        bool muted = false;
        bool operator==(const TagLook&) const = default;
    };
    struct OverlayLook {
        double width = 0, height = 0;
        bool video = false, muted = false, hover = false;
        uint32_t reaction = 0;
        TKD::TkdMediaSettings* ms = nullptr;
        ConfState* state = nullptr;
        bool noiseReduction = false, virtualBackground = false, cameraOn = false;
        bool operator==(const OverlayLook&) const = default;
    };
    static FrameLook frameOf(const Look& l);
    static std::optional<TagLook> tagOf(const Look& l);
    static OverlayLook overlayOf(const Look& l);
    Look look() const;
    void rebuild();
    void buildFrame(double a, double b, double z);
    void buildTag(double a, double b, double z);
    void buildOverlay(double a, double b, double z);
    // The overlay takes the parts that changed: the mute control, the reaction or the own tile's
    // controls; the others (a press on them, their tooltips) stay, moved to a new size.
    void updateOverlay(const OverlayLook& was, const OverlayLook& now, double a, double b, double z);
    void placeMute(double z);
    void placeMuteControl();
    void placeBorder(double a, double b);
    // Gives the name tag the tile's inner size a x b: its place and the name's room.
    void fitTag(double a, double b, double z);
    // The tag and the overlay of another scale z keep their controls, a press on them included.
    void rescaleTag(double z);
    void rescaleOverlay(double z);
    void placeReaction(double z);
    void placeControls(double z);
    // The bottom-right row at its corner, and the noise ring around its noise control.
    void placeRow(double z);
    // Puts the tile's parts in their drawing order.
    void stack();
    QWidget* muteControl(double z);
    // Shows the participant's mute state on a control muteControl made.
    void showMuteControl(QWidget* control);
    // The name tag over the video, its name's room left to fitTag; none when it would be empty.
    QWidget* nameTag(const TagLook& tag, double z);
    QWidget* noVideoCard(const CardLook& card, double a, double b);
    void onMuteClicked();
    void startNoisePoll();

    TKD::UiContext& m_ctx;
    Inputs m_in;
    uint32_t m_level = 0;
    bool m_own = false; // whether the last rebuild drew the user's own tile
    std::shared_ptr<std::function<void()>> m_levelListener;
    bool m_hover = false;
    QWidget* m_frame = nullptr;
    QWidget* m_tag = nullptr; // over m_frame and m_overlay
    QWidget* m_tagMute = nullptr; // in m_tag
    int m_tagOthers = 0;      // the width of what the tag holds beside the name
    QWidget* m_overlay = nullptr;
    QWidget* m_muteControl = nullptr; // in m_overlay
    QWidget* m_row = nullptr;         // over m_tag
    QWidget* m_reaction = nullptr;    // in m_row
    QWidget* m_krisp = nullptr;
    QWidget* m_vbButton = nullptr;
    // What m_krisp and m_vbButton act on.
    TKD::TkdMediaSettings* m_controlsMs = nullptr;
    ConfState* m_controlsState = nullptr;
    class SpeakingBorder* m_border = nullptr;
    QVariantAnimation* m_pulse = nullptr;
    TKD::Scheduler::Id m_noiseTimer = 0;
    std::optional<Look> m_look;
};

} // namespace Tallik::Conf
