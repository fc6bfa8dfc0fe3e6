#pragma once
// Tallik::Calls::CallPopupRow: one participant's row of the participants popup: the divider above
// it (from the second row on), the avatar, the name with its label, the verified mark, the red
// microphone of a participant who muted themselves or else the speaking level, and the menu
// button. update() takes the participant's newer record in place, so a press on the menu button,
// its hover, an open menu anchored to it and the level's animation survive participant events.
// Owned by the popup's list; GUI thread only.
#include "TKD/TkdCallSessionImpl.h"

#include <QWidget>

#include <functional>

class QFrame;
class QHBoxLayout;
class QLabel;

namespace Tallik::Widgets {
class AssetIcon;
class ASLevelWidget;
class AudioActivityState;
} // namespace Tallik::Widgets

namespace Tallik::Calls {

class CallPopupRow : public QWidget {
public:
    // levels: the session's speaking levels, none without a session; onMenu opens the row's menu
    // under the button with the participant the row shows at that moment.
    CallPopupRow(TKD::UiContext& ctx, Widgets::AudioActivityState* levels,
                 std::function<void(const TKD::TkdParticipantInfo&, QWidget* anchor)> onMenu,
                 QWidget* parent = nullptr);

    // sessionCallId: the session's own VoIP session id; divider: a row above this one.
    void update(const TKD::TkdParticipantInfo& p, uint32_t sessionCallId, bool divider);
    uint32_t participantId() const { return m_participant.participantId; }

private:
    TKD::UiContext& m_ctx;
    Widgets::AudioActivityState* m_levels;
    std::function<void(const TKD::TkdParticipantInfo&, QWidget*)> m_onMenu;
    TKD::TkdParticipantInfo m_participant;
    QFrame* m_divider;
    QHBoxLayout* m_line;
    QWidget* m_avatar = nullptr;
    TKD::TkdAvatarInfo m_avatarInfo;
    QLabel* m_name;
    Widgets::AssetIcon* m_verified;
    Widgets::AssetIcon* m_selfMuted = nullptr;
    Widgets::ASLevelWidget* m_level = nullptr;
    Widgets::AssetIcon* m_menu;
};

} // namespace Tallik::Calls
