#pragma once
// TKE::Conf call records: one party of a call (CallPeerInfo), the call information a session and
// its bridges keep (CallInfo), the start record of an outgoing or added call (StartCallInfo) and
// the video slots of a conference view (VideoSlotsConfig). Plain values, copied across threads.
#include "ZAZ/ChatID.h"

#include <cstdint>
#include <string>

namespace TKE::Conf {

struct CallPeerInfo {
    uint64_t uid = 0; // 0 for a party known only by number
    std::string numberDisplay;
    std::string numberValue;
    std::string name;
    std::string avatar;

    bool operator==(const CallPeerInfo&) const = default;
};

struct CallInfo {
    enum Direction : uint32_t { Incoming = 1, Outgoing = 2 };

    uint64_t phoneCallId = 0;
    uint64_t meetingId = 0;
    CallPeerInfo local;
    CallPeerInfo remote;
    uint64_t startTime = 0; // monotonic milliseconds of the connection
    ZAZ::ChatID chatId;
    uint64_t conferenceOwner = 0;
    int64_t cost = 0;
    uint64_t bridgeId = 0;
    uint32_t direction = 0;
    uint32_t transferCallId = 0; // number of the session this call transfers, or 0
};

struct StartCallInfo {
    std::string number; // the number to dial
    bool isMeeting = false;
    bool isActive = false;
    bool withVideo = false;
    CallInfo info; // local: the calling party, remote: the called party
};

struct VideoSlotsConfig {
    bool sideBarMode = true;
    bool showActiveSpeaker = false;
    uint32_t maxSlots = 25;
    uint32_t slotResolution = 360;
    uint32_t activeSpeakerResolution = 720;

    bool operator==(const VideoSlotsConfig&) const = default;
};

} // namespace TKE::Conf
