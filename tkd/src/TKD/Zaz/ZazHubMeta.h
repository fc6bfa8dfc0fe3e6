#pragma once
// TKD::Zaz::ZazHubMeta: a group invitation, join request or connection request, in any of its
// states; type is the message kind the reader was made for.
// A plain value made by the message-metadata reader; any thread.
#include "TKD/Zaz/ZazMetaJson.h"
#include "TKD/Zaz/ZazMsgType.h"

#include <QString>

#include <cstdint>

namespace TKD::Zaz {

struct ZazHubMeta {
    ZazMsgType type = ZazMsgType::regular;
    int64_t inviteId = 0;
    uint64_t groupId = 0;
    uint64_t userSubscriptionId = 0;
    QString userName;

    // Throws ZazMetaError on a key of another type.
    static ZazHubMeta fromJson(ZazMsgType type, const Json& o)
    {
        using namespace ZazMetaJson;
        ZazHubMeta r;
        r.type = type;
        r.inviteId = optInt(o, "invite_id");
        r.groupId = optUInt(o, "group_id");
        testText(o, "group_name");
        r.userSubscriptionId = optUInt(o, "user_subscription_id");
        r.userName = optText(o, "user_name");
        return r;
    }
};

} // namespace TKD::Zaz
