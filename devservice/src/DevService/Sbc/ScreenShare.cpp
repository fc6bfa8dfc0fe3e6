#include "DevService/Sbc/ScreenShare.h"

namespace DevService::Sbc {

uint64_t ScreenShare::conferenceOf(const std::string& room)
{
    Room& r = m_rooms[room];
    if (!r.conference) r.conference = m_next++;
    return r.conference;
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
        r.presenter = member;
        return startLine(member);
    }
    if (it == m_rooms.end() || it->second.presenter != member || member == 0) return {};
    it->second.presenter = 0;
    return rejectLine(member);
}

void ScreenShare::forget(const std::string& room)
{
    m_rooms.erase(room);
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
