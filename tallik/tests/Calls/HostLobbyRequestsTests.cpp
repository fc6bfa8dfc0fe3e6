/*
 * Drives the request hooks the main window sets on its context and checks, through the recorded
 * tkd_csb_merge calls and the lobby's state, that accepting one call, accepting a group and
 * choosing the auto-accept group reach the list's host lobby.
 */
#include "CallsFixture.h"
#include "TKD/TkdCSListImpl.h"
#include "Tallik/App/MainWindow.h"
#include "Tallik/Mw/MainWindowIPCHooks.h"

namespace CallsTest {

class HostLobbyRequests : public CallsFixture {};

TEST_F(HostLobbyRequests, TheMainWindowsLobbyTakesRequests20To22)
{
    auto list = TKD::TkdCSListImpl::create(*ctx, ctx->channel.queue(), true);
    Tallik::App::MainWindow::setRequestHooks(*ctx);
    Tallik::Mw::MainWindowIPCHooks& hooks = Tallik::Mw::MainWindowIPCHooks::of(*ctx);
    TKDFake::CallBridge::FakeCall& a = world->make(31, 31, 0x04);
    a.meetingId = 9;
    world->fireNewCall(a);
    TKDFake::CallBridge::FakeCall& b = world->make(32, 32, 0x04);
    b.meetingId = 9;
    world->fireNewCall(b);
    ASSERT_NE(list->hostLobby().findGroup(9), nullptr);

    hooks.acceptCallById(32, 9);
    EXPECT_EQ(fake().last("tkd_csb_merge")->args, (std::vector<std::string>{fake().describe(b.handle()), "32", "9"}));
    hooks.acceptGroup(9, 32);
    EXPECT_EQ(fake().last("tkd_csb_merge")->args, (std::vector<std::string>{fake().describe(b.handle()), "32", "9"}));
    // One merge for call 32 alone, then one for each of the group's two callers: 1 + 2 = 3. Both
    // argument checks see just the latest merge, which is call 32's each time, so it is this count
    // that shows call 31 was taken too.
    EXPECT_EQ(count("tkd_csb_merge"), 3u);
    hooks.setAutoAcceptGroupId(9);
    EXPECT_EQ(list->hostLobby().autoAcceptGroupId(), std::optional<uint64_t>(9));
    hooks.setAutoAcceptGroupId(std::nullopt);
    EXPECT_FALSE(list->hostLobby().autoAcceptGroupId().has_value());
}

} // namespace CallsTest
