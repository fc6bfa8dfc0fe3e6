#pragma once
// Tallik::Chat::Messages::VoicemailWidget: the voicemail view of a history row: "Voicemail:", the
// kit's player bar (play or pause, the waveform as position bar, the duration or an error), and
// the transcript (in a box of at most 150 px that a longer text scrolls in by the wheel), its
// status or the load failure with "Try again.". It binds the player to the
// message by id (also without an audio address, so a ready transcript still loads), asks for the
// transcript once it is ready, and builds its parts again on every change the player reports
// (its item relays the player's change callback to rebuild).
// Thread: the UI thread of its window.
#include "TKD/Lifetime.h"
#include "Tallik/Chat/Elements/Element.h"

#include "TKD/TkdAudioPlayerState.h"
#include "TKD/TkdVMPlayer.h"
#include "TKD/Zaz/ZazVoicemailInfo.h"

#include <memory>
#include <optional>

namespace Tallik::Widgets {
struct PointerState;
}

namespace Tallik::Chat::Messages {

class GroupMessage;

class VoicemailWidget : public Elements::Element {
public:
    static constexpr double kTranscriptMaxHeight = 150;

    // What the view keeps across rebuilds of its row (its item holds it): the pointer states of
    // the play button and the timeline, and how far the transcript's box is scrolled.
    struct Kept {
        std::shared_ptr<Widgets::PointerState> hover;
        std::shared_ptr<Widgets::PointerState> seekState;
        double transcriptOffset = 0;
    };

    VoicemailWidget(const GroupMessage& item, TKD::TkdVMPlayer& player, bool transcriptShown,
                    std::shared_ptr<Kept> kept = nullptr);
    ~VoicemailWidget() override;

    QSizeF layout(double width) override;
    void paint(QPainter& painter) const override;

    // The bar's state from the player (status, download fraction, waveform, position, duration).
    static TKD::TkdAudioPlayerState _syncState(const TKD::TkdVMPlayer& player, const TKD::Zaz::ZazVoicemailInfo& info);
    static std::optional<QString> errorText(TKD::TkdVMPlayer::State playerState);
    const TKD::TkdAudioPlayerState& playerState() const { return m_playerState; }
    // The text of the transcript part ("" when hidden).
    const QString& transcriptPart() const { return m_transcriptPart; }
    void onPlay();
    void onSeek(double fraction);
    // Brings the parts up to date from the player.
    void rebuild();

private:
    std::unique_ptr<Elements::Element> build(double width);
    std::unique_ptr<Elements::Element> transcript();

    const GroupMessage& m_item;
    TKD::TkdVMPlayer& m_player;
    TKD::Zaz::ZazVoicemailInfo m_info;
    bool m_transcriptShown;
    TKD::TkdAudioPlayerState m_playerState;
    std::shared_ptr<Kept> m_kept;
    QString m_transcriptPart;
    bool m_dirty = true;
    double m_builtWidth = -1;
    TKD::Lifetime m_lifetime;
};

} // namespace Tallik::Chat::Messages
