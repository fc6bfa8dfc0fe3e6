#pragma once
// TKD::Zaz::ZazTeamInviteInfo: an invitation into a team.
// A plain value made by the message-metadata reader; any thread.
#include "TKD/Zaz/ZazMetaJson.h"

#include <QString>

#include <cstdint>

namespace TKD::Zaz {

struct ZazTeamInviteInfo {
    QString msgInviteToken;
    QString teamName;
    uint64_t senderUid = 0;
    QString senderName;
    QString personaName;

    // Throws ZazMetaError on a missing required key or a key of another type.
    static ZazTeamInviteInfo fromJson(const Json& o)
    {
        using namespace ZazMetaJson;
        ZazTeamInviteInfo r;
        r.msgInviteToken = optText(o, "msg_invite_token");
        r.teamName = optText(o, "team_name");
        r.senderUid = optUInt(o, "sender_uid");
        r.senderName = optText(o, "sender_name");
        testInt(o, "persona_uid");
        r.personaName = optText(o, "persona_name");
        return r;
    }
};

} // namespace TKD::Zaz
