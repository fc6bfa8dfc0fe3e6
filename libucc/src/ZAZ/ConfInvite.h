#pragma once
// ZAZ::ConfInvite: a conference invitation in a chat, received from a CnfInvite packet or built
// to be sent; plus the names of the call states used in call data of chats and call messages.
#include "RefObj.h"
#include "Utils/StrSlice.h"
#include "ZAZ/ChatID.h"

#include <cstdint>
#include <string>

namespace ZAZ {

class ConfInvite : public RefObj {
public:
    enum State : uint32_t { Unknown = 0, Declined = 1, Joined = 2, Leave = 3, Missing = 4 };
    enum EndReason : uint32_t { Rejected = 1, Unanswered = 2 };

    ConfInvite();
    ConfInvite(const ConfInvite& other);
    ConfInvite& operator=(const ConfInvite&) = delete;
    ~ConfInvite() override;

    // "DECLINED" "JOINED" "LEAVE" "MISSING", else "UNKNOWN".
    static const char* stateName(uint32_t state) noexcept;
    // The exact, case-sensitive inverse; 0 for anything else.
    static uint32_t stateFromName(Utils::StrSlice name) noexcept;
    // "REJECTED" 1, "UNANSWERED" 2, else 0.
    static uint32_t endReasonFromName(Utils::StrSlice name) noexcept;

    UserChatID key;
    uint64_t inviterId = 0;
    std::string textOne;   // 3
    std::string textTwo;   // 14
    std::string textThree; // 2
    std::string textFour;  // 15
    uint64_t confValueOne = 0;
    uint64_t value = 0; // 44
    uint64_t confValueTwo = 0;
    ChatID referencedChat; // 38
    bool stateMark = false;
    bool own = false;
    bool thirdMark = false;
    bool mark = false;
};

} // namespace ZAZ
