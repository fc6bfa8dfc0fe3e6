#pragma once
// qv::MediaState: one entry of a notice's media map. Media types in notices: 1 audio, 2 screen
// sharing, 4 video; for audio the id carries the codec number.
#include <cstdint>
#include <map>

namespace qv {

// "media_type" of notices and reports (the media parameters number the same media 1, 4, 8).
enum class MediaKind : int32_t { Audio = 1, ScreenSharing = 2, Video = 4 };
// "media_state" of reports: 0 before the first report, 3 inactive (the other side's address is
// 0.0.0.0 or 1.1.1.1), 4 active, 7 removed.
enum class MediaLineState : int32_t { Unknown = 0, Inactive = 3, Active = 4, Removed = 7 };

constexpr int32_t toWire(MediaKind k) noexcept { return static_cast<int32_t>(k); }
constexpr bool operator==(int32_t wire, MediaKind k) noexcept { return wire == toWire(k); }
constexpr int32_t toWire(MediaLineState s) noexcept { return static_cast<int32_t>(s); }
constexpr bool operator==(int32_t wire, MediaLineState s) noexcept { return wire == toWire(s); }

struct MediaState {
    int32_t mediaType = 0;
    int32_t state = 0;
    int32_t id = -1;
};

using MediaStateMap = std::map<int32_t, MediaState>;

} // namespace qv
