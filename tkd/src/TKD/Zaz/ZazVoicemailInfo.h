#pragma once
// TKD::Zaz::ZazVoicemailInfo: a voicemail (the object under "voicemail"); transcriptStatus 0 none, 1 pending, 2 ready, 3 failed.
// A plain value made by the message-metadata reader; any thread.
#include "TKD/Zaz/ZazMetaJson.h"

#include <QString>

#include <cstdint>

namespace TKD::Zaz {

struct ZazVoicemailInfo {
    int64_t duration = 0; // seconds
    QString url;
    QString transcriptUrl;
    int transcriptStatus = 0;

    // Throws ZazMetaError on a missing required key or a key of another type.
    static ZazVoicemailInfo fromJson(const Json& o)
    {
        using namespace ZazMetaJson;
        ZazVoicemailInfo r;
        (void)reqText(o, "id");
        r.duration = optInt(o, "duration");
        r.url = optText(o, "url");
        r.transcriptUrl = optText(o, "transcript_url");
        const QString status = optText(o, "transcript_status");
        r.transcriptStatus = status == QLatin1String("pending")  ? 1
                             : status == QLatin1String("ready")  ? 2
                             : status == QLatin1String("failed") ? 3
                                                                 : 0;
        return r;
    }
};

} // namespace TKD::Zaz
