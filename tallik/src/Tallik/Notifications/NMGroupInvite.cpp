#include "Tallik/Notifications/NMGroupInvite.h"

#include "Tallik/Widgets/Theme/KitColors.h"

namespace Tallik::Notifications {

using TKD::Zaz::ZazMsgType;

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
        r.text = NMText::plain(r.runs);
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
    default: r = {n.senderName, n.displayText}; break;
    }
    return r;
}

} // namespace Tallik::Notifications
