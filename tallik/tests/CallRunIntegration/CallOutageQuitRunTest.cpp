// Quitting after and during an outage. Both programs run with the loss library preloaded and its
// outage switches (UdpLossShim.cxx): a UDP blackout, and a cut of every TCP connection to the
// service's ports with new ones refused, as when devservice has died. After an outage: A calls B,
// B answers, both hear each other; a UDP blackout moves both legs' media to the TCP RTP gateway,
// and once it ends each hears the other again; then the service is gone for a moment (its links
// cut, the datagrams lost) and comes back, and the call carries both voices again; both are told
// to quit (SIGTERM, the tray's Quit path) and exit with status 0 within 3 s. During an outage: the
// service goes away mid-call and stays away; both programs are told to quit and exit with status 0
// within 3 s. Grabs: <build>/grabs/e2e_call_outage_*.png.
#include "LossRun.h"

#include "TestSupport/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

class OutageRun : public CallRun::LossRun {
public:
    // Both programs signed in with the outage switches (no loss otherwise).
    void signInWithSwitches()
    {
        const auto env = [this](int seed) {
            std::vector<std::string> e = lossyEnv(0, seed);
            e.insert(e.end(), {"TK_UDP_BLACKOUT=" + blackoutFile(), "TK_NET_CUT=" + cutFile(),
                               "TK_NET_CUT_PORTS=" + servicePorts()});
            return e;
        };
        signIn({{&a, &soundA, demoId, &demoUser, env(1)}, {&b, &soundB, bobId, &bobUser, env(2)}});
    }
    std::string blackoutFile() const { return switches.path + "/blackout"; }
    std::string cutFile() const { return switches.path + "/cut"; }
    // The TCP ports of the service: web API and chat, maps, the SBC's listeners and the gateway.
    std::string servicePorts() const
    {
        const auto portOf = [](const std::string& url) {
            const size_t colon = url.rfind(':');
            return colon == std::string::npos ? std::string() : url.substr(colon + 1, url.find('/', colon) - colon - 1);
        };
        return std::to_string(server->port()) + "," + portOf(maps->baseUrl()) + "," + std::to_string(sbc.port()) +
               "," + std::to_string(sbc.tlsPort()) + "," + std::to_string(gateway->port());
    }
    static void set(const std::string& file, bool on)
    {
        if (on)
            std::ofstream(file) << "on\n";
        else
            std::remove(file.c_str());
    }
    // The UDP blackout on or off.
    void blackout(bool on) const { set(blackoutFile(), on); }
    // The service gone (its connections cut, new ones refused, every datagram lost) or back.
    void serviceGone(bool gone) const
    {
        set(cutFile(), gone);
        set(blackoutFile(), gone);
    }

    // The gateway packets of each leg in a call now, by session.
    std::vector<std::pair<uint32_t, uint32_t>> gatewayCounts() const
    {
        std::vector<std::pair<uint32_t, uint32_t>> out;
        for (const auto& leg : inCall()) out.emplace_back(leg.sid, bridge.view(leg.sid).gatewayPackets);
        return out;
    }
    // Whether every leg of from has had at least n more packets through the gateway since.
    bool throughGateway(const std::vector<std::pair<uint32_t, uint32_t>>& from, uint32_t n) const
    {
        if (from.size() != 2) return false;
        for (const auto& [sid, count] : from)
            if (bridge.view(sid).gatewayPackets < count + n) return false;
        return true;
    }
    // Whether no SBC session has a link.
    bool noLinks() const
    {
        for (const auto& s : sbc.sessions())
            if (s.connected) return false;
        return true;
    }

    // What each side hears of the other, for failure messages.
    std::string hearing() const
    {
        return "B hears A " + std::to_string(soundB.share(soundA.tone)) + "; A hears B " +
               std::to_string(soundA.share(soundB.tone)) + "\n" + sbcState();
    }
    // Both signed in with the switches; A calls B, B answers, and each hears the other.
    void talking()
    {
        ASSERT_NO_FATAL_FAILURE(signInWithSwitches());
        ASSERT_NO_FATAL_FAILURE(call());
        ASSERT_TRUE(waitSound([&] { return eachHearsTheOther(); })) << hearing();
    }
    // The service gone: the SBC sees both links go.
    void goneUntilNoLinks()
    {
        serviceGone(true);
        EXPECT_TRUE(a.waitUntil([&] { return noLinks(); }, std::chrono::seconds(10), std::chrono::milliseconds(100)))
            << sbcState();
    }

    // Tells both programs to quit, A first; each exits with status 0 within the bound.
    void bothQuit(const std::string& when)
    {
        for (auto [side, name] : {std::pair{&a, "A"}, std::pair{&b, "B"}}) {
            std::chrono::milliseconds took{0};
            EXPECT_TRUE(CallRun::quitsInTime(*side, took)) << name << " took " << took.count() << " ms\n" << side->log();
            std::cerr << name << " quit " << when << " in " << took.count() << " ms\n";
        }
    }

    TestSupport::TempDir switches{"tk-call-outage"};
};

using CallRun::msSince;

TEST(CallOutageQuitRun, AfterAnOutageBothProgramsToldToQuitExitWithStatusZeroInThreeSeconds)
{
    OutageRun run;
    ASSERT_NO_FATAL_FAILURE(run.talking());
    run.grabBoth("outage_01_talking");

    // A UDP blackout: both legs' media goes through the TCP RTP gateway; after it each hears the
    // other again.
    const auto before = run.gatewayCounts();
    const auto dark = std::chrono::steady_clock::now();
    run.blackout(true);
    EXPECT_TRUE(run.a.waitUntil([&] { return run.throughGateway(before, 50); }, std::chrono::seconds(30),
                                std::chrono::milliseconds(100)))
        << run.sbcState();
    std::cerr << "media through the gateway " << msSince(dark) << " ms into the blackout\n";
    run.blackout(false);
    EXPECT_TRUE(run.waitSound([&] { return run.eachHearsTheOther(); })) << run.hearing();

    // The service gone for a moment: the SBC sees both links go; then it is back.
    run.goneUntilNoLinks();
    run.grabBoth("outage_02_service_gone");
    run.serviceGone(false);
    const auto back = std::chrono::steady_clock::now();
    EXPECT_TRUE(run.a.waitUntil([&] { return run.chat->waitSessions(run.demoUser, 1, std::chrono::milliseconds(0)) &&
                                             run.chat->waitSessions(run.bobUser, 1, std::chrono::milliseconds(0)); },
                                std::chrono::seconds(60)))
        << "both programs back at the chat server";
    std::cerr << "both back at the chat server " << msSince(back) << " ms after the service came back; SBC:\n"
              << run.sbcState();
    // The call carries both voices again.
    EXPECT_TRUE(run.waitSound([&] { return run.eachHearsTheOther(); })) << run.hearing();
    std::cerr << "each hears the other " << msSince(back) << " ms after the service came back\n";
    run.grabBoth("outage_03_back");

    run.bothQuit("after the outage");
}

TEST(CallOutageQuitRun, ProgramsWhoseServiceIsGoneMidCallExitWithStatusZeroInThreeSecondsWhenToldToQuit)
{
    OutageRun run;
    ASSERT_NO_FATAL_FAILURE(run.talking());

    ASSERT_NO_FATAL_FAILURE(run.goneUntilNoLinks());
    // Both programs notice: their chat sessions end too.
    EXPECT_TRUE(run.chat->waitSessions(run.demoUser, 0, std::chrono::seconds(10)));
    EXPECT_TRUE(run.chat->waitSessions(run.bobUser, 0, std::chrono::seconds(10)));
    run.grabBoth("outage_04_service_gone");

    run.bothQuit("with the service gone");
}

} // namespace
