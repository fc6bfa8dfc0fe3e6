#pragma once
// TKD::TkdStartCallInfo: what an outgoing call starts with: the callee, the caller's own number
// and identity, the meeting and video flags.
#include <QString>

#include <cstdint>
#include <optional>

namespace TKD {

struct TkdStartCallInfo {
    uint64_t toUID = 0;
    QString toNumberDisplay;
    QString toNumberValue;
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

    // The fields apply may replace; an unset one keeps its value.
    struct Changes {
        std::optional<QString> fromAvatar;
        std::optional<QString> fromName;
        std::optional<QString> fromNumberDisplay;
        std::optional<QString> fromNumberValue;
        std::optional<uint64_t> fromUID;
        std::optional<uint64_t> transferCallId;
    };
    TkdStartCallInfo apply(const Changes& c) const
    {
        TkdStartCallInfo out = *this;
        if (c.fromAvatar) out.fromAvatar = *c.fromAvatar;
        if (c.fromName) out.fromName = *c.fromName;
        if (c.fromNumberDisplay) out.fromNumberDisplay = *c.fromNumberDisplay;
        if (c.fromNumberValue) out.fromNumberValue = *c.fromNumberValue;
        if (c.fromUID) out.fromUID = *c.fromUID;
        if (c.transferCallId) out.transferCallId = *c.transferCallId;
        return out;
    }
};

} // namespace TKD
