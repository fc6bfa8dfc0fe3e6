/*
 * Turns one notification message into a row with an avatar, a title, a text and, where its type
 * calls for it, a tag or the Decline and Accept buttons. reading() gathers the names and the
 * pending state from the message, the users list and the group invitations; read() maps them to
 * what is displayed. buildWidget() and shows() both start from that result, so the drawn row and
 * its comparable text agree. Press handlers hold the shared context weakly, and an answer is
 * dropped once it is gone.
 */
#include "Tallik/Notifications/NMGroupInvite.h"

#include "TKD/TkdAvatarInfo.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsList.h"
#include "TKD/Zaz/ZazHubMeta.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazTeamInviteInfo.h"
#include "TKD/Zaz/ZazUser.h"
#include "TKD/Zaz/ZazUsersList.h"
#include "Tallik/Groups/GroupInviteController.h"
#include "Tallik/Groups/GroupViewPage.h"
#include "Tallik/Mw/MainWindowIPCHooks.h"
#include "Tallik/Notifications/TeamInviteAcceptRequest.h"
#include "Tallik/Notifications/TeamInviteDeclineRequest.h"
#include "Tallik/Notifications/TeamInviteDialog.h"
#include "Tallik/Utils/RootViewController.h"
#include "Tallik/Widgets/Avatars/Avatar2.h"
#include "Tallik/Widgets/Avatars/UserAvatar.h"
#include "Tallik/Widgets/Badges/Tag.h"
#include "Tallik/Widgets/Controls/Link.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "TallikUtils/TextUtils.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace Tallik::Notifications {

using TKD::Zaz::ZazMsgType;

// Works on its arguments alone, without lookups. In the braced results below the values are title,
// text, tag, buttons and group avatar in that order; those left out keep their defaults. pending
// has no effect on a team invitation, whose state comes from teamUserData.
NMGroupInvite::Reading NMGroupInvite::read(ZazMsgType kind, const Names& n, bool pending)
{
    Reading r;
    switch (kind) {
    case ZazMsgType::teamInvite:
        r.title = n.teamSender;
        r.runs = {{n.teamSender, false, Widgets::KitColors::grey},
                  {" invited you to ", false, Widgets::KitColors::grey},
                  {n.teamName, false, Widgets::KitColors::darkText},
                  {" as ", false, Widgets::KitColors::grey},
                  {n.personaName, false, Widgets::KitColors::darkText}};
        // The plain text of the coloured runs, so that text is filled for this kind too; shows()
        // compares by it.
        r.text = NMText::plain(r.runs);
        // Empty data means not answered yet, which brings the buttons. Otherwise "decline" is
        // looked for first, so data holding both words reads as declined, and data with neither
        // gets the blank tag. The search is case-sensitive.
        if (n.teamUserData.isEmpty())
            r.buttons = true;
        else if (n.teamUserData.contains("decline"))
            r.tag = TagKind::declined;
        else if (n.teamUserData.contains("accept"))
            r.tag = TagKind::accepted;
        else
            r.tag = TagKind::blank;
        break;
    case ZazMsgType::connectRequest: r = {n.hubName, "Sent you connect request", TagKind::none, pending}; break;
    case ZazMsgType::connectRequestRejected:
        r = {n.hubName, "Declined your invitation to connect", TagKind::declined};
        break;
    case ZazMsgType::connectRequestConfirmed:
        r = {n.hubName, "Accepted your invitation to connect", TagKind::accepted};
        break;
    case ZazMsgType::hubInviteConfirm:
        r = {n.hubName, "Accepted your invitation to " + n.groupName + " group", TagKind::accepted};
        break;
    case ZazMsgType::hubInviteReject:
        r = {n.hubName, "Declined your invitation to " + n.groupName + " group", TagKind::declined};
        break;
    case ZazMsgType::hubInvite:
        // The title is the group and the inviting user moves into the text, which is why this kind
        // asks for the group's avatar. The buttons stay only while the invitation is pending.
        r = {n.groupName, n.hubName + " invited you to join the group", TagKind::none, pending, true};
        break;
    case ZazMsgType::hubJoinRequestConfirm:
        r = {n.groupName, "Your request to join the group was approved", TagKind::accepted, false, true};
        break;
    case ZazMsgType::hubJoinRequestDecline:
        r = {n.groupName, "Your request to join the group was declined", TagKind::declined, false, true};
        break;
    case ZazMsgType::hubJoinRequest:
        r = {n.hubName, "Requested to join " + n.groupName + " group", TagKind::none, pending};
        break;
    // Any other type shows its sender and the message's own text, with neither tag nor buttons.
    default: r = {n.senderName, n.displayText}; break;
    }
    return r;
}

QString NMGroupInvite::inviteId() const
{
    const auto* hub = m_message->metaAs<TKD::Zaz::ZazHubMeta>();
    // An empty text stands for a message without hub data; an id of 0 would still give "0".
    return hub ? QString::number(hub->inviteId) : QString();
}

NMGroupInvite::Reading NMGroupInvite::reading() const
{
    Names n;
    auto list = usersList();
    if (const auto* hub = m_message->metaAs<TKD::Zaz::ZazHubMeta>()) {
        // The name stored in the message is the fallback. The list's name replaces it only when
        // something is left after trimming, so a contact named with two spaces does not blank the
        // title.
        n.hubName = hub->userName;
        if (list) {
            if (auto u = list->findUser(hub->userSubscriptionId); u && u->isValid()) {
                u->load();
                const QString name = u->contactInfo().displayName().trimmed();
                if (!name.isEmpty()) n.hubName = name;
            }
            // Without a users list the group name stays empty, and the texts are built around that
            // gap.
            n.groupName = list->groupInfo(hub->groupId).info.displayName();
        }
    }
    if (const auto* team = m_message->metaAs<TKD::Zaz::ZazTeamInviteInfo>()) {
        n.teamSender = team->senderName;
        n.teamName = team->teamName;
        n.personaName = team->personaName;
        n.teamUserData = m_message->userData();
    }
    if (list) {
        // senderName is used just by the default case of read(); team invitations carry their
        // sender's name in their own data.
        if (auto u = list->findUser(m_message->fromUid); u && u->isValid()) {
            u->load();
            n.senderName = u->contactInfo().displayName();
        }
    }
    n.displayText = m_message->displayText();
    auto& invites = Groups::GroupInviteController::of(m_ctx);
    const QString id = inviteId();
    const bool mine = m_message->type == ZazMsgType::hubInvite;
    // An invitation to me is looked up among my pending ones, every other type among the group
    // ones. A message without hub data has an empty id and is never pending.
    const bool pending =
        !id.isEmpty() && (mine ? invites.myPendingInvites().find(id) : invites.groupPendingInvites().find(id));
    return read(m_message->type, n, pending);
}

void NMGroupInvite::_showUserInfo(TKD::UiContext& ctx, uint64_t uid)
{
    // Any link of this chain can be absent, for example when no persona is selected; the press
    // then opens nothing.
    auto* client = TKD::Zaz::ZazClient::single(ctx);
    auto persona = client ? client->selectedPersona() : nullptr;
    if (!persona || !persona->contactsList()) return;
    auto contact = persona->contactsList()->needForUser(uid);
    if (!contact || !contact->isValidObj()) return;
    contact->loadFullInfo();
    // The hook may be unset, in which case the contact's full info has been requested but no view
    // opens.
    if (auto& show = Mw::MainWindowIPCHooks::of(ctx).showContactInfo) show(contact);
}

void NMGroupInvite::_showInfo(TKD::UiContext& ctx, Utils::RootViewController* stack, ZazMsgType type, uint64_t groupId,
                              uint64_t hubUid, uint64_t senderUid, bool hubMessage)
{
    // Done before the type is looked at, so the top overlay item goes away even when nothing is
    // opened afterwards.
    Widgets::OverlayLayer::removeTopItem(ctx);
    switch (type) {
    case ZazMsgType::hubInvite:
    case ZazMsgType::hubJoinRequestConfirm:
    case ZazMsgType::hubJoinRequestDecline:
        // The caller's stack is preferred. The active root controller stands in when the context
        // or its stack is gone, and without either the group page is not opened.
        if (!stack) stack = Utils::RootViewController::activeRootController(ctx);
        if (stack) {
            auto* client = TKD::Zaz::ZazClient::single(ctx);
            auto persona = client ? client->selectedPersona() : nullptr;
            auto list = persona ? persona->usersList() : nullptr;
            // With no users list the page is still opened, on an empty group info.
            stack->setSecondPage(std::make_shared<Groups::GroupViewPage>(ctx, list ? list->groupInfo(groupId)
                                                                                   : TKD::Zaz::ZazGroupInfo{}),
                                 true);
        }
        return;
    case ZazMsgType::connectRequest:
    case ZazMsgType::connectRequestRejected:
    case ZazMsgType::connectRequestConfirmed:
    case ZazMsgType::hubInviteReject:
    case ZazMsgType::hubInviteConfirm:
    // These kinds are about a person, so they open the hub user and not the message's sender.
    case ZazMsgType::hubJoinRequest: _showUserInfo(ctx, hubUid); return;
    default:
        // A hub message of a type not named above opens nothing; a message without hub data opens
        // its sender.
        if (!hubMessage) _showUserInfo(ctx, senderUid);
        return;
    }
}

// Equal results mean the same title, text, tag, buttons and group picture address. A change of a
// user's avatar is not part of it.
QString NMGroupInvite::shows() const
{
    const Reading r = reading();
    QString avatarUrl;
    if (r.groupAvatar)
        if (const auto* hub = m_message->metaAs<TKD::Zaz::ZazHubMeta>())
            if (auto list = usersList()) avatarUrl = list->groupInfo(hub->groupId).info.avatarUrl;
    // The control character keeps neighbouring fields apart: "ab" with "c" and "a" with "bc" would
    // otherwise join to the same text.
    return QStringList{r.title, r.text, QString::number(int(r.tag)), r.buttons ? "b" : "", r.groupAvatar ? "g" : "",
                       avatarUrl}
        .join(QChar(0x1f));
}

QWidget* NMGroupInvite::_buildGroupAvatar(const QString& name) const
{
    const auto* hub = m_message->metaAs<TKD::Zaz::ZazHubMeta>();
    auto list = usersList();
    // Missing list or hub data gives an empty group, so the picture has no url and the initials of
    // name remain.
    const TKD::Zaz::ZazGroupInfo group = list && hub ? list->groupInfo(hub->groupId) : TKD::Zaz::ZazGroupInfo{};
    TKD::TkdAvatarInfo avatar;
    avatar.url = group.info.avatarUrl;
    avatar.initials = TallikUtils::TextUtils::extractInitials(name);
    avatar.defaultIndex = group.avatarInfo().defaultIndex;
    Widgets::Avatar2Style style;
    style.borderRadius = 8;
    style.icon = Widgets::Avatar2::kUsersIcon;
    return Widgets::Avatar2::buildWidget(m_ctx, avatar, 48, 48, style);
}

QWidget* NMGroupInvite::_buildUserAvatar(uint64_t uid) const
{
    auto list = usersList();
    // Id 0 means no user and is not looked up; the avatar is then built from a null user.
    auto user = list && uid ? list->needUser(uid) : nullptr;
    Widgets::UserAvatar::Options options;
    return Widgets::UserAvatar::build(m_ctx, user, 48, 48, options);
}

QWidget* NMGroupInvite::_buildTag(TagKind tag)
{
    switch (tag) {
    case TagKind::accepted: return Widgets::Tag::accepted();
    case TagKind::declined: return Widgets::Tag::declined();
    // White on white without text: unlike none, it yields a real widget, which the caller adds
    // beside the title.
    case TagKind::blank:
        return Widgets::Tag::build(QColor::fromRgba(Widgets::KitColors::white),
                                   QColor::fromRgba(Widgets::KitColors::white), QString());
    case TagKind::none: break;
    }
    return nullptr;
}

QLayout* NMGroupInvite::_buildButtons() const
{
    auto buttons = new QHBoxLayout;
    buttons->setSpacing(14);
    const QString id = inviteId();
    // The handlers carry copies of the id and a weak context instead of this entry, so a press
    // after the context is gone does nothing.
    std::weak_ptr<NMContext> weak = m_context;
    std::function<void()> onDecline = [weak, id] {
        if (auto c = weak.lock(); c && c->decline) c->decline(id);
    };
    std::function<void()> onAccept = [weak, id] {
        if (auto c = weak.lock(); c && c->accept) c->accept(id);
    };
    // A team invitation is answered by its token, not through the group invitations.
    if (const auto* team = m_message->metaAs<TKD::Zaz::ZazTeamInviteInfo>()) {
        // A reference to the context itself, so the handlers below capture that and not this
        // entry's member.
        TKD::UiContext& ctx = m_ctx;
        const QString token = team->msgInviteToken;
        tkd_zaz_msg* handle = m_message->impl;
        auto answer = [&ctx, weak, token, handle](bool accept) {
            auto c = weak.lock();
            if (!c) return;
            if (accept)
                TeamInviteAcceptRequest(ctx, token).start(c->chat, handle);
            else
                TeamInviteDeclineRequest(ctx, token).start(c->chat, handle);
        };
        // Replaces both default handlers. A team invitation without hub data has an empty id,
        // which the context's callbacks could not match to an invitation.
        onDecline = [answer] { answer(false); };
        onAccept = [answer] { answer(true); };
    }
    using Widgets::KitColors::darkText, Widgets::KitColors::green, Widgets::KitColors::lightGreyFill,
        Widgets::KitColors::white;
    buttons->addWidget(button(m_ctx, "Decline", lightGreyFill, darkText, onDecline), 1);
    buttons->addWidget(button(m_ctx, "Accept", green, white, onAccept), 1);
    return buttons;
}

QWidget* NMGroupInvite::buildWidget() const
{
    // Read once, so that the avatar, title, tag and buttons of one row come from the same state.
    const Reading r = reading();
    auto* view = new QWidget;
    auto* row = new QHBoxLayout(view);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(12);
    // The group's picture for the group kinds, else the hub user's, the team sender's or the sender's.
    const auto* hub = m_message->metaAs<TKD::Zaz::ZazHubMeta>();
    const auto* team = m_message->metaAs<TKD::Zaz::ZazTeamInviteInfo>();
    // Stays 0 for a group picture, so the branch that makes the avatar clickable has to test
    // groupAvatar as well as the id.
    const uint64_t avatarUid = r.groupAvatar ? 0
                               : hub         ? hub->userSubscriptionId
                               : team        ? team->senderUid
                                             : m_message->fromUid;
    QWidget* avatarView = r.groupAvatar ? _buildGroupAvatar(r.title) : _buildUserAvatar(avatarUid);
    avatarView->setObjectName("notificationAvatar");
    TKD::UiContext& ctx = m_ctx;
    std::weak_ptr<NMContext> weak = m_context;
    if (team) {
        // An unanswered team invitation's avatar opens its details; an answered one opens nothing.
        if (r.buttons) {
            // The handler shares ownership of the message, which the dialog needs even if this
            // entry has been dropped by then.
            std::shared_ptr<TKD::Zaz::ZazMessage> message = m_message;
            avatarView->setObjectName("notificationTeamAvatar");
            avatarView->setCursor(Qt::PointingHandCursor);
            Widgets::Link::attach(avatarView, {[&ctx, weak, message] {
                                                   // The popup stays under the dialog.
                                                   auto c = weak.lock();
                                                   if (!c) return;
                                                   TeamInviteDialog::show(ctx, c->chat, message);
                                               },
                                               nullptr, false, nullptr, nullptr});
        }
    } else if (r.groupAvatar || avatarUid >= 1) {
        // Plain values are copied for the handler, since hub points into the message, whose
        // lifetime the handler does not extend. Ids of a message without hub data are 0, and
        // hubMessage tells _showInfo that case apart.
        const ZazMsgType type = m_message->type;
        const uint64_t groupId = hub ? hub->groupId : 0, hubUid = hub ? hub->userSubscriptionId : 0;
        const uint64_t sender = m_message->fromUid;
        const bool hubMessage = hub != nullptr;
        avatarView->setCursor(Qt::PointingHandCursor);
        Widgets::Link::attach(avatarView, {[&ctx, weak, type, groupId, hubUid, sender, hubMessage] {
                                               auto c = weak.lock();
                                               // A lost context is no obstacle here, unlike for the
                                               // team dialog: a null stack makes _showInfo fall
                                               // back to the active one.
                                               _showInfo(ctx, c ? c->liveStack() : nullptr, type, groupId, hubUid,
                                                         sender, hubMessage);
                                           },
                                           nullptr, false, nullptr, nullptr});
    }
    row->addWidget(avatarView, 0, Qt::AlignTop);
    auto* content = new QVBoxLayout;
    content->setSpacing(4);
    auto* head = new QHBoxLayout;
    auto* title = new Widgets::FadeText(r.title, Widgets::TextLook{15, QFont::DemiBold, Widgets::KitColors::darkText});
    title->setObjectName("notificationTitle");
    title->setFixedHeight(20);
    head->addWidget(title, 1);
    // _buildTag returns null for none, and the title then has the whole line.
    if (QWidget* tag = _buildTag(r.tag)) head->addWidget(tag);
    content->addLayout(head);
    // Runs are present just for team invitations, whose names are coloured apart from the words
    // between them; the other kinds get one grey label.
    QLabel* text = r.runs.empty() ? Widgets::KitLabel::make(r.text, Widgets::KitFont::regular(14),
                                                            QColor::fromRgba(Widgets::KitColors::grey))
                                  : NMText::label(r.runs);
    text->setObjectName("notificationText");
    text->setWordWrap(true);
    content->addWidget(text);
    // Follows the state at build time: once the invitation is answered, a newly built row is
    // needed for the buttons to go.
    if (r.buttons) {
        content->addSpacing(6);
        content->addLayout(_buildButtons());
    }
    row->addLayout(content, 1);
    return view;
}

} // namespace Tallik::Notifications
