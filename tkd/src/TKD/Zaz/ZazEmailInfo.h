#pragma once
// TKD::Zaz::ZazEmailInfo: an e-mail that reached the chat.
// A plain value made by the message-metadata reader; any thread.
#include "TKD/Zaz/ZazMetaJson.h"

#include <QString>

#include <cstdint>

namespace TKD::Zaz {

struct ZazEmailInfo {
    QString from;
    QString subject;

    // Throws ZazMetaError on a missing required key or a key of another type.
    static ZazEmailInfo fromJson(const Json& o)
    {
        using namespace ZazMetaJson;
        ZazEmailInfo r;
        r.from = optText(o, "from");
        r.subject = optText(o, "subject");
        return r;
    }
};

} // namespace TKD::Zaz
