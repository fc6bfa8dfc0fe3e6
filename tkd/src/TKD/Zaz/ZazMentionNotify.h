#pragma once
// TKD::Zaz::ZazMentionNotify: a notice that the user was mentioned in a chat message.
// A plain value made by the message-metadata reader; any thread.
#include "TKD/Zaz/ZazMetaJson.h"

#include <QString>

#include <cstdint>

namespace TKD::Zaz {

struct ZazMentionNotify {
    uint64_t fromUid = 0;
    QString fromName;
    QString chat; // the chat id text
    int64_t msgId = 0;

    // Throws ZazMetaError on a missing required key or a key of another type.
    static ZazMentionNotify fromJson(const Json& o)
    {
        using namespace ZazMetaJson;
        ZazMentionNotify r;
        r.fromUid = optUInt(o, "from_uid");
        r.fromName = optText(o, "from_name");
        r.chat = optText(o, "chat");
        r.msgId = optInt(o, "msg_id");
        return r;
    }
};

} // namespace TKD::Zaz
