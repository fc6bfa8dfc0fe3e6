/*
 * Turns a call session into a picture widget in two steps: sessionOf copies the call's state into
 * a plain Session value, and build picks a tile from it. A chat call tries the chat's avatar
 * descriptions, then a hook kept in the UiContext; a conference outside a chat goes through
 * groupCallAvatar to the grid in tiles; what is left shows the peer's picture. The control listens
 * to its session and compares Session values in showsAsBefore to tell whether the tile would look
 * the same.
 */
#include "Tallik/Widgets/Avatars/CallAvatar.h"

#include "TKD/TkdCallSessionImpl.h"
#include "TKD/UiContext.h"
#include "Tallik/Widgets/Avatars/Avatar2.h"
#include "TallikUtils/TextUtils.h"

#include <QWidget>

namespace Tallik::Widgets {

using TKD::TkdAvatarInfo;

// A null call gives an empty description that still carries the avatars passed in. A list passed
// in wins over the session's own even when it is empty, because only a missing one is filled from
// the call.
CallAvatar::Session CallAvatar::sessionOf(const std::shared_ptr<TKD::TkdCallSessionImpl>& call,
                                          std::optional<QList<TkdAvatarInfo>> chatAvatars)
{
    Session s;
    s.chatAvatars = std::move(chatAvatars);
    if (!call) return s;
    if (!s.chatAvatars && !call->chatAvatars().isEmpty()) s.chatAvatars = call->chatAvatars();
    const TKD::TkdCallPeerInfo peer = call->peerInfo();
    s.peer = peer.avatarInfo();
    s.chatCall = peer.isChatCall;
    // Without a ':' lastIndexOf gives -1, so mid(0) keeps the whole value; "a:b:42" gives "42".
    if (s.chatCall) s.chatId = peer.numberValue.mid(peer.numberValue.lastIndexOf(':') + 1);
    s.conference = call->isConference();
    s.me = call->state().voipSessionId;
    for (int32_t i = 0, n = call->participantsCount(); i < n; ++i) {
        const TKD::TkdParticipantInfo p = call->participant(i);
        s.participants.push_back({p.callId, p.uid, p.avatarURL, p.displayName});
    }
    return s;
}

namespace {
struct ChatTileHook {
    explicit ChatTileHook(TKD::UiContext&) {}
    CallAvatar::ChatTile tile;
};
} // namespace

CallAvatar::ChatTile& CallAvatar::chatTile(TKD::UiContext& ctx)
{
    return ctx.single<ChatTileHook>().tile;
}

TkdAvatarInfo CallAvatar::avatarInfo(const Participant& participant)
{
    TkdAvatarInfo info;
    info.url = participant.avatarUrl;
    info.initials = TallikUtils::TextUtils::extractInitials(participant.displayName);
    info.isTallik = participant.userId != 0;
    // The index stays in 0 to 6: user id 15 gives 1, and a participant without a user id gets 0.
    info.defaultIndex = int(participant.userId % 7);
    return info;
}

// Walks the list until four entries exist, setting the own participant aside so it can be appended
// if a place is left. With me 0 nobody is set aside.
std::vector<TkdAvatarInfo> CallAvatar::conferenceEntries(const std::vector<Participant>& participants, uint64_t me)
{
    const size_t n = participants.size();
    std::vector<TkdAvatarInfo> entries;
    std::optional<Participant> own;
    for (size_t i = 0; i < n && entries.size() < 4; ++i) {
        const Participant& p = participants[i];
        if (me != 0 && p.callId == me) {
            own = p;
            continue;
        }
        // The fourth place goes to a participant only when it is the last in the list, otherwise
        // to the placeholder. With six participants and the own one first, three others are drawn,
        // then at index 4 plus is 6 - 3 = 3: the two others left and the user.
        if (entries.size() < 3 || i == n - 1) {
            entries.push_back(avatarInfo(p));
        } else {
            TkdAvatarInfo placeholder;
            placeholder.plus = int(n - entries.size());
            entries.push_back(placeholder);
        }
    }
    if (entries.size() < 4 && own) entries.push_back(avatarInfo(*own));
    return entries;
}

QWidget* CallAvatar::tiles(TKD::UiContext& ctx, const std::vector<TkdAvatarInfo>& entries, double r, double oneRadius,
                           AvatarBorderType border, double height, double width, QWidget* parent)
{
    if (entries.size() == 1) {
        Avatar2::Style style;
        style.border = border;
        style.borderRadius = oneRadius;
        return Avatar2::buildWidget(ctx, entries.front(), height, width, style, nullptr, parent);
    }
    // Two tiles and a gap of 1 add up to the full side: a height of 41 gives 20 each.
    const double th = (height - 1) / 2, tw = (width - 1) / 2;
    Avatar2::Style member;
    member.borderRadius = 0;
    std::vector<QWidget*> children;
    for (const TkdAvatarInfo& e : entries) {
        if (e.url.isEmpty() && e.plus > 0)
            children.push_back(Avatar2::buildPlusWidget(ctx, e.plus, th, tw));
        else
            children.push_back(Avatar2::buildWidget(ctx, e, th, tw, member));
    }
    return Avatar2::buildGridWidget(std::move(children), r, border, height, width, parent);
}

QWidget* CallAvatar::groupCallAvatar(TKD::UiContext& ctx, const Session& session, double r, AvatarBorderType border,
                                     double height, double width, QWidget* parent)
{
    const std::vector<TkdAvatarInfo> entries = conferenceEntries(session.participants, session.me);
    if (entries.empty()) {
        Avatar2::Style style;
        style.border = border;
        style.borderRadius = r;
        style.icon = Avatar2::kUsersIcon;
        return Avatar2::buildWidget(ctx, session.peer.apply(), height, width, style, nullptr, parent);
    }
    // A lone participant gets radius 4 whatever r is; r rounds the grid.
    return tiles(ctx, entries, r, 4, border, height, width, parent);
}

QWidget* CallAvatar::build(TKD::UiContext& ctx, const Session& session, double height, double width, double r,
                           AvatarBorderType border, QWidget* parent)
{
    if (session.chatCall && session.chatAvatars && !session.chatAvatars->isEmpty()) {
        const std::vector<TkdAvatarInfo> entries(session.chatAvatars->begin(), session.chatAvatars->end());
        return tiles(ctx, entries, r, r, border, height, width, parent);
    }
    // The hook may be unset, or return null for this chat; both fall through to the peer's picture
    // at the end, since the conference case leaves out chat calls. The hook takes no parent, so a
    // tile it makes is given one afterwards.
    if (session.chatCall && !session.chatId.isEmpty())
        if (const ChatTile& chat = chatTile(ctx))
            if (QWidget* tile = chat(session.chatId, height, width, r, border)) {
                if (parent) tile->setParent(parent);
                return tile;
            }
    if (!session.chatCall && session.conference) return groupCallAvatar(ctx, session, r, border, height, width, parent);
    Avatar2::Style style;
    style.border = border;
    style.borderRadius = r;
    style.icon = session.conference ? Avatar2::kUsersIcon : Avatar2::kUserIcon;
    return Avatar2::buildWidget(ctx, session.peer, height, width, style, nullptr, parent);
}

CallAvatar::CallAvatar(TKD::UiContext& ctx, std::shared_ptr<TKD::TkdCallSessionImpl> session, double width,
                       double height, double borderRadius, QWidget* parent)
    : AvatarHolder(parent),
      m_ctx(ctx),
      m_session(std::move(session)),
      m_width(width),
      m_height(height),
      m_borderRadius(borderRadius)
{
    setObjectName("callAvatar");
    if (m_session) m_session->addListener(this);
    rebuildTile();
}

CallAvatar::~CallAvatar()
{
    if (m_session) m_session->delListener(this);
}

void CallAvatar::setSession(std::shared_ptr<TKD::TkdCallSessionImpl> session)
{
    // The old session has to be left while m_session still points to it.
    if (m_session) m_session->delListener(this);
    m_session = std::move(session);
    if (m_session) m_session->addListener(this);
    // An empty m_look equals no description, so the old session's look cannot match the new one.
    m_look.reset();
    rebuildTile();
}

QWidget* CallAvatar::buildTile()
{
    return build(m_ctx, sessionOf(m_session), m_height, m_width, m_borderRadius, AvatarBorderType::dual);
}

bool CallAvatar::showsAsBefore()
{
    Session now = sessionOf(m_session);
    // The main window's chat avatar follows its chat, not the session: it is asked for again.
    const bool chatTileShows = now.chatCall && !(now.chatAvatars && !now.chatAvatars->isEmpty()) &&
                               !now.chatId.isEmpty() && chatTile(m_ctx);
    // Compared before the next line moves now into m_look. Because the look is stored here, a
    // second call with nothing changed returns true, except while the chat tile shows, when the
    // answer stays false.
    const bool same = !chatTileShows && m_look == now;
    m_look = chatTileShows ? std::nullopt : std::optional<Session>(std::move(now));
    return same;
}

} // namespace Tallik::Widgets
