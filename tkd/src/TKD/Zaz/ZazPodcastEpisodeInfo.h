#pragma once
// TKD::Zaz::ZazPodcastEpisodeInfo: a podcast episode; duration in seconds.
// A plain value made by the message-metadata reader; any thread.
#include "TKD/Zaz/ZazMetaJson.h"

#include <QString>

#include <cstdint>

namespace TKD::Zaz {

struct ZazPodcastEpisodeInfo {
    QString logo;
    QString name;
    QString title;
    QString player;
    int64_t duration = 0;

    // Throws ZazMetaError on a missing required key or a key of another type.
    static ZazPodcastEpisodeInfo fromJson(const Json& o)
    {
        using namespace ZazMetaJson;
        ZazPodcastEpisodeInfo r;
        r.logo = optText(o, "logo");
        r.name = optText(o, "name");
        r.title = optText(o, "title");
        r.player = optText(o, "player");
        r.duration = optInt(o, "duration");
        return r;
    }
};

} // namespace TKD::Zaz
