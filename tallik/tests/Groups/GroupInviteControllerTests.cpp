/*
 * Drives a GroupInviteController against a scripted HTTP service and checks what it sends, what
 * its lists hold and whom it tells. Requests collect in http().sent and stay open until a test
 * answers them, so a test can look at the lists and the progress dialog between a request and its
 * reply. A change is often followed by a reload, which is a second request that needs its own
 * answer. Callbacks are recorded as strings by a listener that is registered for the length of
 * each test.
 */
#include "GroupsFixture.h"

#include "TKD/Zaz/ZazHubMeta.h"
#include "TKD/Zaz/ZazMessage.h"
#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"

using Groups::GroupsFixture;
using Tallik::Groups::GroupInviteController;
using Tallik::Groups::GroupInvitesListenerMixin;
using Tallik::Widgets::TallikProgressDialog;
using Tallik::Widgets::TallikWarningDialog;
using TKD::Zaz::ZazMsgType;

namespace {

// Writes each callback down as its kind and, where it has one, its id, such as "pending:9". Events
// are kept in order of arrival, so comparing the whole vector also catches a callback that came
// twice or too early.
struct Heard : GroupInvitesListenerMixin {
    std::vector<std::string> events;
    void onGroupPendingInvitesLoaded(const QString& g) override { events.push_back("pending:" + g.toStdString()); }
    void onMyPendingInvitesLoaded() override { events.push_back("myInvites"); }
    void onMyPendingRequestsLoaded() override { events.push_back("myRequests"); }
    void onGroupCreated(const QString& g) override { events.push_back("created:" + g.toStdString()); }
    void onGroupRemoved(const QString& s) override { events.push_back("removed:" + s.toStdString()); }
    void onGroupLeft(const QString& g) override { events.push_back("left:" + g.toStdString()); }
};

class GroupInviteControllerTest : public GroupsFixture {
protected:
    void SetUp() override
    {
        GroupsFixture::SetUp();
        controller().addListener(&heard);
    }
    void TearDown() override
    {
        // The controller holds the address of heard, a member that ends with the test, so it is
        // taken off the list while the base fixture still has its controller.
        controller().delListener(&heard);
        GroupsFixture::TearDown();
    }
    // The type is written both to the message and to its hub data, so the two agree whichever one
    // is read.
    TKD::Zaz::ZazMessage hubMessage(ZazMsgType type, uint64_t groupId)
    {
        TKD::Zaz::ZazMessage m(ctx(), nullptr);
        m.type = type;
        TKD::Zaz::ZazHubMeta hub;
        hub.type = type;
        hub.groupId = groupId;
        m.meta = hub;
        return m;
    }
    // Keeps the list's order, so a comparison checks the order as well as the content.
    std::vector<std::string> ids(const GroupInviteController::Invites& list) const
    {
        std::vector<std::string> r;
        for (const auto& i : list) r.push_back(i.id.toStdString());
        return r;
    }
    // Loads group 9's list: invitation 1 (member 7 by 3), request 2 (member 8 by 8).
    void loadGroup9()
    {
        controller().loadPendingInvites("9");
        // Invite 2 names member 8 as its own sender, which makes it a request to join. Invite 1
        // names member 7 and sender 3, so it is an invitation.
        last().answer(200, invites({invite(1, 9, "7", "3"), invite(2, 9, "8", "8")}));
    }

    Heard heard;
};

} // namespace

TEST_F(GroupInviteControllerTest, AssistantMessagesReloadTheViewTheyConcernOnceWhileLoading)
{
    struct Case {
        ZazMsgType type;
        const char* request; // the path the first message asks for
    } cases[] = {
        {ZazMsgType::hubJoinRequest, "tallik/groups/9/invites?"},
        {ZazMsgType::connectRequest, "tallik/groups/9/invites?"},
        {ZazMsgType::hubInviteConfirm, "tallik/groups/9/invites?"},
        {ZazMsgType::hubInvite, "tallik/invites?"},
        {ZazMsgType::hubJoinRequestConfirm, "tallik/invites?"},
    };
    for (const Case& c : cases) {
        http().sent.clear();
        // Five messages arrive with no answer in between, and only the first may send a request.
        // The empty answer below ends the load, so the next case starts with nothing running.
        for (int i = 0; i < 5; ++i) controller()._onNewMessage(hubMessage(c.type, 9));
        ASSERT_EQ(http().sent.size(), 1u) << int(c.type);
        // rfind() with position 0 tests for a prefix, so whatever follows the "?" is left open.
        EXPECT_EQ(path(0).rfind(c.request, 0), 0u) << path(0);
        last().answer(200, invites({}));
    }
    http().sent.clear();
    controller()._onNewMessage(hubMessage(ZazMsgType::regular, 9));
    EXPECT_TRUE(http().sent.empty());
}

TEST_F(GroupInviteControllerTest, AGroupsListSplitsInvitationsFromRequestsAndAFailureEmptiesIt)
{
    loadGroup9();
    EXPECT_EQ(ids(controller().getGroupInvitations("9")), (std::vector<std::string>{"1"}));
    EXPECT_EQ(ids(controller().getGroupRequests("9")), (std::vector<std::string>{"2"}));
    EXPECT_EQ(controller().groupPendingInvites().size(), 2u);
    // A group that was never loaded gives an empty list and not an error.
    EXPECT_TRUE(controller().getGroupRequests("10").empty());

    controller().loadPendingInvites("9");
    // The HTTP status is 200 here; the non-zero retcode in the body is what makes the load a
    // failure. The two entries loaded before it must not survive, and the listener is told all the
    // same, hence "pending:9" twice.
    last().answer(200, R"({"retcode":7})");
    EXPECT_TRUE(controller().getGroupInvitations("9").empty());
    EXPECT_TRUE(controller().getGroupRequests("9").empty());
    EXPECT_EQ(controller().groupPendingInvites().size(), 0u);
    EXPECT_EQ(heard.events, (std::vector<std::string>{"pending:9", "pending:9"}));
}

TEST_F(GroupInviteControllerTest, MyRequestsKeepOnlyTheUsersOwnAndSearchIgnoresCase)
{
    controller().loadMyPendingRequests();
    last().answer(200, invites({invite(4, 20, "5", "5", "design crew"), invite(5, 21, "6", "6", "Other"),
                                invite(6, 22, "5", "5", "Sales")}));
    // An empty search text matches everything, so this shows the filter by user alone: requests 4
    // and 6 belong to user 5 and stay, request 5 belongs to user 6 and is dropped.
    EXPECT_EQ(ids(controller().findMyRequests("")), (std::vector<std::string>{"4", "6"}));
    EXPECT_EQ(ids(controller().findMyRequests("DESIGN")), (std::vector<std::string>{"4"}));
    // My requests are looked up by group id: "22" is the group and the entry found is invite 6. My
    // invitations, in the next test, are looked up by the invite's own id.
    ASSERT_TRUE(controller().myPendingRequests().find("22"));
    EXPECT_EQ(controller().myPendingRequests().find("22")->id, "6");
}

TEST_F(GroupInviteControllerTest, AnsweringRemovesTheInviteBeforeTheServiceAnswersThenReloads)
{
    controller().loadMyPendingInvites();
    last().answer(200, invites({invite(11, 30, "5", "3")}));
    ASSERT_TRUE(controller().myPendingInvites().find("11"));

    controller().acceptMyInvite("11");
    // Checked before the PUT is answered, so the entry has to go on the call itself.
    EXPECT_FALSE(controller().myPendingInvites().find("11"));
    EXPECT_EQ(path(1), "tallik/invites/11");
    EXPECT_EQ(last().request.method, "PUT");
    EXPECT_NE(last().request.body.indexOf("confirmed"), -1);
    const size_t before = http().sent.size();
    last().answer(200, kOk);
    ASSERT_EQ(http().sent.size(), before + 1);
    EXPECT_EQ(path(before).rfind("tallik/invites?", 0), 0u);

    // A managed request: gone from its group's lists at once, the group reloaded afterwards.
    loadGroup9();
    http().sent.clear();
    // Only the invite's id is passed, so the group to reload, 9, has to come from the entry that
    // is being removed.
    controller().declineMyInvite("2");
    EXPECT_TRUE(controller().getGroupRequests("9").empty());
    last().answer(200, kOk);
    ASSERT_EQ(http().sent.size(), 2u);
    EXPECT_EQ(path(1).rfind("tallik/groups/9/invites?", 0), 0u);
}

TEST_F(GroupInviteControllerTest, DeletingAnUnknownInviteDoesNothing)
{
    // The number of times the dialog was shown is compared, because isShown() would miss one that
    // opened and closed again.
    const int shows = TallikProgressDialog::shows(ctx());
    controller().deleteInvite("77");
    controller().setInviteStatus("77", 3);
    EXPECT_TRUE(http().sent.empty());
    EXPECT_EQ(TallikProgressDialog::shows(ctx()), shows);
}

TEST_F(GroupInviteControllerTest, AChangeWhileItsGroupReloadsStillHidesTheProgress)
{
    loadGroup9();
    controller().loadPendingInvites("9"); // a reload of its own, still running
    // Kept in a variable because the delete below becomes the last request, while this one still
    // has to be answered after it.
    const auto reload = http().sent.back();
    controller().deleteInvite("1");
    EXPECT_TRUE(TallikProgressDialog::isShown(ctx()));
    last().answer(200, kOk); // the delete; its reload is not sent while the other runs
    EXPECT_EQ(http().sent.back()->request.method, "DELETE");
    EXPECT_TRUE(TallikProgressDialog::isShown(ctx()));
    // The reload that was already running stands in for the one the delete could not send, so its
    // answer is what ends the progress.
    reload->answer(200, invites({invite(2, 9, "8", "8")}));
    EXPECT_FALSE(TallikProgressDialog::isShown(ctx()));
}

TEST_F(GroupInviteControllerTest, LeavingOrRemovingIsToldOnlyWhenTheServiceAgreed)
{
    struct Case {
        std::function<GroupInviteController::Done()> change;
        bool ok;
        std::vector<std::string> told;
        const char* failureTitle;
    } cases[] = {
        {[&] { return controller().leaveGroup("9"); }, true, {"left:9"}, nullptr},
        {[&] { return controller().leaveGroup("9"); }, false, {}, "Leave group failed"},
        {[&] { return controller().removeGroup("44"); }, true, {"removed:44"}, nullptr},
        {[&] { return controller().removeGroup("44"); }, false, {}, "Remove group failed"},
        {[&] { return controller().deleteMember("9", "7"); }, false, {}, "Member removal failed"},
        {[&] { return controller().inviteUsers("9", {"7"}); }, false, {}, "Invitation failed"},
    };
    for (const Case& c : cases) {
        heard.events.clear();
        // The last warning is not cleared between cases, so its absence can be checked only while
        // none has been shown yet. The first case checks it; the third comes after the "Leave
        // group failed" warning and skips the check.
        const size_t warned = TallikWarningDialog::last(ctx()) ? 1 : 0;
        auto done = c.change();
        http().sent.back()->answer(200, c.ok ? kOk : R"({"retcode":7,"error_description":"Not allowed"})");
        ASSERT_TRUE(done->done());
        // A refusal by the service still ends with a value, and that value is false.
        ASSERT_TRUE(done->value());
        EXPECT_EQ(*done->value(), c.ok);
        // The "pending:" events come from group reloads and say nothing about the change itself,
        // so they are left out: "pending:9" is dropped and "left:9" stays.
        std::vector<std::string> told;
        for (const auto& e : heard.events)
            if (e.rfind("pending:", 0) != 0) told.push_back(e);
        EXPECT_EQ(told, c.told);
        if (c.failureTitle) {
            ASSERT_TRUE(TallikWarningDialog::last(ctx()).has_value());
            EXPECT_EQ(TallikWarningDialog::last(ctx())->first, c.failureTitle);
        } else if (!warned) {
            EXPECT_FALSE(TallikWarningDialog::last(ctx()).has_value());
        }
        // A reload that followed the change is answered here, or its progress would still be up at
        // the check below and it would run on into the next case. The "?" in the pattern tells a
        // list load from other invite paths.
        if (!http().sent.empty() && http().sent.back()->request.url.contains("/invites?"))
            http().sent.back()->answer(200, invites({}));
        EXPECT_FALSE(TallikProgressDialog::isShown(ctx()));
    }
}

TEST_F(GroupInviteControllerTest, AJoinRequestReloadsTheUsersRequestsAndPassesItsFailureOn)
{
    auto asked = controller().request2join("9");
    EXPECT_EQ(path(0), "tallik/groups/9/invites");
    last().answer(200, R"({"retcode":7})");
    // The refusal is held back until the reload of the user's requests has been answered. Only
    // then does the caller get the error, and by that time the list is up to date.
    EXPECT_FALSE(asked->done());
    last().answer(200, invites({}));
    ASSERT_TRUE(asked->done());
    EXPECT_TRUE(asked->error());
    EXPECT_FALSE(TallikProgressDialog::isShown(ctx()));
    EXPECT_EQ(heard.events, (std::vector<std::string>{"myRequests"}));
}

TEST_F(GroupInviteControllerTest, CreatingAGroupTellsItsIdOrShowsTheFailure)
{
    controller().createGroup("Team", std::nullopt, "Ours", {});
    EXPECT_TRUE(TallikProgressDialog::isShown(ctx()));
    last().answer(200, R"({"retcode":0,"group":{"id":12,"name":"Team","type":"community"}})");
    EXPECT_FALSE(TallikProgressDialog::isShown(ctx()));
    // The reply carries the id as the number 12, and listeners get it as text.
    EXPECT_EQ(heard.events, (std::vector<std::string>{"created:12"}));

    controller().createGroup("Team", std::nullopt, "Ours", {});
    last().answer(200, R"({"retcode":3,"error_description":"Name taken"})");
    EXPECT_FALSE(TallikProgressDialog::isShown(ctx()));
    ASSERT_TRUE(TallikWarningDialog::last(ctx()).has_value());
    EXPECT_EQ(TallikWarningDialog::last(ctx())->first, "Couldn't create a group");
    // Still the one event from the first creation, so the failed one told nobody.
    EXPECT_EQ(heard.events.size(), 1u);
}

TEST_F(GroupInviteControllerTest, PersonaChangeEmptiesTheViewsBeforeTheLoadsReturn)
{
    loadGroup9();
    controller().loadMyPendingInvites();
    last().answer(200, invites({invite(11, 30, "5", "3")}));
    // The identity changes before the controller is told, so the loads it starts already carry the
    // new persona's id in their header.
    identity = {"6", 6};
    controller().personaChanged();
    // None of the new loads has been answered, so the lists can be empty only because the change
    // itself cleared them.
    EXPECT_EQ(controller().myPendingInvites().size(), 0u);
    EXPECT_EQ(controller().groupPendingInvites().size(), 0u);
    EXPECT_TRUE(controller().getGroupRequests("9").empty());
    EXPECT_EQ(last().header("X-Persona-Id"), "6");
}
