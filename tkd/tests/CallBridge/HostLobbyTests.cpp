/*
 * Checks how the host lobby sorts arriving calls into meeting groups, merges them into a running
 * or pending master call, and holds them back in a window that needs approval. Calls enter through
 * world->fireNewCall and leave through fireFinished, with the list passing them to its lobby.
 * Results are read from the groups, from the logged tkd_csb_merge calls and from the events the
 * recorder writes into heard. The auto-accept id and the set of calls live on in the lobby between
 * steps, so the order of steps matters.
 */
#include "CallBridgeFixture.h"

#include <optional>

using TKD::TkdCallSessionImpl;
using TKD::TkdHostLobby;
using TKDFake::CallBridge::FakeCall;

class HostLobby : public CallBridgeFixture {
protected:
    // The list must be made first, because lobby() reaches through it.
    void SetUp() override
    {
        CallBridgeFixture::SetUp();
        makeList();
        lobby().addListener(recorder("lobby"));
    }
    TkdHostLobby& lobby() { return list->hostLobby(); }
    // A running call of meeting in the phone collection.
    FakeCall& running(uint32_t sessionId, uint64_t meeting)
    {
        // The session id is used for both ids, so groupCalls() can be compared with the numbers a
        // test passed in.
        FakeCall& c = world->make(sessionId, sessionId, 0x80);
        c.meetingId = meeting;
        world->fireNewCall(c);
        return c;
    }
    FakeCall& lobbyCall(uint32_t sessionId, uint64_t meeting)
    {
        FakeCall& c = world->make(sessionId, sessionId, 0x04);
        c.meetingId = meeting;
        world->fireNewCall(c);
        return c;
    }
    // Gives an empty result both for a missing group and for one without calls; tests that need
    // the difference ask findGroup().
    std::vector<std::string> groupCalls(uint64_t meeting)
    {
        std::vector<std::string> out;
        if (const TKD::TkdHostLobbyGroup* g = lobby().findGroup(meeting))
            for (const auto& c : g->calls) out.push_back(c->sessionId().toStdString());
        return out;
    }
};

TEST_F(HostLobby, TheMasterRule)
{
    // A call of the auto-accept meeting, or one with meeting 0, merges if a call of the
    // auto-accept meeting is running. Without one, a call of meeting 7 clears the auto-accept id
    // 7, while meeting 0 leaves it set and waits in group 0.
    const struct {
        const char* name;
        std::optional<uint64_t> autoAccept;
        std::optional<uint64_t> runningMeeting;
        uint64_t callMeeting;
        bool merged;
        std::optional<uint64_t> group;
        std::optional<uint64_t> autoAcceptAfter;
    } cases[] = {
        {"auto-accept hit", 7, 7, 7, true, std::nullopt, 7},
        {"personal room folds into the auto-accept call", 7, 7, 0, true, std::nullopt, 7},
        {"auto-accept miss resets", 7, std::nullopt, 7, false, 7, std::nullopt},
        {"personal room without its call", 7, std::nullopt, 0, false, 0, 7},
        {"no auto-accept", std::nullopt, 7, 7, false, 7, std::nullopt},
        {"other meeting", 7, 7, 9, false, 9, 7},
    };
    uint32_t next = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared first so that the row before has no say while the running call is set up. That
        // call has to be in place before the lobby call comes, as the choice to merge is checked
        // right after arrival.
        lobby().setAutoAcceptGroupId(std::nullopt);
        FakeCall* run = c.runningMeeting ? &running(next++, *c.runningMeeting) : nullptr;
        lobby().setAutoAcceptGroupId(c.autoAccept);
        // The log grows over all rows, so a merge is counted as a difference.
        const size_t merges = fake().count("tkd_csb_merge");
        FakeCall& call = lobbyCall(next++, c.callMeeting);
        auto session = TkdCallSessionImpl::fromPtr(*ctx, call.handle());
        EXPECT_EQ(session->currentCollection(), TKD::TkdCSCollectionType::hostLobby);
        EXPECT_EQ(fake().count("tkd_csb_merge"), merges + (c.merged ? 1 : 0));
        if (c.merged) {
            // In the first row the running call is 100 and the lobby call 101, so the merge names
            // the handle of 101, then "100" and "0".
            EXPECT_EQ(fake().last("tkd_csb_merge")->args,
                      (std::vector<std::string>{named(call.handle()), std::to_string(run->sessionId), "0"}));
        }
        EXPECT_EQ(lobby().isEmpty(), !c.group.has_value());
        if (c.group) {
            EXPECT_EQ(groupCalls(*c.group), (std::vector<std::string>{std::to_string(call.sessionId)}));
        }
        EXPECT_EQ(lobby().autoAcceptGroupId(), c.autoAcceptAfter);
        // Both calls end here so that the next row starts from an empty lobby.
        world->fireFinished(call);
        if (run) world->fireFinished(*run);
        EXPECT_TRUE(lobby().isEmpty());
        EXPECT_TRUE(lobby().awaitingApproval().empty());
    }
    EXPECT_TRUE(panics().empty());
}

TEST_F(HostLobby, TheFirstAcceptedCallBecomesThePendingMasterOfItsMeeting)
{
    FakeCall& a = lobbyCall(21, 9);
    FakeCall& b = lobbyCall(22, 9);
    EXPECT_EQ(groupCalls(9), (std::vector<std::string>{"21", "22"}));
    // No call of meeting 9 is running, so call 21 is merged into its own id and becomes the
    // master; 22 then merges into 21.
    lobby().acceptCall(TkdCallSessionImpl::fromPtr(*ctx, a.handle()), 9);
    EXPECT_EQ(fake().last("tkd_csb_merge")->args, (std::vector<std::string>{named(a.handle()), "21", "9"}));
    EXPECT_EQ(fake().last("tkd_csb_requestViewer")->args, (std::vector<std::string>{named(a.handle()), "1"}));
    lobby().acceptCallById(22, 9);
    EXPECT_EQ(fake().last("tkd_csb_merge")->args, (std::vector<std::string>{named(b.handle()), "21", "9"}));
    // Once the master left, the next accept picks a new one.
    world->fireFinished(a);
    lobby().acceptGroup(9, 0);
    EXPECT_EQ(fake().last("tkd_csb_merge")->args, (std::vector<std::string>{named(b.handle()), "22", "9"}));
}

TEST_F(HostLobby, LockedGroupsStayWhileEmptyAndGoWhenUnlocked)
{
    // Locking creates the group even without calls, yet isEmpty() stays true because it goes by
    // calls, not groups.
    lobby().setGroupLock(5, QString("Standup"), true);
    ASSERT_NE(lobby().findGroup(5), nullptr);
    EXPECT_EQ(lobby().findGroup(5)->title, QString("Standup"));
    EXPECT_TRUE(lobby().isEmpty());
    lobby().setGroupLock(5, std::nullopt, false);
    EXPECT_EQ(lobby().findGroup(5), nullptr);

    lobby().setGroupLock(6, std::nullopt, true);
    FakeCall& c = lobbyCall(31, 6);
    lobby().setGroupLock(6, std::nullopt, false);
    // Unlocking a group that still has a call keeps it; it goes when its last call finishes.
    EXPECT_EQ(groupCalls(6), (std::vector<std::string>{"31"}));
    world->fireFinished(c);
    EXPECT_EQ(lobby().findGroup(6), nullptr);
    lobby().setGroupLock(6, std::nullopt, false);
    EXPECT_EQ(panics(), (std::vector<std::string>{"Host lobby group 6 not found for unlock"}));
    EXPECT_FALSE(lobby().call(0)->isValid());
}

TEST_F(HostLobby, AnotherWindowsLobbyWaitsForTheMainWindowsApproval)
{
    // Replaces the list from SetUp with one made with false, which places no call by itself. The
    // new lobby has no listeners yet, so the recorder is added again.
    list = TKD::TkdCSListImpl::create(*ctx, ctx->channel.queue(), false);
    lobby().addListener(recorder("lobby"));
    heard.clear();
    FakeCall& a = lobbyCall(41, 9);
    FakeCall& b = lobbyCall(42, 9);
    EXPECT_TRUE(lobby().isEmpty());
    EXPECT_EQ(fake().count("tkd_csb_merge"), 0u);
    lobby().onCallApproved(41, 9, QString("Review"));
    EXPECT_EQ(groupCalls(9), (std::vector<std::string>{"41"}));
    EXPECT_EQ(lobby().findGroup(9)->title, QString("Review"));
    EXPECT_EQ(heard, (std::vector<std::string>{"lobby added 41"}));
    lobby().onCallApproved(99, 9, std::nullopt);
    EXPECT_EQ(fake().logTexts("warning").back(), "Call 99 not found in host lobby for approve");
    // A call that leaves before its approval is told to nobody.
    heard.clear();
    world->fireFinished(b);
    EXPECT_TRUE(heard.empty());
    world->fireFinished(a);
    EXPECT_EQ(heard, (std::vector<std::string>{"lobby removed 41"}));
}

TEST_F(HostLobby, AnApprovalThatComesBeforeItsCallPlacesTheCallWhenItArrives)
{
    list = TKD::TkdCSListImpl::create(*ctx, ctx->channel.queue(), false);
    lobby().addListener(recorder("lobby"));
    heard.clear();
    // The approval for 43 comes first and must be remembered, title included. It fits only that
    // id, so 44 arrives and waits.
    lobby().onCallApproved(43, 0, QString("Personal meeting"));
    EXPECT_TRUE(lobby().isEmpty());
    lobbyCall(44, 0);
    EXPECT_TRUE(lobby().isEmpty()) << "another call still waits for its own approval";
    lobbyCall(43, 0);
    EXPECT_EQ(groupCalls(0), (std::vector<std::string>{"43"}));
    EXPECT_EQ(lobby().findGroup(0)->title, QString("Personal meeting"));
    EXPECT_EQ(heard, (std::vector<std::string>{"lobby added 43"}));
    // The one left is 44; placing 43 must also have taken it off the waiting calls.
    EXPECT_EQ(lobby().awaitingApproval().size(), 1u);
}
