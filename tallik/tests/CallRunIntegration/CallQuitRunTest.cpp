// Quitting in a video call: A calls B, B answers, both turn their (synthetic) cameras on (A on its
// call screen, B in the video layout its call then shows) and send video; A is told to quit
// (SIGTERM, the tray's Quit path) and exits with status 0 within 3 s, having hung up: B's call
// screen closes within 10 s, the service holds no call of either, and B quits within 3 s too.
// Grabs: <build>/grabs/e2e_call_quit_*.png.
#include "CallDial.h"

#include "TestSupport/ScopedEnv.h"

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>

namespace {

class QuitRun : public CallRun::Run {
public:
    // Whether both legs' last offers carry video that they send.
    bool bothSendVideo() const
    {
        const auto legs = inCall();
        if (legs.size() != 2) return false;
        for (const auto& leg : legs) {
            const std::string& sdp = leg.lastOffer;
            const size_t video = sdp.find("m=video");
            if (video == std::string::npos) return false;
            const size_t next = sdp.find("m=", video + 1);
            const std::string section = sdp.substr(video, next == std::string::npos ? std::string::npos : next - video);
            if (section.find("a=recvonly") != std::string::npos || section.find("a=inactive") != std::string::npos)
                return false;
        }
        return true;
    }
    // The legs' last offers, for failure messages.
    std::string offers() const
    {
        std::string out;
        for (const auto& leg : inCall()) out += "--- " + leg.userNumber + "\n" + leg.lastOffer;
        return out;
    }
    const TestSupport::ScopedEnv camera{"TK_TEST_CAMERA", "1"};
};

TEST(CallQuitRun, AProgramToldToQuitInAVideoCallExitsWithStatusZeroInThreeSeconds)
{
    QuitRun run;
    ASSERT_NO_FATAL_FAILURE(run.signInBoth());
    auto& a = run.a;
    auto& b = run.b;

    ASSERT_NO_FATAL_FAILURE(CallRun::aDialsB(run));
    ASSERT_NO_FATAL_FAILURE(CallRun::bAnswers(run, QuitRun::waitWindowShowing(b, "incomingCallAccept")));

    // A turns its camera on (the call screen's Video button); B, whose call now shows the video
    // layout, turns its own on there.
    const int screenA = QuitRun::waitWindowShowing(a, "callSlot5");
    ASSERT_NE(screenA, 0) << QuitRun::probes(a);
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("callSlot5", screenA));
    const int screenB = QuitRun::waitWindowShowing(b, "confVideo");
    ASSERT_NE(screenB, 0) << QuitRun::probes(b);
    ASSERT_TRUE(b.waitForText("confVideoLabel", "Start Video", screenB)) << QuitRun::probes(b);
    ASSERT_NO_FATAL_FAILURE(b.clickWhenShown("confVideoButton", screenB));
    const bool video = a.waitUntil([&] { return run.bothSendVideo(); }, CallRun::kCallWait);
    run.grabBoth("quit_01_video");
    ASSERT_TRUE(video) << run.offers();

    std::chrono::milliseconds took{0};
    EXPECT_TRUE(CallRun::quitsInTime(a, took)) << "A took " << took.count() << " ms\n" << a.log();
    std::cerr << "A quit in " << took.count() << " ms\n";
    EXPECT_TRUE(b.waitUntil([&] { return !b.find("confVideo", screenB) && !b.find("callHangup", screenB); },
                            std::chrono::seconds(10)))
        << QuitRun::probes(b) << b.log();
    b.grab("e2e_call_quit_02_ended_b");
    EXPECT_TRUE(b.waitUntil([&] { return run.callsOf(run.bobUser).empty() && run.callsOf(run.demoUser).empty(); },
                            std::chrono::seconds(10)));
    EXPECT_TRUE(CallRun::quitsInTime(b, took)) << "B took " << took.count() << " ms\n" << b.log();
    std::cerr << "B quit in " << took.count() << " ms\n";
}

} // namespace
