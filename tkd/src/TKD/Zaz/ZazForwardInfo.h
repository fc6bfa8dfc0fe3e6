#pragma once
// TKD::Zaz::ZazForwardInfo: where a forwarded message came from (its "forward" object).
// A plain value made by the message-metadata reader; any thread.
#include "TKD/Zaz/ZazMetaJson.h"

#include <QString>

#include <cstdint>

namespace TKD::Zaz {

struct ZazForwardInfo {
    uint64_t fromUid = 0;
    QString fromName;

    // Throws ZazMetaError on a missing required key or a key of another type.
    static ZazForwardInfo fromJson(const Json& o)
    {
        using namespace ZazMetaJson;
        ZazForwardInfo r;
        (void)reqInt(o, "msg_ts");
        r.fromUid = optUInt(o, "from_uid");
        r.fromName = optText(o, "from_name");
        return r;
    }
};

} // namespace TKD::Zaz
