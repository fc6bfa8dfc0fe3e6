// Conference RT text as the server sends it: every NOTIFY prefix, joins with any word counts and
// number words, drops, mutes, media lists and reactions, applied to an attendee list merged with
// phone-call members. The presenters count never goes negative, no participant is left with
// neither a conference call id nor a member, and the text after a termination is not read.
#include "FuzzLog.h"
#include "TKE/Conf/AttendeeList.h"
#include "TKE/Conf/ConfText.h"
#include "TKE/Conf/ParticipantsList.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace TKE::Conf;

namespace {

struct Listener : ParticipantsListener {
    void participantAdded(const ParticipantCopy& p) override { check(p); }
    void participantChanged(const ParticipantCopy& p) override { check(p); }
    void participantStateChanged(uint32_t, uint32_t, uint32_t, uint32_t) override {}
    void participantRemoved(uint32_t) override {}
    void remoteVideoChanged(bool) override {}
    static void check(const ParticipantCopy& p)
    {
        if (p.callId == 0 && p.memberId == 0) std::abort();
    }
};

struct Reader : ConfText::Events {
    explicit Reader(AttendeeList& a) : attendees(a) {}
    bool reading() const override { return !terminated; }
    void onMute(Utils::StrSlice p) override { attendees.updateMute(p); }
    void onSetMedia(uint32_t c, Utils::StrSlice l) override { attendees.updateMedia(c, l); }
    void onJoin(Utils::StrSlice p) override { attendees.addAttendee(p, 7); }
    void onDrop(uint32_t c) override { attendees.dropAttendee(c); }
    void onBroadcastStart(uint32_t) override {}
    void onConference(uint64_t) override {}
    void onBroadcastReject(uint32_t) override {}
    void onSpcRecording(uint32_t, bool) override {}
    void onRecording(bool) override {}
    void onChatId(const ZAZ::ChatID&) override {}
    void onConferenceOwner(uint64_t) override {}
    void onEndOfJoining() override {}
    void onTermination() override { terminated = true; }
    void onReaction(uint32_t c, uint32_t code) override
    {
        if (terminated) std::abort();
        attendees.updateReaction(c, code);
    }
    AttendeeList& attendees;
    bool terminated = false;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    const std::string input(reinterpret_cast<const char*>(data), size);
    Listener listener;
    ParticipantsList participants(listener);
    participants.onMemberAdded(MemberRecord{0x5, 0, "+1", "m", 3});
    AttendeeList attendees(&participants);
    Reader reader(attendees);
    ConfText::read(Utils::StrSlice(input), reader);
    if (attendees.videoPresenters() < 0) std::abort();
    participants.onConferenceEnded();
    return 0;
}
