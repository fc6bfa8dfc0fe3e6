#pragma once
// TKE::Conf::ParticipantsList: the participants of one call session, merging the phone call's
// members with the conference's attendees by member id, each under its own participant id. Every
// change ends in one notification to the listener (the session, which posts it to its bridges).
// Engine thread only.
#include "TKE/Conf/CallParticipant.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace TKE::Conf {

struct Attendee;

// What the list tells its session.
class ParticipantsListener {
public:
    virtual ~ParticipantsListener() = default;
    virtual void participantAdded(const ParticipantCopy& copy) = 0;
    virtual void participantChanged(const ParticipantCopy& copy) = 0;
    virtual void participantStateChanged(uint32_t id, uint32_t state, uint32_t reaction, uint32_t memberState) = 0;
    virtual void participantRemoved(uint32_t id) = 0;
    // The first attendee presenting video arrived (true) or the last one left (false).
    virtual void remoteVideoChanged(bool on) = 0;
};

// One phone-call member as the phone-call manager reports it.
struct MemberRecord {
    uint64_t memberId = 0;
    uint64_t userId = 0;
    std::string number;
    std::string name;
    uint32_t state = 0;
};

class ParticipantsList {
public:
    explicit ParticipantsList(ParticipantsListener& listener) : m_listener(listener) {}

    void onMemberAdded(const MemberRecord& member);
    void onMemberChanged(uint64_t memberId, uint32_t state);
    void onMemberRemoved(uint64_t memberId);

    void onAttendeeJoined(Attendee& attendee);
    void onAttendeeChanged(const Attendee& attendee);
    void onAttendeeDropped(const Attendee& attendee);
    void onConferenceEnded();
    void remoteVideo(bool on) { m_listener.remoteVideoChanged(on); }

    void setProfile(uint32_t participantId, const ParticipantProfile& profile);
    CallParticipant* find(uint32_t participantId) const;
    // True when at most one participant refers to the member (as member or attendee member).
    bool countReferences(uint64_t memberId) const;
    // Copies of every participant in id order.
    std::vector<ParticipantCopy> snapshot() const;
    size_t size() const noexcept { return m_items.size(); }

private:
    CallParticipant* findBy(bool (*pred)(const CallParticipant&, uint64_t), uint64_t value) const;
    void add(std::unique_ptr<CallParticipant> p);
    void remove(uint32_t participantId);

    ParticipantsListener& m_listener;
    std::map<uint32_t, std::unique_ptr<CallParticipant>> m_items;
};

} // namespace TKE::Conf
