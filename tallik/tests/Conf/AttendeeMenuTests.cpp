// The attendee list's participant menu: the own row by call id, Remove and Mute of others for
// whoever runs the call (a host, or who merged two calls: no host flag), and a mute the participant
// set on themselves that nobody else lifts.
#include "TKD/TkdCallSessionImpl.h"
#include "TKDFake/CallBridgeFake.h"
#include "Tallik/Conf/Attendee.h"
#include "UiSupport/UiFixture.h"

using Tallik::Conf::Attendee;
using Tallik::Widgets::CMItem;
using Tallik::Widgets::MIState;

namespace {

// Builds menus for rows of a fake conference and reads back which bridge calls their actions make.
class AttendeeMenu : public UiSupport::UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        world = std::make_unique<TKDFake::CallBridge::CallWorld>();
    }
    void TearDown() override
    {
        // The fake calls go before the base fixture is torn down, in the reverse order of SetUp.
        world.reset();
        UiFixture::TearDown();
    }
    // A conference whose own call id is 500; the user hosts it or not.
    std::shared_ptr<TKD::TkdCallSessionImpl> conference(bool host)
    {
        TKDFake::CallBridge::FakeCall& c = world->make(7, 70, 0x20);
        c.state.voipSessionId = 500;
        c.state.sessionFlags = host ? 0x10000 : 0;
        return TKD::TkdCallSessionImpl::fromPtr(ctx(), c.handle());
    }
    // The participant id is kept one above the call id, so a recorded argument shows which of the
    // two was used: 601 is the call id, 602 the participant id.
    static TKD::TkdParticipantInfo participant(uint32_t callId, uint32_t flags)
    {
        TKD::TkdParticipantInfo p;
        p.participantId = callId + 1;
        p.callId = callId;
        p.stateFlags = flags;
        p.numberValue = "+15550100";
        return p;
    }
    // The arguments of the latest call of that name, without the first one. An empty list means
    // that the function was not called.
    std::vector<std::string> args(const char* name)
    {
        const TKDFake::Call* c = TKDFake::Core::instance().last(name);
        return c ? std::vector<std::string>(c->args.begin() + 1, c->args.end()) : std::vector<std::string>{};
    }

    std::unique_ptr<TKDFake::CallBridge::CallWorld> world;
};

} // namespace

TEST_F(AttendeeMenu, RemoveAndMuteOfOthersAlsoWithoutTheHostFlagAndTheOwnRowByCallId)
{
    // Bit 0x2 makes the entry read "Unmute". With 0x1 set as well the participant muted
    // themselves, and the entry is disabled for others. The own row, known by call id 500, stays
    // enabled even with 0x3, since users may lift their own mute.
    struct Case {
        bool host;
        uint32_t callId;
        uint32_t flags;
        MIState remove;
        const char* muteText;
        MIState mute;
    } cases[] = {
        {true, 601, 0x0, MIState::enabled, "Mute", MIState::enabled},
        {true, 601, 0x2, MIState::enabled, "Unmute", MIState::enabled},
        {true, 601, 0x3, MIState::enabled, "Unmute", MIState::disabled}, // muted by themselves
        {false, 601, 0x0, MIState::enabled, "Mute", MIState::enabled}, // a merged call: no host flag
        {false, 601, 0x2, MIState::enabled, "Unmute", MIState::enabled},
        {false, 601, 0x3, MIState::enabled, "Unmute", MIState::disabled},
        {false, 500, 0x3, MIState::enabled, "Unmute", MIState::enabled}, // the own row
        {true, 500, 0x0, MIState::enabled, "Mute", MIState::enabled},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(i++);
        auto session = conference(c.host);
        const auto items = Attendee::menuItems(ctx(), session, participant(c.callId, c.flags));
        // The menu has the same three entries in the same order in each case; a case changes only
        // the text and state of the mute entry.
        ASSERT_EQ(items.size(), 3u);
        EXPECT_EQ(items[0].text, "Remove");
        EXPECT_EQ(items[0].state, c.remove);
        EXPECT_EQ(items[1].text, c.muteText);
        EXPECT_EQ(items[1].state, c.mute);
        EXPECT_EQ(items[2].text, "Message");
    }
}

TEST_F(AttendeeMenu, TheOwnRowHangsUpAndMutesItselfOthersAreDroppedAndMutedByCallId)
{
    auto session = conference(true);
    auto other = Attendee::menuItems(ctx(), session, participant(601, 0x2));
    other[1].action();
    // The participant is muted (0x2), so the action sends 0 to lift the mute, addressed by call
    // id.
    EXPECT_EQ(args("tkd_csb_participantMute"), (std::vector<std::string>{"601", "0"}));
    other[0].action();
    // Dropping goes by participant id, hence 602 and not 601.
    EXPECT_EQ(args("tkd_csb_dropParticipant"), (std::vector<std::string>{"602"}));

    auto own = Attendee::menuItems(ctx(), session, participant(500, 0));
    own[1].action();
    // The own row starts unmuted, so the action sends 1, and it goes to the call for the user's
    // own microphone state.
    EXPECT_EQ(args("tkd_csb_selfMute"), (std::vector<std::string>{"1"}));
    EXPECT_EQ(TKDFake::Core::instance().count("tkd_csb_participantMute"), 1u) << "never as on another participant";
    own[0].action();
    EXPECT_EQ(TKDFake::Core::instance().count("tkd_csb_hungup"), 1u);
    // The count is still the one from the other participant: removing the own row hangs up and
    // drops nobody.
    EXPECT_EQ(TKDFake::Core::instance().count("tkd_csb_dropParticipant"), 1u);
}
