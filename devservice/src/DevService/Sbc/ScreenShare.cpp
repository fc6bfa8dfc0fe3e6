/*
 * Keeps a conference id and a presenter per room, and builds the text lines that announce them
 * without sending anything. An entry appears at the first conferenceOf() or at the first start of
 * presenting, and lasts until forget(). The lookups leave the map untouched.
 */
#include "DevService/Sbc/ScreenShare.h"

#include <random>

namespace DevService::Sbc {

uint64_t ScreenShare::newConference() const
{
    std::random_device random;
    for (;;) {
        // Two 32-bit draws make 64 bits, and the mask clears the top one, so the id also fits a
        // signed 64-bit integer.
        const uint64_t id = ((uint64_t{random()} << 32) | random()) & 0x7FFFFFFFFFFFFFFFull;
        // Zero means "no conference" elsewhere, so it counts as taken and is drawn again.
        bool taken = id == 0;
        for (const auto& [name, r] : m_rooms) taken = taken || r.conference == id;
        if (!taken) return id;
    }
}

uint64_t ScreenShare::conferenceOf(const std::string& room)
{
    Room& r = m_rooms[room];
    if (!r.conference) {
        r.conference = newConference();
        if (m_told) m_told(r.conference, true);
    }
    return r.conference;
}

uint64_t ScreenShare::knownConference(const std::string& room) const
{
    auto it = m_rooms.find(room);
    return it == m_rooms.end() ? 0 : it->second.conference;
}

uint32_t ScreenShare::presenter(const std::string& room) const
{
    auto it = m_rooms.find(room);
    return it == m_rooms.end() ? 0 : it->second.presenter;
}

std::string ScreenShare::setPresenting(const std::string& room, uint32_t member, bool on)
{
    auto it = m_rooms.find(room);
    if (on) {
        Room& r = m_rooms[room];
        if (r.presenter == member) return {};
        // A previous presenter is overwritten, and only the new member's start line is returned.
        r.presenter = member;
        return startLine(member);
    }
    // Only the current presenter can stop, so a late stop from a member already replaced changes
    // nothing. Member 0 would otherwise match a room without a presenter.
    if (it == m_rooms.end() || it->second.presenter != member || member == 0) return {};
    it->second.presenter = 0;
    return rejectLine(member);
}

void ScreenShare::forget(const std::string& room)
{
    auto it = m_rooms.find(room);
    if (it == m_rooms.end()) return;
    const uint64_t conference = it->second.conference;
    // Erased before the callback runs, so a callback that looks the room up finds it gone.
    m_rooms.erase(it);
    if (conference && m_told) m_told(conference, false);
}

std::string ScreenShare::dataNetName(uint64_t conference)
{
    return "VOIP_" + std::to_string(conference);
}

std::string ScreenShare::conferenceLine(uint64_t conference)
{
    return "NOTIFY-CONFERENCE " + std::to_string(conference);
}

std::string ScreenShare::startLine(uint32_t member)
{
    return "NOTIFY-BROADCAST-START " + std::to_string(member) + " screensharing";
}

std::string ScreenShare::rejectLine(uint32_t member)
{
    return "NOTIFY-BROADCAST-REJECT " + std::to_string(member) + " screensharing";
}

} // namespace DevService::Sbc
