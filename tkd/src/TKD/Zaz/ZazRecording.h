#pragma once
// TKD::Zaz::ZazRecording: a call or conference recording message; sid is the recording's id.
// A plain value made by the message-metadata reader; any thread.
#include "TKD/Zaz/ZazMetaJson.h"

#include <QString>

#include <cstdint>

namespace TKD::Zaz {

struct ZazRecording {
    QString sid;

    // Throws ZazMetaError on a missing required key or a key of another type.
    static ZazRecording fromJson(const Json& o)
    {
        using namespace ZazMetaJson;
        ZazRecording r;
        r.sid = reqText(o, "sid");
        return r;
    }
};

} // namespace TKD::Zaz
