#pragma once
// CallRun: two real programs (ChatRun's pair: A the demo account, B "Bob", each on a display and
// in a home of its own) that call each other through the devservice the test holds: its chat
// server routes a call between the two signed-in users, its session border controller (TLS, as the
// program's line names it) puts both media legs into one room, and its conference bridge carries
// the voices. Each program has a PulseAudio server of its own with two null sinks: "mic", into
// which the test plays the side's tone (its monitor is the default source: the program's
// microphone), and "spk", the default sink (the program's speaker), whose monitor the test records.
// Steps on the call screens come from the UI probe; which window shows a control is looked up.
#include "ChatIntegration/ChatRun.h"
#include "ChatIntegration/ChatSteps.h"

#include "DevService/Chat/PhoneCalls.h"
#include "DevService/Chat/Profiles.h"
#include "DevService/Chat/SbcLegs.h"
#include "DevService/Media/ConferenceBridge.h"
#include "DevService/Media/RtpGateway.h"
#include "DevService/Sbc/Server.h"
#include "TestSupport/PulseServer.h"

#include "../../../voip/tests/VoESupport/PulseRig.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace CallRun {

using ChatRun::AppSide;
using ChatRun::Control;

inline constexpr auto kCallWait = std::chrono::seconds(60);

// Milliseconds from t to now, for the runs' reports.
inline long msSince(std::chrono::steady_clock::time_point t)
{
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t).count());
}

// The sound of one program: its PulseAudio server, the tone in its microphone, its speaker's ear.
class Sound {
public:
    Sound(const std::string& prefix, double toneHz) : pulse(prefix, true), tone(toneHz)
    {
        if (!pulse.ready()) return;
        for (const char* sink : {"mic", "spk"})
            if (pulse.pactl(std::string("load-module module-null-sink sink_name=") + sink).empty()) return;
        pulse.pactl("set-default-sink spk");
        pulse.pactl("set-default-source mic.monitor");
        mic = std::make_unique<VoETest::PulseRig>(pulse.address(), true, "mic", toneHz);
        ear = std::make_unique<VoETest::PulseRig>(pulse.address(), false, "spk.monitor", 0);
    }
    bool ready() const { return (mic || serverTone) && ear; }
    // The tone from the server's own generator in place of the rig's player: the microphone's
    // period then follows the program's capture request, as a hardware source's does (the rig's
    // player asks for 10 ms blocks and drives the sink, and so its monitor, at that period).
    bool toneFromServer()
    {
        if (!mic) return serverTone;
        mic.reset();
        if (pulse.pactl("load-module module-sine sink=mic frequency=" + std::to_string(int(tone))).empty())
            return false;
        // The generator plays at half scale; brought to the rig's amplitude.
        const std::string input = pulse.pactl("list short sink-inputs");
        if (input.find("module-sine") == std::string::npos) return false;
        sineInput = input.substr(0, input.find('\t'));
        pulse.pactl("set-sink-input-volume " + sineInput + " " + std::to_string(VoETest::kToneAmplitude / 16384));
        serverTone = true;
        return true;
    }
    // The server's generator silenced or heard again (a benchmark plays other sound in its place).
    void muteTone(bool muted) const
    {
        if (!sineInput.empty()) pulse.pactl("set-sink-input-mute " + sineInput + (muted ? " 1" : " 0"));
    }
    // The microphone's sink starts anew: with the server's generator it has rendered its tone ahead
    // at the latency it last ran at (2 s when nobody recorded it closely), and a capture opened
    // after this waits for that unless the program asks for its own latency at once.
    void restartMic() const
    {
        pulse.pactl("suspend-sink mic 1");
        pulse.pactl("suspend-sink mic 0");
    }
    // The share of hz in the last 100 ms the program played; -1 before 100 ms were recorded.
    double share(double hz) const { return ear ? ear->probe->share(hz) : -1; }
    bool hears(double hz) const { return share(hz) > 0.3; }
    bool silentAt(double hz) const
    {
        const double s = share(hz);
        return s >= 0 && s < 0.05;
    }
    std::string env() const { return "PULSE_SERVER=" + pulse.address(); }

    TestSupport::PulseServer pulse;
    double tone;
    std::unique_ptr<VoETest::PulseRig> mic, ear;
    bool serverTone = false;
    std::string sineInput; // the generator's sink input on the server
};

// ChatRun's two signed-in programs with the call stand-ins and a sound each (A 1 kHz, B 1.5 kHz).
class Run : public ChatRun::Run {
public:
    // withGateway: the SBC announces an RTP gateway (over TCP) to the bridge, as devservice does.
    explicit Run(bool withGateway = false)
        : soundA("tk-call-pulse-a", 1000.0),
          soundB("tk-call-pulse-b", 1500.0),
          gateway(withGateway ? std::make_unique<DevService::Media::RtpGateway>(bridge) : nullptr),
          sbc(*server, sbcSettings(*this, bridge))
    {
        chat->phoneCalls().setLine(sbc.tlsUrl());
    }
    ~Run()
    {
        a.stop();
        b.stop();
    }

    // Both programs started with their sounds and signed in.
    void signInBoth() { signIn({{&a, &soundA, demoId, &demoUser}, {&b, &soundB, bobId, &bobUser}}); }

    // A program of the run: its side, its sound, its account and (once signed in) its chat user.
    struct Party {
        AppSide* side;
        Sound* sound;
        int64_t account;
        uint64_t* user;
        std::vector<std::string> env = {}; // more of the program's environment
    };
    // The parties' programs started with their sounds and signed in by QR code, each persona with
    // the mobile number its account signed up with (the service lists it on the main persona).
    void signIn(const std::vector<Party>& parties)
    {
        for (const Party& p : parties) ASSERT_TRUE(p.sound->ready()) << "no PulseAudio server for the programs";
        for (const Party& p : parties) {
            std::vector<std::string> env{p.sound->env()};
            env.insert(env.end(), p.env.begin(), p.env.end());
            p.side->start(env);
            ASSERT_FALSE(p.side->display.empty()) << "Xvfb gave no display";
        }
        const char* grabs[] = {"e2e_call_00_qr_a", "e2e_call_00_qr_b", "e2e_call_00_qr_c"};
        for (size_t i = 0; i < parties.size(); ++i)
            ASSERT_NO_FATAL_FAILURE(parties[i].side->signInByQr(parties[i].account, grabs[i % 3]));
        for (const Party& p : parties) {
            std::optional<DevService::Chat::User> u;
            ASSERT_TRUE(p.side->waitUntil([&] {
                return (u = chat->user("account:" + std::to_string(p.account))).has_value();
            })) << p.side->log();
            *p.user = u->id;
            ASSERT_TRUE(chat->waitSessions(*p.user, 1, std::chrono::milliseconds(30000)));
        }
        for (const Party& p : parties)
            ASSERT_TRUE(p.side->waitFor("flag_us")) << "the persona shows its number\n" << ChatRun::probeOf(*p.side);
    }

    // The first window (1..8) of side whose probe shows a control of that name.
    static int windowShowing(const AppSide& side, const std::string& name)
    {
        for (int w = 1; w <= 8; ++w)
            if (side.find(name, w)) return w;
        return 0;
    }
    // Waits until some window of side shows the control; its window, or 0.
    static int waitWindowShowing(const AppSide& side, const std::string& name,
                                 std::chrono::seconds limit = kCallWait)
    {
        int window = 0;
        side.waitUntil([&] { return (window = windowShowing(side, name)) != 0; }, limit);
        return window;
    }
    // Every window's probe of side, for failure messages.
    static std::string probes(const AppSide& side)
    {
        std::string out;
        for (int w = 1; w <= 8; ++w) {
            const std::string text = DesktopTest::readFile(side.probeFile(w));
            if (!text.empty()) out += "--- window " + std::to_string(w) + "\n" + text;
        }
        return out;
    }

    // The SBC's sessions in a call now.
    std::vector<DevService::Sbc::SessionView> inCall() const
    {
        std::vector<DevService::Sbc::SessionView> out;
        for (const auto& s : sbc.sessions())
            if (s.inCall) out.push_back(s);
        return out;
    }
    // The SBC's view of every session, for failure messages: its link and call, the frames it sent
    // that wait for the client's acknowledgement, its invites and the client's responses to
    // re-offers, the screen-share lines of the last offer and answer, and its room's data-network
    // conference.
    std::string sbcState() const
    {
        const auto screenLines = [](const std::string& sdp) {
            std::string out;
            bool in = false;
            std::istringstream lines(sdp);
            for (std::string line; std::getline(lines, line);) {
                if (!line.empty() && line.back() == '\r') line.pop_back();
                if (line.rfind("m=", 0) == 0) in = line.rfind("m=qorvane", 0) == 0;
                if (in && line.rfind("a=crypto", 0) != 0) out += " [" + line + "]";
            }
            return out.empty() ? std::string(" none") : out;
        };
        std::string out;
        for (const auto& v : sbc.sessions()) {
            out += "sbc session " + std::to_string(v.sid) + " (member " + std::to_string(v.conferenceId) + ", room " +
                   v.room + ", data network " + std::to_string(sbc.dataNetConference(v.room)) + "): " +
                   (v.connected ? "linked" : "no link") + (v.inCall ? ", in call" : ", not in call") + ", " +
                   std::to_string(v.invites) + " invites, " + std::to_string(v.unacked) + " frames unacknowledged, " +
                   std::to_string(v.responses.size()) + " re-offer responses; offer's screen" +
                   screenLines(v.lastOffer) + "; answer's screen" + screenLines(v.lastAnswer) + "\n";
        }
        return out;
    }

    // Both legs in one room.
    bool bothLegsInOneRoom() const { return legsInOneRoom(2) == 2; }
    // count when exactly count legs are in a call, all in one room; else 0.
    size_t legsInOneRoom(size_t count) const
    {
        const auto legs = inCall();
        if (legs.size() != count) return 0;
        for (const auto& l : legs)
            if (l.room != legs[0].room) return 0;
        return legs.size();
    }
    // The live calls of a chat user as the service keeps them.
    std::vector<uint64_t> callsOf(uint64_t user) { return chat->phoneCalls().calls(user); }

    // Each side hears the other's tone and not its own.
    bool eachHearsTheOther() const
    {
        return soundB.hears(soundA.tone) && soundB.silentAt(soundB.tone) && soundA.hears(soundB.tone) &&
               soundA.silentAt(soundA.tone);
    }
    // What each side hears of the other, for failure messages.
    std::string hearing() const
    {
        return "B hears A " + std::to_string(soundB.share(soundA.tone)) + "; A hears B " +
               std::to_string(soundA.share(soundB.tone)) + "\n" + sbcState();
    }
    // Milliseconds from from until each side first hears the other (B hears A, A hears B), checked
    // every 10 ms; -1 for a side that hears nothing within the call's wait.
    std::pair<long, long> firstHeard(std::chrono::steady_clock::time_point from) const
    {
        long bHearsA = -1, aHearsB = -1;
        a.waitUntil(
            [&] {
                if (bHearsA < 0 && soundB.hears(soundA.tone)) bHearsA = msSince(from);
                if (aHearsB < 0 && soundA.hears(soundB.tone)) aHearsB = msSince(from);
                return bHearsA >= 0 && aHearsB >= 0;
            },
            kCallWait, std::chrono::milliseconds(10));
        return {bHearsA, aHearsB};
    }
    // Waits (bounded) for a condition on the sounds, checking every 200 ms.
    bool waitSound(const std::function<bool()>& done, std::chrono::seconds limit = kCallWait) const
    {
        return a.waitUntil(done, limit, std::chrono::milliseconds(200));
    }

    void grabBoth(const std::string& step) const
    {
        a.grab("e2e_call_" + step + "_a");
        b.grab("e2e_call_" + step + "_b");
    }

    Sound soundA, soundB;
    DevService::Media::ConferenceBridge bridge;
    std::unique_ptr<DevService::Media::RtpGateway> gateway;
    DevService::Sbc::Server sbc;

private:
    static DevService::Sbc::Settings sbcSettings(Run& run, DevService::Media::ConferenceBridge& bridge)
    {
        DevService::Sbc::Settings s;
        s.bridge = &bridge;
        if (run.gateway) {
            // As devservice runs it: each session's welcome names a gateway URL with its
            // credential, and no path is served without one.
            s.gatewayUrl = run.gateway->url();
            s.gateway = run.gateway.get();
            run.gateway->requireSessions(true);
        }
        DevService::Chat::wireSbcLegs(s, run.chat->phoneCalls());
        return s;
    }
};

// A run of two programs with a third: C, with a sound of its own (2 kHz).
template <class TwoRun>
class WithThird : public TwoRun {
public:
    WithThird() : soundC("tk-call-pulse-c", 2000.0), c(*this, "tk-call-c") {}
    ~WithThird() { c.stop(); }

    // Each of the three hears the other two and not itself.
    bool everyoneHearsTheOthers() const
    {
        const Sound* sounds[] = {&this->soundA, &this->soundB, &soundC};
        for (const Sound* ear : sounds) {
            if (!ear->silentAt(ear->tone)) return false;
            for (const Sound* voice : sounds)
                if (voice != ear && !ear->hears(voice->tone)) return false;
        }
        return true;
    }
    // What each side plays of each tone, for failure messages.
    std::string whoHearsWhom() const
    {
        const std::pair<const char*, const Sound*> sounds[] = {
            {"A", &this->soundA}, {"B", &this->soundB}, {"C", &soundC}};
        std::string out;
        for (const auto& [ear, sound] : sounds) {
            out += std::string(ear) + " hears";
            for (const auto& [voice, of] : sounds)
                out += std::string(" ") + voice + " " + std::to_string(sound->share(of->tone));
            out += "; ";
        }
        return out;
    }
    // The three screens to <build>/grabs/e2e_<run>_<step>_<a|b|c>.png.
    void grabAll(const std::string& step, const std::string& run = "call") const
    {
        for (const auto& [side, letter] : {std::pair{&this->a, "a"}, std::pair{&this->b, "b"}, std::pair{&c, "c"}})
            side->grab("e2e_" + run + "_" + step + "_" + letter);
    }

    Sound soundC;
    AppSide c;
};

// Run with a third program, an account "Carol"; the three are in one roster group.
class ThreeRun : public WithThird<Run> {
public:
    ThreeRun() { carolId = webApi->createAccount(kCarolPhone, "Carol"); }

    // The three signed in (Run::signIn), each program with more environment of its own when given.
    void signInAll(const std::array<std::vector<std::string>, 3>& env = {})
    {
        signIn({{&a, &soundA, demoId, &demoUser, env[0]},
                {&b, &soundB, bobId, &bobUser, env[1]},
                {&c, &soundC, carolId, &carolUser, env[2]}});
        // The three in one roster group: each finds the others among its contacts.
        DevService::Chat::RosterGroup team;
        team.owner = demoUser;
        team.firstName = "Team";
        const uint64_t group = chat->roster().putGroup(team);
        for (uint64_t user : {demoUser, bobUser, carolUser}) chat->roster().addMember(group, user);
    }
    // The SBC's legs in a call in the room of the user's live call, or 0 without one.
    size_t legsInRoomOf(uint64_t user)
    {
        const std::vector<uint64_t> live = callsOf(user);
        if (live.empty()) return 0;
        const auto call = chat->phoneCalls().call(live.front());
        if (!call || call->room.empty()) return 0;
        size_t n = 0;
        for (const auto& leg : inCall()) n += leg.room == call->room + "_" + call->accessCode;
        return n;
    }

    static constexpr const char* kCarolPhone = "+12025550188";
    int64_t carolId = 0;
    uint64_t carolUser = 0;
};

} // namespace CallRun
