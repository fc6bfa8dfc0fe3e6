/*
 * Tests a session's audio state against scripted bridge answers for the refresh flag, the sample
 * words and the microphone level. A test sets fresh and words, then polls directly or lets the
 * manual clock run the polling.
 */
#include "CallBridgeFixture.h"

using TKD::TkdASState;
using TKD::TkdCallSessionImpl;
using TKDFake::CallBridge::FakeCall;

class ASState : public CallBridgeFixture {
protected:
    void SetUp() override
    {
        CallBridgeFixture::SetUp();
        // The three answers read the fixture's members when called, so assigning fresh or words
        // changes what the next poll sees.
        TKD_FAKE_ON(tkd_csb_asnRefresh, [this](void*) { return fresh; });
        TKD_FAKE_ON(tkd_csb_asnSize, [this](void*) { return uint32_t(words.size()); });
        TKD_FAKE_ON(tkd_csb_asnData, [this](void*) -> const uint64_t* { return words.data(); });
    }
    // The cast holds because the base fixture builds the context with a ManualScheduler.
    TKD::ManualScheduler& clock() { return static_cast<TKD::ManualScheduler&>(ctx->scheduler()); }
    int32_t fresh = 0;
    std::vector<uint64_t> words;
};

TEST_F(ASState, ASampleIsReadOnlyWhenTheBridgeHasANewOne)
{
    auto session = TkdCallSessionImpl::fromPtr(*ctx, world->make(5, 11).handle());
    TkdASState& state = session->audioState();
    int told = 0;
    auto listener = state.createListener([&] { ++told; });
    // The low 28 bits hold the call id and bits 32-35 the level. The first word is call 5 at level
    // 12; in the second, 0xF0000007 is cut to call 7 and 0xFF3 to level 3.
    words = {5 | (uint64_t(12) << 32), 0xF0000007 | (uint64_t(0xFF3) << 32)};
    fresh = 1;
    state.poll();
    EXPECT_EQ(told, 1);
    EXPECT_EQ(state.levelForCall(5), 12u);
    EXPECT_EQ(state.levelForCall(7), 3u); // bits 28-31 and above 35 are not read
    EXPECT_EQ(state.levelForCall(8), 0u);
    fresh = 0;
    // The words are emptied while fresh is 0: had the poll read them, the two records would be
    // gone.
    words = {};
    state.poll();
    EXPECT_EQ(told, 1);
    EXPECT_EQ(state.records().size(), 2u);
}

TEST_F(ASState, PollsEvery40MsOnlyWhileBoundAndListenedTo)
{
    auto dummy = TkdCallSessionImpl::dummy(*ctx);
    // The dummy has a listener but no bridge, so it must not poll.
    auto listener = dummy->audioState().createListener([] {});
    EXPECT_FALSE(dummy->audioState().isPolling());
    FakeCall& call = world->make(5, 11);
    auto session = TkdCallSessionImpl::fromPtr(*ctx, call.handle());
    TkdASState& state = session->audioState();
    EXPECT_FALSE(state.isPolling());
    auto l = state.createListener([] {});
    EXPECT_TRUE(state.isPolling());
    clock().advance(TkdASState::kPollMs * 3);
    EXPECT_EQ(fake().count("tkd_csb_asnRefresh"), 3u);
    state.removeListener(l);
    clock().advance(TkdASState::kPollMs * 3);
    EXPECT_EQ(fake().count("tkd_csb_asnRefresh"), 3u);
    // Listening again leaves destroy as the one thing that can stop the polling.
    l = state.createListener([] {});
    session->destroy();
    EXPECT_FALSE(state.isPolling());
}

TEST_F(ASState, MicLevelIsClampedToNineSteps)
{
    auto session = TkdCallSessionImpl::fromPtr(*ctx, world->make(5, 11).handle());
    // The native level is divided by nine and kept within 0 and 1: 3 gives a third, 12 gives 1.0
    // and -1 gives 0.0.
    const struct {
        int32_t native;
        double level;
    } cases[] = {{12, 1.0}, {-1, 0.0}, {9, 1.0}, {3, 3.0 / 9.0}};
    for (const auto& c : cases) {
        TKD_FAKE_ON(tkd_csb_micLevel, [&](void*) { return c.native; });
        EXPECT_DOUBLE_EQ(session->audioState().micLevel(), c.level);
    }
    EXPECT_DOUBLE_EQ(TkdCallSessionImpl::dummy(*ctx)->audioState().micLevel(), 0.0);
}
