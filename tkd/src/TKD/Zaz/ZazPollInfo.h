#pragma once
// TKD::Zaz::ZazPollInfo: a poll; the votes are read from the native message, not from here.
// A plain value made by the message-metadata reader; any thread.
#include "TKD/Zaz/ZazMetaJson.h"

#include <QString>

#include <cstdint>

namespace TKD::Zaz {

struct ZazPollInfo {
    QString question;
    QStringList options;
    bool isMultiple = false;
    bool textProvided = false;

    // Throws ZazMetaError on a missing required key or a key of another type.
    static ZazPollInfo fromJson(const Json& o)
    {
        using namespace ZazMetaJson;
        ZazPollInfo r;
        r.question = reqText(o, "question");
        r.options = texts(reqArray(o, "options"), "options");
        r.isMultiple = reqBool(o, "is_multiple");
        r.textProvided = reqBool(o, "text_provided");
        return r;
    }
};

} // namespace TKD::Zaz
