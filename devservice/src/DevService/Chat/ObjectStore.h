#pragma once
// DevService::Chat::ObjectStore: what resolve answers carry beyond the chat tables: users' profile
// values, chats' extra values and the guests of chats. Thread: the server's I/O thread only.
#include "DevService/Store.h"

#include <cstdint>
#include <string>
#include <vector>

namespace DevService::Chat {

struct UserExtras {
    std::string profile;     // JSON text
    uint64_t visibility = 0; // passed on to contact records
    uint32_t source = 0;
    uint32_t mcStatus = 0; // mutual-contact status
    // The access word the user's records carry: 4-bit codes of calls, video, meetings and
    // messages (1 forbids) in the low 16 bits, a call price in 1/100000 dollar in the high 32.
    uint64_t access = 0;
};

struct ChatExtras {
    std::string uuid;
    std::string appMeta;     // the chat profile text
    uint64_t lastNumber = 0; // last used number
    bool ottNumber = false;  // the last used number is an OTT number
    uint32_t userFlags = 0;  // the same for every member
    uint32_t globalFlags = 0;
    std::string hubId; // sent as the "hub_id" property when not empty
};

struct Guest {
    uint64_t id = 0;
    std::string name, text;
    uint64_t valueOne = 0, valueTwo = 0;
};

class ObjectStore {
public:
    explicit ObjectStore(Store& store);

    void putUserExtras(uint64_t userId, const UserExtras& x);
    UserExtras userExtras(uint64_t userId); // empty values when none were put
    void putChatExtras(uint32_t chatIndex, const ChatExtras& x);
    ChatExtras chatExtras(uint32_t chatIndex);
    void putGuest(uint32_t chatIndex, const Guest& g);
    std::vector<Guest> guests(uint32_t chatIndex); // ascending ids

private:
    Store& m_store;
};

} // namespace DevService::Chat
