// The meeting requests' packets (bytes written by hand, time zone pinned) and the readers of the
// meeting replies and activation packets.
#include "MeetingsFixture.h"

#include "TestSupport/LogCapture.h"
#include "ZAZ/UI/Meetings/MeetingRequests.h"
#include "ZAZ/UI/Meetings/MMTask.h"
#include "ZAZ/UI/Session/ResolvTask.h"

#include <gtest/gtest.h>


using namespace MeetingsTest;
using TestSupport::hex;
using TestSupport::LogCapture;
using ZAZ::UI::AMeeting;
using ZAZ::UI::AMeetingsManager;

namespace {

// Checks the meeting packets in both directions. For requests, the tests call the manager or a
// meeting and compare what the recording manager kept in sent, a kind and the packet as hex text,
// with bytes spelled out by hand. This helper turns the spaced and barred spelling into that same
// hex form. For replies and events, the tests build a packet entry by entry and hand it to the
// static readers, then look at the values returned and at the log lines for entries that were
// skipped.
std::string expected(const char* bytes)
{
    return toHex(hex(bytes));
}

} // namespace

// The first word of each packet is its full length: 0x46 is 70, made of 32 bytes of header and
// entries of 6, 8, 12 and 12. Numbers are written low byte first, so the start 0x01020304 becomes
// 04030201.
TEST_F(MeetingsOnAClient, CreateAndUpdateWriteTheEditedFieldsWithTheLocalZone)
{
    Persona& p = *persona;
    RecordingManager& mm = p.mm();
    mm.useLocalZone = true;
    // Mode 4 and week days 0x22 travel as one number, 0x0422, with the mode in the high byte; on
    // the wire that begins 22 04.
    AMeeting* m = mm.createNewMeeting("T", "", 0x01020304, 4, 0x22);
    EXPECT_TRUE(m->hasFlag(AMeeting::creating));
    // Called before any reply to the creation has come, so the packet cannot name the meeting by
    // an id yet.
    m->updateInfo("U", "d", 0x05060708, 0, 0);
    ASSERT_EQ(mm.sent.size(), 2u);
    EXPECT_EQ(mm.sent[0].first, AMeetingsManager::Create);
    // Title, start, recurrence 0x0422, time zone D4FE 10FF 03; no description.
    EXPECT_EQ(mm.sent[0].second, expected("46000000 00000000 2B000000 00000000 | 0100 0000 00000000 0000000000000000 |"
                                          " 0E000001 01 54 | 93000003 04030201 | 9C000005 2204000000000000 |"
                                          " 9B000005 D4FE10FF03000000"));
    // An update of the meeting being created still has id 0; no recurrence entry for mode 0.
    EXPECT_EQ(mm.sent[1].second, expected("40000000 00000000 2B000000 00000000 | 0400 0000 00000000 0000000000000000 |"
                                          " 0E000001 01 55 | 92000001 01 64 | 93000003 08070605 |"
                                          " 9B000005 D4FE10FF03000000"));
}

TEST_F(MeetingsOnAClient, OtherRequests)
{
    Persona& p = *persona;
    RecordingManager& mm = p.mm();
    p.ready();
    // Puts meeting 0x0A into the manager, so the calls below have a meeting to act on.
    mm.onMeetingsLoaded({record(0x0A, 1)});
    // Drops whatever was sent up to here, so the count and positions checked below cover only the
    // calls that follow.
    mm.sent.clear();
    AMeeting* m = mm.findMeeting(0x0A);
    ASSERT_TRUE(m);
    m->inviteAttendee(0x0102);
    // The ids are given out of order on purpose of comparison: the expected packet holds 0x11
    // before 0x22, in one entry of 0x10 bytes, 8 for each id.
    m->inviteAttendees({0x22, 0x11});
    m->removeAttendee(0x0102);
    m->removeAttendees({0x33});
    m->cancel();
    // No meeting 0x0B was loaded, so asking for it has to send a LoadInfo request.
    mm.needMeeting(0x0B);
    const char* head = "2B000000 00000000 | ";
    // Rows stand in the order of the calls above, as they are matched by position. Inviting one or
    // many uses the same command 5, and removing uses 7; the packets differ in the entry, 0x41
    // with a single id or 0x98 with a block of ids.
    struct Case {
        uint32_t kind;
        std::string bytes;
    } cases[] = {
        {AMeetingsManager::InviteOne,
         std::string("2C000000 00000000 ") + head + "0500 0000 00000000 0A00000000000000 | 41000005 0201000000000000"},
        {AMeetingsManager::InviteMany, std::string("35000000 00000000 ") + head +
                                           "0500 0000 00000000 0A00000000000000 | 98000001 10 1100000000000000 "
                                           "2200000000000000"},
        {AMeetingsManager::RemoveOne,
         std::string("2C000000 00000000 ") + head + "0700 0000 00000000 0A00000000000000 | 41000005 0201000000000000"},
        {AMeetingsManager::RemoveMany, std::string("2D000000 00000000 ") + head +
                                           "0700 0000 00000000 0A00000000000000 | 98000001 08 3300000000000000"},
        {AMeetingsManager::Cancel, std::string("20000000 00000000 ") + head + "0A00 0000 00000000 0A00000000000000"},
        {AMeetingsManager::LoadInfo, std::string("20000000 00000000 ") + head + "0200 0000 00000000 0B00000000000000"},
    };
    // Fatal, because the loop below indexes sent by the table's size.
    ASSERT_EQ(mm.sent.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(mm.sent[i].first, cases[i].kind) << i;
        EXPECT_EQ(mm.sent[i].second, expected(cases[i].bytes.c_str())) << i;
    }
}

TEST(MeetingReaders, ListWithSkippedEntries)
{
    LogCapture log;
    // Entry 999 stands inside the first meeting and entry 77 between the two, after end(). The
    // reader has to pass over both without losing the meeting that follows.
    auto packet = meetingPacket(3, 0,
                                meetingWire()
                                    .eU64(145, 0x0A)
                                    .eStr(14, "A")
                                    .eU64(13, 7)
                                    .eU32(999, 1)
                                    .eU64(156, 0x0422)
                                    .end()
                                    .eU32(77, 5)
                                    .eU64(145, 0x0B)
                                    .eU64(149, 9)
                                    .end());
    const auto list = ZAZ::UI::MMLoadMeetingsRequest::readList(*packet);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].id, 0x0Au);
    EXPECT_EQ(list[0].title, "A");
    EXPECT_EQ(list[0].version, 7u);
    // The reverse of the packing in the create request: 0x0422 gives mode 4 from the high byte and
    // days 0x22 from the low one.
    EXPECT_EQ(list[0].repeatMode, 4u);
    EXPECT_EQ(list[0].weekDays, 0x22u);
    EXPECT_EQ(list[1].id, 0x0Bu);
    EXPECT_EQ(list[1].attendeesVersion, 9u);
    // The logged key holds the entry's type in its top byte and its number below: a 32-bit entry
    // is type 3 and 999 is 0x3E7. The wording differs from the next line because this entry was
    // met inside a meeting.
    EXPECT_TRUE(log.has("Ignore entry 0x030003E7 in meeting info"));
    EXPECT_TRUE(log.has("ZAZ::UI skip entry 0x0300004D in meetings list"));
}

TEST(MeetingReaders, AttendeesOfSixteenBytesEach)
{
    // Forty bytes are two records of 16 and 8 bytes left over, which must not become a third
    // attendee.
    Bytes forty(40, 0);
    forty[0] = 0x05;
    forty[15] = 2;
    forty[16] = 0x06;
    forty[31] = 3;
    Bytes one(16, 0);
    one[0] = 0x07;
    // Entry 148 comes twice, and the second one has to add to the list rather than replace it.
    auto packet = meetingPacket(6, 0x0A, meetingWire().eU64(149, 4).eBytes(148, forty).eBytes(148, one));
    std::vector<AMeeting::Attendee> attendees;
    uint64_t version = 0;
    ZAZ::UI::MMLoadMeetingAttendeesRequest::readReply(*packet, attendees, version);
    EXPECT_EQ(version, 4u);
    EXPECT_EQ(attendees, (std::vector<AMeeting::Attendee>{{5, 2}, {6, 3}, {7, 0}}));
}

TEST(MeetingReaders, InviteReplyTakesOnlyAWholeAttendeeRecord)
{
    LogCapture log;
    Bytes rec(16, 0);
    rec[0] = 0x42;
    // The last byte of the record; a reader that needs it cannot use the 15-byte block of the
    // short case. That block is filled with ones, so reading it anyway would give a user id other
    // than 0.
    rec[15] = 1;
    struct Case {
        const char* name;
        Wire wire;
        uint64_t uid;
    } cases[] = {
        {"whole", meetingWire().eU64(150, 1).eU64(149, 2).eBytes(151, rec), 0x42},
        {"missing", meetingWire().eU64(150, 1).eU64(149, 2), 0},
        {"short", meetingWire().eU64(150, 1).eU64(149, 2).eBytes(151, Bytes(15, 1)), 0},
    };
    for (const Case& c : cases) {
        auto packet = meetingPacket(5, 0x0A, c.wire);
        const auto r = ZAZ::UI::MMInviteAttendeeRequest::readReply(*packet, "skip 0x%08X");
        // Both versions are expected in every case, so a missing or short record does not spoil
        // the rest of the reply.
        EXPECT_EQ(r.previous, 1u) << c.name;
        EXPECT_EQ(r.next, 2u) << c.name;
        EXPECT_EQ(r.attendee.userId, c.uid) << c.name;
    }
}

TEST(MeetingReaders, WrongEntryTypeThrowsForTheFailurePath)
{
    // Entry 150 is a number in the replies above; here it is a string.
    auto packet = meetingPacket(5, 0x0A, meetingWire().eStr(150, "x"));
    EXPECT_ANY_THROW(ZAZ::UI::MMInviteAttendeeRequest::readReply(*packet, "skip 0x%08X"));
}

TEST(MeetingEvents, ActivationPackets)
{
    LogCapture log;
    // Shared by both reads below, so the second one also shows that values from the first are
    // cleared: bridgeId goes from 0x0B back to 0.
    ZAZ::UI::MeetingActiveInfo a;
    auto on =
        meetingPacket(11, 0x0A, meetingWire().eU64(153, 0x0B).eU64(154, 0x0C).eU64(83, 0x64).eU32(49, 2).eU32(7, 1));
    // The unknown entry 7 is only logged; the packet still reads as a valid activation.
    ASSERT_TRUE(ZAZ::UI::MMTask::readActivation(*on, a));
    EXPECT_TRUE(a.active);
    EXPECT_EQ(a.meetingId, 0x0Au);
    EXPECT_EQ(a.bridgeId, 0x0Bu);
    EXPECT_EQ(a.bridgeKey, 0x0Cu);
    EXPECT_EQ(a.owner, 0x64u);
    EXPECT_EQ(a.status, 2u);
    EXPECT_TRUE(log.has("ZAZ::UI meeting packet key 0x03000007 not supported"));

    auto off = meetingPacket(12, 0x0A, meetingWire());
    ASSERT_TRUE(ZAZ::UI::MMTask::readActivation(*off, a));
    EXPECT_FALSE(a.active);
    EXPECT_EQ(a.meetingId, 0x0Au);
    EXPECT_EQ(a.bridgeId, 0u);

    auto other = meetingPacket(13, 0x0A, meetingWire());
    // Packets 11 and 12 switch a meeting on and off; for 13 there is no task, just one log line.
    EXPECT_EQ(ZAZ::UI::MMTask::makeMeetingEventTask(other.get()), nullptr);
    EXPECT_EQ(log.count("ZAZ::UI meeting packet 13 not supported"), 1u);

    // A status of the wrong type makes no task.
    auto bad = meetingPacket(11, 0x0A, meetingWire().eU64(49, 2));
    EXPECT_EQ(ZAZ::UI::MMTask::makeMeetingEventTask(bad.get()), nullptr);

    ZAZ::UI::ResolvTask* task = ZAZ::UI::MMTask::makeMeetingEventTask(on.get());
    ASSERT_TRUE(task);
    // The task comes back as a plain pointer with a reference that the test has to give up itself.
    task->release();
}
