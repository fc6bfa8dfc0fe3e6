/*
 * Turns a participant's state into menu entries whose actions run later against the session.
 * menuItems picks own or other behaviour once through isOwn, and showContextMenu only places the
 * result.
 */
#include "Tallik/Conf/Attendee.h"

#include "TKD/UiContext.h"
#include "Tallik/Mw/MainWindowIPC.h"
#include "Tallik/Widgets/Overlay/ContextMenu.h"

namespace Tallik::Conf {

using TKD::TkdCallSessionImpl;
using TKD::TkdParticipantInfo;
using Widgets::CMItem;
using Widgets::MIState;

// The zero test matters: a participant not yet in the call has call id 0 and would otherwise pass
// as the own row while the session's id is 0 too.
bool Attendee::isOwn(const TkdCallSessionImpl& session, const TkdParticipantInfo& participant)
{
    return participant.callId != 0 && participant.callId == session.state().voipSessionId;
}

std::vector<CMItem> Attendee::menuItems(TKD::UiContext& ctx, const std::shared_ptr<TkdCallSessionImpl>& session,
                                        const TkdParticipantInfo& p)
{
    std::vector<CMItem> items;
    // Without a session a dummy stands in, so the entries and their actions need no null checks.
    // Each action holds the shared pointer and copies of the ids, as it may run after p is gone.
    const std::shared_ptr<TkdCallSessionImpl> s = session ? session : TkdCallSessionImpl::dummy(ctx);
    // Rights are the session's to enforce: whoever runs the call (a host, or the one who merged
    // two calls) removes and mutes from here.
    const bool own = isOwn(*s, p);
    const bool muted = p.stateFlags & kMuted;
    const uint32_t participantId = p.participantId;
    const uint32_t callId = p.callId;

    items.emplace_back(
        "Remove",
        [s, own, participantId] {
            if (own)
                s->hungup();
            else
                s->dropParticipant(participantId);
        },
        QString(), MIState::enabled);

    // A mute the participant set on themselves only they lift.
    const bool canMute = own || !(p.stateFlags & kSelfMuted);
    items.emplace_back(
        muted ? "Unmute" : "Mute",
        [s, own, callId, muted] {
            // Muting addresses others by call id, whereas Remove uses the participant id; the two
            // are not interchangeable.
            if (own)
                s->selfMute(!muted);
            else
                s->participantMute(callId, !muted);
        },
        QString(), canMute ? MIState::enabled : MIState::disabled);

    // The entry needs a user id or a number to open a chat with; the id wins when both are
    // present.
    if (p.uid != 0 || !p.numberValue.isEmpty()) {
        TKD::UiContext* c = &ctx;
        const uint64_t uid = p.uid;
        const QString number = p.numberValue;
        items.emplace_back("Message", [c, s, uid, number] {
            const QString me = QString::number(s->localPersonaUID());
            if (uid != 0)
                Mw::MainWindowIPC::openChatByUID(*c, QString::number(uid), me);
            else
                Mw::MainWindowIPC::openChatByNumber(*c, number, me);
            c->main.wnd_show(1, 1);
        });
    }
    return items;
}

void Attendee::showContextMenu(TKD::UiContext& ctx, const std::shared_ptr<TkdCallSessionImpl>& session,
                               const TkdParticipantInfo& participant, QPointF position)
{
    Widgets::ContextMenu::showAt(ctx, menuItems(ctx, session, participant), position);
}

} // namespace Tallik::Conf
