#pragma once
// DevService::Sbc::ScreenShare: what the session border controller keeps of screen sharing per
// room: the data network's conference its members join (told as "NOTIFY-CONFERENCE <id>" when
// they join the call) and the member presenting its screen, whose start and end go to every
// member as "NOTIFY-BROADCAST-START <id> screensharing" and "NOTIFY-BROADCAST-REJECT <id>
// screensharing". One presenter per room: a new one takes over. A room's conference id is random
// (63 bits, never 0), so that nobody outside the room can name its conference; the told callback
// hears each id when it is given to a room and when the room forgets it. I/O thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace DevService::Sbc {

class ScreenShare {
public:
    using Told = std::function<void(uint64_t conference, bool open)>;
    explicit ScreenShare(Told told = {}) : m_told(std::move(told)) {}

    // The room's data-network conference, assigned at its first ask.
    uint64_t conferenceOf(const std::string& room);
    // The room's conference if it has one, else 0.
    uint64_t knownConference(const std::string& room) const;
    // The room's presenter (a member's conference session id), 0 when none.
    uint32_t presenter(const std::string& room) const;
    // The member presents (on) or not; the line every member hears, empty when nothing changed.
    std::string setPresenting(const std::string& room, uint32_t member, bool on);
    // The room has no members left: its conference and presenter go.
    void forget(const std::string& room);

    static std::string conferenceLine(uint64_t conference);
    // The name its members join on the data network.
    static std::string dataNetName(uint64_t conference);
    static std::string startLine(uint32_t member);
    static std::string rejectLine(uint32_t member);

private:
    struct Room {
        uint64_t conference = 0;
        uint32_t presenter = 0;
    };
    uint64_t newConference() const;

    std::map<std::string, Room> m_rooms;
    Told m_told;
};

} // namespace DevService::Sbc
