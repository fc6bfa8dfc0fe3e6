#pragma once
// TKE::Conf::AttendeeList: the attendees of the conference a media leg is in, as the join, drop,
// mute, media and reaction events announce them. Hands every stored attendee to the session's
// participants list and counts the attendees presenting video. Member of the leg; engine thread.
#include "TKE/Conf/Attendee.h"
#include "Utils/StrSlice.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace TKE::Conf {

class ParticipantsList;

class AttendeeList {
public:
    explicit AttendeeList(ParticipantsList* participants) : m_participants(participants) {}
    ~AttendeeList();

    void setParticipants(ParticipantsList* participants) noexcept { m_participants = participants; }

    void addAttendee(Utils::StrSlice payload, uint32_t ownSessionId);
    void dropAttendee(uint32_t callId);
    void updateMute(Utils::StrSlice payload);
    void updateMedia(uint32_t callId, Utils::StrSlice mediaList);
    void updateReaction(uint32_t callId, uint32_t code);

    size_t size() const noexcept { return m_attendees.size(); }
    const Attendee* find(uint32_t callId) const;
    int videoPresenters() const noexcept { return m_videoPresenters; }

private:
    void presenterDelta(int delta);

    ParticipantsList* m_participants;
    std::map<uint32_t, std::unique_ptr<Attendee>> m_attendees;
    std::vector<Utils::StrSlice> m_words;
    std::set<uint32_t> m_ignored;
    int m_videoPresenters = 0;
};

} // namespace TKE::Conf
