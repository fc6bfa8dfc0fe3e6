// The meeting request table: each row keeps the name and the wire command the request had as a class
// of its own, and the manager's requests send the row's command.
#include "ZAZ/UI/Meetings/MeetingRequests.h"

#include "TestSupport/LogCapture.h"
#include "ZAZ/UI/Meetings/AMeetingsManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace ZAZ::UI;

// Holds the request table and the manager's constants to fixed wire numbers, so that neither can
// drift from the other or from the protocol. The first test compares the table row by row with
// names and numbers written out here, the second ties each manager constant to its request type's
// kCommand, and the last follows a failed status through errorFor() and failed() into the log. No
// client or network is involved.
TEST(MeetingRequests, RowsKeepTheirNamesAndCommands)
{
    // Order matters, since rows are matched by position. Commands 5 and 7 each appear twice, for
    // the single and the many form of a request, so a command number alone does not identify a
    // row.
    const struct {
        const char* name;
        uint16_t command;
    } expected[] = {
        {"MMCreateMeetingRequest", 1},   {"MMLoadMeetingInfoRequest", 2}, {"MMLoadMeetingsRequest", 3},
        {"MMUpdateMeetingRequest", 4},   {"MMInviteAttendeeRequest", 5},  {"MMLoadMeetingAttendeesRequest", 6},
        {"MMRemoveAttendeeRequest", 7},  {"MMCancelRequest", 10},         {"MMInviteAttendeesRequest", 5},
        {"MMRemoveAttendeesRequest", 7}, {"MMAcceptInvite", 8},           {"MMRejectInvite", 9},
    };
    // Fatal, so that a table of another length is not indexed past its end.
    ASSERT_EQ(std::size(kMeetingRequests), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_STREQ(kMeetingRequests[i].name, expected[i].name) << i;
        EXPECT_EQ(wire(kMeetingRequests[i].command), expected[i].command) << expected[i].name;
    }
}

TEST(MeetingRequests, ManagerRequestsSendTheRowCommands)
{
    EXPECT_EQ(AMeetingsManager::Create, wire(MMCreateMeetingRequest::kCommand));
    EXPECT_EQ(AMeetingsManager::LoadInfo, wire(MMLoadMeetingInfoRequest::kCommand));
    EXPECT_EQ(AMeetingsManager::LoadList, wire(MMLoadMeetingsRequest::kCommand));
    EXPECT_EQ(AMeetingsManager::Update, wire(MMUpdateMeetingRequest::kCommand));
    EXPECT_EQ(AMeetingsManager::InviteOne, wire(MMInviteAttendeeRequest::kCommand));
    EXPECT_EQ(AMeetingsManager::LoadAttendees, wire(MMLoadMeetingAttendeesRequest::kCommand));
    EXPECT_EQ(AMeetingsManager::RemoveOne, wire(MMRemoveAttendeeRequest::kCommand));
    EXPECT_EQ(AMeetingsManager::Cancel, wire(MMCancelRequest::kCommand));
    // The single and many forms share a wire command, so only the low byte of this constant is
    // compared; for inviting, that must be 5.
    EXPECT_EQ(AMeetingsManager::InviteMany & 0xFF, wire(MMInviteAttendeesRequest::kCommand));
    EXPECT_EQ(AMeetingsManager::RemoveMany & 0xFF, wire(MMRemoveAttendeesRequest::kCommand));
}

// The two loads make no error object: their failure line carries the result's own code.
TEST(MeetingRequests, LoadFailuresLogTheResultCode)
{
    ZAZ::ProgressStatus status;
    // The flag is combined with the number 7, and the log is expected to show the combined value,
    // not 7 alone.
    status.errorCode = 7 | ZAZ::ProgressStatus::kServerCode;
    status.text = "refused";
    const MeetingReplyState state{nullptr, 0, 0, 42};
    // Built through the same cast to int that the expected line needs, as a signed and an unsigned
    // print of one value can differ.
    const std::string code = std::to_string(static_cast<int>(status.errorCode));
    TestSupport::LogCapture log;
    // The status passes through errorFor() first, as the code and text must survive that step to
    // appear in the line. The 42 in the state is what the line shows after "for".
    MMLoadMeetingsRequest::failed(state, MMLoadMeetingsRequest::errorFor(status));
    MMLoadMeetingAttendeesRequest::failed(state, MMLoadMeetingAttendeesRequest::errorFor(status));
    EXPECT_TRUE(log.has("ZAZ::UI MMLoadMeetingsRequest for 42 failed, code: " + code + ", msg: refused")) << log.lines();
    EXPECT_TRUE(log.has("ZAZ::UI MMLoadMeetingAttendeesRequest for 42 failed, code: " + code + ", msg: refused"))
        << log.lines();
}
