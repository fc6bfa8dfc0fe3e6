#pragma once
// ZAZ::UI::ChatNotificationText: the JSON texts that members of a chat send each other as
// notifications (typing, upload progress, call state, reactions, call transfer): the writers of
// the exact texts, and the reader of a received one. Received texts come from other users: the
// reader never throws and logs what it refuses. Plain value; any thread.
#include "Utils/StrSlice.h"

#include <cstdint>
#include <string>

namespace ZAZ::UI {

class ChatNotificationText {
public:
    enum class Kind : uint32_t { None = 0, Typing, Upload, CallState, MsgEmoji, TransferCall };
    // Member "status" of "upload"; Expired is set locally and never sent.
    enum UploadStatus : uint32_t {
        UploadUnknown = 0,
        UploadPending = 1,
        UploadCompleted = 2,
        UploadFailed = 3,
        UploadExpired = 4
    };

    // "{"type":"typing", "timeout":N}" with the seconds the typing lasts.
    static std::string typing(uint32_t seconds);
    // "upload" with the transaction's UUID and status "completed" or "failed".
    static std::string upload(Utils::StrSlice uuid, bool completed);
    // "call_state" with the call's invite id and the state's name (ConfInvite::stateName).
    static std::string callState(uint64_t callId, uint32_t state);
    // "msg_emoji" with the message's time stamp and the reaction code.
    static std::string msgEmoji(uint64_t messageTs, uint32_t code);
    // "transfer_call" with the call's id and the device that takes the call over.
    static std::string transferCall(uint64_t callId, Utils::StrSlice targetDevice);

    // "pending" 1, "completed" 2, "failed" 3, anything else UploadUnknown.
    static uint32_t uploadStatusFromName(Utils::StrSlice name) noexcept;

    // Parses a received text. Kind None: not JSON ("Fail to parse notification: [%s], error: %s")
    // or another "type" ("Unknown notification type [%s]"). An "upload" with an unknown status
    // is logged and read with UploadUnknown. currentCallId is the "call_id" of a "call_state"
    // that names none.
    [[nodiscard]] static ChatNotificationText read(Utils::StrSlice text, uint64_t currentCallId) noexcept;

    Kind kind = Kind::None;
    uint32_t timeout = 0;            // typing, upload: seconds (0: none)
    std::string uuid;                // upload
    uint64_t size = 0;               // upload
    uint64_t completed = 0;          // upload
    uint32_t status = UploadUnknown; // upload
    uint64_t callId = 0;             // call_state "call_id", transfer_call "call"
    uint32_t state = 0;              // call_state: ConfInvite::State, 0 for an unknown name
    uint64_t messageTs = 0;          // msg_emoji "msg_ts"
    uint32_t code = 0;               // msg_emoji
    std::string target;              // transfer_call
};

} // namespace ZAZ::UI
