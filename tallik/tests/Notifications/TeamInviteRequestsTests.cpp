/*
 * Checks what the accept and decline requests put on the wire and which result they hand to their
 * callback. Decline places the token in the URL path, so some tokens are refused before anything
 * is sent; accept uses a fixed path and carries the token in the body. In both tests the progress
 * dialog must be gone after the answer.
 */
#include "Groups/GroupsFixture.h"

#include "Tallik/Notifications/TeamInviteAcceptRequest.h"
#include "Tallik/Notifications/TeamInviteDeclineRequest.h"
#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"

using Groups::GroupsFixture;
using Tallik::Notifications::TeamInviteAcceptRequest;
using Tallik::Notifications::TeamInviteDeclineRequest;
using Tallik::Notifications::TeamInviteRequests;
using Tallik::Widgets::TallikProgressDialog;

namespace {
class TeamInviteRequestsTest : public GroupsFixture {};
} // namespace

TEST_F(TeamInviteRequestsTest, TheTokenGoesIntoThePathOnlyAsOneEncodedSegment)
{
    struct Case {
        const char* token;
        const char* path; // nullptr: refused, nothing sent
    } cases[] = {
        {"abc123", "invitations/abc123/reject"},
        {"a b?c#d", "invitations/a%20b%3Fc%23d/reject"},
        {"..", nullptr},
        {".", nullptr},
        {"../../groups/1", nullptr},
        {"x\\y", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        http().sent.clear();
        std::optional<bool> result;
        // The request object is a temporary that dies at the end of this statement, yet the
        // callback still runs when the answer comes later.
        TeamInviteDeclineRequest(ctx(), c.token).start(nullptr, nullptr, [&](bool ok) { result = ok; });
        if (!c.path) {
            // A refused token reports false from within start(): the result is already set
            // although no request exists to be answered.
            EXPECT_TRUE(http().sent.empty()) << c.token;
            ASSERT_TRUE(result);
            EXPECT_FALSE(*result);
            continue;
        }
        ASSERT_EQ(http().sent.size(), 1u) << c.token;
        // Space, ? and # are percent-encoded, so "a b?c#d" stays one segment, a%20b%3Fc%23d,
        // instead of starting a query or a fragment.
        EXPECT_EQ(path(0), c.path);
        EXPECT_EQ(last().request.method, "POST");
        last().answer(200, kOk);
        ASSERT_TRUE(result);
        EXPECT_TRUE(*result);
        EXPECT_FALSE(TallikProgressDialog::isShown(ctx()));
    }
}

TEST_F(TeamInviteRequestsTest, AnUnknownInvitationCountsAsDeclinedAndAFailedAcceptIsShown)
{
    std::optional<bool> declined;
    TeamInviteDeclineRequest(ctx(), "t1").start(nullptr, nullptr, [&](bool ok) { declined = ok; });
    // Return code 1 counts as success for a decline.
    last().answer(200, R"({"retcode":1})");
    ASSERT_TRUE(declined);
    EXPECT_TRUE(*declined);

    std::optional<bool> accepted;
    TeamInviteAcceptRequest(ctx(), "t/../x").start(nullptr, nullptr, [&](bool ok) { accepted = ok; });
    // Index 1 is the second request sent in this test, after the decline. The slashes and dots of
    // the token leave the path alone because it travels in the JSON body unchanged.
    EXPECT_EQ(path(1), "invitations/accept_as_widget");
    EXPECT_NE(last().request.body.indexOf(R"("token":"t/../x")"), -1);
    last().answer(200, R"({"retcode":9})");
    ASSERT_TRUE(accepted);
    EXPECT_FALSE(*accepted);
    EXPECT_FALSE(TallikProgressDialog::isShown(ctx()));
    EXPECT_EQ(TeamInviteRequests::answerData(true), R"({"invitation_status": "accept"})");
}
