#pragma once
// qv::MediaState: one entry of a notice's media map. Media types in notices: 1 audio, 2 screen
// sharing, 4 video; for audio the id carries the codec number.
#include "Utils/WireEnum.h"

#include <cstdint>
#include <map>

namespace qv {

// "media_type" of notices and reports (the media parameters number the same media 1, 4, 8).
enum class MediaKind : int32_t { Audio = 1, ScreenSharing = 2, Video = 4 };
// "media_state" of reports: 0 before the first report, 3 inactive (the other side's address is
// 0.0.0.0 or 1.1.1.1), 4 active, 7 removed.
enum class MediaLineState : int32_t { Unknown = 0, Inactive = 3, Active = 4, Removed = 7 };

TK_WIRE_ENUM(MediaKind)
TK_WIRE_ENUM(MediaLineState)

struct MediaState {
    int32_t mediaType = 0;
    int32_t state = 0;
    int32_t id = -1;
};

using MediaStateMap = std::map<int32_t, MediaState>;

} // namespace qv
