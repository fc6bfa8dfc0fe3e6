// The video settings going away hand the camera chosen there to the main window's active call: a
// call whose camera is on turns it off and on again; one whose camera is off is left alone.
#include "../Calls/CallsFixture.h"
#include "TKD/TkdCallSessionImpl.h"
#include "Tallik/Settings/VideoSettings.h"

namespace {

class VideoSettingsCall : public CallsTest::CallsFixture {};

} // namespace

TEST_F(VideoSettingsCall, GoingAwayTurnsTheActiveCallsCameraOffAndOnWhenItIsOn)
{
    const struct {
        uint32_t sessionFlags;
        std::vector<std::string> turns;
    } cases[] = {
        {TKD::TkdCallSessionImpl::kCameraOn, {"0", "1"}},
        {0, {}},
    };
    uint32_t id = 60;
    int msb = 0;
    TKD_FAKE_ON(tkd_msb_create, [&](void*, const tkd_msb_UxLink*, int32_t) -> void* { return &msb; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sessionFlags);
        TKDFake::CallBridge::FakeCall& fc = world->make(id, id, TKD::TkdCallSessionImpl::kActive);
        ++id;
        fc.state.status = 5;
        fc.state.sessionFlags = c.sessionFlags;
        auto call = TKD::TkdCallSessionImpl::fromPtr(*ctx, fc.handle());
        session->setActiveCall(call, false);
        const size_t before = fake().calls().size();
        { Tallik::Settings::VideoSettings video(*ctx); }
        std::vector<std::string> turns;
        const auto& all = fake().calls();
        size_t settingsGone = 0, firstTurn = 0;
        for (size_t i = before; i < all.size(); ++i) {
            if (all[i].name == "tkd_csb_turnWebCam") {
                turns.push_back(all[i].args.back());
                if (!firstTurn) firstTurn = i;
            }
            if (all[i].name == "tkd_msb_destroy" && !settingsGone) settingsGone = i;
        }
        EXPECT_EQ(turns, c.turns);
        // The section's own media settings are gone before the call takes up the camera.
        EXPECT_NE(settingsGone, 0u);
        if (firstTurn) EXPECT_LT(settingsGone, firstTurn);
    }
}
