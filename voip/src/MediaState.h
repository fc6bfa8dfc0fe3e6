#pragma once
// qv::MediaState: one entry of a notice's media map. Media types in notices: 1 audio, 2 screen
// sharing, 4 video; for audio the id carries the codec number.
#include <cstdint>
#include <map>

namespace qv {

struct MediaState {
    int32_t mediaType = 0;
    int32_t state = 0;
    int32_t id = -1;
};

using MediaStateMap = std::map<int32_t, MediaState>;

} // namespace qv
