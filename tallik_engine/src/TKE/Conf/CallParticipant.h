#pragma once
// TKE::Conf::CallParticipant: one participant of a call: a phone-call member, a conference
// attendee, or both merged, with the profile the UI applied. ParticipantCopy is the part the
// bridges keep (everything but the profile). Owned by the session's participants list on the
// engine thread; copies cross to the UI threads.
#include <cstdint>
#include <string>

namespace TKE::Conf {

struct ParticipantProfile {
    std::string displayName;
    std::string avatarUrl;
    std::string numberDisplay;
    std::string numberValue;
    uint64_t contactId = 0;
    uint32_t flags = 0;
};

struct ParticipantCopy {
    uint32_t participantId = 0;
    uint32_t callId = 0;           // conference call id, 0 when not in the conference
    uint64_t attendeeMemberId = 0; // member id the conference attendee reported
    uint64_t memberId = 0;         // attached phone-call member, 0 when none
    uint64_t userId = 0;
    uint64_t contactId = 0;
    uint32_t hasProfile = 0;
    uint32_t profileFlags = 0;
    std::string displayName;
    std::string numberDisplay;
    std::string numberValue;
    std::string avatarURL;
    uint32_t state = 0;
    uint32_t reaction = 0;
    uint32_t memberState = 0;
};

class CallParticipant : public ParticipantCopy {
public:
    // Takes the next id of the process-wide counter (the first is 1).
    CallParticipant();
    ~CallParticipant();
    CallParticipant(const CallParticipant&) = delete;
    CallParticipant& operator=(const CallParticipant&) = delete;

    const ParticipantCopy& copy() const noexcept { return *this; }

    ParticipantProfile profile;
};

} // namespace TKE::Conf
