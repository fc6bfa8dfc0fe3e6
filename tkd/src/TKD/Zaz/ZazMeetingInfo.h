#pragma once
// TKD::Zaz::ZazMeetingInfo: a meeting invitation, removal or change.
// A plain value made by the message-metadata reader; any thread.
#include "TKD/Zaz/ZazMetaJson.h"

#include <QString>

#include <cstdint>

namespace TKD::Zaz {

struct ZazMeetingInfo {
    int64_t meetingId = 0;
    QString meetingTitle;
    int64_t meetingStartTime = 0;
    uint64_t from = 0; // the inviting user
    QString status;
    bool textProvided = false;

    // Throws ZazMetaError on a missing required key or a key of another type.
    static ZazMeetingInfo fromJson(const Json& o)
    {
        using namespace ZazMetaJson;
        ZazMeetingInfo r;
        r.meetingId = optInt(o, "meetingId");
        r.meetingTitle = optText(o, "meetingTitle");
        r.meetingStartTime = optInt(o, "meetingStartTime");
        r.from = find(o, "from") ? optUInt(o, "from") : optUInt(o, "meetingOwner");
        r.status = optText(o, "status");
        r.textProvided = optBool(o, "text_provided");
        return r;
    }
};

} // namespace TKD::Zaz
