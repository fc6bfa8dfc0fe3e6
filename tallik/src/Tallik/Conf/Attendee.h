#pragma once
// Tallik::Conf::Attendee: the context menu of a participant row of the attendee list: "Remove",
// "Mute" or "Unmute", and "Message". The own row (the participant's conference call id is the
// session's own) hangs up and mutes oneself; another participant's Remove and Mute are offered to
// whoever runs the call, a host or the one who merged two calls (the service decides who may), and
// Mute never lifts a mute the participant set on themselves.
#include "TKD/TkdCallSessionImpl.h"
#include "Tallik/Widgets/Overlay/CMItem.h"

#include <QPointF>

#include <memory>
#include <vector>

namespace TKD {
class UiContext;
}

namespace Tallik::Conf {

class Attendee {
public:
    static constexpr uint32_t kSelfMuted = 0x1;
    static constexpr uint32_t kMuted = 0x2;

    // Whether participant is the user's own row of session.
    static bool isOwn(const TKD::TkdCallSessionImpl& session, const TKD::TkdParticipantInfo& participant);
    static std::vector<Widgets::CMItem> menuItems(TKD::UiContext& ctx,
                                                  const std::shared_ptr<TKD::TkdCallSessionImpl>& session,
                                                  const TKD::TkdParticipantInfo& participant);
    static void showContextMenu(TKD::UiContext& ctx, const std::shared_ptr<TKD::TkdCallSessionImpl>& session,
                                const TKD::TkdParticipantInfo& participant, QPointF position);
};

} // namespace Tallik::Conf
