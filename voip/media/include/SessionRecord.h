#pragma once
// qv::SessionRecord: one conference session's record as the call's RT lines give it (group,
// speaker rank, mute states, role, media); SessionRecords maps them by session id. The session
// controller keeps them; the engines read copies.
#include <cstdint>
#include <map>

namespace qv {

struct SessionRecord {
    uint32_t id = 0;
    uint32_t groupId = 0;
    int32_t speakerRank = 0;
    int32_t levelSum = 0;
    int64_t subconference = 0;
    int32_t muteStates[3] = {0, 0, 0}; // 0 "False", 1 "Strict", 2 "Relaxed"
    int32_t role = 2;                  // 0 "Moderator", 1 "Speaker", 2 "Listener"
    bool isPrivate = false;
    bool asd = false;
    bool lobby = false;
    std::map<int32_t, bool> media; // 1 audio, 2 screen sharing, 4 video → p flag

    // The state asked of a listed media: kListed (any p flag) or kPublished (p flag set).
    static constexpr int32_t kListed = 0;
    static constexpr int32_t kPublished = 1;
    // The type is listed and state is kListed or equals its p flag.
    bool hasMedia(int32_t type, int32_t state) const;
};

using SessionRecords = std::map<uint32_t, SessionRecord>;

} // namespace qv
