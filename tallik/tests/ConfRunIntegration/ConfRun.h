#pragma once
// ConfRun: three real programs in one meeting: CallRun's ThreeRun (A the demo account, B "Bob", C
// "Carol", each with a sound of its own) with the synthetic camera in a tint of its own (A red, B
// green, C blue). The steps of a meeting as a person takes them: A hosts one from the home page,
// others join it through "Join meeting" and its lobby, A ticks or clears "Auto-accept guests",
// invites from its attendee page and lets callers in from it, each leaves with Leave; the chat server puts every admitted meeting leg into the host's
// room of the SBC's bridge. Which camera a tile shows is read off a grab of the screen: the tint of
// the tile's picture above its counter band.
#include "CallRunIntegration/CallDial.h"
#include "CallRunIntegration/CallRun.h"
#include "SignInIntegration/SignInSteps.h"

#include "DevService/Chat/Roster.h"

#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <set>
#include <optional>
#include <string>
#include <vector>

namespace ConfRun {

using ChatRun::AppSide;

// A hosts from its home page: its conference window (conf) opens on the conference screen, its
// leg alone in a room.
inline void hostMeeting(CallRun::Run& run, int& conf)
{
    ASSERT_NO_FATAL_FAILURE(run.a.clickWhenShown("mwButton.home"));
    ASSERT_NO_FATAL_FAILURE(run.a.clickWhenShown("homeHostMeeting"));
    conf = CallRun::Run::waitWindowShowing(run.a, "confGallery");
    ASSERT_NE(conf, 0) << CallRun::Run::probes(run.a) << run.a.log();
    ASSERT_TRUE(run.a.waitUntil([&] { return run.legsInOneRoom(1) == 1; }, CallRun::kCallWait)) << run.a.log();
}

// side joins the meeting of the host named hostName from its home page: "Join meeting", search
// typed, the host picked, "Join"; then asks to join in the conference window's lobby.
inline void join(const AppSide& side, const std::string& search, const std::string& hostName)
{
    ASSERT_NO_FATAL_FAILURE(side.clickWhenShown("mwButton.home"));
    ASSERT_NO_FATAL_FAILURE(side.clickWhenShown("homeJoinMeeting"));
    ASSERT_NO_FATAL_FAILURE(side.clickWhenShown("pickerSearch"));
    side.type(search);
    ASSERT_TRUE(side.waitForText("rowTitle", hostName)) << CallRun::Run::probes(side);
    // The picker rebuilds its rows when the service's suggestions come: pick a row that holds.
    ASSERT_NO_FATAL_FAILURE(SignInRun::pickAndJoin(side, hostName)) << CallRun::Run::probes(side);
    const int lobby = CallRun::Run::waitWindowShowing(side, "lobbyAskToJoin");
    ASSERT_NE(lobby, 0) << CallRun::Run::probes(side) << side.log();
    ASSERT_NO_FATAL_FAILURE(side.clickWhenShown("lobbyAskToJoin", lobby));
}

// The host, on the attendee page of its conference window, ticks or clears "Auto-accept guests";
// done once its main window, which admits the guests, has taken it.
inline void setAutoAccept(const AppSide& host, int window, bool on)
{
    const std::string line = std::string("Set auto accept host lobby group to ") + (on ? "0" : "null");
    const auto seen = [&] {
        const std::string log = host.log();
        size_t n = 0;
        for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++n;
        return n;
    };
    const size_t before = seen();
    ASSERT_NO_FATAL_FAILURE(host.clickWhenShown("confAttendees.autoAccept", window));
    // The main window's lobby and then the conference window's each log it.
    ASSERT_TRUE(host.waitUntil([&] { return seen() >= before + 2; }, CallRun::kCallWait))
        << CallRun::Run::probes(host) << host.log();
}

// The invite page's tabs a person picks from: the contacts picker, or the recent calls.
enum class InviteFrom { Contacts = 1, Recents = 2 };

// The host invites a person from the invite page of its conference window's attendee page: its
// "Contacts" tab (the second) with search typed (when given) and the row of name picked, or its
// "Recents" tab with the radio of the call titled name picked; then "Invite".
inline void invite(const AppSide& host, int window, const std::string& search, const std::string& name,
                   InviteFrom from = InviteFrom::Contacts)
{
    // The invite starts from the closed side panel.
    if (host.find("confSidePanel", window)) {
        host.clickWhenShown("confAttendeesButton", window);
        ASSERT_TRUE(host.waitGone("confSidePanel", window)) << CallRun::Run::probes(host);
    }
    ASSERT_NO_FATAL_FAILURE(host.clickWhenShown("confAttendeesButton", window));
    ASSERT_NO_FATAL_FAILURE(host.clickWhenShown("confAttendees.invite", window));
    std::vector<ChatRun::Control> tabs;
    ASSERT_TRUE(host.waitUntil(
        [&] {
            tabs.clear();
            for (const ChatRun::Control& c : host.controls(window))
                if (c.name == "tab" || c.name == "tabSelected") tabs.push_back(c);
            std::stable_sort(tabs.begin(), tabs.end(), [](const auto& x, const auto& y) { return x.x < y.x; });
            return tabs.size() == 3;
        },
        CallRun::kCallWait))
        << CallRun::Run::probes(host);
    host.click(tabs[static_cast<size_t>(from)]);
    if (!search.empty()) {
        ASSERT_NO_FATAL_FAILURE(host.clickWhenShown("pickerSearch", window));
        host.type(search);
    }
    // The row to press: a picker row titled name, or the radio beside the recent call's title.
    const auto pick = [&]() -> std::optional<ChatRun::Control> {
        const std::vector<ChatRun::Control> all = host.controls(window);
        const std::string title = from == InviteFrom::Contacts ? "rowTitle" : "confInvite.recentTitle";
        for (const ChatRun::Control& c : all) {
            if (c.name != title || c.text.find(name) == std::string::npos) continue;
            if (from == InviteFrom::Contacts) return c;
            for (const ChatRun::Control& r : all)
                if (r.name == "confInvite.recentRadio" && r.y < c.y + c.h && c.y < r.y + r.h) return r;
        }
        return std::nullopt;
    };
    // The picker rebuilds its rows when the service's suggestions come, which may take a click:
    // the row is picked again until the page offers "Invite".
    for (int i = 0; i < 3; ++i) {
        std::optional<ChatRun::Control> row;
        ASSERT_TRUE(host.waitUntil([&] { return (row = pick()).has_value(); })) << CallRun::Run::probes(host);
        host.click(*row);
        if (host.waitFor("confInvite.invite", window, std::chrono::seconds(10))) {
            ASSERT_NO_FATAL_FAILURE(host.clickWhenShown("confInvite.invite", window));
            return;
        }
        std::cerr << "the pick of " << name << " was lost: again\n";
    }
    FAIL() << "Invite never showed\n" << CallRun::Run::probes(host);
}

// The host lets the caller named name in from the lobby: its conference window's attendee page
// lists the caller among those waiting, and the row's menu accepts it.
inline void admit(const AppSide& host, int window, const std::string& name)
{
    if (!host.find("confSidePanel", window)) {
        ASSERT_NO_FATAL_FAILURE(host.clickWhenShown("confAttendeesButton", window));
    }
    std::optional<ChatRun::Control> waiting;
    ASSERT_TRUE(host.waitUntil(
        [&] {
            for (const ChatRun::Control& c : host.controls(window))
                if (c.name == "hostLobbyName" && c.text.find(name) != std::string::npos) return (waiting = c).has_value();
            return false;
        },
        CallRun::kCallWait))
        << CallRun::Run::probes(host) << host.log();
    ASSERT_NO_FATAL_FAILURE(host.clickWhenShown("hostLobbyMenu", window));
    std::optional<ChatRun::Control> accept;
    ASSERT_TRUE(host.waitUntil(
        [&] {
            for (const ChatRun::Control& c : host.controls(window))
                if (c.name == "menuText" && c.text.find("Accept") != std::string::npos) return (accept = c).has_value();
            return false;
        },
        CallRun::kCallWait))
        << CallRun::Run::probes(host);
    host.click(*accept);
}

// The buttons that end side's part in a meeting: the conference window's Leave and, where the
// meeting shows on the call screen (an invitation it accepted), the call screen's hang-up and the
// active call's bar above another tab.
inline constexpr const char* kLeaveButtons[] = {"confLeaveButton", "callHangup", "activeCallHangup"};

// side leaves the meeting with the first of kLeaveButtons it shows, or with only (one of them:
// the one in the window in front, where several windows show one).
inline void leaves(const AppSide& side, const std::string& only = {})
{
    int window = 0;
    std::string button;
    side.waitUntil(
        [&] {
            for (const char* name : kLeaveButtons)
                if ((only.empty() || only == name) && (window = CallRun::Run::windowShowing(side, name)) != 0)
                    return !(button = name).empty();
            return false;
        },
        CallRun::kCallWait);
    ASSERT_NE(window, 0) << CallRun::Run::probes(side);
    ASSERT_NO_FATAL_FAILURE(side.clickWhenShown(button, window));
}

// The meeting is over for side: no window of it shows a conference or call screen, the service
// holds no call of the user, and the program runs on, its main window answering.
inline void meetingOver(CallRun::Run& run, const AppSide& side, uint64_t user, const char* who)
{
    EXPECT_TRUE(side.waitUntil(
        [&] {
            return std::all_of(std::begin(kLeaveButtons), std::end(kLeaveButtons),
                               [&](const char* name) { return CallRun::Run::windowShowing(side, name) == 0; });
        },
        CallRun::kCallWait))
        << who << "'s meeting screen stays\n" << CallRun::Run::probes(side);
    EXPECT_TRUE(side.waitUntil([&] { return run.callsOf(user).empty(); }, CallRun::kCallWait))
        << who << "'s call stays\n" << run.sbcState();
    ASSERT_EQ(CallRun::stateOf(side), "runs") << who << "\n" << side.log();
    ASSERT_NO_FATAL_FAILURE(side.clickWhenShown("mwButton.home")) << who;
    EXPECT_TRUE(side.waitFor("homeHostMeeting")) << who << "\n" << CallRun::Run::probes(side);
}

// ThreeRun's programs, each with the synthetic camera in a tint of its own.
class Run : public CallRun::ThreeRun {
public:
    // The cameras' tints, 0xRRGGBB.
    static constexpr uint32_t kTintA = 0xd02020, kTintB = 0x20b020, kTintC = 0x2040e0;

    // The three programs started with their sounds and cameras, signed in, their personas showing
    // the numbers their accounts signed up with, the three in one roster group.
    void signInAll()
    {
        ASSERT_TRUE(soundA.ready() && soundB.ready() && soundC.ready()) << "no PulseAudio server for the programs";
        ASSERT_NO_FATAL_FAILURE(ThreeRun::signInAll({{{"TK_TEST_CAMERA=1", "TK_TEST_CAMERA_TINT=d02020"},
                                                      {"TK_TEST_CAMERA=1", "TK_TEST_CAMERA_TINT=20b020"},
                                                      {"TK_TEST_CAMERA=1", "TK_TEST_CAMERA_TINT=2040e0"}}}));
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

    void grabAll(const std::string& step) const { ThreeRun::grabAll(step, "conf"); }
};

} // namespace ConfRun
