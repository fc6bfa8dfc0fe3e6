#pragma once
// TKD::Zaz::ZazMeetingInfo: the meeting named by a chat message's metadata ("meeting-invite",
// "meeting-removed", "meeting-info"). read() takes the decoded object; keys of a wrong type keep
// their defaults.
#include <nlohmann/json.hpp>

#include <QString>

#include <cstdint>

namespace TKD::Zaz {

struct ZazMeetingInfo {
    uint64_t meetingId = 0;
    QString meetingTitle;
    uint64_t meetingStartTime = 0;
    // The inviting user: "from", else "meetingOwner".
    uint64_t from = 0;
    QString status;
    bool textProvided = false;

    static ZazMeetingInfo read(const nlohmann::ordered_json& meta);
};

} // namespace TKD::Zaz
