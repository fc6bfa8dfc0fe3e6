#pragma once
// ConfRun: three real programs in one meeting. CallRun's two (A the demo account, B "Bob") and a
// third, C "Carol", each on a display, in a home and with a PulseAudio server of its own (A 1 kHz,
// B 1.5 kHz, C 2 kHz) and the synthetic camera in a tint of its own (A red, B green, C blue); the
// three are in one roster group. A hosts a meeting from the home page, B and C join it through
// "Join meeting" and its lobby (B while A auto-accepts guests; C, with that cleared on A's attendee
// page, waits until A admits it); the chat
// server puts every admitted meeting leg into the host's room of the SBC's bridge. Which camera a tile shows is read off a grab of the screen: the tint of the tile's
// picture above its counter band.
#include "CallRunIntegration/CallRun.h"
#include "SignInIntegration/SignInSteps.h"

#include "DevService/Chat/Roster.h"

#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <optional>
#include <string>
#include <vector>

namespace ConfRun {

using ChatRun::AppSide;

class Run : public CallRun::Run {
public:
    static constexpr const char* kCarolPhone = "+12025550188";
    // The cameras' tints, 0xRRGGBB.
    static constexpr uint32_t kTintA = 0xd02020, kTintB = 0x20b020, kTintC = 0x2040e0;

    Run() : soundC("tk-conf-pulse-c", 2000.0), c(*this, "tk-conf-c")
    {
        carolId = webApi->createAccount(kCarolPhone, "Carol");
    }
    ~Run() { c.stop(); }

    // The three programs started with their sounds and cameras, signed in, their personas showing
    // the numbers their accounts signed up with, the three in one roster group.
    void signInAll()
    {
        ASSERT_TRUE(soundA.ready() && soundB.ready() && soundC.ready()) << "no PulseAudio server for the programs";
        startAll();
        ASSERT_FALSE(a.display.empty() || b.display.empty() || c.display.empty()) << "Xvfb gave no display";
        ASSERT_NO_FATAL_FAILURE(a.signInByQr(demoId, "e2e_conf_00_qr_a"));
        ASSERT_NO_FATAL_FAILURE(b.signInByQr(bobId, "e2e_conf_00_qr_b"));
        ASSERT_NO_FATAL_FAILURE(c.signInByQr(carolId, "e2e_conf_00_qr_c"));
        for (auto [account, user] :
             {std::pair{demoId, &demoUser}, std::pair{bobId, &bobUser}, std::pair{carolId, &carolUser}}) {
            std::optional<DevService::Chat::User> u;
            ASSERT_TRUE(a.waitUntil([&] { return (u = chat->user("account:" + std::to_string(account))).has_value(); }))
                << a.log() << b.log() << c.log();
            *user = u->id;
            ASSERT_TRUE(chat->waitSessions(*user, 1, std::chrono::milliseconds(30000)));
        }
        // Each persona calls from the mobile number its account signed up with.
        for (AppSide* side : {&a, &b, &c})
            ASSERT_TRUE(side->waitFor("flag_us")) << "the persona shows its number\n" << probes(*side);
        DevService::Chat::RosterGroup team;
        team.owner = demoUser;
        team.firstName = "Team";
        const uint64_t group = chat->roster().putGroup(team);
        for (uint64_t user : {demoUser, bobUser, carolUser}) chat->roster().addMember(group, user);
    }

    // side joins the meeting of the host named hostName from its home page: "Join meeting", the
    // host picked, "Join"; then asks to join in the conference window's lobby.
    void join(const AppSide& side, const std::string& hostName)
    {
        ASSERT_NO_FATAL_FAILURE(side.clickWhenShown("mwButton.home"));
        ASSERT_NO_FATAL_FAILURE(side.clickWhenShown("homeJoinMeeting"));
        ASSERT_NO_FATAL_FAILURE(side.clickWhenShown("pickerSearch"));
        side.type(hostName);
        ASSERT_TRUE(side.waitForText("rowTitle", hostName)) << probes(side);
        ASSERT_NO_FATAL_FAILURE(SignInRun::pickAndJoin(side, hostName)) << probes(side) << serviceState();
        const int lobby = waitWindowShowing(side, "lobbyAskToJoin");
        ASSERT_NE(lobby, 0) << probes(side) << serviceState() << side.log();
        ASSERT_NO_FATAL_FAILURE(side.clickWhenShown("lobbyAskToJoin", lobby));
    }

    // A, on the attendee page of its conference window, ticks or clears "Auto-accept guests"; done
    // once A's main window, which admits the guests, has taken it.
    void setAutoAccept(int window, bool on) const
    {
        const std::string line = std::string("Set auto accept host lobby group to ") + (on ? "0" : "null");
        const auto seen = [&] {
            const std::string log = a.log();
            size_t n = 0;
            for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++n;
            return n;
        };
        const size_t before = seen();
        ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("confAttendees.autoAccept", window));
        // The main window's lobby and then the conference window's each log it.
        ASSERT_TRUE(a.waitUntil([&] { return seen() >= before + 2; }, CallRun::kCallWait))
            << probes(a) << a.log();
    }

    // The service's side of the meeting and its lobby, for failure messages: the live calls of
    // each party as the chat server keeps them, then the SBC's sessions.
    std::string serviceState()
    {
        std::string out;
        for (auto [name, user] : {std::pair{"A", demoUser}, std::pair{"B", bobUser}, std::pair{"C", carolUser}})
            for (uint64_t id : callsOf(user))
                if (const auto call = chat->phoneCalls().call(id))
                    out += std::string(name) + "'s call " + std::to_string(call->id) + ": status " +
                           std::to_string(call->status) + ", intent " + std::to_string(call->intent) +
                           (call->accepted ? ", accepted" : "") + (call->lobby ? ", lobby" : "") +
                           (call->merged ? ", merged" : "") + ", linked " + std::to_string(call->linked) + ", room " +
                           call->room + "\n";
        return out + sbcState();
    }

    // The SBC's legs in a call, by room.
    size_t legsInRoomOf(size_t count) const
    {
        const auto legs = inCall();
        if (legs.size() != count) return 0;
        for (const auto& l : legs)
            if (l.room != legs[0].room) return 0;
        return legs.size();
    }

    // The bridge's counters of every leg in a call, for failure messages.
    std::string bridgeCounters() const
    {
        std::string out;
        for (const auto& leg : inCall()) {
            const auto v = bridge.view(leg.sid);
            out += "leg " + std::to_string(leg.conferenceId) + ": rtp in " + std::to_string(v.rtpRecv) + " (failed " +
                   std::to_string(v.rtpRecvFail) + ", replayed " + std::to_string(v.replayed) + "), out " + std::to_string(v.rtpSent) + (v.muted ? ", muted" : "") +
                   ", gateway " + std::to_string(v.gatewayPackets) + ", mixed from";
            // The speakers of the last mix sent to it, id and level.
            for (uint32_t csrc : v.lastCsrcs) out += " " + std::to_string(csrc >> 4) + ":" + std::to_string(csrc & 0xF);
            out += "\n";
        }
        return out;
    }

    // The controls of that name a side's window shows, top to bottom.
    static std::vector<ChatRun::Control> named(const AppSide& side, const std::string& name, int window)
    {
        std::vector<ChatRun::Control> out;
        for (const ChatRun::Control& ctl : side.controls(window))
            if (ctl.name == name) out.push_back(ctl);
        std::stable_sort(out.begin(), out.end(), [](const auto& x, const auto& y) { return x.y < y.y; });
        return out;
    }

    // The first control of side's window whose name is name and whose text holds text.
    static std::optional<ChatRun::Control> findWithText(const AppSide& side, const std::string& name,
                                                        const std::string& text, int window)
    {
        for (const ChatRun::Control& ctl : side.controls(window))
            if (ctl.name == name && ctl.text.find(text) != std::string::npos) return ctl;
        return std::nullopt;
    }
    static std::optional<ChatRun::Control> waitWithText(const AppSide& side, const std::string& name,
                                                        const std::string& text, int window)
    {
        std::optional<ChatRun::Control> found;
        side.waitUntil([&] { return (found = findWithText(side, name, text, window)).has_value(); },
                       CallRun::kCallWait);
        return found;
    }
    static void rightClick(const AppSide& side, const ChatRun::Control& ctl)
    {
        side.xdotool({"mousemove", std::to_string(ctl.x + ctl.w / 2), std::to_string(ctl.y + ctl.h / 2), "click", "3"});
    }

    // The camera tint a tile's picture shows on the grab: the mean of the upper half of its video
    // area (above the counter band and the name tag) when it is near one of the three; else 0.
    static uint32_t tintOf(const QImage& image, const ChatRun::Control& area)
    {
        long r = 0, g = 0, b = 0, n = 0;
        for (int y = area.y + area.h / 8; y < area.y + area.h / 2; y += 2)
            for (int x = area.x + area.w / 8; x < area.x + area.w * 7 / 8; x += 2) {
                if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) continue;
                const QRgb p = image.pixel(x, y);
                r += qRed(p), g += qGreen(p), b += qBlue(p), ++n;
            }
        if (n == 0) return 0;
        for (uint32_t tint : {kTintA, kTintB, kTintC})
            if (std::abs(int(r / n) - int(tint >> 16)) <= 40 && std::abs(int(g / n) - int((tint >> 8) & 0xff)) <= 40 &&
                std::abs(int(b / n) - int(tint & 0xff)) <= 40)
                return tint;
        return 0;
    }
    // The tints the video areas of that name's parent show in a window of side, by area from the
    // top left, off one grab; areas inside the control named within only (empty: every area).
    static std::vector<uint32_t> tintsShown(const AppSide& side, int window, const std::string& within = {})
    {
        const std::vector<ChatRun::Control> all = side.controls(window);
        std::optional<ChatRun::Control> box;
        for (const ChatRun::Control& ctl : all)
            if (!within.empty() && ctl.name == within) box = ctl;
        if (!within.empty() && !box) return {};
        const QImage image(QString::fromStdString(side.grab("e2e-conf-tiles")));
        std::vector<ChatRun::Control> areas;
        for (const ChatRun::Control& ctl : all)
            if (ctl.name == "confVideoArea" &&
                (!box || (ctl.x >= box->x && ctl.y >= box->y && ctl.x + ctl.w <= box->x + box->w &&
                          ctl.y + ctl.h <= box->y + box->h)))
                areas.push_back(ctl);
        std::stable_sort(areas.begin(), areas.end(),
                         [](const auto& p, const auto& q) { return p.y != q.y ? p.y < q.y : p.x < q.x; });
        std::vector<uint32_t> out;
        for (const ChatRun::Control& a : areas) out.push_back(tintOf(image, a));
        return out;
    }
    // Waits until the window's areas (within a control, when named) show every tint of wanted,
    // each in a tile of its own; the last reading.
    // Between readings, step runs (if given).
    static std::vector<uint32_t> waitTints(const AppSide& side, int window, const std::set<uint32_t>& wanted,
                                           const std::string& within = {}, const std::function<void()>& step = {})
    {
        std::vector<uint32_t> shown;
        side.waitUntil(
            [&] {
                if (step) step();
                shown = tintsShown(side, window, within);
                std::multiset<uint32_t> seen(shown.begin(), shown.end());
                return std::all_of(wanted.begin(), wanted.end(), [&](uint32_t t) { return seen.count(t) == 1; });
            },
            CallRun::kCallWait, std::chrono::milliseconds(300));
        return shown;
    }
    static std::string hex(const std::vector<uint32_t>& tints)
    {
        std::string out;
        for (uint32_t t : tints) {
            char buf[12];
            std::snprintf(buf, sizeof buf, "%06x ", t);
            out += buf;
        }
        return out;
    }

    // The side's tone a little louder or quieter each call, as a voice goes: the clients rank
    // speakers by how their levels vary, and a steady tone scores nothing. talking(sound)() steps it;
    // the tone is left at full volume when the returned step is dropped.
    static std::function<void()> talking(const CallRun::Sound& sound)
    {
        auto loud = std::make_shared<bool>(false);
        auto restore = std::shared_ptr<void>(nullptr, [&sound](void*) { sound.pulse.pactl("set-sink-volume mic 100%"); });
        return [&sound, loud, restore] {
            *loud = !*loud;
            sound.pulse.pactl(std::string("set-sink-volume mic ") + (*loud ? "100%" : "25%"));
        };
    }

    void grabAll(const std::string& step) const
    {
        a.grab("e2e_conf_" + step + "_a");
        b.grab("e2e_conf_" + step + "_b");
        c.grab("e2e_conf_" + step + "_c");
    }

    CallRun::Sound soundC;
    AppSide c;
    int64_t carolId = 0;
    uint64_t carolUser = 0;

private:
    void startAll()
    {
        a.start({soundA.env(), "TK_TEST_CAMERA=1", "TK_TEST_CAMERA_TINT=d02020"});
        b.start({soundB.env(), "TK_TEST_CAMERA=1", "TK_TEST_CAMERA_TINT=20b020"});
        c.start({soundC.env(), "TK_TEST_CAMERA=1", "TK_TEST_CAMERA_TINT=2040e0"});
    }
};

} // namespace ConfRun
