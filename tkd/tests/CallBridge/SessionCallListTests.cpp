// The user session over the real call list, handed to it through the session's factory hook.
#include "Session/FakeAccount.h"
#include "TKD/TkdCSListImpl.h"
#include "TKD/TkdUserSession.h"
#include "TKD/Zaz/ZazMeetingsHooks.h"
#include "TKDFake/CallBridgeFake.h"

using TKD::TkdUserSession;
using TKDFake::CallBridge::FakeCall;

class SessionCallList : public SessionFixture {
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        world = std::make_unique<TKDFake::CallBridge::CallWorld>();
        account.add(100, {"+15550001"});
        account.script();
        TkdUserSession::setCSListFactory(*ctx, TKD::TkdCSListImpl::factory());
        TkdUserSession::start(*ctx, "77", "tok", "talk");
        session = TkdUserSession::current(*ctx);
    }
    void TearDown() override
    {
        SessionFixture::TearDown();
        world.reset();
    }
    static std::string named(const void* p) { return fake().describe(p); }

    std::unique_ptr<TKDFake::CallBridge::CallWorld> world;
    FakeAccount account{fake()};
    TkdUserSession* session = nullptr;
};

TEST_F(SessionCallList, TheSessionsListIsTheMainWindowsList)
{
    ASSERT_NE(session->csList(), nullptr);
    EXPECT_EQ(session->csList()->handle(), world->list.handle());
    EXPECT_TRUE(std::static_pointer_cast<TKD::TkdCSListImpl>(session->csList())->isMaster());
    EXPECT_EQ(fake().last("tkd_zaz_cli_setCSList")->args[1], named(world->list.handle()));
}

TEST_F(SessionCallList, AnActiveCallOfTheListBecomesTheActiveCallAndIsBoundToTheSession)
{
    FakeCall& call = world->make(5, 11, 0x80);
    world->fireNewCall(call);
    ASSERT_NE(session->activeCall(), nullptr);
    EXPECT_EQ(session->activeCall()->handle(), call.handle());
    EXPECT_EQ(fake().last("tkd_csb_setUserSession")->args,
              (std::vector<std::string>{named(call.handle()), named(session->impl())}));
    EXPECT_EQ(fake().last("tkd_csb_turnActiveFlag")->args[1], "1");

    // A second active call is held; when the first one finishes the second becomes active.
    FakeCall& second = world->make(6, 12, 0x80);
    world->fireNewCall(second);
    EXPECT_EQ(session->activeCall()->handle(), call.handle());
    ASSERT_NE(session->holdCall(), nullptr);
    EXPECT_EQ(session->holdCall()->handle(), second.handle());
    world->fireFinished(call);
    ASSERT_NE(session->activeCall(), nullptr);
    EXPECT_EQ(session->activeCall()->handle(), second.handle());
    EXPECT_EQ(session->holdCall(), nullptr);
}

// The meetings' view of the session's calls: a meeting's bridge is found in the list (and its call
// marked as the host's), a start of a meeting already called on another device takes that call,
// and a hosted meeting locks its group in the list's host lobby.
TEST_F(SessionCallList, TheMeetingsFindJoinAndLockThroughTheSessionsCallList)
{
    TKD::Zaz::ZazMeetingsHooks& hooks = ctx->single<TKD::Zaz::ZazMeetingsHooks>();
    ASSERT_TRUE(hooks.callOnBridge && hooks.joinCallOnBridge && hooks.setGroupLock);

    FakeCall& other = world->make(7, 21, 0x10);
    other.bridgeId = 0xB1;
    other.state.sessionFlags = TKD::TkdCallSessionImpl::kViewerAttached;
    world->fireNewCall(other);
    EXPECT_FALSE(hooks.callOnBridge(0xB2, true));
    EXPECT_TRUE(hooks.callOnBridge(0xB1, false));
    EXPECT_EQ(fake().count("tkd_csb_markAsHostCall"), 0u);
    EXPECT_TRUE(hooks.callOnBridge(0xB1, true));
    EXPECT_EQ(fake().last("tkd_csb_markAsHostCall")->args[0], named(other.handle()));

    EXPECT_FALSE(hooks.joinCallOnBridge(0xB2));
    EXPECT_EQ(fake().count("tkd_csb_accept"), 0u);
    EXPECT_TRUE(hooks.joinCallOnBridge(0xB1));
    EXPECT_EQ(fake().last("tkd_csb_accept")->args[0], named(other.handle()));
    ASSERT_NE(session->activeCall(), nullptr);
    EXPECT_EQ(session->activeCall()->handle(), other.handle());
    // The viewer of a meeting's call goes by its state flag 0x04 (host-lobby call), not by the
    // viewer flag of its session.
    EXPECT_EQ(fake().count("tkd_csb_requestViewer"), 0u);

    auto& lobby = std::static_pointer_cast<TKD::TkdCSListImpl>(session->csList())->hostLobby();
    hooks.setGroupLock(42, "Standup", true);
    ASSERT_EQ(lobby.groups().size(), 1u);
    EXPECT_EQ(lobby.groups()[0].meetingId, 42u);
    EXPECT_TRUE(lobby.groups()[0].locked);
    hooks.setGroupLock(42, "Standup", false);
    EXPECT_TRUE(lobby.groups().empty());

    // A host-lobby call on a meeting's bridge is joined with its viewer.
    FakeCall& lobbyCall = world->make(8, 22, 0x10 | 0x04);
    lobbyCall.bridgeId = 0xB3;
    world->fireNewCall(lobbyCall);
    EXPECT_TRUE(hooks.joinCallOnBridge(0xB3));
    EXPECT_EQ(session->activeCall()->handle(), lobbyCall.handle());
    ASSERT_EQ(fake().count("tkd_csb_requestViewer"), 1u);
    EXPECT_EQ(fake().last("tkd_csb_requestViewer")->args, (std::vector<std::string>{named(lobbyCall.handle()), "1"}));
}

TEST_F(SessionCallList, ALockTellsTheConferenceWindowTheTitleItWasGiven)
{
    TKD::TkdHostLobby& lobby = std::static_pointer_cast<TKD::TkdCSListImpl>(session->csList())->hostLobby();
    std::vector<std::pair<int64_t, QString>> sent;
    lobby.sendCallApproved = [&](int64_t code, uint64_t, const QString& title) { sent.emplace_back(code, title); };
    lobby.setGroupLock(5, QString("Standup"), true);
    // The meeting was renamed while its group stayed locked.
    lobby.setGroupLock(5, QString("Daily"), true);
    lobby.setGroupLock(5, QString("Daily"), false);
    EXPECT_EQ(sent, (std::vector<std::pair<int64_t, QString>>{{-1, "Standup"}, {-1, "Daily"}, {0, "Daily"}}));
}

TEST_F(SessionCallList, AnUnlockOfAGroupThisLobbyLacksStillTellsTheConferenceWindow)
{
    TKD::TkdHostLobby& lobby = std::static_pointer_cast<TKD::TkdCSListImpl>(session->csList())->hostLobby();
    std::vector<std::pair<int64_t, QString>> sent;
    lobby.sendCallApproved = [&](int64_t code, uint64_t, const QString& title) { sent.emplace_back(code, title); };
    lobby.setGroupLock(8, QString("Retro"), false);
    EXPECT_EQ(fake().logTexts("panic"), (std::vector<std::string>{"Host lobby group 8 not found for unlock"}));
    EXPECT_EQ(sent, (std::vector<std::pair<int64_t, QString>>{{0, "Retro"}}));
}
