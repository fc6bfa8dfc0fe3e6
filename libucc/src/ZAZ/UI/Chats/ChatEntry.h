#pragma once
// ZAZ::UI::ChatEntry: the data of one chat as a resolve reply carries it; the chat info keeps it as
// its versioned data. Guests are counted references of the resolver's guest infos.
#include "RefObj.h"
#include "ZAZ/ChatID.h"
#include "ZAZ/UI/Chats/AGuestInfo.h"

#include <cstdint>
#include <map>
#include <string>

namespace ZAZ::UI {

struct ChatEntry {
    struct Member {
        uint64_t readStatus = 0;
        uint64_t second = 0;
        uint64_t joined = 0;
    };

    ZAZ::UserChatID chat;                               // 22, owner 83
    uint64_t version = 0;                               // 13
    std::string title;                                  // 14
    std::string uuid;                                   // 40
    std::string appMeta;                                // 64
    std::string description;                            // "description" of the app meta
    uint64_t readStatus = 0;                            // 24
    uint64_t timeStamp = 0;                             // 51
    uint64_t lastNumber = 0;                            // 78
    bool lastNumberOTT = false;                         // 94 bit 0
    uint32_t userFlags = 0;                             // 79
    uint32_t globalFlags = 0;                           // 111
    uint64_t hubId = 0;                                 // 114/115 "hub_id"
    std::map<uint64_t, Member> members;                 // 50, 143
    std::map<uint64_t, RefObj::Ptr<AGuestInfo>> guests; // 30
};

} // namespace ZAZ::UI
