#pragma once
// TKD::TkdStartCallInfo: what an outgoing call starts with: the callee, the caller's own number
// and identity, the meeting and video flags.
#include <QString>

#include <cstdint>

namespace TKD {

struct TkdStartCallInfo {
    uint64_t toUID = 0;
    QString toNumberValue;
    QString toNumberDisplay;
    QString toName;
    QString toAvatar;
    bool isMeet = false;
    bool withVideo = false;
    uint64_t meetingId = 0;
    uint64_t fromUID = 0;
    QString fromName;
    QString fromNumberDisplay;
    QString fromNumberValue;
    QString fromAvatar;
    uint64_t transferCallId = 0;
};

} // namespace TKD
