// The attendee list and the participants list together: joins and drops of the conference merge
// with the phone call's members by member id, the media lists, the video presenters and the
// malformed joins that are refused.
#include "ConfFixture.h"
#include "TKE/Conf/AttendeeList.h"
#include "TKE/Conf/ParticipantsList.h"
#include "TestSupport/LogCapture.h"
#include "Utils/Format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace TKE::Conf;
using ConfTest::logStart;
using TestSupport::LogCapture;

namespace {

// Turns the callbacks of a participants list into text lines, so that a test can compare what was
// reported and in which order. Join texts go into the attendee list, which passes its changes to
// the participants list; phone members go into the participants list directly, and that list
// reports both to the listener. Participant ids are written relative to a base read before each
// test, so the first participant a test adds is 1. A test usually takes the lines after its setup
// and again after the step it checks.
struct Listener : ParticipantsListener {
    void participantAdded(const ParticipantCopy& p) override { add("added", p); }
    void participantChanged(const ParticipantCopy& p) override { add("changed", p); }
    void participantStateChanged(uint32_t id, uint32_t state, uint32_t reaction, uint32_t ms) override
    {
        // The state is in hexadecimal: "state 1 b 4 0" is participant 1, state 0xb, reaction 4 and
        // 0 ms.
        lines.push_back(Utils::format("state %u %x %u %u", id - base, state, reaction, ms));
    }
    void participantRemoved(uint32_t id) override { lines.push_back(Utils::format("removed %u", id - base)); }
    void remoteVideoChanged(bool on) override { lines.push_back(Utils::format("video %d", on)); }
    void add(const char* what, const ParticipantCopy& p)
    {
        lines.push_back(Utils::format("%s %u call %u member %llx state %x", what, p.participantId - base, p.callId,
                                      (unsigned long long)p.memberId, p.state));
    }
    // Hands the lines over and leaves the list empty, so the next comparison covers just what
    // happened since.
    std::vector<std::string> take() { return std::exchange(lines, {}); }
    std::vector<std::string> lines;
    uint32_t base = 0;
};

// A join payload of 22 words (23 with a member id).
std::string join(uint32_t callId, const char* media, const char* type = "Private", const char* member = nullptr,
                 const char* selfMute = "False", const char* mute = "False", const char* subscription = "77")
{
    // Counted from 0, the words that vary are the call id (0), media (1), type (2), self mute (5),
    // mute (8) and subscription (19). The number is word 15, and the quoted name is word 16
    // although it holds a blank.
    std::string s = Utils::format("%u %s %s x x %s x x %s x x x x x x +100 'Ann Lee' x x %s x x", callId, media, type,
                                  selfMute, mute, subscription);
    if (member) s += std::string(" ") + member;
    return s;
}

class AttendeesTest : public ::testing::Test {
protected:
    AttendeesTest()
    {
        // Participant ids come from a process-wide counter: the next one is base + 1.
        CallParticipant probe;
        listener.base = probe.participantId;
    }
    uint32_t pid(uint32_t n) const { return listener.base + n; }

    LogCapture& log = logStart();
    Listener listener;
    // The listener, this list and the attendee list are declared in this order because each is
    // handed the one before it; destruction runs the other way round.
    ParticipantsList participants{listener};
    AttendeeList attendees{&participants};
};

} // namespace

TEST_F(AttendeesTest, MemberAndAttendeeMergeByMemberIdEitherWay)
{
    // Member first, then its attendee.
    participants.onMemberAdded(MemberRecord{0xA1, 7, "+200", "Bob", 2});
    attendees.addAttendee(Utils::StrSlice(join(10, "audio", "Private", "a1")), 99);
    // Attendee first, then its member.
    attendees.addAttendee(Utils::StrSlice(join(11, "audio", "Foreign", "B2")), 99);
    // The join's "B2" was read as 0xB2, so this member finds participant 2 and changes it. Until
    // now that participant was reported with member 0.
    participants.onMemberAdded(MemberRecord{0xB2, 8, "+300", "Cy", 3});
    const std::vector<std::string> expected = {
        "added 1 call 0 member a1 state 0",
        "changed 1 call 10 member a1 state 8",
        "added 2 call 11 member 0 state 8",
        "changed 2 call 11 member b2 state 8",
    };
    EXPECT_EQ(listener.take(), expected);
    EXPECT_EQ(participants.size(), 2u);

    // Leaving the conference keeps a phone member (state cleared); the end of the conference
    // keeps members and removes attendees only.
    attendees.addAttendee(Utils::StrSlice(join(12, "audio")), 99);
    attendees.dropAttendee(10);
    // Participant 1 has already lost its call, yet it is reported once more. Participant 2 keeps
    // its member and loses call 11, and participant 3, which has no member, is removed.
    participants.onConferenceEnded();
    const std::vector<std::string> after = {
        "added 3 call 12 member 0 state 8",
        "changed 1 call 0 member a1 state 0",
        "changed 1 call 0 member a1 state 0",
        "changed 2 call 0 member b2 state 0",
        "removed 3",
    };
    EXPECT_EQ(listener.take(), after);
}

TEST_F(AttendeesTest, TheEndOfTheConferenceTellsEachParticipantInIdOrder)
{
    attendees.addAttendee(Utils::StrSlice(join(30, "audio")), 99);
    participants.onMemberAdded(MemberRecord{0xD4, 9, "+500", "Eve", 3});
    listener.take();
    // The attendee without a member has the lower id here, so its removal has to come before the
    // other's change. Reporting the changes first and the removals after them would fail.
    participants.onConferenceEnded();
    EXPECT_EQ(listener.take(), (std::vector<std::string>{"removed 1", "changed 2 call 0 member d4 state 0"}));
}

TEST_F(AttendeesTest, AttendeeLeavingHandsItsMemberToTheRejoinedAttendee)
{
    participants.onMemberAdded(MemberRecord{0xC3, 0, "+400", "Dee", 3});
    attendees.addAttendee(Utils::StrSlice(join(20, "audio", "Private", "c3")), 1);
    attendees.addAttendee(Utils::StrSlice(join(21, "audio", "Private", "c3")), 1); // rejoined
    listener.take();
    // Call 20 still held member c3 when call 21 joined, so call 21 became participant 2 without
    // it. The drop first moves the member over and then removes participant 1, which has nothing
    // left.
    attendees.dropAttendee(20);
    EXPECT_EQ(listener.take(), (std::vector<std::string>{"changed 2 call 21 member c3 state 8", "removed 1"}));
}

TEST_F(AttendeesTest, JoinWordsAndTheirChecks)
{
    // The second argument is the own call id; it equals the joined call 5, which sets Local.
    // "Strict" and "Relaxed" both count as muted.
    attendees.addAttendee(Utils::StrSlice(join(5, "audio", "Private", nullptr, "Strict", "Relaxed")), 5);
    const Attendee* a = attendees.find(5);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->state, uint32_t(Attendee::Local | Attendee::SelfMuted | Attendee::Muted | Attendee::HasAudio));
    EXPECT_EQ(a->name, "Ann Lee");
    EXPECT_EQ(a->number, "+100");
    EXPECT_EQ(a->subscriptionId, 77u);
    EXPECT_EQ(a->memberId, 0u);

    // An attendee of this type is not listed, but its call id is remembered: the drop below is
    // logged as that of an ignored call.
    attendees.addAttendee(Utils::StrSlice(join(6, "audio", "Private-ASD")), 5);
    EXPECT_EQ(attendees.find(6), nullptr);
    attendees.dropAttendee(6);
    EXPECT_EQ(log.countContaining("TKE:: ignored call 6 droped"), 1u);

    // Numbers are read without checks: every character of a decimal word counts as a digit, the
    // member id is the leading hexadecimal run; only a short line is malformed.
    attendees.addAttendee(Utils::StrSlice(join(7, "audio", "Private", "2fz")), 5);
    ASSERT_NE(attendees.find(7), nullptr);
    EXPECT_EQ(attendees.find(7)->memberId, 0x2Fu);
    attendees.addAttendee(Utils::StrSlice("1a" + join(7, "audio").substr(1)), 5);
    EXPECT_NE(attendees.find(10 + uint32_t('a' - '0')), nullptr);
    attendees.addAttendee(Utils::StrSlice(join(8, "audio", "Private", nullptr, "False", "False", "1e5")), 5);
    ASSERT_NE(attendees.find(8), nullptr);
    // 'e' is 53 above '0', so "1e5" becomes (10 + 53) * 10 + 5 = 635.
    EXPECT_EQ(attendees.find(8)->subscriptionId, (1u * 10 + uint64_t('e' - '0')) * 10 + 5);
    attendees.addAttendee(Utils::StrSlice("4294967297" + join(9, "audio").substr(1)), 5);
    EXPECT_NE(attendees.find(1), nullptr) << "a call id wraps modulo 2^32";
    attendees.addAttendee(Utils::StrSlice("1 2 3"), 5);
    // The five are calls 5, 7, 59 (from "1a": 10 + 49), 8 and 1 (from 2^32 + 1). The ignored call
    // 6 and the short line added nothing.
    EXPECT_EQ(attendees.size(), 5u);
    EXPECT_EQ(log.countContaining("TKE:: malformed NOTIFY-JOIN: ["), 1u);
    attendees.addAttendee(Utils::StrSlice(join(0, "audio")), 5);
    EXPECT_EQ(log.countContaining("TKE:: failed add conference attendee with zero call ID"), 1u);
}

TEST_F(AttendeesTest, MediaListsAndVideoPresenters)
{
    Attendee a;
    EXPECT_TRUE(a.setMedia(Utils::StrSlice("audio,controlling")));
    EXPECT_EQ(a.audioState, 3);
    EXPECT_EQ(a.state & Attendee::HasAudio, 0u);
    // The words are applied from left to right, so the last one decides HasAudio: "audio" after
    // "controlling" sets the flag that the opposite order cleared.
    EXPECT_FALSE(a.setMedia(Utils::StrSlice("controlling,audio")));
    EXPECT_EQ(a.state & Attendee::HasAudio, uint32_t(Attendee::HasAudio));
    EXPECT_TRUE(a.setMedia(Utils::StrSlice("video:p,")));
    EXPECT_EQ(a.videoState, 3);
    EXPECT_EQ(a.audioState, 1);
    EXPECT_EQ(a.state & Attendee::HasAudio, uint32_t(Attendee::HasAudio)); // only controlling clears it
    // Just the exact suffix ":p" gives 3; "video:px" is still video, but as 2.
    a.setMedia(Utils::StrSlice("video:px"));
    EXPECT_EQ(a.videoState, 2);

    attendees.addAttendee(Utils::StrSlice(join(1, "audio,video:p")), 9);
    attendees.addAttendee(Utils::StrSlice(join(2, "audio,video:p")), 9);
    attendees.addAttendee(Utils::StrSlice(join(2, "audio")), 9); // duplicate: ignored
    EXPECT_EQ(attendees.videoPresenters(), 2);
    listener.take();
    // One presenter is left after this drop, so nothing is reported yet. The media update takes
    // the count from 1 to 0 and gives the single "video 0".
    attendees.dropAttendee(1);
    attendees.updateMedia(2, Utils::StrSlice("audio"));
    const std::vector<std::string> lines = listener.take();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "video 0"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "video 1"), 0);
    EXPECT_EQ(attendees.videoPresenters(), 0);
}

TEST_F(AttendeesTest, MuteWordsAndReactions)
{
    attendees.addAttendee(Utils::StrSlice(join(3, "audio")), 9);
    listener.take();
    // Words 0 and 3 are the two mute states and word 4 is the call id. The state goes from 8 to
    // 0xb, and the later reaction keeps those bits.
    attendees.updateMute(Utils::StrSlice("Strict a b Relaxed 3"));
    attendees.updateMute(Utils::StrSlice("False a b"));
    // The call id converts every character as a digit: "3x" is 3 * 10 + ('x' - '0'), not 3.
    attendees.updateMute(Utils::StrSlice("False a b False 3x"));
    attendees.updateReaction(3, 4);
    EXPECT_EQ(listener.take(), (std::vector<std::string>{"state 1 b 0 0", "state 1 b 4 0"}));
    EXPECT_EQ(log.countContaining("TKE:: malformed NOTIFY-MUTE [False a b]"), 1u);
    // 3 * 10 + 72 = 102, a call nobody joined with, so participant 3's call keeps its mute state.
    EXPECT_EQ(log.countContaining("TKE:: conference attendee with call id 102 not found for notify mute"), 1u);
}
