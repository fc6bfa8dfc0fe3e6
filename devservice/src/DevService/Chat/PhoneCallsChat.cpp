// DevService::Chat::PhoneCalls, the chat of a hosted meeting (see PhoneCalls.h).
#include "DevService/Chat/PhoneCalls.h"

#include "DevService/Chat/Module.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace DevService::Chat {

namespace {

std::string hexOf(const UCP::ChatID& id)
{
    unsigned char bytes[16];
    std::memcpy(bytes, &id.first, 8);
    std::memcpy(bytes + 8, &id.second, 8);
    std::string out;
    char two[3];
    for (unsigned char b : bytes) {
        std::snprintf(two, sizeof two, "%02X", b);
        out += two;
    }
    return out;
}

} // namespace

std::string PhoneCalls::meetingChat(const std::string& dialString)
{
    return m.onIo([&]() -> std::string {
        std::optional<Call> meeting;
        std::vector<uint64_t> parties;
        std::set<uint64_t> owners;
        for (const auto& [id, owner] : m_owners) owners.insert(owner);
        for (uint64_t owner : owners)
            for (const auto& [id, call] : load(owner)) {
                if (call.room.empty() || call.room + "_" + call.accessCode != dialString) continue;
                if (call.status != Established) continue; // an invitation still ringing is no party yet
                if (hostsMeeting(call)) meeting = call;
                if (std::find(parties.begin(), parties.end(), owner) == parties.end()) parties.push_back(owner);
            }
        if (!meeting) return {};
        // The host starts the room and administers it.
        std::erase(parties, meeting->owner);
        parties.insert(parties.begin(), meeting->owner);
        auto known = m_meetingChats.find(meeting->room);
        std::optional<ChatRow> room;
        if (known != m_meetingChats.end()) room = m.m_store.chat(known->second);
        if (!room) {
            const ChatRow made = m.startRoom(parties, meeting->peerName + "'s meeting", {});
            m_meetingChats[meeting->room] = made.id;
            return hexOf(made.id);
        }
        for (uint64_t user : parties)
            if (!m.m_store.member(room->index, user)) m.addToRoom(*room, user, meeting->owner);
        return hexOf(room->id);
    });
}

} // namespace DevService::Chat
