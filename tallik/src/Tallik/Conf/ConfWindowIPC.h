#pragma once
// Tallik::Conf::ConfWindowIPC: the requests addressed to the conference window (window 2): the
// codes it answers, the senders the main window uses, their payload records and parsers. The
// parsers throw Mw::IPCPayloadError for a payload that does not parse; nothing is applied then.
#include "Tallik/Mw/MainWindowIPC.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace TKD {
class UiContext;
} // namespace TKD

namespace Tallik::Conf {

// Request 2: "<callId>:<groupId>[:<groupName>]"; the name may hold ':'.
struct HostLobbyCallApproveData {
    int64_t callId = 0;
    int64_t groupId = 0;
    std::optional<QString> groupName;
};

// Request 4: {"persona":n,"bridge":n,"attendees":[n,...]}.
struct MeetingAttendeesData {
    int64_t bridgeId = 0;
    std::vector<uint64_t> attendees;
};

class ConfWindowIPC {
public:
    static constexpr int32_t kConfWindow = 2;
    static constexpr int32_t kShowHide = 0;
    static constexpr int32_t kInitClient2 = 1;
    static constexpr int32_t kHostLobbyCallApproved = 2;
    static constexpr int32_t kHostLobbyAutoAcceptGroup = 3;
    static constexpr int32_t kMeetingAttendees = 4;

    static void onHostLobbyCallApproved(TKD::UiContext& ctx, int64_t callId, int64_t groupId,
                                        const std::optional<QString>& groupName);
    static void onHostLobbyAutoAcceptGroupIdChanged(TKD::UiContext& ctx, std::optional<int64_t> groupId);
    static void sendMeetingAttendees(TKD::UiContext& ctx, int64_t personaUid, int64_t bridgeId,
                                     const std::vector<uint64_t>& attendees);

    static HostLobbyCallApproveData parseHostLobbyCallApprovedData(const QString& text);
    static MeetingAttendeesData parseMeetingAttendeesData(const QString& text);

    // The main window's side: its sender of the meeting attendees to window 2.
    static void install(TKD::UiContext& ctx);
};

} // namespace Tallik::Conf
